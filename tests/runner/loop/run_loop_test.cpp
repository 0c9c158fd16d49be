// The run loop on small synthetic catalogues, observed through a recording report writer.
#include "runner/loop/run_loop.hpp"

#ifdef _WIN32
#include <windows.h>
#endif

#include <gtest/gtest.h>
#include <limits.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <iostream>
#include <map>
#include <regex>
#include <stdexcept>
#include <string>
#include <thread>

#include "c_stdio_routing.hpp"
#include "recording_report.hpp"
#include "runner/clock/manual_clock.hpp"
#include "runner/internal_failure.hpp"
#include "runner/loop/case_execution.hpp"
#include "runner/loop/loop_messages.hpp"
#include "runner/loop/output_capture.hpp"
#include "runner/loop/run_loop_system.hpp"
#include "test_cases.hpp"

namespace vesk::runner {
namespace {

// Why the tests that read a case's name from its thread skip in the portable build.
constexpr const char* kNoThreadNames =
    "the POSIX build without Linux's interfaces gives threads no names (POSIX has no call for "
    "it), and this test reads a case's name from its thread's";

using namespace std::chrono_literals;
using runner::CaseDescriptor;
using runner::CaseStop;
using runner::ExpectStopMode;
using testing::Gate;
using testing::RecordingReport;
using testing::select_all;
using testing::test_case;
using Kind = CaseResultKind;

// ---- case entries ----

void passes() {}
void stops() {
  throw CaseStop("boom", {testing::kTestSource, 7, 9});
}
void stops_with_needle() {
  throw CaseStop("a needle in a haystack", {testing::kTestSource, 8, 5});
}
void throws_runtime_error() {
  throw std::runtime_error("runtime trouble");
}
void throws_int() {
  throw 42;
}
void must_not_run() {
  throw CaseStop("this case must not run", {testing::kTestSource, 9, 1});
}

void writes_to_all_streams() {
  std::cout << "to out\n";
  std::cerr << "to err\n";
  std::clog << "to log\n";
}

void writes_then_stops() {
  std::cout << "before the stop\n";
  stops();
}

// Ends its own thread while the case runs: the outcome must still arrive.
void exits_its_thread() {
  pthread_exit(nullptr);
}

extern "C" void end_thread_at_exit(void*) {
  pthread_exit(nullptr);
}

// Returns normally, but a thread-exit handler (a key destructor, run after the outcome has been
// sent) ends the thread through pthread_exit instead of a normal return.
void fails_after_success() {
  static const pthread_key_t key = [] {
    pthread_key_t created{};
    pthread_key_create(&created, &end_thread_at_exit);
    return created;
  }();
  static const char value = 0;
  pthread_setspecific(key, &value);
}

// The calling thread as its system keeps it: its name (Linux keeps 15 bytes of it, Windows the
// whole of it), its stack and its id.
#ifdef _WIN32
constexpr std::size_t kKeptNameBytes = std::string::npos;
std::string this_thread_name() {
  using GetDescription = HRESULT(WINAPI*)(HANDLE, PWSTR*);
  const auto get = reinterpret_cast<GetDescription>(reinterpret_cast<void (*)()>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetThreadDescription")));
  PWSTR wide = nullptr;
  if (get == nullptr || FAILED(get(GetCurrentThread(), &wide))) return {};
  std::string name;
  for (const wchar_t* unit = wide; *unit != L'\0'; ++unit) name += static_cast<char>(*unit);
  LocalFree(wide);
  return name;
}
struct ThreadStack {
  void* low = nullptr;
  std::size_t size = 0;
};
ThreadStack this_thread_stack() {
  ULONG_PTR low = 0;
  ULONG_PTR high = 0;
  GetCurrentThreadStackLimits(&low, &high);
  return {reinterpret_cast<void*>(low), static_cast<std::size_t>(high - low)};
}
long this_thread_id() {
  return static_cast<long>(GetCurrentThreadId());
}
constexpr std::size_t kLeastStack = 1;
#else
constexpr std::size_t kKeptNameBytes = 15;
std::string this_thread_name() {
  char name[16] = {};
  pthread_getname_np(pthread_self(), name, sizeof name);
  return name;
}
struct ThreadStack {
  void* low = nullptr;
  std::size_t size = 0;
};
ThreadStack this_thread_stack() {
  pthread_attr_t attributes;
  ThreadStack stack;
  if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
    pthread_attr_getstack(&attributes, &stack.low, &stack.size);
    pthread_attr_destroy(&attributes);
  }
  return stack;
}
long this_thread_id() {
  return static_cast<long>(gettid());
}
const std::size_t kLeastStack = static_cast<std::size_t>(PTHREAD_STACK_MIN);
#endif

// Its stack size, its thread id and its system thread name (none for a thread unnamed), on one
// line.
void prints_thread_facts() {
  std::cout << this_thread_stack().size << ' ' << this_thread_id() << ' ' << this_thread_name()
            << '\n';
}

// Writes its system thread name (its case name, as much as the system keeps) many times to both
// streams.
void writes_own_name() {
  const std::string name = this_thread_name();
  for (int i = 0; i < 300; ++i) {
    (i % 2 == 0 ? std::cout : std::cerr) << name << '\n';
    if (i % 50 == 0) {
      std::this_thread::yield();
    }
  }
}

// Its system thread name through C stdio to both streams, between iostream writes.
void writes_own_name_through_stdio() {
  const std::string kept = this_thread_name();
  const char* const name = kept.c_str();
  for (int i = 0; i < 100; ++i) {
    std::printf("%s printf ", name);
    std::cout << "cout\n";
    std::puts(name);
    std::fprintf(stderr, "%s stderr\n", name);
    std::fputs("fputs ", stdout);
    std::fwrite(name, 1, kept.size(), stdout);
    std::cerr << '\n';
    if (i % 25 == 0) {
      std::this_thread::yield();
    }
  }
}

std::string stdio_lines_of(const std::string& name) {
  std::string expected;
  for (int i = 0; i < 100; ++i) {
    expected += name + " printf cout\n" + name + "\n" + name + " stderr\nfputs " + name + "\n";
  }
  return expected;
}

// The clock of the slow-case test: the loop reads it, the test and the slow case move it.
ManualClock g_slow_clock;
Gate g_slow_gate;
void waits_to_be_reported_slow() {
  g_slow_gate.wait();
  g_slow_clock.advance(1h);  // runs on far past the warning; no second one comes
}

ManualClock g_hour_clock;
void runs_an_hour() {
  g_hour_clock.advance(1h);
}

ManualClock g_timed_clock;
void runs_ninety_seconds() {
  g_timed_clock.advance(90s);
}

Gate g_left_behind_gate;
std::atomic<bool> g_left_behind_finished{false};
void waits_to_be_left_behind() {
  g_left_behind_gate.wait();
  g_left_behind_finished.store(true);
}

// ---- helpers ----

RunState run(const RunLoopConfig& config, std::span<const CaseDescriptor> cases,
             RecordingReport& report, std::size_t filtered_out = 0) {
  const std::vector<SelectedCase> selection = select_all(cases);
  return execute_run(config, selection, filtered_out, report);
}

RunLoopConfig workers(std::size_t count) {
  RunLoopConfig config;
  config.workers = count;
  return config;
}

// `--ensure-time` with limits of zero: every case that passes is over time.
void ensure_time_with_limits_of_zero(RunLoopConfig& config) {
  config.time_options = TimeOptions{};
  config.time_options->excess_is_failure = true;
  config.time_options->integration = TimeLimits{0ms, 0ms};
}

// The failure report as the loop writes it, with or without the hint line.
std::regex report_pattern(std::string_view name, std::string_view location,
                          std::string_view message) {
  const auto escape = [](std::string_view text) {
    return std::regex_replace(std::string(text), std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)");
  };
  return std::regex("case thread '" + escape(name) + "' \\(id [0-9]+\\) failed at " +
                    escape(location) + ":\n" + escape(message) + "\n(hint: [^\n]*\n)?");
}

// `count` cases named `prefix` and a number, all with the same entry. Keep it in static storage:
// the descriptors point into the names, and a case thread may outlive its test.
struct NumberedCases {
  NumberedCases(const std::string& prefix, int count, runner::CaseEntry entry) {
    for (int i = 0; i < count; ++i) {
      cases.push_back(test_case(names.emplace_back(prefix + std::to_string(i)), entry));
    }
  }
  std::deque<std::string> names;  // stable addresses as it grows
  std::vector<CaseDescriptor> cases;
};

// ---- results ----

const CaseDescriptor kEndings[] = {
    test_case("passes", &passes),
    test_case("stops", &stops),
    test_case("throws_runtime_error", &throws_runtime_error),
    test_case("throws_int", &throws_int),
    test_case("marked_and_stops", &stops, ExpectStopMode::Yes),
    test_case("marked_and_returns", &passes, ExpectStopMode::Yes),
    test_case("text_and_stops_with_it", &stops_with_needle, ExpectStopMode::YesWithText, "needle"),
    test_case("text_and_stops_without_it", &stops, ExpectStopMode::YesWithText, "needle"),
    test_case("text_and_throws_int", &throws_int, ExpectStopMode::YesWithText, "needle"),
    test_case("text_and_returns", &passes, ExpectStopMode::YesWithText, "needle"),
    test_case("exits_its_thread", &exits_its_thread),
    test_case("fails_after_success", &fails_after_success),
};

TEST(RunLoop, ResultOfEveryEnding) {
  for (std::size_t count : {1u, 4u}) {
    RecordingReport report;
    const RunState state = run(workers(count), kEndings, report);
    const std::map<std::string, Kind> expected = {
        {"passes", Kind::Passed},
        {"stops", Kind::Failed},
        {"throws_runtime_error", Kind::Failed},
        {"throws_int", Kind::Failed},
        {"marked_and_stops", Kind::Passed},
        {"marked_and_returns", Kind::FailedWithNote},
        {"text_and_stops_with_it", Kind::Passed},
        {"text_and_stops_without_it", Kind::FailedWithNote},
        {"text_and_throws_int", Kind::FailedWithNote},
        {"text_and_returns", Kind::FailedWithNote},
        {"exits_its_thread", Kind::Failed},
        {"fails_after_success", Kind::FailedWithNote},
    };
    EXPECT_EQ(report.results(), expected) << count << " workers";
    EXPECT_EQ(report.outcome_of("marked_and_returns").result.note,
              "the case returned normally although it is marked to stop at tests\\loop:1:4");
    EXPECT_EQ(report.outcome_of("text_and_stops_without_it").result.note,
              "the case stopped, but its message `boom` does not contain the expected text "
              "`needle`");
    EXPECT_EQ(report.outcome_of("fails_after_success").result.note,
              "the case passed, but its thread ended abnormally afterwards");
    EXPECT_EQ(state.passed, 3u);
    EXPECT_EQ(state.failed, 9u);
    EXPECT_EQ(state.passed_cases.size() + state.failed_cases.size(), std::size(kEndings));
  }
}

#ifdef _WIN32
// ExitThread ends a case's thread where it is, past every frame of the case and of the loop's
// thread body: the case fails all the same, with its failure report in its output.
void ends_its_thread_through_the_system() {
  std::cout << "before\n";
  ExitThread(0);
}

TEST(RunLoop, CaseThreadEndedByTheSystemFails) {
  static const CaseDescriptor cases[] = {
      test_case("ends_its_thread", &ends_its_thread_through_the_system),
      test_case("passes", &passes)};
  RecordingReport report;
  run(workers(1), cases, report);
  EXPECT_EQ(report.results(), (std::map<std::string, Kind>{{"ends_its_thread", Kind::Failed},
                                                           {"passes", Kind::Passed}}));
  const std::string& output = report.outcome_of("ends_its_thread").output;
  EXPECT_TRUE(output.starts_with("before\n")) << output;
  EXPECT_NE(output.find(messages::stop_by_thread_end()), std::string::npos) << output;
}
#endif

// ---- output capture ----

const CaseDescriptor kWriters[] = {
    test_case("passes", &passes),
    test_case("writes_to_all_streams", &writes_to_all_streams),
    test_case("writes_then_stops", &writes_then_stops),
    test_case("throws_runtime_error", &throws_runtime_error),
    test_case("throws_int", &throws_int),
    test_case("exits_its_thread", &exits_its_thread),
    test_case("a_case_with_a_rather_long_name", &stops),
};

TEST(RunLoop, CapturesOutputAndFailureReportPerCase) {
  RecordingReport report;
  run(workers(4), kWriters, report);
  EXPECT_EQ(report.outcome_of("passes").output, "");
  EXPECT_EQ(report.outcome_of("writes_to_all_streams").output, "to out\nto err\nto log\n");

  const std::string& stopped = report.outcome_of("writes_then_stops").output;
  ASSERT_TRUE(stopped.starts_with("before the stop\n")) << stopped;
  EXPECT_TRUE(std::regex_match(stopped.substr(16),
                               report_pattern("writes_then_stops", "tests\\loop:7:9", "boom")))
      << stopped;
  // Stops without a location of their own are placed at the case.
  EXPECT_TRUE(std::regex_match(
      report.outcome_of("throws_runtime_error").output,
      report_pattern("throws_runtime_error", "tests\\loop:1:4", "runtime trouble")));
  EXPECT_TRUE(
      std::regex_match(report.outcome_of("throws_int").output,
                       report_pattern("throws_int", "tests\\loop:1:4",
                                      "the case stopped by throwing a value that is not text")));
  EXPECT_TRUE(std::regex_match(
      report.outcome_of("exits_its_thread").output,
      report_pattern("exits_its_thread", "tests\\loop:1:4",
                     "the case's thread was ended (exited or cancelled) before the case "
                     "returned")));
  // The system name is cut to 15 bytes; the report keeps the whole case name.
  EXPECT_TRUE(std::regex_match(
      report.outcome_of("a_case_with_a_rather_long_name").output,
      report_pattern("a_case_with_a_rather_long_name", "tests\\loop:7:9", "boom")));
}

TEST(RunLoop, OnlyTheFirstFailureReportOfTheProcessHasTheHint) {
  const bool claimed_before = first_failure_report_claimed();
  static const CaseDescriptor failing[] = {
      test_case("stops_one", &stops),
      test_case("stops_two", &stops),
      test_case("stops_three", &throws_int),
  };
  RecordingReport report;
  run(workers(3), failing, report);
  std::size_t hints = 0;
  for (const testing::RecordedDone& recorded : report.outcomes) {
    hints += recorded.done.output.find("\nhint: ") != std::string::npos ? 1 : 0;
  }
  EXPECT_EQ(hints, claimed_before ? 0u : 1u);
  EXPECT_TRUE(first_failure_report_claimed());
}

// Sixteen cases on eight workers write their own names to both streams, interleaving in time;
// every case's output holds its own lines only.
TEST(RunLoop, CaptureIsolatesParallelCases) {
  if (VESK_PORTABLE_POSIX_BUILD) GTEST_SKIP() << kNoThreadNames;
  static const NumberedCases writers("isolated_", 16, &writes_own_name);
  RecordingReport report;
  run(workers(8), writers.cases, report);
  ASSERT_EQ(report.outcomes.size(), writers.names.size());
  for (const std::string& name : writers.names) {
    std::string expected;
    for (int i = 0; i < 300; ++i) {
      expected += name + "\n";
    }
    EXPECT_EQ(report.outcome_of(name).output, expected) << name;
  }
}

TEST(RunLoop, WithoutCaptureOutputAndReportGoToTheConsole) {
  static const CaseDescriptor cases[] = {
      test_case("writes_to_all_streams", &writes_to_all_streams),
      test_case("stops", &stops),
  };
  RunLoopConfig config = workers(1);
  config.capture = false;
  RecordingReport report;
  ::testing::internal::CaptureStderr();
  run(config, cases, report);
  const std::string console = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(report.outcome_of("writes_to_all_streams").output, "");
  EXPECT_EQ(report.outcome_of("stops").output, "");
  EXPECT_NE(console.find("to err\nto log\n"), std::string::npos) << console;
  EXPECT_NE(console.find("case thread 'stops' (id "), std::string::npos) << console;
}

// Sixteen cases on eight workers write through C stdio and the iostreams in turn: every case's
// output holds its own text in writing order, and nothing reaches the console.
TEST(RunLoop, CaptureTakesCStdioInOrderWithTheIostreams) {
  if (!kCStdioNotRouted.empty()) GTEST_SKIP() << kCStdioNotRouted;
  static const NumberedCases writers("stdio_", 16, &writes_own_name_through_stdio);
  RecordingReport report;
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  run(workers(8), writers.cases, report);
  const std::string console_err = ::testing::internal::GetCapturedStderr();
  const std::string console_out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(console_out, "");
  EXPECT_EQ(console_err, "");
  ASSERT_EQ(report.outcomes.size(), writers.names.size());
  for (const std::string& name : writers.names) {
    EXPECT_EQ(report.outcome_of(name).output, stdio_lines_of(name)) << name;
  }
}

// Without capture the same writes go to the console, each stream's in writing order.
TEST(RunLoop, WithoutCaptureCStdioGoesToTheConsole) {
  if (VESK_PORTABLE_POSIX_BUILD) GTEST_SKIP() << kNoThreadNames;
  static const CaseDescriptor cases[] = {
      test_case("stdio_console", &writes_own_name_through_stdio)};
  RunLoopConfig config = workers(1);
  config.capture = false;
  RecordingReport report;
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  run(config, cases, report);
  const std::string console_err = ::testing::internal::GetCapturedStderr();
  const std::string console_out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(report.outcome_of("stdio_console").output, "");
  std::string expected_out;
  std::string expected_err;
  for (int i = 0; i < 100; ++i) {
    expected_out += "stdio_console printf cout\nstdio_console\nfputs stdio_console";
    expected_err += "stdio_console stderr\n\n";
  }
  EXPECT_EQ(console_out, expected_out);
  EXPECT_EQ(console_err, expected_err);
}

// ---- events and state ----

TEST(RunLoop, OneWorkerRunsCasesInQueueOrder) {
  static const CaseDescriptor cases[] = {
      test_case("first", &passes),
      test_case("second", &stops),
      test_case("third", &passes),
  };
  RecordingReport report;
  const RunState state = run(workers(1), cases, report, 5);
  EXPECT_EQ(report.events, (std::vector<std::string>{"begin first", "done first", "begin second",
                                                     "done second", "begin third", "done third"}));
  // The state handed to on_case_done counts the case being reported already.
  ASSERT_EQ(report.outcomes.size(), 3u);
  for (std::size_t i = 0; i < report.outcomes.size(); ++i) {
    EXPECT_EQ(report.outcomes[i].counted, i + 1);
    EXPECT_FALSE(report.outcomes[i].done.exec_time.has_value());
  }
  EXPECT_EQ(report.run_begin_calls, 1u);
  EXPECT_EQ(report.announced_count, 3u);
  EXPECT_EQ(report.announced_seed, std::nullopt);
  EXPECT_EQ(state.total, 3u);
  EXPECT_EQ(state.filtered_out, 5u);
  EXPECT_EQ(state.passed, 2u);
  EXPECT_EQ(state.failed, 1u);
  EXPECT_TRUE(state.exec_time.has_value());
}

// Every case is begun once, before it is done once, whatever the worker count.
TEST(RunLoop, ManyWorkersReportEachCaseOnceAfterItsBegin) {
  for (std::size_t count : {2u, 3u, 64u}) {
    RecordingReport report;
    run(workers(count), kEndings, report);
    std::map<std::string, std::vector<std::string>> by_case;
    for (const std::string& event : report.events) {
      const std::size_t space = event.find(' ');
      by_case[event.substr(space + 1)].push_back(event.substr(0, space));
    }
    ASSERT_EQ(by_case.size(), std::size(kEndings)) << count << " workers";
    for (const auto& [name, kinds] : by_case) {
      EXPECT_EQ(kinds, (std::vector<std::string>{"begin", "done"})) << name;
    }
  }
}

TEST(RunLoop, SeedShufflesStartOrderAsTheReference) {
  static const CaseDescriptor cases[] = {
      test_case("alpha", &passes), test_case("bravo", &passes), test_case("charlie", &passes),
      test_case("delta", &passes), test_case("echo", &passes),
  };
  RunLoopConfig config = workers(1);
  config.seed = 42;
  for (int repeat = 0; repeat < 2; ++repeat) {
    RecordingReport report;
    run(config, cases, report);
    std::vector<std::string> begun;
    for (const std::string& event : report.events) {
      if (event.starts_with("begin ")) {
        begun.push_back(event.substr(6));
      }
    }
    EXPECT_EQ(begun, (std::vector<std::string>{"alpha", "delta", "charlie", "echo", "bravo"}));
    EXPECT_EQ(report.announced_seed, std::optional<std::uint64_t>(42));
  }
}

// ---- slow cases ----

TEST(RunLoop, SlowCaseIsReportedOnceBeforeItsOutcome) {
  static const CaseDescriptor cases[] = {
      test_case("slow_case", &waits_to_be_reported_slow),
      test_case("quick_case", &passes),
  };
  g_slow_gate.close();  // shut again when the test is repeated in one process
  RunLoopConfig config = workers(2);
  config.slow_after = 60s;
  RecordingReport report;
  // Time moves only once the quick case is done, so that only the slow one can be reported.
  report.on_done = [&](const CompletedCase& done) {
    if (done.descriptor->name == "quick_case") {
      g_slow_clock.advance(config.slow_after);
    }
  };
  report.on_slow = [](const CaseDescriptor& descriptor) {
    if (descriptor.name == "slow_case") {
      g_slow_gate.open();
    }
  };
  const std::vector<SelectedCase> selection = select_all(cases);
  execute_run(config, selection, 0, report, RunLoopSystem{.clock = &g_slow_clock});
  EXPECT_EQ(report.events,
            (std::vector<std::string>{"begin slow_case", "begin quick_case", "done quick_case",
                                      "slow slow_case", "done slow_case"}));
  const auto slow = std::find(report.events.begin(), report.events.end(), "slow slow_case");
  const auto done = std::find(report.events.begin(), report.events.end(), "done slow_case");
  ASSERT_NE(slow, report.events.end());
  EXPECT_LT(slow, done);
  EXPECT_EQ(std::count_if(report.events.begin(), report.events.end(),
                          [](const std::string& event) { return event.starts_with("slow "); }),
            1);
  EXPECT_EQ(report.outcome_of("slow_case").result.kind, Kind::Passed);
}

TEST(RunLoop, OneWorkerGivesNoSlowWarning) {
  static const CaseDescriptor cases[] = {test_case("runs_an_hour", &runs_an_hour)};
  RunLoopConfig config = workers(1);
  config.slow_after = 10ms;
  RecordingReport report;
  const std::vector<SelectedCase> selection = select_all(cases);
  execute_run(config, selection, 0, report, RunLoopSystem{.clock = &g_hour_clock});
  EXPECT_EQ(report.events, (std::vector<std::string>{"begin runs_an_hour", "done runs_an_hour"}));
}

// A case's time is read at its start and at its end from the clock the loop is given, as the
// run's time is.
TEST(RunLoop, CaseTimeIsTakenFromTheLoopsClock) {
  static const CaseDescriptor cases[] = {test_case("runs_ninety_seconds", &runs_ninety_seconds)};
  RunLoopConfig config = workers(1);
  config.time_options = TimeOptions{};
  RecordingReport report;
  const std::vector<SelectedCase> selection = select_all(cases);
  const RunState state =
      execute_run(config, selection, 0, report, RunLoopSystem{.clock = &g_timed_clock});
  ASSERT_EQ(report.outcomes.size(), 1u);
  EXPECT_EQ(report.outcomes[0].done.exec_time, std::chrono::nanoseconds(90s));
  EXPECT_EQ(state.exec_time, std::chrono::nanoseconds(90s));
}

// ---- fail-fast ----

TEST(RunLoop, FailFastStopsWithoutWaitingForRunningCases) {
  static const CaseDescriptor cases[] = {
      test_case("left_behind", &waits_to_be_left_behind),
      test_case("first_failure", &stops),
      test_case("never_started", &must_not_run),
  };
  RunLoopConfig config = workers(2);
  config.fail_fast = true;
  RecordingReport report;
  const RunState state = run(config, cases, report);
  EXPECT_FALSE(g_left_behind_finished.load()) << "the loop waited for the running case";
  g_left_behind_gate.open();  // lets the detached thread end
  EXPECT_EQ(report.events, (std::vector<std::string>{"begin left_behind", "begin first_failure",
                                                     "done first_failure"}));
  EXPECT_EQ(state.failed, 1u);
  EXPECT_EQ(state.passed, 0u);
  EXPECT_EQ(state.total, 3u);
  EXPECT_TRUE(state.exec_time.has_value());
}

TEST(RunLoop, FailFastWithOneWorkerStopsAfterTheFirstFailure) {
  static const CaseDescriptor cases[] = {
      test_case("passes", &passes),
      test_case("stops", &stops),
      test_case("never_started", &must_not_run),
  };
  RunLoopConfig config = workers(1);
  config.fail_fast = true;
  RecordingReport report;
  const RunState state = run(config, cases, report);
  EXPECT_EQ(report.events,
            (std::vector<std::string>{"begin passes", "done passes", "begin stops", "done stops"}));
  EXPECT_EQ(state.passed, 1u);
  EXPECT_EQ(state.failed, 1u);
}

// Not only a plain failure: a failure with a note and a case over time stop the run as well.
TEST(RunLoop, FailFastStopsAtEveryKindOfFailure) {
  static const CaseDescriptor returns_although_marked[] = {
      test_case("marked_and_returns", &passes, ExpectStopMode::Yes),
      test_case("never_started", &must_not_run),
  };
  static const CaseDescriptor over_time[] = {
      test_case("over_time", &passes),
      test_case("never_started", &must_not_run),
  };
  struct Row {
    const char* name;
    std::span<const CaseDescriptor> cases;
    Kind expected;
  };
  const Row rows[] = {
      {"failed_with_note", returns_although_marked, Kind::FailedWithNote},
      {"over_time", over_time, Kind::TimeLimitExceeded},
  };
  for (const Row& row : rows) {
    RunLoopConfig config = workers(1);
    config.fail_fast = true;
    ensure_time_with_limits_of_zero(config);
    RecordingReport report;
    const RunState state = run(config, row.cases, report);
    const std::string first(row.cases[0].name);
    EXPECT_EQ(report.events, (std::vector<std::string>{"begin " + first, "done " + first}))
        << row.name;
    EXPECT_EQ(report.outcome_of(first).result.kind, row.expected) << row.name;
    EXPECT_EQ(state.failed, 1u) << row.name;
  }
}

// ---- handing the report's text over ----

// Waits until the loop has handed over the outcome of the case before it; a loop that waits
// without flushing keeps this case waiting until it gives up.
Gate g_hand_over_gate;
void waits_for_hand_over() {
  g_hand_over_gate.wait();
}

TEST(RunLoop, ReportedTextIsHandedOverBeforeTheLoopWaits) {
  static const CaseDescriptor cases[] = {
      test_case("quick", &passes),
      test_case("waits_for_hand_over", &waits_for_hand_over),
  };
  RecordingReport report;
  report.on_flush = [&] {
    if (report.flushed_right_after("done quick")) {
      g_hand_over_gate.open();
    }
  };
  run(workers(2), cases, report);
  EXPECT_EQ(report.outcome_of("waits_for_hand_over").result.kind, Kind::Passed);
}

// A case whose text goes straight to the console, or that runs on the loop's own thread, comes
// after everything reported before it.
TEST(RunLoop, ReportedTextIsHandedOverBeforeACaseWritesToTheConsole) {
  static const CaseDescriptor cases[] = {test_case("console", &passes)};
  for (const bool capture : {false, true}) {
    RunLoopConfig config = workers(1);
    config.capture = capture;
    RecordingReport report;
    bool flushed_before_start = false;
    const ThreadCreator observing = [&](pthread_t* thread, const pthread_attr_t* attributes,
                                        void* (*body)(void*), void* argument) {
      flushed_before_start = report.flushed_right_after("begin console");
      return capture ? EAGAIN : pthread_create(thread, attributes, body, argument);
    };
    const std::vector<SelectedCase> selection = select_all(cases);
    execute_run(config, selection, 0, report, RunLoopSystem{.create_thread = observing});
    if (capture) {
      // Refused: the case runs on the loop's thread, after a flush.
      EXPECT_FALSE(flushed_before_start);
      EXPECT_EQ(report.flushes.front(), 1u);
    } else {
      EXPECT_TRUE(flushed_before_start);
    }
    EXPECT_EQ(report.outcome_of("console").result.kind, Kind::Passed);
  }
}

// ---- processors ----

// On Linux, where a thread starts on its creator's processors (Windows has no such keeping).
#ifndef _WIN32
int processors_of_this_thread() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  pthread_getaffinity_np(pthread_self(), sizeof allowed, &allowed);
  return CPU_COUNT(&allowed);
}

void prints_processor_count() {
  std::cout << processors_of_this_thread();
}

// Runs an hour on the clock of the test below, then waits until the loop has let the threads
// spread before it looks.
ManualClock g_spread_clock;
Gate g_spread_gate;
void prints_processor_count_after_an_hour() {
  g_spread_clock.advance(1h);
  g_spread_gate.wait();
  std::cout << processors_of_this_thread();
}

#endif

TEST(RunLoop, CaseThreadsShareTheLoopsProcessorUntilACaseRunsLong) {
#ifdef _WIN32
  GTEST_SKIP() << "a Windows thread starts on its process's processors, not on its creator's: "
                  "the loop keeps no case thread on its own processor there";
#else
  if (VESK_PORTABLE_POSIX_BUILD)
    GTEST_SKIP()
        << "the POSIX build without Linux's interfaces keeps no thread on a processor (POSIX has "
           "no affinity calls)";
  const int everywhere = processors_of_this_thread();
  if (everywhere < 2) {
    GTEST_SKIP() << "this process may run on one processor only";
  }
  static const CaseDescriptor short_case[] = {test_case("short", &prints_processor_count)};
  static const CaseDescriptor long_case[] = {
      test_case("long", &prints_processor_count_after_an_hour)};
  const std::vector<SelectedCase> short_selection = select_all(short_case);
  const std::vector<SelectedCase> long_selection = select_all(long_case);
  for (const std::size_t count : {1u, 2u}) {
    SCOPED_TRACE(std::to_string(count) + " workers");
    RunLoopConfig config = workers(count);
    config.spread_after = 1h;
    RecordingReport kept;
    execute_run(config, short_selection, 0, kept, RunLoopSystem{.clock = &g_spread_clock});
    EXPECT_EQ(kept.outcome_of("short").output, "1");
    EXPECT_EQ(processors_of_this_thread(), everywhere);

    config.spread_after = 1ms;
    RecordingReport spread;
    // The loop flushes before it waits again; by then it has spread the threads, its own too.
    g_spread_gate.close();
    spread.on_flush = [&] {
      if (processors_of_this_thread() == everywhere) {
        g_spread_gate.open();
      }
    };
    execute_run(config, long_selection, 0, spread, RunLoopSystem{.clock = &g_spread_clock});
    EXPECT_EQ(spread.outcome_of("long").output, std::to_string(everywhere));
    EXPECT_EQ(processors_of_this_thread(), everywhere);
  }
#endif
}

// ---- a long case among short ones ----

// Waits, for five seconds at most, until the four short cases of the test below are done.
std::atomic<int> g_short_cases_done{0};
void waits_for_the_short_cases() {
  for (int i = 0; i < 500 && g_short_cases_done.load() < 4; ++i) {
    std::this_thread::sleep_for(10ms);
  }
  if (g_short_cases_done.load() < 4) {
    throw CaseStop("the short cases waited behind the long one", {testing::kTestSource, 1, 1});
  }
}

// While a case runs long, the loop goes on starting and reporting the cases behind it, whether
// the threads still share the loop's processor or have spread.
TEST(RunLoop, ALongCaseDoesNotHoldBackTheShortOnesBehindIt) {
  static const CaseDescriptor cases[] = {
      test_case("short_before", &passes),  test_case("long", &waits_for_the_short_cases),
      test_case("short_after_1", &passes), test_case("short_after_2", &passes),
      test_case("short_after_3", &passes),
  };
  for (const std::size_t count : {2u, 3u}) {
    for (const std::chrono::nanoseconds spread_after : {std::chrono::nanoseconds(1h), 0ns}) {
      SCOPED_TRACE(std::to_string(count) + " workers, spread after " +
                   std::to_string(spread_after.count()) + " ns");
      g_short_cases_done.store(0);
      RunLoopConfig config = workers(count);
      config.spread_after = spread_after;
      RecordingReport report;
      report.on_done = [](const CompletedCase& done) {
        if (done.descriptor->name.starts_with("short")) ++g_short_cases_done;
      };
      run(config, cases, report);
      EXPECT_EQ(report.outcome_of("long").result.kind, Kind::Passed);
      EXPECT_EQ(report.events.back(), "done long");
      EXPECT_EQ(g_short_cases_done.load(), 4);
    }
  }
}

// ---- cases that are not run ----

TEST(RunLoop, NotRunningCasesMakesEveryCaseIgnoredWithoutThreads) {
  static const CaseDescriptor cases[] = {
      test_case("would_stop", &must_not_run),
      test_case("would_stop_too", &must_not_run),
  };
  for (std::size_t count : {1u, 4u}) {
    RunLoopConfig config = workers(count);
    config.run_cases = false;
    config.time_options = TimeOptions{};
    std::size_t threads_created = 0;
    const ThreadCreator counting = [&](pthread_t* thread, const pthread_attr_t* attributes,
                                       void* (*body)(void*), void* argument) {
      ++threads_created;
      return pthread_create(thread, attributes, body, argument);
    };
    RecordingReport report;
    const std::vector<SelectedCase> selection = select_all(cases);
    const RunState state =
        execute_run(config, selection, 0, report, RunLoopSystem{.create_thread = counting});
    EXPECT_EQ(threads_created, 0u);
    EXPECT_EQ(state.ignored, 2u);
    for (const testing::RecordedDone& recorded : report.outcomes) {
      EXPECT_EQ(recorded.done.result.kind, Kind::Ignored);
      EXPECT_FALSE(recorded.done.exec_time.has_value());
      EXPECT_EQ(recorded.done.output, "");
    }
  }
}

TEST(RunLoop, IgnoredCaseIsReportedWithoutRunning) {
  static const CaseDescriptor cases[] = {
      test_case("ignored", &must_not_run),
      test_case("runs", &passes),
  };
  std::vector<SelectedCase> selection = select_all(cases);
  selection[0].ignored = true;
  std::size_t threads_created = 0;
  const ThreadCreator counting = [&](pthread_t* thread, const pthread_attr_t* attributes,
                                     void* (*body)(void*), void* argument) {
    ++threads_created;
    return pthread_create(thread, attributes, body, argument);
  };
  RecordingReport report;
  execute_run(workers(2), selection, 0, report, RunLoopSystem{.create_thread = counting});
  EXPECT_EQ(report.results(),
            (std::map<std::string, Kind>{{"ignored", Kind::Ignored}, {"runs", Kind::Passed}}));
  EXPECT_EQ(threads_created, 1u);
}

// ---- time limits ----

TEST(RunLoop, TimesCasesAndAppliesTheCriticalLimit) {
  static const CaseDescriptor cases[] = {
      test_case("passes", &passes),
      test_case("stops", &stops),
  };
  RunLoopConfig config = workers(2);
  config.time_options = TimeOptions{};
  RecordingReport reported;
  run(config, cases, reported);
  EXPECT_EQ(reported.outcome_of("passes").result.kind, Kind::Passed);
  EXPECT_TRUE(reported.outcome_of("passes").exec_time.has_value());
  EXPECT_TRUE(reported.outcome_of("stops").exec_time.has_value());

  // A critical limit of zero is reached by any case.
  config.time_options->excess_is_failure = true;
  config.time_options->integration = TimeLimits{0ms, 0ms};
  RecordingReport ensured;
  const RunState state = run(config, cases, ensured);
  EXPECT_EQ(ensured.results(), (std::map<std::string, Kind>{{"passes", Kind::TimeLimitExceeded},
                                                            {"stops", Kind::Failed}}));
  EXPECT_EQ(state.failed, 2u);
  EXPECT_EQ(state.time_limit_exceeded_cases.size(), 1u);
}

// ---- threads ----

TEST(RunLoop, CaseThreadHasItsNameAndStackSize) {
  if (VESK_PORTABLE_POSIX_BUILD) GTEST_SKIP() << kNoThreadNames;
  static const CaseDescriptor cases[] = {
      test_case("prints_thread_facts_here", &prints_thread_facts),
  };
  const std::size_t minimum = kLeastStack;
  for (std::size_t requested : {std::size_t{1}, std::size_t{3 * 1024 * 1024 + 5}}) {
    RunLoopConfig config = workers(2);
    config.stack_size = requested;
    RecordingReport report;
    run(config, cases, report);
    std::istringstream facts(report.outcome_of("prints_thread_facts_here").output);
    std::string name;
    std::size_t stack = 0;
    long thread_id = 0;
    ASSERT_TRUE(facts >> stack >> thread_id >> name);
    EXPECT_EQ(name, std::string("prints_thread_facts_here").substr(0, kKeptNameBytes));
    EXPECT_GE(stack, std::max(requested, minimum));
    EXPECT_NE(thread_id, this_thread_id());
  }
}

// The lowest address of the calling thread's stack.
void prints_stack_address() {
  std::cout << this_thread_stack().low << '\n';
}

void prints_stack_address_then_stops() {
  prints_stack_address();
  stops();
}

// A failing case's thread is joined like a passing one's, so the next case runs on the stack it
// gave back; a thread left unjoined would keep its stack, and the next case would get another.
TEST(RunLoop, FailingCaseThreadIsJoinedAndItsStackServesTheNextCase) {
#ifdef _WIN32
  GTEST_SKIP() << "a Windows thread runs on a stack that the system reserves for it: the loop "
                  "lends no stack there";
#endif
  static const CaseDescriptor stopping[] = {
      test_case("first", &prints_stack_address_then_stops),
      test_case("next", &prints_stack_address),
  };
  static const CaseDescriptor returning_although_marked[] = {
      test_case("first", &prints_stack_address, ExpectStopMode::Yes),
      test_case("next", &prints_stack_address),
  };
  static const CaseDescriptor returning[] = {
      test_case("first", &prints_stack_address),
      test_case("next", &prints_stack_address),
  };
  struct Row {
    const char* name;
    std::span<const CaseDescriptor> cases;
    bool over_time;
    Kind first_result;
  };
  const Row rows[] = {
      {"failed", stopping, false, Kind::Failed},
      {"failed_with_note", returning_although_marked, false, Kind::FailedWithNote},
      {"over_time", returning, true, Kind::TimeLimitExceeded},
  };
  for (const Row& row : rows) {
    RunLoopConfig config = workers(1);
    if (row.over_time) {
      ensure_time_with_limits_of_zero(config);
    }
    RecordingReport report;
    run(config, row.cases, report);
    const CompletedCase& first = report.outcome_of("first");
    EXPECT_EQ(first.result.kind, row.first_result) << row.name;
    const std::string first_stack = first.output.substr(0, first.output.find('\n') + 1);
    EXPECT_EQ(report.outcome_of("next").output, first_stack) << row.name;
  }
}

TEST(RunLoop, ThreadLimitRunsTheCaseOnTheLoopThread) {
  static const CaseDescriptor cases[] = {
      test_case("prints_thread_facts", &prints_thread_facts), test_case("stops", &stops),
      test_case("fails_after_success", &fails_after_success),  // no thread of its own to end
  };
  const ThreadCreator refusing = [](pthread_t*, const pthread_attr_t*, void* (*)(void*), void*) {
    return EAGAIN;
  };
  RecordingReport report;
  const std::vector<SelectedCase> selection = select_all(cases);
  execute_run(workers(4), selection, 0, report, RunLoopSystem{.create_thread = refusing});
  EXPECT_EQ(report.results(), (std::map<std::string, Kind>{{"prints_thread_facts", Kind::Passed},
                                                           {"stops", Kind::Failed},
                                                           {"fails_after_success", Kind::Passed}}));
  std::istringstream facts(report.outcome_of("prints_thread_facts").output);
  std::size_t stack = 0;
  long thread_id = 0;
  ASSERT_TRUE(facts >> stack >> thread_id);
  EXPECT_EQ(thread_id, this_thread_id());
  EXPECT_TRUE(std::regex_match(report.outcome_of("stops").output,
                               report_pattern("stops", "tests\\loop:7:9", "boom")));
  EXPECT_EQ(current_capture(), nullptr) << "the loop thread's capture was not switched off";
}

// A lent stack that the thread library finds too small (its thread-local storage grows under a
// sanitizer) is refused once; from then on the library allocates the case stacks itself.
TEST(RunLoop, StackRefusedByTheThreadLibraryFallsBackToItsOwn) {
#ifdef _WIN32
  GTEST_SKIP() << "a Windows thread runs on a stack that the system reserves for it: the loop "
                  "lends no stack there";
#endif
  static const CaseDescriptor cases[] = {test_case("first", &passes), test_case("second", &passes),
                                         test_case("third", &passes)};
  std::size_t refused = 0;
  std::size_t created = 0;
  const ThreadCreator refusing_lent_stacks = [&](pthread_t* thread,
                                                 const pthread_attr_t* attributes,
                                                 void* (*body)(void*), void* argument) {
    void* address = nullptr;
    std::size_t size = 0;
    pthread_attr_getstack(attributes, &address, &size);
    // Without a stack of its own the attributes report the size below address zero.
    const bool lent = reinterpret_cast<std::uintptr_t>(address) + size != 0;
    if (lent) {
      ++refused;
      return EINVAL;
    }
    ++created;
    return pthread_create(thread, attributes, body, argument);
  };
  RecordingReport report;
  const std::vector<SelectedCase> selection = select_all(cases);
  const RunState state = execute_run(workers(2), selection, 0, report,
                                     RunLoopSystem{.create_thread = refusing_lent_stacks});
  EXPECT_EQ(state.passed, 3u);
  EXPECT_EQ(refused, 1u);
  EXPECT_EQ(created, 3u);
}

TEST(RunLoop, OtherSpawnFailureIsAnInternalFailure) {
  static const CaseDescriptor cases[] = {
      test_case("first", &passes),
      test_case("second", &passes),
  };
  std::size_t calls = 0;
  const ThreadCreator refusing_second = [&](pthread_t* thread, const pthread_attr_t* attributes,
                                            void* (*body)(void*), void* argument) {
    return ++calls == 1 ? pthread_create(thread, attributes, body, argument) : EPERM;
  };
  RecordingReport report;
  const std::vector<SelectedCase> selection = select_all(cases);
  std::optional<std::string> failure;
  try {
    execute_run(workers(2), selection, 0, report, RunLoopSystem{.create_thread = refusing_second});
  } catch (const InternalFailure& internal) {
    failure = internal.message;
  }
  EXPECT_EQ(failure, "failed to spawn thread to run test: Operation not permitted");
}

}  // namespace
}  // namespace vesk::runner
