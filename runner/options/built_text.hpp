// Text composed at compile time, for the rows of a constant table: a writer puts the text's
// pieces into a sink twice, once to measure it and once to fill an array of exactly that size.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace vesk::runner {

namespace built_text_detail {

struct Measure {
  std::size_t size = 0;
  constexpr void operator()(std::string_view piece) { size += piece.size(); }
};

template <std::size_t Size>
struct Fill {
  std::array<char, Size> chars{};
  std::size_t at = 0;
  constexpr void operator()(std::string_view piece) {
    for (const char c : piece) chars[at++] = c;
  }
};

}  // namespace built_text_detail

// `Writer::write(put)` calls `put(std::string_view)` with the pieces of the text in order, the
// same pieces on every call. The result holds the text without a terminating NUL; view it with
// `text_of`.
template <class Writer>
constexpr auto built_text() {
  constexpr std::size_t size = [] {
    built_text_detail::Measure measure;
    Writer::write(measure);
    return measure.size;
  }();
  built_text_detail::Fill<size> fill;
  Writer::write(fill);
  return fill.chars;
}

template <std::size_t Size>
constexpr std::string_view text_of(const std::array<char, Size>& chars) {
  return {chars.data(), chars.size()};
}

}  // namespace vesk::runner
