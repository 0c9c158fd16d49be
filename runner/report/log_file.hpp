// The log file of `--logfile`: one line per listed case or per outcome.
//
// The lines are held, not written at once: the report hands them over (`write_held`) right after
// the console has taken the report's text written before them, so that the log never tells
// more than the console got. Lines still held when the console refuses its text, or when the
// log file ends, are never written.
#pragma once

#include <memory>
#include <string>

#include "runner/report/log_file_descriptor.hpp"
#include "runner/report/output_device.hpp"
#include "runner/report/run_report.hpp"
#include "vesk/case_runner/case_model.hpp"

namespace vesk::runner {

class LogFile {
 public:
  // Opens the file as `open_log_descriptor` does; throws OutputError when it cannot.
  static std::unique_ptr<LogFile> create(const std::string& path, StandardDescriptors streams = {});
  ~LogFile();
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  // Holds "test " + name.
  void case_listed(const runner::CaseDescriptor& descriptor);
  // Holds the result text, the name and the time when measured.
  void case_done(const CompletedCase& done);
  // Writes the held lines in one piece; throws OutputError when the file refuses them.
  void write_held();
  // Forgets the held lines: the console refused the text that they follow.
  void drop_held() { held_.clear(); }

 private:
  explicit LogFile(int fd) : fd_(fd), file_(fd) {}
  int fd_;
  FdOutputDevice file_;
  std::string held_;
};

}  // namespace vesk::runner
