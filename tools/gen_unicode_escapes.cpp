// Writes src/cli/unicode_escapes.cpp to standard output: the table of characters that the text
// form of records writes as "\u{...}" escapes, taken from ICU's character database so that the
// shipped table never depends on ranges typed by hand. Built only with
// -DVESK_BUILD_UNICODE_GENERATOR=ON; the normal build uses the checked-in output and needs no ICU.
#include <unicode/uchar.h>
#include <unicode/uversion.h>

#include <cstdio>
#include <vector>

namespace {

struct Range {
  UChar32 first;
  UChar32 last;
};

// Invisible, combining, unassigned and other characters a reader could not see or tell apart.
bool needs_escape(UChar32 code_point) {
  // The ASCII space is printable and written as itself.
  if (code_point == 0x20) {
    return false;
  }
  if (u_hasBinaryProperty(code_point, UCHAR_GRAPHEME_EXTEND)) {
    return true;
  }
  switch (u_charType(code_point)) {
    case U_CONTROL_CHAR:         // Cc
    case U_FORMAT_CHAR:          // Cf
    case U_SURROGATE:            // Cs
    case U_PRIVATE_USE_CHAR:     // Co
    case U_UNASSIGNED:           // Cn
    case U_LINE_SEPARATOR:       // Zl
    case U_PARAGRAPH_SEPARATOR:  // Zp
    case U_SPACE_SEPARATOR:      // Zs
      return true;
    default:
      return false;
  }
}

std::vector<Range> escaped_ranges() {
  std::vector<Range> ranges;
  for (UChar32 code_point = 0; code_point <= 0x10FFFF; ++code_point) {
    if (!needs_escape(code_point)) {
      continue;
    }
    if (!ranges.empty() && ranges.back().last + 1 == code_point) {
      ranges.back().last = code_point;
    } else {
      ranges.push_back({code_point, code_point});
    }
  }
  return ranges;
}

constexpr int kRangesPerLine = 4;

// The source around the table; %s and %zu are filled in by printf.
constexpr const char* kPrologue =
    R"(// Which characters the text form of records writes as "\u{...}" escapes: those with the
// property Grapheme_Extend or of the general categories Cc, Cf, Cs, Co, Cn, Zl, Zp or Zs,
// the ASCII space excepted.
//
// Generated from Unicode %s (ICU %s) by tools/gen_unicode_escapes.cpp; do not edit.
// Regenerate from the repository root with:
//   cmake -S . -B build-unicode -G Ninja -DVESK_BUILD_UNICODE_GENERATOR=ON
//   cmake --build build-unicode --target gen_unicode_escapes
//   build-unicode/tools/gen_unicode_escapes > src/cli/unicode_escapes.cpp
#include "cli/unicode_escapes.hpp"

#include <algorithm>
#include <array>

namespace vesk::cli {
namespace {

struct Range {
  char32_t first;
  char32_t last;
};

// Inclusive, sorted, disjoint and never adjacent.
// clang-format off
constexpr std::array<Range, %zu> kEscapedRanges = {{
)";

constexpr const char* kEpilogue = R"(}};
// clang-format on

}  // namespace

bool needs_unicode_escape(char32_t code_point) {
  // The last range that starts at or before the code point is the only one that can hold it.
  const auto after =
      std::upper_bound(kEscapedRanges.begin(), kEscapedRanges.end(), code_point,
                       [](char32_t value, const Range& range) { return value < range.first; });
  return after != kEscapedRanges.begin() && code_point <= (after - 1)->last;
}

}  // namespace vesk::cli
)";

void print_source(const std::vector<Range>& ranges) {
  std::printf(kPrologue, U_UNICODE_VERSION, U_ICU_VERSION, ranges.size());
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    const bool line_start = i % kRangesPerLine == 0;
    const bool line_end = i % kRangesPerLine == kRangesPerLine - 1 || i + 1 == ranges.size();
    std::printf("%s{0x%04X, 0x%04X},%s", line_start ? "    " : "",
                static_cast<unsigned>(ranges[i].first), static_cast<unsigned>(ranges[i].last),
                line_end ? "\n" : " ");
  }
  std::fputs(kEpilogue, stdout);
}

}  // namespace

int main() {
  print_source(escaped_ranges());
  return 0;
}
