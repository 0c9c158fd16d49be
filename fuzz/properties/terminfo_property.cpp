/*
 * Feeds the input to the terminfo code in two independent ways. read_description parses it as a
 * compiled entry and, if that works, exercises the palette, some number lookups and the expansion
 * of "sgr", all with results thrown away. check_terminfo then expands the first piece itself, with
 * the later ones converted by param_from, and is the only place that can report a violation.
 */
#include "terminfo_property.hpp"

#include <charconv>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_input.hpp"
#include "runner/report/color_palette.hpp"
#include "runner/report/terminfo_entry.hpp"
#include "runner/report/terminfo_expand.hpp"

namespace vesk::fuzz {

namespace {

constexpr std::size_t kMaxParams = 9;

runner::TerminfoParam param_from(std::string_view piece) {
  std::int32_t number = 0;
  const char* end = piece.data() + piece.size();
  const auto [stop, error] = std::from_chars(piece.data(), end, number);
  // The whole piece has to be consumed and fit 32 bits: "-12" is a number, while "12x", "+5" and
  // "4294967296" stay text.
  if (!piece.empty() && error == std::errc{} && stop == end) return number;
  return std::string(piece);
}

void read_description(std::string_view input) {
  const auto entry = runner::TerminfoEntry::parse(input);
  if (!entry) return;
  const runner::ColorPalette palette = runner::palette_from_terminfo(*entry);
  static_cast<void>(palette.has_color());
  for (const std::string_view name : {"colors", "cols", "lines", "pairs", "RGB", "U8"}) {
    static_cast<void>(entry->number(name));
  }
  // "sgr" takes nine parameters: the widest use of the expander a description offers.
  if (const auto sgr = entry->string("sgr")) {
    std::vector<runner::TerminfoParam> params;
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(kMaxParams); ++i) {
      params.emplace_back(i % 2);
    }
    static_cast<void>(runner::expand_terminfo_string(*sgr, params));
  }
}

}  // namespace

std::optional<Violation> check_terminfo(std::string_view input) {
  read_description(input);

  const std::vector<std::string_view> pieces = split_at_nul(input);
  if (pieces.empty()) return std::nullopt;
  const std::string_view capability = pieces.front();
  std::vector<runner::TerminfoParam> params;
  // Pieces after the ninth parameter are ignored.
  for (std::size_t i = 1; i < pieces.size() && params.size() < kMaxParams; ++i) {
    params.push_back(param_from(pieces[i]));
  }
  const auto expanded = runner::expand_terminfo_string(capability, params);
  // expanded is optional, and an empty one differs from any string, so a failed expansion of plain
  // text is a violation too.
  if (capability.find('%') == std::string_view::npos && expanded != std::string(capability)) {
    return Violation{"terminfo.plain_text_changed",
                     printable(capability) + " expanded to " +
                         (expanded ? printable(*expanded) : std::string("nothing"))};
  }
  return std::nullopt;
}

}  // namespace vesk::fuzz
