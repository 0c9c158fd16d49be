#include "runner/loop/case_shuffle.hpp"

#include <cstdint>
#include <numeric>
#include <type_traits>
#include <utility>

#include "runner/loop/siphash13.hpp"

namespace vesk::runner {
namespace {

// A count below some std::size_t, as a std::size_t: a conversion where the two types differ,
// none where they are one.
template <typename Count>
std::size_t as_size(Count count) {
  if constexpr (std::is_same_v<Count, std::size_t>) {
    return count;
  } else {
    return static_cast<std::size_t>(count);
  }
}

// Each draw replaces the state by the hash of the state and the extra value.
class ShuffleGenerator {
 public:
  ShuffleGenerator(std::uint64_t seed, std::uint64_t extra) : state_(seed), extra_(extra) {}

  std::uint64_t draw() {
    SipHasher13 hasher;
    hasher.write_u64_le(state_);
    hasher.write_u64_le(extra_);
    state_ = hasher.finish();
    return state_;
  }

 private:
  std::uint64_t state_;
  std::uint64_t extra_;
};

}  // namespace

// The stream is fixed byte for byte, because a seed that a user noted must give the same order in
// every later run. The 0xFF after each name ends it unambiguously (no UTF-8 text holds that byte),
// so that selections whose names only join into the same bytes ("ab", "c" and "a", "bc") hash
// apart. The zero word before each name carries nothing of the selection: it is part of the fixed
// stream, and leaving it out would change the order of every seed.
std::uint64_t shuffle_extra_value(std::span<const SelectedCase> selection) {
  SipHasher13 hasher;
  hasher.write_u64_le(selection.size());
  for (const SelectedCase& selected : selection) {
    hasher.write_u64_le(0);
    hasher.write(selected.descriptor->name);
    hasher.write_u8(0xff);
  }
  return hasher.finish();
}

std::vector<std::size_t> shuffled_order(std::span<const SelectedCase> selection,
                                        std::uint64_t seed) {
  std::vector<std::size_t> order(selection.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  ShuffleGenerator generator(seed, shuffle_extra_value(selection));
  const std::size_t count = order.size();
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint64_t draw = generator.draw();
    // Below count - i, so it fits a std::size_t whatever its width.
    const std::size_t j = i + as_size(draw % (count - i));
    std::swap(order[i], order[j]);
  }
  return order;
}

}  // namespace vesk::runner
