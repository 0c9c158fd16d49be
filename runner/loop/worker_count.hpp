// How many cases a run executes at once.
#pragma once

#include <cstddef>
#include <optional>

namespace vesk::runner {

// The processors that this process may run on (its CPU affinity, not the machine's count);
// absent when the system does not tell.
std::optional<std::size_t> available_parallelism();

// `--test-threads` when given, else the worker-count variable, else the available processors,
// else 1. The caller reads (and validates) the variable only when `test_threads` is absent, so
// that a bad value is refused only when it would be used.
std::size_t resolve_worker_count(std::optional<std::size_t> test_threads,
                                 std::optional<std::size_t> from_variable,
                                 std::optional<std::size_t> available);

}  // namespace vesk::runner
