/*
 * Passes each report event to the wrapped writer and then flushes the buffer, so that an event's
 * text leaves once it is complete. If the writer throws, the flush is skipped and the error goes
 * to the caller.
 */
#include "runner/report/event_flushing_report.hpp"

namespace vesk::runner {

void EventFlushingReport::on_listing_begin() {
  writer_->on_listing_begin();
  out_.flush();
}

void EventFlushingReport::on_case_listed(const conformance::CaseDescriptor& descriptor,
                                         std::string_view kind_word) {
  writer_->on_case_listed(descriptor, kind_word);
  out_.flush();
}

void EventFlushingReport::on_listing_end(const ListingCounters& counters) {
  writer_->on_listing_end(counters);
  out_.flush();
}

void EventFlushingReport::on_run_begin(std::size_t case_count, std::optional<std::uint64_t> seed) {
  writer_->on_run_begin(case_count, seed);
  out_.flush();
}

void EventFlushingReport::on_case_begin(const conformance::CaseDescriptor& descriptor) {
  writer_->on_case_begin(descriptor);
  // Flushed at the start too, so that the case's text need not wait for its result.
  out_.flush();
}

void EventFlushingReport::on_case_slow(const conformance::CaseDescriptor& descriptor) {
  writer_->on_case_slow(descriptor);
  out_.flush();
}

void EventFlushingReport::on_case_done(const CompletedCase& done, const RunState& state) {
  writer_->on_case_done(done, state);
  out_.flush();
}

bool EventFlushingReport::on_run_end(const RunState& state) {
  // Kept across the flush; if the flush throws, no verdict is returned.
  const bool passed = writer_->on_run_end(state);
  out_.flush();
  return passed;
}

}  // namespace vesk::runner
