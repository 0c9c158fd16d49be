#include "runner/report/color_palette.hpp"

#include <string_view>

#include "runner/report/terminfo_database.hpp"
#include "runner/report/terminfo_expand.hpp"

namespace vesk::runner {

namespace {

constexpr std::array<Color, 4> kAllColors{Color::Red, Color::Green, Color::Yellow, Color::Cyan};

ColorPalette builtin_mintty_palette() {
  std::array<std::optional<std::string>, 4> switches;
  for (const Color color : kAllColors) {
    switches[static_cast<std::size_t>(color)] =
        "\x1b[3" + std::to_string(color_number(color)) + "m";
  }
  return ColorPalette(std::move(switches), "\x1b[0m");
}

}  // namespace

int color_number(Color color) {
  switch (color) {
    case Color::Red:
      return 1;
    case Color::Green:
      return 2;
    case Color::Yellow:
      return 3;
    case Color::Cyan:
      return 6;
  }
  return 7;
}

bool ColorPalette::has_color() const {
  for (const auto& color_switch : switches_) {
    if (color_switch) return true;
  }
  return false;
}

bool should_use_color(ColorChoice choice, bool capture_on, bool stdout_is_terminal, bool no_color) {
  switch (choice) {
    case ColorChoice::Always:
      return true;
    case ColorChoice::Never:
      return false;
    case ColorChoice::Auto:
      break;
  }
  return capture_on && stdout_is_terminal && !no_color;
}

ColorPalette palette_from_terminfo(const TerminfoEntry& entry) {
  const auto set_foreground = entry.string("setaf");
  if (!set_foreground || !entry.string("setab")) return {};
  const std::int32_t colors = entry.number("colors").value_or(0);

  std::string reset;
  for (const std::string_view name : {"sgr0", "sgr", "op"}) {
    if (const auto capability = entry.string(name)) {
      const auto expanded = expand_terminfo_string(*capability, {});
      if (!expanded) return {};
      reset = *expanded;
      break;
    }
  }

  std::array<std::optional<std::string>, 4> switches;
  for (const Color color : kAllColors) {
    const int number = color_number(color);
    if (number >= colors) continue;
    const TerminfoParam param[] = {static_cast<std::int32_t>(number)};
    switches[static_cast<std::size_t>(color)] = expand_terminfo_string(*set_foreground, param);
  }
  return ColorPalette(std::move(switches), std::move(reset));
}

ColorPalette palette_for_terminal(const TerminalVariables& terminal) {
  if (!terminal.term) return {};
  if (const auto file = find_terminfo_file(*terminal.term, terminal)) {
    // A description that cannot be read is one that is not usable: no colour, and no fallback.
    const auto entry = file->bytes ? TerminfoEntry::parse(*file->bytes) : std::nullopt;
    return entry ? palette_from_terminfo(*entry) : ColorPalette();
  }
  if (terminal.msyscon == "mintty.exe") return builtin_mintty_palette();
  return {};
}

ColorPalette choose_palette(ColorChoice choice, bool capture_on, bool stdout_is_terminal,
                            const TerminalVariables& terminal) {
  if (!should_use_color(choice, capture_on, stdout_is_terminal, terminal.no_color)) return {};
  return palette_for_terminal(terminal);
}

}  // namespace vesk::runner
