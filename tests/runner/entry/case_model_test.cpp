// describe_case places a case where it is written: the caller's file and line, and a span from
// the caller's column to one past the name, as listings and reports show it.
#include <gtest/gtest.h>

#include "vesk/case_runner/case_model.hpp"

namespace vesk::runner {
namespace {

void nothing() {}

TEST(DescribeCase, SpansTheNameFromTheCallersColumn) {
  // clang-format off
  const std::uint32_t line = __LINE__; const CaseDescriptor at = describe_case("seven_c", nothing);
  // clang-format on
  EXPECT_EQ(at.name, "seven_c");
  EXPECT_EQ(at.entry, &nothing);
  EXPECT_EQ(at.source_path, "tests/runner/entry/case_model_test.cpp");
  EXPECT_EQ(at.start_line, line);
  EXPECT_EQ(at.end_line, line);
  EXPECT_GT(at.start_col, 0U);
  EXPECT_EQ(at.end_col, at.start_col + 7);
}

}  // namespace
}  // namespace vesk::runner
