#include "runner/engine/junit_file_report.hpp"

#include "runner/engine/engine_files.hpp"

namespace vesk::runner {

JunitFileReport::JunitFileReport(std::unique_ptr<RunReport> console, std::string path,
                                 StandardDescriptors streams, bool show_output)
    : ForwardingReport(std::move(console)),
      path_(std::move(path)),
      streams_(streams),
      junit_(document_, show_output) {}

void JunitFileReport::on_run_begin(std::size_t case_count, std::optional<std::uint64_t> seed) {
  ForwardingReport::on_run_begin(case_count, seed);
  junit_.on_run_begin(case_count, seed);
}

void JunitFileReport::on_case_done(const CompletedCase& done, const RunState& state) {
  ForwardingReport::on_case_done(done, state);
  junit_.on_case_done(done, state);
}

void JunitFileReport::on_run_end(const RunState& state) {
  ForwardingReport::on_run_end(state);
  junit_.on_run_end(state);
  replace_file(path_, document_.text, streams_);
}

}  // namespace vesk::runner
