/*
 * Hands each report event to a list of readers in order. The hooks only wrap their event in a
 * lambda; to_each_reader does the looping and keeps the one piece of shared state, the flag that
 * ends all forwarding after a failure.
 */
#include "runner/report/forwarding_report.hpp"

namespace vesk::runner {

// A single report becomes a list of one, so decorators and multi-reader reports take the same
// path.
ForwardingReport::ForwardingReport(std::unique_ptr<RunReport> wrapped) {
  readers_.push_back(std::move(wrapped));
}

ForwardingReport::ForwardingReport(std::vector<std::unique_ptr<RunReport>> readers)
    : readers_(std::move(readers)) {}

// Can be defined here rather than in the header because it is private and the hooks below are its
// users.
template <typename Hook>
void ForwardingReport::to_each_reader(const Hook& hook) {
  if (spent_) return;
  try {
    for (const std::unique_ptr<RunReport>& reader : readers_) hook(*reader);
  } catch (...) {
    // With three readers and the second throwing, the first has had the event, the third has not,
    // and later calls return at the check above without a new error.
    spent_ = true;
    throw;
  }
}

void ForwardingReport::on_listing_begin() {
  to_each_reader([](RunReport& reader) { reader.on_listing_begin(); });
}

void ForwardingReport::on_case_listed(const CaseDescriptor& descriptor,
                                      std::string_view kind_word) {
  to_each_reader([&](RunReport& reader) { reader.on_case_listed(descriptor, kind_word); });
}

void ForwardingReport::on_listing_end(const ListingCounters& counters) {
  to_each_reader([&](RunReport& reader) { reader.on_listing_end(counters); });
}

void ForwardingReport::on_run_begin(std::size_t case_count, std::optional<std::uint64_t> seed) {
  to_each_reader([&](RunReport& reader) { reader.on_run_begin(case_count, seed); });
}

void ForwardingReport::on_case_begin(const CaseDescriptor& descriptor) {
  to_each_reader([&](RunReport& reader) { reader.on_case_begin(descriptor); });
}

void ForwardingReport::on_case_slow(const CaseDescriptor& descriptor) {
  to_each_reader([&](RunReport& reader) { reader.on_case_slow(descriptor); });
}

void ForwardingReport::on_case_done(const CompletedCase& done, const RunState& state) {
  to_each_reader([&](RunReport& reader) { reader.on_case_done(done, state); });
}

void ForwardingReport::on_run_end(const RunState& state) {
  to_each_reader([&](RunReport& reader) { reader.on_run_end(state); });
}

// Follows the same rule as the events: a flush that throws spends the report, and a spent report
// is not flushed again.
void ForwardingReport::flush() {
  to_each_reader([](RunReport& reader) { reader.flush(); });
}

}  // namespace vesk::runner
