#include "runner/report/coalescing_report.hpp"

namespace vesk::runner {

void CoalescingReport::on_listing_end(const ListingCounters& counters) {
  writer_->on_listing_end(counters);
  out_.flush();
}

bool CoalescingReport::on_run_end(const RunState& state) {
  const bool passed = writer_->on_run_end(state);
  out_.flush();
  return passed;
}

void CoalescingReport::flush() {
  writer_->flush();
  out_.flush();
}

}  // namespace vesk::runner
