#include "runner/report/log_file.hpp"

#include <cerrno>
#include <string_view>

#include "runner/report/report_text.hpp"

namespace vesk::runner {

namespace {

// The error of the last failed stdio call; never 0, so that an OutputError always says something.
int last_error() {
  return errno != 0 ? errno : EIO;
}

std::string result_text(const CompletedCase& done) {
  switch (done.result.kind) {
    case CaseResultKind::Passed:
      return "ok";
    case CaseResultKind::Failed:
      return "failed";
    case CaseResultKind::FailedWithNote:
      return "failed: " + done.result.note;
    case CaseResultKind::Ignored:
      if (done.descriptor->ignore_message) {
        return "ignored: " + std::string(*done.descriptor->ignore_message);
      }
      return "ignored";
    case CaseResultKind::OverTime:
      return "failed (time limit exceeded)";
  }
  return "failed";
}

// Writes the line and pushes it to the file at once, so that a full disk shows up on the line
// that did not fit.
void write_line(std::FILE* file, std::string_view line) {
  errno = 0;
  if (std::fwrite(line.data(), 1, line.size(), file) != line.size() || std::fflush(file) != 0) {
    throw OutputError(last_error());
  }
}

}  // namespace

std::unique_ptr<LogFile> LogFile::create(const std::string& path) {
  errno = 0;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) throw OutputError(last_error());
  return std::unique_ptr<LogFile>(new LogFile(file));
}

LogFile::~LogFile() {
  std::fclose(file_);
}

void LogFile::case_listed(const conformance::CaseDescriptor& descriptor) {
  write_line(file_, "test " + std::string(descriptor.name) + "\n");
}

void LogFile::case_done(const CompletedCase& done) {
  std::string line = result_text(done) + " " + std::string(done.descriptor->name);
  if (done.exec_time) line += " <" + format_case_time(*done.exec_time) + ">";
  line += '\n';
  write_line(file_, line);
}

}  // namespace vesk::runner
