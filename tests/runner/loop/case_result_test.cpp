/*
 * Checks how a case's result follows from its marking, the way it ended and its measured time. The
 * tables pair a descriptor built by marked and a CaseEnd with the expected outcome and pass them
 * to case_result, first without a time and then with limits in force. The comparison beneath the
 * limits, time_reached, is also tested directly at the edges of the 64-bit range. Expected notes
 * come from the messages functions, so their wording is not fixed here.
 */
#include "runner/loop/case_result.hpp"

#include <gtest/gtest.h>

#include "runner/loop/loop_messages.hpp"

namespace vesk::runner {
namespace {

using runner::CaseDescriptor;
using runner::CaseKind;
using runner::ExpectStopMode;
using std::chrono::milliseconds;

// The name and place are the same for every descriptor made here, so two of them differ only in
// their marking. The kind keeps its default unless a test sets it.
CaseDescriptor marked(ExpectStopMode mode, std::string_view text = "") {
  CaseDescriptor descriptor;
  descriptor.name = "some_case";
  descriptor.expect_stop = mode;
  descriptor.expect_stop_text = text;
  descriptor.source_path = "tests\\cli_parse";
  descriptor.start_line = 12;
  descriptor.start_col = 4;
  return descriptor;
}

// The flag tells whether the case stopped. The message is separate because a stop can come without
// any text, as in kStoppedWithoutText.
const CaseEnd kReturned{false, std::nullopt};
CaseEnd stopped_with(std::string message) {
  return CaseEnd{true, std::move(message)};
}
const CaseEnd kStoppedWithoutText{true, std::nullopt};

struct MarkingRow {
  const char* label;
  CaseDescriptor descriptor;
  CaseEnd end;
  CaseResult expected;
};

TEST(CaseResult, StopMarkings) {
  const CaseDescriptor yes = marked(ExpectStopMode::Yes);
  const CaseDescriptor with_text = marked(ExpectStopMode::YesWithText, "needle");
  // Made from the descriptor without a text but expected for the one with a text as well:
  // returning gives the same note under either marking, and both share one name and place.
  const std::string returned_note = messages::note_returned_instead_of_stopping(yes);
  const MarkingRow rows[] = {
      {"unmarked, returns", marked(ExpectStopMode::No), kReturned, {CaseResultKind::Passed, ""}},
      {"unmarked, stops",
       marked(ExpectStopMode::No),
       stopped_with("x"),
       {CaseResultKind::Failed, ""}},
      {"unmarked, stops without text",
       marked(ExpectStopMode::No),
       kStoppedWithoutText,
       {CaseResultKind::Failed, ""}},
      {"marked, stops", yes, stopped_with("anything"), {CaseResultKind::Passed, ""}},
      {"marked, stops without text", yes, kStoppedWithoutText, {CaseResultKind::Passed, ""}},
      {"marked, returns", yes, kReturned, {CaseResultKind::FailedWithNote, returned_note}},
      {"text, stops containing it",
       with_text,
       stopped_with("a needle here"),
       {CaseResultKind::Passed, ""}},
      {"text, stops lacking it",
       with_text,
       stopped_with("a pin here"),
       {CaseResultKind::FailedWithNote,
        messages::note_stop_message_lacks_text("a pin here", "needle")}},
      {"text, stops without text",
       with_text,
       kStoppedWithoutText,
       {CaseResultKind::FailedWithNote, messages::note_stop_without_text("needle")}},
      {"text, returns", with_text, kReturned, {CaseResultKind::FailedWithNote, returned_note}},
  };
  for (const MarkingRow& row : rows) {
    // With neither a time nor time options, the marking and the end alone decide the result.
    const CaseResult result = case_result(row.descriptor, row.end, std::nullopt, std::nullopt);
    EXPECT_EQ(result.kind, row.expected.kind) << row.label;
    EXPECT_EQ(result.note, row.expected.note) << row.label;
  }
}

struct TimeRow {
  const char* label;
  CaseKind kind;
  CaseEnd end;
  milliseconds exec_time;
  // When false, going over the critical limit leaves the result as it was: 5000 ms against 1000 ms
  // still passes.
  bool excess_is_failure;
  CaseResultKind expected;
};

// The critical limit is inclusive: 999 ms passes and 1000 ms does not. The unit row shows that the
// limits follow the kind, since 100 ms is already too long there but would be well within the
// integration limits. Excess time only turns a pass into TimeLimitExceeded; a case that failed by
// itself stays Failed.
TEST(CaseResult, TimeLimits) {
  // Integration limits are 500 ms / 1000 ms; the kind without a class has 60 s / 120 s.
  const TimeRow rows[] = {
      {"below critical", CaseKind::Integration, kReturned, milliseconds(999), true,
       CaseResultKind::Passed},
      {"at critical", CaseKind::Integration, kReturned, milliseconds(1000), true,
       CaseResultKind::TimeLimitExceeded},
      {"above critical, only reported", CaseKind::Integration, kReturned, milliseconds(5000), false,
       CaseResultKind::Passed},
      {"limits by kind", CaseKind::Unit, kReturned, milliseconds(100), true,
       CaseResultKind::TimeLimitExceeded},
      {"unclassified uses 120 s", CaseKind::Unclassified, kReturned, milliseconds(5000), true,
       CaseResultKind::Passed},
      {"a failure stays a failure", CaseKind::Integration, stopped_with("x"), milliseconds(5000),
       true, CaseResultKind::Failed},
  };
  for (const TimeRow& row : rows) {
    CaseDescriptor descriptor = marked(ExpectStopMode::No);
    descriptor.case_kind = row.kind;
    TimeOptions options;
    options.excess_is_failure = row.excess_is_failure;
    const CaseResult result =
        case_result(descriptor, row.end, std::chrono::nanoseconds(row.exec_time), options);
    EXPECT_EQ(result.kind, row.expected) << row.label;
  }
}

// Every limit that the variables accept compares correctly with every measured time: a limit
// beyond what nanoseconds can hold is never reached, and one just inside is reached exactly.
TEST(TimeReached, HoldsForEveryAcceptedLimit) {
  using std::chrono::nanoseconds;
  // The division drops the remainder: INT64_MAX is 9223372036854775807, so 9223372036854 whole
  // milliseconds fit and 775807 ns are left over.
  constexpr std::uint64_t kLastExactMillis = INT64_MAX / 1'000'000;  // 9223372036854 ms
  // Multiplying back gives 9223372036854000000 ns, which still fits in the signed 64-bit count, so
  // the rows can test this limit at its exact value and one nanosecond below.
  const nanoseconds last_exact{static_cast<std::int64_t>(kLastExactMillis) * 1'000'000};
  struct Row {
    const char* label;
    nanoseconds elapsed;
    LimitDuration limit;
    bool reached;
  };
  // A limit of 9223372036854776 ms would be about 9.2e21 ns, more than 64 bits can hold. If the
  // comparison simply multiplied, the product could wrap to a small or negative number and the
  // limit would seem reached, even with no time elapsed. The zero limit is the opposite edge: it
  // is reached at once.
  const Row rows[] = {
      {"zero limit", nanoseconds(0), LimitDuration(0), true},
      {"just below a millisecond", nanoseconds(999'999), LimitDuration(1), false},
      {"exactly a millisecond", nanoseconds(1'000'000), LimitDuration(1), true},
      {"largest limit held in nanoseconds, reached", last_exact, LimitDuration(kLastExactMillis),
       true},
      {"largest limit held in nanoseconds, missed by 1 ns", last_exact - nanoseconds(1),
       LimitDuration(kLastExactMillis), false},
      {"first limit beyond nanoseconds", nanoseconds::max(), LimitDuration(9223372036854776),
       false},
      {"largest count", nanoseconds::max(), LimitDuration(UINT64_MAX), false},
      {"largest count, no time at all", nanoseconds(0), LimitDuration(UINT64_MAX), false},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(time_reached(row.elapsed, row.limit), row.reached) << row.label;
  }
}

TEST(CaseResult, LargeLimitsLetAPassingCasePass) {
  // The same overflow seen through case_result: with a wrapped limit, a case that took 3 ms would
  // be reported as over time.
  for (const std::uint64_t limit : {std::uint64_t{9223372036854776}, UINT64_MAX}) {
    TimeOptions options;
    options.excess_is_failure = true;
    options.integration = {LimitDuration(limit), LimitDuration(limit)};
    const CaseResult result =
        case_result(marked(ExpectStopMode::No), kReturned, std::chrono::milliseconds(3), options);
    EXPECT_EQ(result.kind, CaseResultKind::Passed) << limit;
  }
}

// The stop satisfies the marking, so the case counts as a pass until its 2 s are compared with the
// limit. The descriptor keeps its default kind, and the test relies on that kind having a critical
// limit of at most 2 s; under the 120 s of the kind without a class the case would pass.
TEST(CaseResult, MarkedStopWithinTimeLimitCanBeOverTime) {
  TimeOptions options;
  options.excess_is_failure = true;
  const CaseResult result =
      case_result(marked(ExpectStopMode::Yes), stopped_with("x"), std::chrono::seconds(2), options);
  EXPECT_EQ(result.kind, CaseResultKind::TimeLimitExceeded);
}

}  // namespace
}  // namespace vesk::runner
