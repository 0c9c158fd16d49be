// Output errors of standard output and of the log file, and the log file's lines.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include "report_fixture.hpp"
#include "runner/report/coalescing_report.hpp"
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
  runner::CaseDescriptor value;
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

// A pipe whose owner made it non-blocking and that is full refuses the write with EAGAIN until
// its reader takes something: the device waits and writes the rest.
TEST(FdOutputDevice, NonBlockingFullPipeWaitsForItsReader) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  ASSERT_EQ(::fcntl(ends[1], F_SETFL, ::fcntl(ends[1], F_GETFL) | O_NONBLOCK), 0);
  const std::string filler(512, 'f');
  std::string expected;
  while (::write(ends[1], filler.data(), filler.size()) > 0) expected += filler;
  ASSERT_EQ(errno, EAGAIN);
  const std::string piece = "\nrunning 1 test\n" + std::string(100000, 'r');
  expected += piece;

  std::atomic<bool> write_returned{false};
  std::string received;
  // The reader comes late: only once the write has returned (the fault) or has waited a while.
  std::thread reader([&] {
    for (int i = 0; i < 20 && !write_returned; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    char buffer[4096];
    ssize_t count = 0;
    while ((count = ::read(ends[0], buffer, sizeof buffer)) > 0) {
      received.append(buffer, static_cast<std::size_t>(count));
    }
  });
  FdOutputDevice device(ends[1]);
  const int error = output_error_of([&] { device.write(piece); });
  write_returned = true;
  ::close(ends[1]);
  reader.join();
  ::close(ends[0]);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(received, expected);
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
      {&plain.value, {CaseResultKind::TimeLimitExceeded, ""}, std::chrono::milliseconds(1500), ""},
  };
  {
    const auto log = LogFile::create(path);
    for (const CompletedCase& done : outcomes) log->on_case_done(done, RunState{});
    log->flush();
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
    log->on_case_listed(first.value, "test");
    log->on_case_listed(second.value, "test");
    log->flush();
  }
  EXPECT_EQ(read_file(path), "test first_case\ntest second_case\n");
}

TEST(LogFile, Failures) {
  EXPECT_EQ(output_error_of([] { LogFile::create("/nonexistent-dir/sub/run.log"); }), ENOENT);
  const Descriptor listed("some_case");
  EXPECT_EQ(output_error_of([&] {
              const auto log = LogFile::create("/dev/full");
              log->on_case_listed(listed.value, "test");
              log->flush();
            }),
            ENOSPC);
}

// A named pipe as the log: refused at once while nobody reads it, written like a file once
// somebody does.
TEST(LogFile, NamedPipeIsRefusedWithoutAReaderAndWrittenWithOne) {
  const TempDir dir;
  const std::string path = dir.path() + "/log.pipe";
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  EXPECT_EQ(output_error_of([&] { LogFile::create(path); }), ENXIO);

  const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  const Descriptor listed("some_case");
  EXPECT_EQ(output_error_of([&] {
              const auto log = LogFile::create(path);
              log->on_case_listed(listed.value, "test");
              log->flush();
            }),
            0);
  char bytes[64] = {};
  const ssize_t got = ::read(reader, bytes, sizeof bytes);
  ::close(reader);
  EXPECT_EQ(std::string(bytes, got > 0 ? static_cast<std::size_t>(got) : 0), "test some_case\n");
}

// An older log that is longer than the new one leaves nothing of itself behind.
TEST(LogFile, LongerOldLogIsEmptied) {
  const TempDir dir;
  const std::string path = dir.path() + "/run.log";
  std::ofstream(path) << std::string(1000, 'x') << "\n";
  const Descriptor listed("some_case");
  {
    const auto log = LogFile::create(path);
    log->on_case_listed(listed.value, "test");
    log->flush();
  }
  EXPECT_EQ(read_file(path), "test some_case\n");
}

// Standard output's file beside the log (one directory, so one device) is another file: each
// keeps its own lines.
TEST(LogFile, BesideStandardOutputsFileWritesToItsOwn) {
  const TempDir dir;
  const std::string out_path = dir.path() + "/out.txt";
  const int stream = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(stream, 0);
  FdOutputDevice stream_device(stream);
  const Descriptor listed("some_case");
  {
    StandardDescriptors streams;
    streams.out = stream;
    const auto log = LogFile::create(dir.path() + "/run.log", streams);
    stream_device.write("report\n");
    log->on_case_listed(listed.value, "test");
    log->flush();
  }
  ::close(stream);
  EXPECT_EQ(read_file(out_path), "report\n");
  EXPECT_EQ(read_file(dir.path() + "/run.log"), "test some_case\n");
}

// The log's own descriptor never takes one of 0 to 2, so that a closed standard stream stays
// closed and a write to it stays an error.
TEST(LogFile, DescriptorIsNeverAStandardStream) {
  const TempDir dir;
  const int saved_input = ::dup(STDIN_FILENO);
  ASSERT_GE(saved_input, 0);
  ::close(STDIN_FILENO);
  const int fd = open_log_descriptor(dir.path() + "/run.log", {});
  ::dup2(saved_input, STDIN_FILENO);
  ::close(saved_input);
  EXPECT_GE(fd, 3);
  EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
  ::close(fd);
}

struct SharedFileRow {
  std::string name;
  int open_flags;        // of the standard stream's own descriptor
  bool stream_is_error;  // the file is standard error's, not standard output's
};

void PrintTo(const SharedFileRow& row, std::ostream* out) {
  *out << row.name;
}

class LogOnAStreamsFile : public ::testing::TestWithParam<SharedFileRow> {};

// `--logfile` naming the file that a standard stream writes to: nothing is emptied, and the log
// goes on where the stream stands, so stream and log never overwrite each other.
TEST_P(LogOnAStreamsFile, KeepsTheFileAndWritesAtTheStreamsPosition) {
  const TempDir dir;
  const std::string path = dir.path() + "/ci.log";
  std::ofstream(path) << "earlier\n";
  const int stream = ::open(path.c_str(), GetParam().open_flags);
  ASSERT_GE(stream, 0);
  ASSERT_EQ(::lseek(stream, 0, SEEK_END), 8);
  FdOutputDevice stream_device(stream);
  const Descriptor listed("some_case");
  {
    StandardDescriptors streams;
    (GetParam().stream_is_error ? streams.err : streams.out) = stream;
    const auto log = LogFile::create(path, streams);
    stream_device.write("report\n");
    log->on_case_listed(listed.value, "test");
    log->flush();
    stream_device.write("summary\n");
  }
  ::close(stream);
  EXPECT_EQ(read_file(path), "earlier\nreport\ntest some_case\nsummary\n");
}

INSTANTIATE_TEST_SUITE_P(
    Streams, LogOnAStreamsFile,
    ::testing::Values(SharedFileRow{"output_appending", O_WRONLY | O_APPEND, false},
                      SharedFileRow{"output_at_its_offset", O_WRONLY, false},
                      SharedFileRow{"error_at_its_offset", O_RDWR, true}),
    [](const ::testing::TestParamInfo<SharedFileRow>& info) { return info.param.name; });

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
  const std::string_view pieces[] = {"test b ... ", "", "ok", "\n"};
  out.write_pieces(pieces);
  EXPECT_TRUE(device.writes.empty());
  out.flush();
  out.flush();
  EXPECT_EQ(device.writes, (std::vector<std::string>{"test a ... ok\ntest b ... ok\n"}));
}

// A device that writes each piece at once takes a row of pieces as one write each, in order, and
// writes nothing for an empty one.
TEST(OutputDevice, PiecesReachAWritingDeviceOneByOne) {
  RecordingDevice device;
  const std::string_view pieces[] = {"a", "", "bc"};
  device.write_pieces(pieces);
  EXPECT_EQ(device.writes, (std::vector<std::string>{"a", "bc"}));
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

// A crash on another thread gets what was collected and not yet written, and nothing that a
// flush has written already, even while that flush is still writing.
TEST(DeferredOutput, SealHandsOverWhatIsPendingAndNothingTwice) {
  RecordingDevice device;
  DeferredOutput out(device);
  out.write("test a ... ok\n");
  out.flush();
  out.write("test b ... ");
  std::string sealed;
  std::thread crash([&] { sealed = std::string(out.seal()); });
  crash.join();
  EXPECT_EQ(sealed, "test b ... ");
  EXPECT_EQ(device.writes, (std::vector<std::string>{"test a ... ok\n"}));
}

// A device that takes its time over the one write it gets.
class SlowDevice final : public OutputDevice {
 public:
  void write(std::string_view piece) override {
    started = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    text.append(piece);
  }
  std::atomic<bool> started{false};
  std::string text;
};

TEST(DeferredOutput, SealWaitsForAFlushInProgress) {
  SlowDevice device;
  DeferredOutput out(device);
  out.write("test a ... ok\n");
  std::thread owner([&] { out.flush(); });
  while (!device.started) std::this_thread::yield();
  EXPECT_EQ(out.seal(), "");
  owner.join();
  EXPECT_EQ(device.text, "test a ... ok\n");
}

// A console that refuses its first writes with "no space" and takes the later ones.
class RefusingConsole final : public OutputDevice {
 public:
  explicit RefusingConsole(int refusals) : refusals_(refusals) {}
  void write(std::string_view piece) override {
    if (refusals_ > 0) {
      --refusals_;
      throw OutputError(ENOSPC);
    }
    text.append(piece);
  }
  std::string text;

 private:
  int refusals_;
};

struct HandOverRow {
  std::string name;
  int refusals = 0;  // of the console
  std::string console;
  std::string log;
  int error = 0;  // of the first hand-over
};

void PrintTo(const HandOverRow& row, std::ostream* out) {
  *out << row.name;
}

class LogBehindTheConsole : public ::testing::TestWithParam<HandOverRow> {};

// The log's lines wait for the report's text and follow it in the same hand-over; when the
// console refuses the text, the lines behind it never reach the log, not even in a later
// hand-over that the console takes.
TEST_P(LogBehindTheConsole, LinesFollowTheConsolesText) {
  const HandOverRow& row = GetParam();
  const TempDir dir;
  const std::string path = dir.path() + "/run.log";
  RefusingConsole console(row.refusals);
  DeferredOutput out(console);
  std::vector<std::unique_ptr<RunReport>> readers;
  readers.push_back(
      std::make_unique<CoalescingReport>(make_run_report(ReportSettings{}, out), out));
  readers.push_back(LogFile::create(path));
  ForwardingReport report(std::move(readers));
  const Descriptor plain("plain_case");
  const CompletedCase done{&plain.value, {CaseResultKind::Passed, ""}, std::nullopt, ""};
  RunState state;
  report.on_run_begin(1, std::nullopt);
  report.on_case_begin(plain.value);
  report.on_case_done(done, state);
  EXPECT_EQ(read_file(path), "") << "written before the hand-over";
  EXPECT_EQ(output_error_of([&] { report.flush(); }), row.error);
  EXPECT_EQ(output_error_of([&] { report.flush(); }), 0);
  EXPECT_EQ(console.text, row.console);
  EXPECT_EQ(read_file(path), row.log);
}

INSTANTIATE_TEST_SUITE_P(
    Consoles, LogBehindTheConsole,
    ::testing::Values(HandOverRow{"console_takes_the_text", 0,
                                  "\nrunning 1 test\ntest plain_case ... ok\n", "ok plain_case\n"},
                      HandOverRow{"console_refuses_the_text", 1, "", "", ENOSPC}),
    [](const ::testing::TestParamInfo<HandOverRow>& info) { return info.param.name; });

}  // namespace
}  // namespace vesk::runner::testing
