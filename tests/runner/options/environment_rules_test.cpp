// The worker-count variable, read by the run loop, the messages about bad variables, and the
// report of an internal failure.
#include "runner/options/environment_rules.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vesk::runner {
namespace {

struct WorkerRow {
  const char* name;
  std::optional<std::string> value;  // absent: the variable is unset
  std::optional<std::size_t> count;  // when the value is good
  // Tells a refused value from an unset variable, since both leave count empty.
  bool bad;
};

void PrintTo(const WorkerRow& row, std::ostream* out) {
  *out << row.name;
}

class WorkerCountVariable : public testing::TestWithParam<WorkerRow> {};

// The reader returns either a failure or an optional count. An unset variable is a success with an
// empty count, so the good branch compares the optional itself and not a number.
TEST_P(WorkerCountVariable, IsAPositiveInteger) {
  const WorkerRow& row = GetParam();
  const auto read = parse_worker_count_variable(row.value);
  if (row.bad) {
    // Stops the test here, because std::get on the wrong alternative would throw and hide which
    // row failed.
    ASSERT_TRUE(std::holds_alternative<InternalFailure>(read));
    // Dereferencing the value relies on the rows: those marked bad all hold a text, and the unset
    // row is good.
    EXPECT_EQ(std::get<InternalFailure>(read).message,
              "the variable VESK_TEST_THREADS holds `" + *row.value +
                  "`, but it should be a positive integer");
  } else {
    ASSERT_TRUE(std::holds_alternative<std::optional<std::size_t>>(read));
    EXPECT_EQ(std::get<std::optional<std::size_t>>(read), row.count);
  }
}

// A leading plus is accepted, zero is refused although it is a number, and 18446744073709551616 is
// 2^64, one more than a 64-bit count can hold.
INSTANTIATE_TEST_SUITE_P(
    Rows, WorkerCountVariable,
    testing::Values(WorkerRow{"unset", std::nullopt, std::nullopt, false},
                    WorkerRow{"four", "4", 4, false}, WorkerRow{"plus_two", "+2", 2, false},
                    WorkerRow{"zero", "0", std::nullopt, true},
                    WorkerRow{"word", "many", std::nullopt, true},
                    WorkerRow{"empty", "", std::nullopt, true},
                    WorkerRow{"negative", "-1", std::nullopt, true},
                    WorkerRow{"too_large", "18446744073709551616", std::nullopt, true}),
    [](const testing::TestParamInfo<WorkerRow>& info) { return std::string(info.param.name); });

// A value echoed in a message never reaches the terminal raw: escape sequences in it could
// retitle or clear the terminal of whoever reads the error.
TEST(VariableMessages, EscapeControlCharacters) {
  // Generic because the readers return different variants, which share the InternalFailure
  // alternative. A value accepted by mistake yields "<accepted>", which matches no expected text,
  // so the row fails with a readable difference instead of a null dereference.
  const auto message_of = [](const auto& read) {
    const auto* failure = std::get_if<InternalFailure>(&read);
    return failure ? failure->message : std::string("<accepted>");
  };
  struct Row {
    const char* name;
    std::string message;
    std::string expected;
  };
  const Row rows[] = {
      {"worker count", message_of(parse_worker_count_variable("\x1b]0;pwned\a\x1b[2J")),
       "the variable VESK_TEST_THREADS holds `\\u{1b}]0;pwned\\u{7}\\u{1b}[2J`, but it should "
       "be a positive integer"},
      {"shuffle seed", message_of(read_shuffle_seed_variable("\x1b[2J\n")),
       "the variable VESK_TEST_SHUFFLE_SEED holds `\\u{1b}[2J\\n`, but it should be a number"},
      {"duration without comma", message_of(read_time_limits("\x1b]0;x\a", "T", {})),
       "Duration variable T expected to have 2 numbers separated by comma, but got "
       "\\u{1b}]0;x\\u{7}"},
      {"duration part", message_of(read_time_limits("1,\x7f\t", "T", {})),
       "Duration value in variable T is expected to be a number, but got \\u{7f}\\t"},
  };
  for (const Row& row : rows) EXPECT_EQ(row.message, row.expected) << row.name;
}

TEST(InternalFailureReport, NamesTheMainThreadTheCheckAndTheMessage) {
  // The expected text is built from this same location, so moving the line does not break the
  // test.
  const CodeLocation here = CodeLocation::current();
  const std::string report = format_internal_failure("bad value", here);
  EXPECT_EQ(report, std::string("internal failure in thread 'main' (") + here.file_name() + ":" +
                        std::to_string(here.line()) + ":" + std::to_string(here.column()) +
                        "):\nbad value\n");
}

// The text "1" has no comma, so the reader refuses it. The location must name the source file of
// the check. One captured here would end in environment_rules_test.cpp and fail the comparison.
TEST(InternalFailureReport, PointsAtTheCheckThatRefusedTheValue) {
  const auto read = read_time_limits("1", "T", TimeLimits{});
  ASSERT_TRUE(std::holds_alternative<InternalFailure>(read));
  const InternalFailure& failure = std::get<InternalFailure>(read);
  // Compares the end of the path alone, since the directories before it depend on how the build
  // names its sources.
  EXPECT_TRUE(std::string_view(failure.where.file_name()).ends_with("environment_rules.cpp"))
      << failure.where.file_name();
  EXPECT_NE(format_internal_failure(failure).find("environment_rules.cpp:"), std::string::npos);
}

}  // namespace
}  // namespace vesk::runner
