/*
 * Exercises the pool of case-thread stacks: a stack is lent, written or looked up, given back, and
 * the pool then lends it again or is destroyed. What the kernel did is read from /proc/self/maps
 * through permissions_at, so the checks rest on the real mappings and not on what the pool says of
 * itself.
 */
#include "runner/threads/case_stacks.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

#include "mapping_permissions.hpp"

namespace vesk::runner {
namespace {

const std::size_t kPage = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));

using testing::permissions_at;

TEST(CaseStacks, AStackGivenBackIsLentAgainAndOnlyThenANewOneIsMapped) {
  CaseStacks stacks(16 * kPage);
  const std::optional<CaseStack> first = stacks.lend();
  const std::optional<CaseStack> second = stacks.lend();
  ASSERT_TRUE(first && second);
  EXPECT_NE(first->base, second->base);
  EXPECT_EQ(first->size, 16 * kPage);
  stacks.give_back(*first);
  const std::optional<CaseStack> third = stacks.lend();
  ASSERT_TRUE(third);
  // The second stack is still out, so the one just given back is the only stack free to be lent.
  EXPECT_EQ(third->base, first->base);
  stacks.give_back(*second);
  stacks.give_back(*third);
}

TEST(CaseStacks, EveryByteIsWritableAndAnInaccessiblePageLiesBelow) {
  CaseStacks stacks(4 * kPage);
  const std::optional<CaseStack> stack = stacks.lend();
  ASSERT_TRUE(stack);
  auto* bytes = static_cast<unsigned char*>(stack->base);
  bytes[0] = 1;
  bytes[stack->size - 1] = 2;
  const auto base = reinterpret_cast<std::uintptr_t>(stack->base);
  EXPECT_EQ(permissions_at(base).substr(0, 2), "rw");
  // Three dashes mean a mapping without access; a mere gap would read as "unmapped" and give "unm"
  // here.
  EXPECT_EQ(permissions_at(base - 1).substr(0, 3), "---");
  stacks.give_back(*stack);
}

TEST(CaseStacks, ASizeTheSystemCannotMapLendsNothing) {
  // With 4096-byte pages and 64-bit sizes this is 2^64 - 4096, so adding one more page for the
  // guard would wrap the length to 0.
  CaseStacks beyond_the_address_space(std::numeric_limits<std::size_t>::max() / kPage * kPage);
  EXPECT_FALSE(beyond_the_address_space.lend());
  CaseStacks beyond_memory(std::size_t{1} << 62);
  EXPECT_FALSE(beyond_memory.lend());
}

// At the end a stack given back is unmapped, unless the process ends after the run and its end
// unmaps it.
struct StacksEnd {
  AfterRun after;
  bool stays_mapped;
  const char* name;
};

void PrintTo(const StacksEnd& row, std::ostream* out) {
  *out << row.name;
}

class CaseStacksAtTheEnd : public ::testing::TestWithParam<StacksEnd> {};

TEST_P(CaseStacksAtTheEnd, UnmapTheStacksGivenBackOnlyWhenTheProgramGoesOn) {
  std::uintptr_t base = 0;
  {
    CaseStacks stacks(4 * kPage, GetParam().after);
    const std::optional<CaseStack> stack = stacks.lend();
    ASSERT_TRUE(stack);
    base = reinterpret_cast<std::uintptr_t>(stack->base);
    stacks.give_back(*stack);
    EXPECT_EQ(permissions_at(base).substr(0, 2), "rw");
  }
  // The pool is gone by now; for ProgramGoesOn the lookup gives "unmapped", so the left side is
  // false, like stays_mapped.
  EXPECT_EQ(permissions_at(base) != "unmapped", GetParam().stays_mapped);
}

INSTANTIATE_TEST_SUITE_P(
    AfterRun, CaseStacksAtTheEnd,
    ::testing::Values(StacksEnd{AfterRun::kProgramGoesOn, false, "ProgramGoesOn"},
                      StacksEnd{AfterRun::kProcessEnds, true, "ProcessEnds"}),
    [](const ::testing::TestParamInfo<StacksEnd>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vesk::runner
