// The log file of `--logfile`: one line per listed case or per outcome.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "cli_parse/case_descriptor.hpp"
#include "runner/report/run_report.hpp"

namespace vesk::runner {

class LogFile {
 public:
  // Creates (or replaces) the file; throws OutputError when it cannot.
  static std::unique_ptr<LogFile> create(const std::string& path);
  ~LogFile();
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  // "test " + name; throws OutputError when the file refuses the line.
  void case_listed(const conformance::CaseDescriptor& descriptor);
  // The result text, the name and the time when measured; throws OutputError.
  void case_done(const CompletedCase& done);

 private:
  explicit LogFile(std::FILE* file) : file_(file) {}
  std::FILE* file_;
};

}  // namespace vesk::runner
