// The log file of `--logfile`: one more reader of a listing's or a run's events, with one line
// per listed case or per outcome.
//
// The lines are held, not written at once: they are written when the report is flushed and at
// the end of the listing or the run. Placed behind the console's report (ForwardingReport), the
// log thus takes its lines right after the console has taken the text written before them, and
// never tells more than the console got: when the console refuses its text, the run ends, and
// lines still held when the log file ends are never written.
#pragma once

#include <memory>
#include <string>

#include "runner/report/log_file_descriptor.hpp"
#include "runner/report/output_device.hpp"
#include "runner/report/run_report.hpp"
#include "vesk/case_runner/case_model.hpp"

namespace vesk::runner {

class LogFile final : public RunReport {
 public:
  // Opens the file as `open_log_descriptor` does; throws OutputError when it cannot.
  static std::unique_ptr<LogFile> create(const std::string& path, StandardDescriptors streams = {});
  ~LogFile() override;
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  // Holds "test " + name.
  void on_case_listed(const runner::CaseDescriptor& descriptor,
                      std::string_view kind_word) override;
  // Holds the result text, the name and the time when measured.
  void on_case_done(const CompletedCase& done, const RunState& state) override;
  // Each writes the held lines in one piece; throws OutputError when the file refuses them.
  void on_listing_end(const ListingCounters& counters) override;
  void on_run_end(const RunState& state) override;
  void flush() override;

 private:
  explicit LogFile(int fd) : fd_(fd), file_(fd) {}
  int fd_;
  FdOutputDevice file_;
  std::string held_;
};

}  // namespace vesk::runner
