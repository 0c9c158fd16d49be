// A run's report that also writes the junit document of the run to a file when the run ends,
// whatever format the console shows: an engine reads the file, a person reads the console.
#pragma once

#include <memory>
#include <string>

#include "runner/report/forwarding_report.hpp"
#include "runner/report/junit_report.hpp"
#include "runner/report/log_file_descriptor.hpp"
#include "runner/report/output_device.hpp"

namespace vesk::runner {

class JunitFileReport final : public ForwardingReport {
 public:
  // Every event goes to `console` first; the file at `path` is replaced whole (engine_files.hpp)
  // after the console's `on_run_end`, or written after the report when one of `streams` writes
  // to it. The document shows the output of passed cases too with `show_output`.
  JunitFileReport(std::unique_ptr<RunReport> console, std::string path, StandardDescriptors streams,
                  bool show_output);

  void on_run_begin(std::size_t case_count, std::optional<std::uint64_t> seed) override;
  void on_case_done(const CompletedCase& done, const RunState& state) override;
  // Throws EngineError naming XML_OUTPUT_FILE and the path when the file cannot be written, after
  // the console has its summary; an OutputError of the console itself passes as it is.
  void on_run_end(const RunState& state) override;

 private:
  // The document as the junit writer produces it, held until the run ends.
  class Document final : public OutputDevice {
   public:
    void write(std::string_view piece) override { text.append(piece); }
    std::string text;
  };

  std::string path_;
  StandardDescriptors streams_;
  Document document_;
  JunitReport junit_;
};

}  // namespace vesk::runner
