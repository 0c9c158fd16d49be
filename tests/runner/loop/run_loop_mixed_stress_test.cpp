// Ten thousand cases of every kind at once (passing, stopping, throwing a value that is no
// exception, marked to stop, ignored, quiet and writing a megabyte) through the run loop and the
// real json and junit writers: each case reported once, counts that add up, each case's captured
// output exactly what that case wrote, whatever the worker count and the shuffled order.
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <deque>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "recording_report.hpp"
#include "runner/loop/loop_messages.hpp"
#include "runner/loop/run_loop.hpp"
#include "runner/report/report_factory.hpp"
#include "runner/report/report_formats.hpp"
#include "runner/report/report_text.hpp"
#include "runner/report/xml_text.hpp"
#include "test_cases.hpp"

namespace vesk::runner {
namespace {

using runner::CaseStop;
using runner::ExpectStopMode;

constexpr std::size_t kCatalogueSize = 10'000;
constexpr std::string_view kNamePrefix = "mixed_";  // + number; fits a system thread name
constexpr std::string_view kWantedText = "wanted";
constexpr runner::SourceLocation kStopLocation{testing::kTestSource, 7, 9};
constexpr std::size_t kBigPieces = 1024;  // of kBigPieceBytes each: one megabyte per big case
constexpr std::size_t kBigPieceBytes = 1024;

enum class Behaviour {
  Passes,               // writes a little to each stream
  Stops,                // stops with a CaseStop
  ThrowsValue,          // throws 42
  StopsAsMarked,        // marked to stop, and stops
  StopsWithWantedText,  // marked to stop with a text, and its message has it
  ReturnsDespiteMark,   // marked to stop, but returns
  StopsWithOtherText,   // marked to stop with a text, and its message lacks it
  Ignored,              // never runs
  BigPasses,            // writes a megabyte across the streams
  BigStops,             // writes a megabyte, then stops
};

Behaviour behaviour_of(std::size_t number) {
  if (number % 2500 == 500) return Behaviour::BigPasses;
  if (number % 2500 == 501) return Behaviour::BigStops;
  switch (number % 10) {
    case 3:
      return Behaviour::Stops;
    case 4:
      return Behaviour::ThrowsValue;
    case 5:
      return Behaviour::StopsAsMarked;
    case 6:
      return Behaviour::StopsWithWantedText;
    case 7:
      return Behaviour::ReturnsDespiteMark;
    case 8:
      return Behaviour::Ignored;
    case 9:
      return Behaviour::StopsWithOtherText;
    default:
      return Behaviour::Passes;
  }
}

bool is_big(Behaviour behaviour) {
  return behaviour == Behaviour::BigPasses || behaviour == Behaviour::BigStops;
}

bool stops(Behaviour behaviour) {
  return behaviour != Behaviour::Passes && behaviour != Behaviour::BigPasses &&
         behaviour != Behaviour::ReturnsDespiteMark && behaviour != Behaviour::Ignored;
}

CaseResultKind expected_result(Behaviour behaviour) {
  switch (behaviour) {
    case Behaviour::Stops:
    case Behaviour::ThrowsValue:
    case Behaviour::BigStops:
      return CaseResultKind::Failed;
    case Behaviour::ReturnsDespiteMark:
    case Behaviour::StopsWithOtherText:
      return CaseResultKind::FailedWithNote;
    case Behaviour::Ignored:
      return CaseResultKind::Ignored;
    default:
      return CaseResultKind::Passed;
  }
}

std::string stop_message(Behaviour behaviour, std::size_t number) {
  const std::string suffix = " " + std::to_string(number);
  switch (behaviour) {
    case Behaviour::StopsWithWantedText:
      return "stop with the " + std::string(kWantedText) + " text" + suffix;
    case Behaviour::StopsWithOtherText:
      return "stop with another text" + suffix;
    default:
      return "stop" + suffix;
  }
}

// Calls `sink(stream, piece)` for every piece that case `number` writes, in order; stream 0 is
// std::cout, 1 std::cerr, 2 std::clog. The text names the case, so any cross-talk shows.
template <typename Sink>
void for_each_piece(std::size_t number, Sink&& sink) {
  const std::string tag = std::to_string(number);
  if (is_big(behaviour_of(number))) {
    std::string piece(kBigPieceBytes, static_cast<char>('a' + number / 2500 % 26));
    piece.replace(0, tag.size() + 1, tag + ":");
    piece.back() = '\n';
    for (std::size_t i = 0; i < kBigPieces; ++i) sink(static_cast<int>(i % 3), piece);
    return;
  }
  sink(0, "case " + tag + " on standard output\n");
  sink(1, "case " + tag + " on standard error\n");
  if (number % 2 == 0) sink(2, "case " + tag + " on the log stream, no line break");
}

std::string written_by(std::size_t number) {
  std::string text;
  for_each_piece(number, [&](int, std::string_view piece) { text += piece; });
  return text;
}

// The case learns its number from its thread's name, which the run loop sets to the case name.
std::size_t own_number() {
  char name[16] = {};
  pthread_getname_np(pthread_self(), name, sizeof name);
  const std::string_view text(name);
  std::size_t number = kCatalogueSize;  // no case has it: the output check then fails
  if (text.starts_with(kNamePrefix)) {
    std::from_chars(text.data() + kNamePrefix.size(), text.data() + text.size(), number);
  }
  return number;
}

void write_pieces(std::size_t number) {
  for_each_piece(number, [](int stream, std::string_view piece) {
    switch (stream) {
      case 0:
        std::cout << piece;
        break;
      case 1:
        std::cerr.write(piece.data(), static_cast<std::streamsize>(piece.size()));
        break;
      default:
        std::clog << piece << std::flush;
    }
  });
}

void run_as_numbered_case() {
  const std::size_t number = own_number();
  const Behaviour behaviour = behaviour_of(number);
  write_pieces(number);
  if (!stops(behaviour)) return;
  // The failure report that follows names this thread by its id.
  std::cout << "tid " << gettid() << std::endl;
  if (behaviour == Behaviour::ThrowsValue) throw 42;
  throw CaseStop(stop_message(behaviour, number), kStopLocation);
}

ExpectStopMode expect_stop_of(Behaviour behaviour) {
  switch (behaviour) {
    case Behaviour::StopsAsMarked:
    case Behaviour::ReturnsDespiteMark:
      return ExpectStopMode::Yes;
    case Behaviour::StopsWithWantedText:
    case Behaviour::StopsWithOtherText:
      return ExpectStopMode::YesWithText;
    default:
      return ExpectStopMode::No;
  }
}

// Names and descriptors that live for the whole process, as the real catalogue does.
class MixedCatalogue {
 public:
  MixedCatalogue() {
    for (std::size_t i = 0; i < kCatalogueSize; ++i) {
      names_.push_back(std::string(kNamePrefix) + std::to_string(i));
      const Behaviour behaviour = behaviour_of(i);
      descriptors_.push_back(testing::test_case(names_.back(), &run_as_numbered_case,
                                                expect_stop_of(behaviour), kWantedText));
      selection_.push_back(SelectedCase{&descriptors_.back(), behaviour == Behaviour::Ignored});
    }
  }
  std::span<const SelectedCase> first(std::size_t count) const {
    return std::span<const SelectedCase>(selection_).first(count);
  }

 private:
  std::deque<std::string> names_;
  std::deque<runner::CaseDescriptor> descriptors_;
  std::vector<SelectedCase> selection_;
};

const MixedCatalogue& catalogue() {
  static const MixedCatalogue instance;
  return instance;
}

std::size_t number_of(std::string_view name) {
  std::size_t number = kCatalogueSize;
  if (name.starts_with(kNamePrefix)) {
    std::from_chars(name.data() + kNamePrefix.size(), name.data() + name.size(), number);
  }
  return number;
}

std::string expected_note(const CompletedCase& done, std::size_t number) {
  switch (behaviour_of(number)) {
    case Behaviour::ReturnsDespiteMark:
      return messages::note_returned_instead_of_stopping(*done.descriptor);
    case Behaviour::StopsWithOtherText:
      return messages::note_stop_message_lacks_text(
          stop_message(Behaviour::StopsWithOtherText, number), kWantedText);
    default:
      return "";
  }
}

// Where two long texts first differ, instead of printing a megabyte.
std::string first_difference(const std::string& actual, const std::string& expected) {
  const auto [at, unused] =
      std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
  const std::size_t offset = static_cast<std::size_t>(at - actual.begin());
  return "sizes " + std::to_string(actual.size()) + " and " + std::to_string(expected.size()) +
         ", first difference at byte " + std::to_string(offset) + ": \"" +
         actual.substr(offset, 60) + "\" instead of \"" + expected.substr(offset, 60) + "\"";
}

// The case's own text and, for a stopping case, its thread id line and the runner's failure
// report, byte for byte; the hint line may be in the report (only the process's first has it).
::testing::AssertionResult output_is_exactly_the_cases(const CompletedCase& done,
                                                       std::size_t number) {
  const Behaviour behaviour = behaviour_of(number);
  if (behaviour == Behaviour::Ignored) {
    if (done.output.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "an ignored case has output";
  }
  std::string expected = written_by(number);
  if (stops(behaviour)) {
    const std::size_t id_at = expected.size() + 4;  // after "tid "
    const std::size_t id_end = done.output.find('\n', id_at);
    if (done.output.compare(expected.size(), 4, "tid ") != 0 || id_end == std::string::npos) {
      return ::testing::AssertionFailure()
             << "no thread id line: " << first_difference(done.output, expected + "tid ");
    }
    const std::string id = done.output.substr(id_at, id_end - id_at);
    expected += "tid " + id + "\n";
    const bool by_value = behaviour == Behaviour::ThrowsValue;
    const runner::SourceLocation location =
        by_value ? runner::SourceLocation{testing::kTestSource, 1, 4} : kStopLocation;
    const std::string message =
        by_value ? messages::stop_with_non_text_value() : stop_message(behaviour, number);
    const std::string name(done.descriptor->name);
    const std::string plain =
        expected + messages::failure_report(name, std::stoull(id), location, message, false);
    if (done.output == plain) return ::testing::AssertionSuccess();
    expected += messages::failure_report(name, std::stoull(id), location, message, true);
    if (done.output == expected) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << first_difference(done.output, plain);
  }
  if (done.output == expected) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << first_difference(done.output, expected);
}

// Forwards every event to each writer in turn, as if each were the only one.
class FanOutReport : public RunReport {
 public:
  explicit FanOutReport(std::vector<RunReport*> writers) : writers_(std::move(writers)) {}
  void on_run_begin(std::size_t count, std::optional<std::uint64_t> seed) override {
    for (RunReport* writer : writers_) writer->on_run_begin(count, seed);
  }
  void on_case_begin(const runner::CaseDescriptor& descriptor) override {
    for (RunReport* writer : writers_) writer->on_case_begin(descriptor);
  }
  void on_case_slow(const runner::CaseDescriptor& descriptor) override {
    for (RunReport* writer : writers_) writer->on_case_slow(descriptor);
  }
  void on_case_done(const CompletedCase& done, const RunState& state) override {
    for (RunReport* writer : writers_) writer->on_case_done(done, state);
  }
  void on_run_end(const RunState& state) override {
    for (RunReport* writer : writers_) writer->on_run_end(state);
  }

 private:
  std::vector<RunReport*> writers_;
};

// Standard output kept in memory; counts the pieces that are not exactly one line.
class MemoryOutput : public OutputDevice {
 public:
  std::string text;
  std::size_t pieces_not_one_line = 0;
  void write(std::string_view piece) override {
    if (piece.empty() || piece.back() != '\n' || piece.find('\n') != piece.size() - 1) {
      ++pieces_not_one_line;
    }
    text.append(piece);
  }
};

// The value of a member whose text needs no escaping (names and event words).
std::string_view member(std::string_view line, std::string_view key) {
  const std::string opening = "\"" + std::string(key) + "\": \"";
  const std::size_t at = line.find(opening);
  if (at == std::string_view::npos) return {};
  const std::size_t begin = at + opening.size();
  return line.substr(begin, line.find('"', begin) - begin);
}

std::string_view json_word(CaseResultKind kind) {
  switch (kind) {
    case CaseResultKind::Passed:
      return "ok";
    case CaseResultKind::Ignored:
      return "ignored";
    default:
      return "failed";
  }
}

// One started and one done event line per case, with the case's result and, for a failed case,
// its whole output; the suite's lines around them.
void check_json(const std::string& json, const std::map<std::size_t, const CompletedCase*>& done,
                const RunState& state) {
  std::vector<std::string_view> lines;
  for (std::size_t at = 0; at < json.size();) {
    const std::size_t end = json.find('\n', at);
    ASSERT_NE(end, std::string::npos) << "the json report ends inside a line";
    lines.push_back(std::string_view(json).substr(at, end - at));
    at = end + 1;
  }
  ASSERT_EQ(lines.size(), 2 + 2 * done.size());
  EXPECT_TRUE(lines.front().starts_with(R"({ "type": "suite", "event": "started", "test_count": )"))
      << lines.front();
  const std::string totals = "\"passed\": " + std::to_string(state.passed) +
                             ", \"failed\": " + std::to_string(state.failed) +
                             ", \"ignored\": " + std::to_string(state.ignored) + ",";
  EXPECT_NE(lines.back().find(totals), std::string_view::npos) << lines.back();

  std::map<std::size_t, int> started;
  std::map<std::size_t, int> finished;
  for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
    const std::string_view line = lines[i];
    ASSERT_TRUE(line.starts_with(R"({ "type": "test", )") && line.ends_with(" }")) << line;
    const std::size_t number = number_of(member(line, "name"));
    const auto found = done.find(number);
    ASSERT_NE(found, done.end()) << line.substr(0, 100);
    const std::string_view event = member(line, "event");
    if (event == "started") {
      ++started[number];
      continue;
    }
    ++finished[number];
    const CompletedCase& completed = *found->second;
    EXPECT_EQ(event, json_word(completed.result.kind)) << completed.descriptor->name;
    const bool shows_output =
        completed.result.kind != CaseResultKind::Passed && !completed.output.empty();
    const std::string output_member = "\"stdout\": \"" + escape_json(completed.output) + "\"";
    EXPECT_EQ(line.find(output_member) != std::string_view::npos, shows_output)
        << completed.descriptor->name;
    EXPECT_EQ(line.find("\"stdout\"") != std::string_view::npos, shows_output)
        << completed.descriptor->name;
  }
  EXPECT_EQ(started.size(), done.size());
  EXPECT_EQ(finished.size(), done.size());
  for (const auto& counts : {started, finished}) {
    for (const auto& [number, count] : counts) EXPECT_EQ(count, 1) << kNamePrefix << number;
  }
}

// One testcase element per case that was not ignored; a failed case's output in its system-out
// (checked for the small outputs: the json report already shows the big ones byte for byte).
void check_junit(const std::string& junit, const std::map<std::size_t, const CompletedCase*>& done,
                 const RunState& state) {
  ASSERT_TRUE(junit.ends_with("</testsuites>\n"));
  const std::string opening = "<testcase classname=\"integration\" name=\"";
  std::map<std::size_t, std::vector<std::size_t>> listed_at;
  for (std::size_t at = junit.find(opening); at != std::string::npos;
       at = junit.find(opening, at + 1)) {
    const std::size_t begin = at + opening.size();
    const std::string_view name =
        std::string_view(junit).substr(begin, junit.find('"', begin) - begin);
    listed_at[number_of(name)].push_back(at);
  }
  std::size_t failures = 0;
  for (std::size_t at = junit.find("<failure"); at != std::string::npos;
       at = junit.find("<failure", at + 1)) {
    ++failures;
  }
  EXPECT_EQ(failures, state.failed);
  std::size_t not_ignored = 0;
  for (const auto& [number, completed] : done) {
    const auto found = listed_at.find(number);
    if (completed->result.kind == CaseResultKind::Ignored) {
      EXPECT_EQ(found, listed_at.end()) << completed->descriptor->name;
      continue;
    }
    ++not_ignored;
    ASSERT_NE(found, listed_at.end()) << completed->descriptor->name;
    ASSERT_EQ(found->second.size(), 1u) << completed->descriptor->name;
    if (completed->result.is_failure() && !is_big(behaviour_of(number))) {
      const std::size_t element_end = junit.find("</testcase>", found->second.front());
      const std::string system_out =
          "<system-out>" + xml_cdata(completed->output) + "</system-out></testcase>";
      EXPECT_EQ(junit.compare(element_end + 11 - system_out.size(), system_out.size(), system_out),
                0)
          << completed->descriptor->name;
    }
  }
  EXPECT_EQ(listed_at.size(), not_ignored);
}

long peak_resident_kib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Sanitizers keep freed memory in quarantine and add shadow memory, so their runs get a larger
// allowance; the bound only has to catch growth far beyond what the cases wrote.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// On two processors a run of the whole catalogue takes about 10 s under the address sanitizer and
// 30 s under the thread sanitizer, so the worker counts between the extremes run a prefix that
// still holds big cases and every other kind.
constexpr std::size_t kShortRun = 2'000;

struct StressRow {
  std::string name;
  std::size_t workers = 1;
  std::size_t cases = kCatalogueSize;
};

void PrintTo(const StressRow& row, std::ostream* out) {
  *out << row.name;
}

class MixedStress : public ::testing::TestWithParam<StressRow> {};

TEST_P(MixedStress, EachCaseReportedOnceWithExactlyItsOwnOutput) {
  if (VESK_PORTABLE_POSIX_BUILD)
    GTEST_SKIP()
        << "the POSIX build without Linux's interfaces gives threads no names (POSIX has no call "
           "for it), and this test tells its cases apart by their threads' names";
  const StressRow& row = GetParam();
  const std::span<const SelectedCase> selection = catalogue().first(row.cases);
  std::size_t bytes_written = 0;
  for (std::size_t i = 0; i < row.cases; ++i) {
    if (behaviour_of(i) != Behaviour::Ignored) bytes_written += written_by(i).size();
  }
  const long peak_before = peak_resident_kib();

  RunLoopConfig config;
  config.workers = row.workers;
  config.seed = 0x5eed0000 + row.workers;
  testing::RecordingReport recording;
  MemoryOutput json_out;
  MemoryOutput junit_out;
  ReportSettings settings;
  settings.workers = row.workers;
  settings.format = report_format_named("json");
  const std::unique_ptr<RunReport> json = make_run_report(settings, json_out);
  settings.format = report_format_named("junit");
  const std::unique_ptr<RunReport> junit = make_run_report(settings, junit_out);
  FanOutReport report({&recording, json.get(), junit.get()});

  const auto start = std::chrono::steady_clock::now();
  RunState state = execute_run(config, selection, 0, report);
  state.exec_time = std::chrono::steady_clock::now() - start;
  EXPECT_FALSE(state.succeeded());  // some cases fail on purpose
  std::printf("%zu cases, %zu workers: %.2f s\n", row.cases, row.workers,
              std::chrono::duration<double>(*state.exec_time).count());

  // Every case begun once and done once after its begin; the order is the shuffled one.
  std::map<std::size_t, const CompletedCase*> done;
  std::vector<std::size_t> begin_order;
  std::map<std::size_t, int> begun;
  for (const std::string& event : recording.events) {
    const std::size_t number = number_of(event.substr(event.find(' ') + 1));
    ASSERT_LT(number, row.cases) << event;
    if (event.starts_with("begin ")) {
      begin_order.push_back(number);
      ++begun[number];
    } else {
      ASSERT_TRUE(event.starts_with("done ")) << event;
      ASSERT_EQ(begun[number], 1) << event << " before its begin";
    }
  }
  EXPECT_FALSE(std::is_sorted(begin_order.begin(), begin_order.end())) << "not shuffled";
  for (const testing::RecordedDone& recorded : recording.outcomes) {
    const std::size_t number = number_of(recorded.done.descriptor->name);
    ASSERT_TRUE(done.emplace(number, &recorded.done).second) << "done twice: " << number;
  }
  ASSERT_EQ(begun.size(), row.cases);
  ASSERT_EQ(done.size(), row.cases);

  // Each result as the case's kind asks, each output exactly the case's own.
  std::map<CaseResultKind, std::size_t> expected_counts;
  for (const auto& [number, completed] : done) {
    const CaseResultKind expected = expected_result(behaviour_of(number));
    ++expected_counts[expected];
    EXPECT_EQ(completed->result.kind, expected) << completed->descriptor->name;
    EXPECT_EQ(completed->result.note, expected_note(*completed, number))
        << completed->descriptor->name;
    EXPECT_TRUE(output_is_exactly_the_cases(*completed, number)) << completed->descriptor->name;
  }
  EXPECT_EQ(state.total, row.cases);
  EXPECT_EQ(state.passed, expected_counts[CaseResultKind::Passed]);
  EXPECT_EQ(state.failed, expected_counts[CaseResultKind::Failed] +
                              expected_counts[CaseResultKind::FailedWithNote]);
  EXPECT_EQ(state.ignored, expected_counts[CaseResultKind::Ignored]);
  EXPECT_EQ(state.passed + state.failed + state.ignored, state.total);
  EXPECT_EQ(state.passed_cases.size(), state.passed);
  EXPECT_EQ(state.failed_cases.size(), state.failed);
  EXPECT_EQ(state.ignored_cases.size(), state.ignored);

  EXPECT_EQ(json_out.pieces_not_one_line, 0u);
  check_json(json_out.text, done, state);
  check_junit(junit_out.text, done, state);

  // The outputs are held several times over (the outcomes, the run state, the junit writer, the
  // json text), but memory must not grow with more than a bounded multiple of them. The peak is
  // the process's: ctest runs each row alone, while in one process later rows see earlier peaks.
  const long growth_kib = peak_resident_kib() - peak_before;
  const long written_kib = static_cast<long>(bytes_written / 1024);
  const long allowed_kib = kSanitized ? 32 * written_kib + 512 * 1024 : 8 * written_kib + 64 * 1024;
  std::printf("peak resident memory grew by %ld KiB for %ld KiB written (allowed %ld KiB)\n",
              growth_kib, written_kib, allowed_kib);
  EXPECT_LE(growth_kib, allowed_kib);
}

INSTANTIATE_TEST_SUITE_P(Workers, MixedStress,
                         ::testing::Values(StressRow{"one_worker", 1, kShortRun},
                                           StressRow{"two_workers", 2, kCatalogueSize},
                                           StressRow{"eight_workers", 8, kShortRun},
                                           StressRow{"sixty_four_workers", 64, kCatalogueSize}),
                         [](const ::testing::TestParamInfo<StressRow>& info) {
                           return info.param.name;
                         });

}  // namespace
}  // namespace vesk::runner
