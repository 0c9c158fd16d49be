// The seeded order against values from shuffle_reference.py, and the seed in effect.
#include "runner/loop/case_shuffle.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <string>
#include <vector>

#include "runner/loop/shuffle_seed.hpp"

namespace vesk::runner {
namespace {

// Descriptors and the selection over them, kept together so that the pointers stay valid.
class Selection {
 public:
  // The names are in place before any descriptor refers to them, and the addresses are taken once
  // all descriptors exist. Since cases_ points into descriptors_, a Selection should be used where
  // it was built: the pointers in a copy would still lead to the original.
  explicit Selection(std::vector<std::string> names) : names_(std::move(names)) {
    for (const std::string& name : names_) {
      descriptors_.emplace_back().name = name;
    }
    for (const runner::CaseDescriptor& descriptor : descriptors_) {
      cases_.push_back(SelectedCase{&descriptor, false});
    }
  }
  // The span views cases_ and is valid only as long as this Selection.
  std::span<const SelectedCase> cases() const { return cases_; }

  // Turns positions in the selection into names, which makes a failed comparison readable: over
  // kFive, the order 2, 0 gives charlie, alpha. Each position must be below the number of names.
  std::vector<std::string> names_in(const std::vector<std::size_t>& order) const {
    std::vector<std::string> names;
    for (std::size_t position : order) {
      names.push_back(names_[position]);
    }
    return names;
  }

 private:
  std::vector<std::string> names_;
  std::deque<runner::CaseDescriptor> descriptors_;
  std::vector<SelectedCase> cases_;
};

const std::vector<std::string> kFive = {"alpha", "bravo", "charlie", "delta", "echo"};

TEST(ShuffleExtraValue, MatchesReference) {
  // The temporary Selection lives until the end of the full expression, so its span is still valid
  // during the call. The empty selection has a fixed value of its own, which the next line checks.
  EXPECT_EQ(shuffle_extra_value(Selection(kFive).cases()), 0xcd201a318c0ea4baULL);
  EXPECT_EQ(shuffle_extra_value(Selection({}).cases()), 0xbd60acb658c79e45ULL);
}

struct OrderRow {
  const char* label;
  std::vector<std::string> selection;
  std::uint64_t seed;
  std::vector<std::string> expected;
};

// Fixed orders pin the algorithm itself, so that a seed noted from one run gives the same order
// again later. The rows include both ends of the seed's range and a selection with nothing to
// shuffle.
TEST(ShuffledOrder, MatchesReference) {
  const OrderRow rows[] = {
      {"seed 0", kFive, 0, {"alpha", "delta", "charlie", "bravo", "echo"}},
      {"seed 1", kFive, 1, {"charlie", "bravo", "delta", "alpha", "echo"}},
      {"seed 42", kFive, 42, {"alpha", "delta", "charlie", "echo", "bravo"}},
      {"largest seed", kFive, ~std::uint64_t{0}, {"charlie", "echo", "bravo", "alpha", "delta"}},
      // One case less changes the extra value, and with it the order of the others.
      {"seed 42, four cases",
       {"alpha", "bravo", "charlie", "delta"},
       42,
       {"bravo", "charlie", "alpha", "delta"}},
      {"empty selection", {}, 42, {}},
  };
  for (const OrderRow& row : rows) {
    // Needs a name of its own, because the span passed to shuffled_order and the later lookup of
    // names both rely on it.
    const Selection selection(row.selection);
    EXPECT_EQ(selection.names_in(shuffled_order(selection.cases(), row.seed)), row.expected)
        << row.label;
  }
}

TEST(ShuffledOrder, HundredCasesMatchReferenceAndArePermuted) {
  std::vector<std::string> names;
  for (int i = 0; i < 100; ++i) {
    // Pads the number to three digits, so 7 gives case_007 and 42 gives case_042. The names feed
    // the extra value, so another padding would change the expected order.
    names.push_back("case_" + std::string(i < 10 ? "00" : "0") + std::to_string(i));
  }
  const Selection selection(names);
  const std::vector<std::size_t> order = shuffled_order(selection.cases(), 7);
  const std::vector<std::size_t> first_ten(order.begin(), order.begin() + 10);
  EXPECT_EQ(first_ten, (std::vector<std::size_t>{7, 12, 44, 69, 21, 83, 46, 76, 53, 71}));
  std::vector<std::size_t> sorted = order;
  std::sort(sorted.begin(), sorted.end());
  // Sorted, a permutation has every position at its own index; a position that was repeated or
  // left out would shift a later one and show here.
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    ASSERT_EQ(sorted[i], i);
  }
  // A second call with the same seed must agree, so no state may carry over from the first.
  EXPECT_EQ(shuffled_order(selection.cases(), 7), order);
}

struct SeedRow {
  const char* label;
  bool shuffle;
  std::optional<std::uint64_t> shuffle_seed;
  std::chrono::nanoseconds since_epoch;
  // Empty where the cases are to keep their order, which happens only with neither shuffling nor a
  // seed asked for.
  std::optional<std::uint64_t> expected;
};

TEST(SeedInEffect, Table) {
  using std::chrono::nanoseconds;
  // The time is passed in rather than read, so the clock rows have exact answers. One nanosecond
  // before the epoch is -1, which as an unsigned 64-bit number is 2^64 - 1, the same as ~0.
  const SeedRow rows[] = {
      {"no shuffling", false, std::nullopt, nanoseconds(123), std::nullopt},
      {"given seed wins over the clock", true, 9, nanoseconds(123), 9},
      {"given seed alone shuffles", false, 9, nanoseconds(123), 9},
      {"clock when shuffling without seed", true, std::nullopt,
       nanoseconds(1'700'000'000'123'456'789), 1'700'000'000'123'456'789ULL},
      {"clock before the epoch wraps modulo 2^64", true, std::nullopt, nanoseconds(-1),
       ~std::uint64_t{0}},
  };
  for (const SeedRow& row : rows) {
    RunOptions options;
    options.shuffle = row.shuffle;
    options.shuffle_seed = row.shuffle_seed;
    // The cast is needed where the system clock ticks more coarsely than nanoseconds, as that
    // conversion is not implicit.
    const std::chrono::system_clock::time_point now(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(row.since_epoch));
    EXPECT_EQ(seed_in_effect(options, now), row.expected) << row.label;
  }
}

}  // namespace
}  // namespace vesk::runner
