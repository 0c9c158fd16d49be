/*
 * The first source that holds a count wins as it stands, even a zero; only an absent one passes
 * the choice on.
 */
#include "runner/loop/worker_count.hpp"

namespace vesk::runner {

std::size_t resolve_worker_count(std::optional<std::size_t> test_threads,
                                 std::optional<std::size_t> from_variable,
                                 std::optional<std::size_t> available) {
  if (test_threads) {
    return *test_threads;
  }
  if (from_variable) {
    return *from_variable;
  }
  return available.value_or(1);
}

}  // namespace vesk::runner
