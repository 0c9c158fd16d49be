/*
 * Reads a byte count from optional text, giving the default for whatever is not a fitting decimal
 * number.
 */
#include "runner/loop/stack_size.hpp"

#include <algorithm>
#include <charconv>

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
  // Digits alone can still overflow: a number too large for std::size_t comes back as
  // result_out_of_range.
  if (error != std::errc() || end != value->data() + value->size()) {
    return kDefaultCaseStackSize;
  }
  return bytes;
}

}  // namespace vesk::runner
