#include "runner/report/coalescing_report.hpp"

namespace vesk::runner {

void CoalescingReport::on_listing_end(const ListingCounters& counters) {
  ForwardingReport::on_listing_end(counters);
  hand_over();
}

void CoalescingReport::on_run_end(const RunState& state) {
  ForwardingReport::on_run_end(state);
  hand_over();
}

void CoalescingReport::flush() {
  ForwardingReport::flush();
  hand_over();
}

void CoalescingReport::hand_over() {
  try {
    out_.flush();
  } catch (const OutputError&) {
    if (log_ != nullptr) log_->drop_held();  // the console never got the text before them
    throw;
  }
  if (log_ != nullptr) log_->write_held();
}

}  // namespace vesk::runner
