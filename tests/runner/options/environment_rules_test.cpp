// The worker-count variable, read by the run loop, and the report of an internal failure.
#include "runner/options/environment_rules.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vesk::runner {
namespace {

using Variables = std::map<std::string, std::string, std::less<>>;

struct WorkerRow {
  const char* name;
  std::optional<std::string> value;  // absent: the variable is unset
  std::optional<std::size_t> count;  // when the value is good
  bool bad;
};

void PrintTo(const WorkerRow& row, std::ostream* out) {
  *out << row.name;
}

class WorkerCountVariable : public testing::TestWithParam<WorkerRow> {};

TEST_P(WorkerCountVariable, IsAPositiveInteger) {
  const WorkerRow& row = GetParam();
  Variables variables;
  if (row.value) variables.emplace("VESK_TEST_THREADS", *row.value);
  const auto read = parse_worker_count_variable(Environment(variables));
  if (row.bad) {
    ASSERT_TRUE(std::holds_alternative<InternalFailure>(read));
    EXPECT_EQ(std::get<InternalFailure>(read).message,
              "the variable VESK_TEST_THREADS holds `" + *row.value +
                  "`, but it should be a positive integer");
  } else {
    ASSERT_TRUE(std::holds_alternative<std::optional<std::size_t>>(read));
    EXPECT_EQ(std::get<std::optional<std::size_t>>(read), row.count);
  }
}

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

TEST(InternalFailureReport, NamesTheMainThreadTheCheckAndTheMessage) {
  const CodeLocation here = CodeLocation::current();
  const std::string report = format_internal_failure("bad value", here);
  EXPECT_EQ(report, std::string("internal failure in thread 'main' (") + here.file_name() + ":" +
                        std::to_string(here.line()) + ":" + std::to_string(here.column()) +
                        "):\nbad value\n");
}

TEST(InternalFailureReport, PointsAtTheCheckThatRefusedTheValue) {
  const auto read = read_time_limits(Environment(Variables{{"T", "1"}}), "T", TimeLimits{});
  ASSERT_TRUE(std::holds_alternative<InternalFailure>(read));
  const InternalFailure& failure = std::get<InternalFailure>(read);
  EXPECT_TRUE(std::string_view(failure.where.file_name()).ends_with("environment_rules.cpp"))
      << failure.where.file_name();
  EXPECT_NE(format_internal_failure(failure).find("environment_rules.cpp:"), std::string::npos);
}

}  // namespace
}  // namespace vesk::runner
