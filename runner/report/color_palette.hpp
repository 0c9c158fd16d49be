// The colours of the pretty and terse reports: whether to use them, where they come from, and how
// a coloured word is written: between the bytes that switch to its colour and back, or with a
// console's text attributes set around it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "runner/report/console_screen.hpp"
#include "runner/report/output_device.hpp"
#include "runner/report/terminfo_entry.hpp"
#include "runner/run_options.hpp"
#include "runner/runner_environment.hpp"

namespace vesk::runner {

enum class Color : std::uint8_t { Red, Green, Yellow, Cyan };

// The terminal's colour number of `color` (red 1, green 2, yellow 3, cyan 6).
int color_number(Color color);

// The attributes that show `color` on a console whose attributes were `start`: the text colour
// (the low four bits) becomes the colour's, in normal intensity as the terminal's colour numbers
// below 8 are; the background and the display bits above are kept.
ConsoleAttributes console_color_attributes(ConsoleAttributes start, Color color);

// How the words are coloured: the switch sequence of every colour and the reset, or the text
// attributes of a console. A default palette writes no colour at all. The writers hand it their
// words and never learn which kind it is.
class ColorPalette {
 public:
  ColorPalette() = default;
  ColorPalette(std::array<std::optional<std::string>, 4> switches, std::string reset)
      : switches_(std::move(switches)), reset_(std::move(reset)) {}
  // Colours through the text attributes of `console`, which had `start` when the run began.
  ColorPalette(std::shared_ptr<ConsoleScreen> console, ConsoleAttributes start)
      : console_(std::move(console)), console_start_(start) {}

  // For a palette that colours on a console (colors_on_console): writes `word` through `out` in
  // `color`. What `out` holds back is written first, then the colour's attributes are set, the
  // word is written alone and the start attributes are set again, so that the word is the only
  // text in the colour. With switch sequences the words take their switch and reset as text
  // (ConsoleText::Line).
  void write_word_on_console(OutputDevice& out, std::string_view word, Color color) const;

  // The bytes that switch to `color`; absent when the terminal cannot show it, and then the word
  // is written without switch and reset, and absent for a console, whose colours are no bytes.
  const std::optional<std::string>& switch_to(Color color) const {
    return switches_[static_cast<std::size_t>(color)];
  }
  const std::string& reset() const { return reset_; }
  // Whether the colours are a console's attributes, set between writes rather than written.
  bool colors_on_console() const { return console_ != nullptr; }
  bool has_color() const;
  bool operator==(const ColorPalette&) const = default;

 private:
  std::array<std::optional<std::string>, 4> switches_;
  std::string reset_;
  std::shared_ptr<ConsoleScreen> console_;
  ConsoleAttributes console_start_ = 0;
};

// Where the colours come from once colour is on.
enum class ColorSource : std::uint8_t {
  None,                 // no colour is written
  TerminalDescription,  // the description of TERM's terminal in the terminfo database
  BuiltinDescription,   // the built-in eight-colour one
  Console,              // the text attributes of standard output's console
};

// TERM's description when TERM names a terminal whose description is found
// (`description_found`, false when TERM is absent); the built-in one when the terminal is not
// found and MSYSCON is "mintty.exe"; otherwise, and when TERM is absent, the console's attributes
// when standard output is a console, and no colour when it is none.
ColorSource color_source(const TerminalVariables& terminal, bool description_found,
                         bool stdout_is_console);

// Colour is on with `Always`, off with `Never`, and with `Auto` on when the cases' output is
// captured, standard output is a terminal and the user has not asked for no colour (`no_color`:
// NO_COLOR set and not empty).
bool should_use_color(ColorChoice choice, bool capture_on, bool stdout_is_terminal, bool no_color);

// The palette of a terminal description: colours only when it has "setaf" and "setab", and
// only those whose number is below "colors"; the reset is the first of "sgr0", "sgr", "op".
ColorPalette palette_from_terminfo(const TerminfoEntry& entry);

// The palette of the source that `color_source` picks, the terminfo database searched for TERM:
// TERM's description, the built-in eight-colour one, or the attributes of `console`, the console
// of standard output (none when standard output is no console, as always on POSIX).
ColorPalette palette_for_terminal(const TerminalVariables& terminal,
                                  const std::optional<FoundConsole>& console);

// The whole decision: `should_use_color` (with the terminal's `no_color`), then the terminal's
// palette.
ColorPalette choose_palette(ColorChoice choice, bool capture_on, bool stdout_is_terminal,
                            const TerminalVariables& terminal,
                            const std::optional<FoundConsole>& console);

}  // namespace vesk::runner
