// A report that hands every event to the report it wraps. A decorator derives from it and
// overrides only the hooks it adds to, calling the wrapped report from there, so that a hook
// added to RunReport reaches every wrapped writer without a line in each decorator.
#pragma once

#include <memory>
#include <utility>

#include "runner/report/run_report.hpp"

namespace vesk::runner {

class ForwardingReport : public RunReport {
 public:
  explicit ForwardingReport(std::unique_ptr<RunReport> wrapped) : wrapped_(std::move(wrapped)) {}

  void on_listing_begin() override { wrapped_->on_listing_begin(); }
  void on_case_listed(const CaseDescriptor& descriptor, std::string_view kind_word) override {
    wrapped_->on_case_listed(descriptor, kind_word);
  }
  void on_listing_end(const ListingCounters& counters) override {
    wrapped_->on_listing_end(counters);
  }
  void on_run_begin(std::size_t case_count, std::optional<std::uint64_t> seed) override {
    wrapped_->on_run_begin(case_count, seed);
  }
  void on_case_begin(const CaseDescriptor& descriptor) override {
    wrapped_->on_case_begin(descriptor);
  }
  void on_case_slow(const CaseDescriptor& descriptor) override {
    wrapped_->on_case_slow(descriptor);
  }
  void on_case_done(const CompletedCase& done, const RunState& state) override {
    wrapped_->on_case_done(done, state);
  }
  void on_run_end(const RunState& state) override { wrapped_->on_run_end(state); }
  void flush() override { wrapped_->flush(); }

 private:
  std::unique_ptr<RunReport> wrapped_;
};

}  // namespace vesk::runner
