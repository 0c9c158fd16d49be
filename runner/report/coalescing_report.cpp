#include "runner/report/coalescing_report.hpp"

namespace vesk::runner {

void CoalescingReport::on_case_listed(const CaseDescriptor& descriptor,
                                      std::string_view kind_word) {
  if (log_ != nullptr) log_->case_listed(descriptor);
  ForwardingReport::on_case_listed(descriptor, kind_word);
}

void CoalescingReport::on_case_done(const CompletedCase& done, const RunState& state) {
  if (log_ != nullptr) log_->case_done(done);
  ForwardingReport::on_case_done(done, state);
}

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
