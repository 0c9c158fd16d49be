/*
 * Turns listed cases and outcomes into lines of text collected in one string, which reaches the
 * file only through `flush`. The ends of a listing and of a run both call it, and a caller may do
 * so earlier.
 */
#include "runner/report/log_file.hpp"

#include <unistd.h>

#include "common/concat.hpp"
#include "runner/report/report_text.hpp"

namespace vesk::runner {

namespace {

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
    case CaseResultKind::TimeLimitExceeded:
      return concat({"failed (", kTimeLimitExceeded, ")"});
  }
  return "failed";
}

}  // namespace

std::unique_ptr<LogFile> LogFile::create(const std::string& path, StandardDescriptors streams) {
  // The constructor is private, hence `new` instead of `std::make_unique`. The descriptor is
  // opened first, so when that throws no object exists.
  return std::unique_ptr<LogFile>(new LogFile(open_log_descriptor(path, streams)));
}

// The descriptor is closed here because `file_` writes through it without owning it.
LogFile::~LogFile() {
  ::close(fd_);
}

void LogFile::on_case_listed(const runner::CaseDescriptor& descriptor,
                             std::string_view /*kind_word*/) {
  held_ += "test ";
  held_ += descriptor.name;
  held_ += '\n';
}

void LogFile::on_case_done(const CompletedCase& done, const RunState& /*state*/) {
  held_ += result_text(done);
  held_ += ' ';
  held_ += done.descriptor->name;
  if (done.exec_time) held_ += " <" + format_case_time(*done.exec_time) + ">";
  held_ += '\n';
}

void LogFile::on_listing_end(const ListingCounters& /*counters*/) {
  flush();
}

void LogFile::on_run_end(const RunState& /*state*/) {
  flush();
}

void LogFile::flush() {
  if (held_.empty()) return;
  std::string lines;
  // Emptied before the write: if the file refuses the lines and `write` throws, a later flush does
  // not write them a second time.
  lines.swap(held_);
  file_.write(lines);
}

}  // namespace vesk::runner
