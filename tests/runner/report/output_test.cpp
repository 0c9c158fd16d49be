// Output errors of standard output and of the log file, and the log file's lines.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include "report_fixture.hpp"
#include "runner/report/log_file.hpp"
#include "runner/report/output_device.hpp"
#include "runner/report/output_error_text.hpp"
#include "runner/report/report_factory.hpp"

namespace vesk::runner::testing {
namespace {

// The error code of the OutputError that `action` raises; 0 when it raises none.
int output_error_of(const std::function<void()>& action) {
  try {
    action();
  } catch (const OutputError& error) {
    return error.error_code();
  }
  return 0;
}

std::string read_file(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class Descriptor {
 public:
  explicit Descriptor(std::string_view name, std::optional<std::string_view> ignore_message = {}) {
    value.name = name;
    value.ignore_message = ignore_message;
  }
  conformance::CaseDescriptor value;
};

TEST(FdOutputDevice, FullDeviceRaisesNoSpace) {
  const int fd = ::open("/dev/full", O_WRONLY);
  ASSERT_GE(fd, 0);
  FdOutputDevice device(fd);
  EXPECT_EQ(output_error_of([&] { device.write("x"); }), ENOSPC);
  ::close(fd);
}

// SIGPIPE keeps its default action here, which would end the test process.
TEST(FdOutputDevice, ClosedPipeRaisesBrokenPipeInsteadOfKillingTheProcess) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  ::close(ends[0]);
  FdOutputDevice device(ends[1]);
  EXPECT_EQ(output_error_of([&] { device.write("report line\n"); }), EPIPE);
  sigset_t pending;
  sigemptyset(&pending);
  ASSERT_EQ(sigpending(&pending), 0);
  EXPECT_EQ(sigismember(&pending, SIGPIPE), 0) << "the raised SIGPIPE was swallowed";
  ::close(ends[1]);
}

TEST(FdOutputDevice, LargePieceArrivesWholeThroughAPipe) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  std::string received;
  std::thread reader([&] {
    char buffer[4096];
    ssize_t count = 0;
    while ((count = ::read(ends[0], buffer, sizeof buffer)) > 0) {
      received.append(buffer, static_cast<std::size_t>(count));
    }
  });
  std::string piece;
  for (int i = 0; i < 300000; ++i) piece += static_cast<char>('a' + i % 26);
  FdOutputDevice device(ends[1]);
  EXPECT_EQ(output_error_of([&] { device.write(piece); }), 0);
  ::close(ends[1]);
  reader.join();
  ::close(ends[0]);
  EXPECT_EQ(received, piece);
}

TEST(FdOutputDevice, WriterStopsAtTheFirstRefusedPiece) {
  const int fd = ::open("/dev/full", O_WRONLY);
  ASSERT_GE(fd, 0);
  FdOutputDevice device(fd);
  const auto report = make_run_report(ReportSettings{}, device);
  EXPECT_EQ(output_error_of([&] { report->on_run_begin(1, std::nullopt); }), ENOSPC);
  ::close(fd);
}

TEST(OutputErrorText, NamesKindCodeAndSystemMessage) {
  EXPECT_EQ(describe_output_error(OutputError(EPIPE)),
            "pipe closed by reader (os error 32): Broken pipe");
  EXPECT_EQ(describe_output_error(OutputError(ENOSPC)),
            "no space on device (os error 28): No space left on device");
  EXPECT_EQ(describe_output_error(OutputError(ENOENT)),
            "not found (os error 2): No such file or directory");
  EXPECT_EQ(describe_output_error(OutputError(ENOMEM)),
            "other io failure (os error 12): Cannot allocate memory");
  EXPECT_EQ(io_error_message(OutputError(EPIPE)),
            "io error when listing tests: pipe closed by reader (os error 32): Broken pipe");
}

TEST(LogFile, RunLinesInCompletionOrder) {
  const TempDir dir;
  const std::string path = dir.path() + "/run.log";
  std::ofstream(path) << "an older and much longer log that must disappear entirely\n";
  const Descriptor plain("plain_case");
  const Descriptor with_message("ignored_case", "not on this host");
  const CompletedCase outcomes[] = {
      {&plain.value, {CaseResultKind::Passed, ""}, std::chrono::milliseconds(5), "out"},
      {&plain.value, {CaseResultKind::Failed, ""}, std::nullopt, ""},
      {&plain.value, {CaseResultKind::FailedWithNote, "the note"}, std::nullopt, ""},
      {&plain.value, {CaseResultKind::Ignored, ""}, std::nullopt, ""},
      {&with_message.value, {CaseResultKind::Ignored, ""}, std::nullopt, ""},
      {&plain.value, {CaseResultKind::OverTime, ""}, std::chrono::milliseconds(1500), ""},
  };
  {
    const auto log = LogFile::create(path);
    for (const CompletedCase& done : outcomes) log->case_done(done);
  }
  EXPECT_EQ(read_file(path),
            "ok plain_case <0.005s>\n"
            "failed plain_case\n"
            "failed: the note plain_case\n"
            "ignored plain_case\n"
            "ignored: not on this host ignored_case\n"
            "failed (time limit exceeded) plain_case <1.500s>\n");
}

TEST(LogFile, ListingLines) {
  const TempDir dir;
  const std::string path = dir.path() + "/list.log";
  const Descriptor first("first_case");
  const Descriptor second("second_case");
  {
    const auto log = LogFile::create(path);
    log->case_listed(first.value);
    log->case_listed(second.value);
  }
  EXPECT_EQ(read_file(path), "test first_case\ntest second_case\n");
}

TEST(LogFile, Failures) {
  EXPECT_EQ(output_error_of([] { LogFile::create("/nonexistent-dir/sub/run.log"); }), ENOENT);
  const Descriptor listed("some_case");
  EXPECT_EQ(output_error_of([&] { LogFile::create("/dev/full")->case_listed(listed.value); }),
            ENOSPC);
}

// Counts the writes that reach it and keeps what they carried.
class RecordingDevice final : public OutputDevice {
 public:
  void write(std::string_view piece) override { writes.emplace_back(piece); }
  std::vector<std::string> writes;
};

TEST(DeferredOutput, WritesWhatWasCollectedInOnePieceAtFlush) {
  RecordingDevice device;
  DeferredOutput out(device);
  out.write("test a ... ");
  out.write("ok");
  out.write("\n");
  EXPECT_TRUE(device.writes.empty());
  out.flush();
  out.flush();
  EXPECT_EQ(device.writes, (std::vector<std::string>{"test a ... ok\n"}));
}

TEST(DeferredOutput, ReportsTheTargetsRefusalAtFlush) {
  const int fd = ::open("/dev/full", O_WRONLY);
  ASSERT_GE(fd, 0);
  FdOutputDevice full(fd);
  DeferredOutput out(full);
  EXPECT_EQ(output_error_of([&] { out.write("x"); }), 0);
  EXPECT_EQ(output_error_of([&] { out.flush(); }), ENOSPC);
  ::close(fd);
}

}  // namespace
}  // namespace vesk::runner::testing
