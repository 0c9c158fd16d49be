#include "runner/threads/case_stacks.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

namespace vesk::runner {
namespace {

const std::size_t kPage = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));

// The permissions of the mapping that contains `address`, from the process's memory map.
std::string permissions_at(std::uintptr_t address) {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    std::istringstream fields(line);
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
    char dash = 0;
    std::string permissions;
    fields >> std::hex >> start >> dash >> end >> permissions;
    if (start <= address && address < end) {
      return permissions;
    }
  }
  return "unmapped";
}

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
  EXPECT_EQ(permissions_at(base - 1).substr(0, 3), "---");
  stacks.give_back(*stack);
}

TEST(CaseStacks, ASizeTheSystemCannotMapLendsNothing) {
  CaseStacks beyond_the_address_space(std::numeric_limits<std::size_t>::max() / kPage * kPage);
  EXPECT_FALSE(beyond_the_address_space.lend());
  CaseStacks beyond_memory(std::size_t{1} << 62);
  EXPECT_FALSE(beyond_memory.lend());
}

}  // namespace
}  // namespace vesk::runner
