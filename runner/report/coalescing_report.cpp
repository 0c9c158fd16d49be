/*
 * Each override lets the base class forward the event first and flushes `out_` second, so that
 * text written during the event goes out too.
 */
#include "runner/report/coalescing_report.hpp"

namespace vesk::runner {

void CoalescingReport::on_listing_end(const ListingCounters& counters) {
  ForwardingReport::on_listing_end(counters);
  out_.flush();
}

void CoalescingReport::on_run_end(const RunState& state) {
  ForwardingReport::on_run_end(state);
  out_.flush();
}

void CoalescingReport::flush() {
  ForwardingReport::flush();
  out_.flush();
}

}  // namespace vesk::runner
