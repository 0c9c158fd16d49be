/*
 * Checks the two steps that turn a setting into a thread's stack size. An optional text is read as
 * a decimal byte count, and a fixed default stands in for text that is absent or not plain digits.
 * A byte count is then raised to the platform's minimum and rounded up to whole pages.
 */
#include "runner/loop/stack_size.hpp"
#include "runner/threads/case_stacks.hpp"

#include <gtest/gtest.h>
#include <limits.h>
#include <unistd.h>

#include <limits>
#include <optional>
#include <string_view>

namespace vesk::runner {
namespace {

struct VariableRow {
  const char* label;
  // An absent variable and an empty one are separate rows, though both lead to the default.
  std::optional<std::string_view> value;
  std::size_t expected;
};

TEST(StackSizeFromVariable, Table) {
  constexpr std::size_t kDefault = 2'097'152;
  const VariableRow rows[] = {
      {"absent", std::nullopt, kDefault},
      {"empty", "", kDefault},
      {"decimal", "8388608", 8'388'608},
      {"zero is a number", "0", 0},
      {"leading plus is not plain decimal", "+4096", kDefault},
      {"word", "big", kDefault},
      {"trailing unit", "4096k", kDefault},
      {"white space", " 4096", kDefault},
      {"beyond the address space", "99999999999999999999999", kDefault},
  };
  for (const VariableRow& row : rows) {
    EXPECT_EQ(stack_size_from_variable(row.value), row.expected) << row.label;
  }
}

TEST(ThreadStackSize, RaisedToMinimumAndRoundedToPages) {
  const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  const std::size_t minimum = static_cast<std::size_t>(PTHREAD_STACK_MIN);
  // Ceiling division: with 4096-byte pages and a minimum of 10000, (10000 + 4095) / 4096 * 4096
  // gives 12288.
  EXPECT_EQ(thread_stack_size(0), (minimum + page - 1) / page * page);
  EXPECT_EQ(thread_stack_size(1), thread_stack_size(0));
  EXPECT_EQ(thread_stack_size(2'097'152), 2'097'152u);
  EXPECT_EQ(thread_stack_size(2'097'152 + 1), 2'097'152 + page);
  const std::size_t top = std::numeric_limits<std::size_t>::max();
  // Rounding the largest value up would overflow, so the result must be the last whole page below
  // it, less than one page away.
  EXPECT_EQ(thread_stack_size(top) % page, 0u) << "no wrap to a small size";
  EXPECT_GT(thread_stack_size(top), top - page);
}

}  // namespace
}  // namespace vesk::runner
