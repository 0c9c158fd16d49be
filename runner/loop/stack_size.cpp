#include "runner/loop/stack_size.hpp"

#include <limits.h>  // PTHREAD_STACK_MIN
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <limits>

namespace vesk::runner {

std::size_t stack_size_from_variable(std::optional<std::string_view> value) {
  if (!value || value->empty()) {
    return kDefaultCaseStackSize;
  }
  if (!std::all_of(value->begin(), value->end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return kDefaultCaseStackSize;
  }
  std::size_t bytes = 0;
  const auto [end, error] = std::from_chars(value->data(), value->data() + value->size(), bytes);
  if (error != std::errc() || end != value->data() + value->size()) {
    return kDefaultCaseStackSize;
  }
  return bytes;
}

std::size_t thread_stack_size(std::size_t requested) {
  const std::size_t minimum = static_cast<std::size_t>(PTHREAD_STACK_MIN);
  std::size_t size = std::max(requested, minimum);
  const long page_or_error = sysconf(_SC_PAGESIZE);
  const std::size_t page = page_or_error > 0 ? static_cast<std::size_t>(page_or_error) : 4096;
  const std::size_t remainder = size % page;
  if (remainder != 0) {
    const std::size_t padding = page - remainder;
    // A size next to the top of the address space is rounded down instead of wrapping; the
    // system refuses such a stack anyway.
    size = size <= std::numeric_limits<std::size_t>::max() - padding ? size + padding
                                                                     : size - remainder;
  }
  return size;
}

}  // namespace vesk::runner
