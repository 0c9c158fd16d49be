// The colours of the pretty and terse reports: whether to use them, and the bytes that switch to
// each colour and back.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "runner/report/terminfo_entry.hpp"
#include "runner/run_options.hpp"
#include "runner/runner_environment.hpp"

namespace vesk::runner {

enum class Color : std::uint8_t { Red, Green, Yellow, Cyan };

// The terminal's colour number of `color` (red 1, green 2, yellow 3, cyan 6).
int color_number(Color color);

// The switch sequence of every colour and the reset; a default palette writes no colour at all.
class ColorPalette {
 public:
  ColorPalette() = default;
  ColorPalette(std::array<std::optional<std::string>, 4> switches, std::string reset)
      : switches_(std::move(switches)), reset_(std::move(reset)) {}

  // The bytes that switch to `color`; absent when the terminal cannot show it, and then the word
  // is written without switch and reset.
  const std::optional<std::string>& switch_to(Color color) const {
    return switches_[static_cast<std::size_t>(color)];
  }
  const std::string& reset() const { return reset_; }
  bool has_color() const;
  bool operator==(const ColorPalette&) const = default;

 private:
  std::array<std::optional<std::string>, 4> switches_;
  std::string reset_;
};

// Colour is on with `Always`, off with `Never`, and with `Auto` on when the cases' output is
// captured, standard output is a terminal and the user has not asked for no colour (`no_color`:
// NO_COLOR set and not empty).
bool should_use_color(ColorChoice choice, bool capture_on, bool stdout_is_terminal, bool no_color);

// The palette of a terminal description: colours only when it has "setaf" and "setab", and
// only those whose number is below "colors"; the reset is the first of "sgr0", "sgr", "op".
ColorPalette palette_from_terminfo(const TerminfoEntry& entry);

// The palette for the terminal named by TERM; the built-in eight-colour one when TERM names no
// known terminal and MSYSCON is "mintty.exe"; otherwise no colour (this platform has no console
// attributes to fall back on).
ColorPalette palette_for_terminal(const TerminalVariables& terminal);

// The whole decision: `should_use_color` (with the terminal's `no_color`), then the terminal's
// palette.
ColorPalette choose_palette(ColorChoice choice, bool capture_on, bool stdout_is_terminal,
                            const TerminalVariables& terminal);

}  // namespace vesk::runner
