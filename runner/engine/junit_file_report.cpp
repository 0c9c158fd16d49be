/*
 * Passes the events of a run to the console report and then to a junit writer that collects its
 * document in memory, so the file is touched only once the run has ended.
 */
#include "runner/engine/junit_file_report.hpp"

#include "runner/engine/engine_files.hpp"
#include "runner/engine/engine_messages.hpp"
#include "runner/environment_variables.hpp"

namespace vesk::runner {

// The junit writer writes into document_, which must stay declared before junit_ so that it is
// built first and destroyed last.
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
  // When the console throws here, the file is left as it was.
  ForwardingReport::on_run_end(state);
  // Must precede replace_file, which takes the text as it then stands.
  junit_.on_run_end(state);
  try {
    replace_file(path_, document_.text, streams_);
  } catch (const OutputError& error) {
    // The console's report is whole; what failed is the engine's file, named as such.
    throw messages::engine_file_refused(variables::kXmlOutputFile, path_, error);
  }
}

}  // namespace vesk::runner
