/*
 * Packs an isolated case request into one colon-separated string and reads it back; the decoder
 * takes the fields in the order the encoder writes them, so both must change together.
 */
#include "runner/isolation/isolated_case_request.hpp"

#include <charconv>
#include <limits>

namespace vesk::runner {
namespace {

// "1:<record fd>:<index>:<hint 0 or 1>:<name>"; the name comes last and may hold anything.
constexpr std::string_view kVersion = "1";

// Cuts one number and its colon off the front: "3:12:1:a" gives 3 and leaves "12:1:a". On false
// `rest` is unchanged.
template <typename Number>
bool take_number(std::string_view& rest, Number& number) {
  const std::size_t colon = rest.find(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  const std::string_view digits = rest.substr(0, colon);
  // from_chars alone would accept a minus sign for a signed type.
  if (digits.find_first_not_of("0123456789") != std::string_view::npos) return false;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // Digits too large for `Number` end here as out of range.
  if (error != std::errc() || end != digits.data() + digits.size()) return false;
  rest.remove_prefix(colon + 1);
  return true;
}

}  // namespace

std::string encode_isolated_case_request(const IsolatedCaseRequest& request) {
  return std::string(kVersion) + ":" + std::to_string(request.record_fd) + ":" +
         std::to_string(request.index) + ":" + (request.hint_offered ? "1" : "0") + ":" +
         request.name;
}

std::optional<IsolatedCaseRequest> decode_isolated_case_request(std::string_view value) {
  // A bare "1" yields an empty substr, not an exception, and is refused, as is "10:".
  if (!value.starts_with(kVersion) || value.substr(kVersion.size(), 1) != ":") return std::nullopt;
  std::string_view rest = value.substr(kVersion.size() + 1);
  IsolatedCaseRequest request;
  unsigned hint = 0;
  // Whatever follows the hint's colon is the name, so "a:b" stays whole; an empty one is refused.
  if (!take_number(rest, request.record_fd) || !take_number(rest, request.index) ||
      !take_number(rest, hint) || hint > 1 || rest.empty()) {
    return std::nullopt;
  }
  request.hint_offered = hint == 1;
  request.name = std::string(rest);
  return request;
}

}  // namespace vesk::runner
