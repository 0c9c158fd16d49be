/*
 * Decides whether the report is coloured and builds the palette that does it. choose_palette asks
 * should_use_color first, and only when colour is on does palette_for_terminal search for a
 * terminfo file, have color_source rank the sources and build the palette of the one picked. A
 * palette made from a description holds ready-made switch and reset text, while a console palette
 * changes the console's own state around a word in write_word_on_console. A source that turns out
 * unusable ends in a default palette, so callers get plain text instead of an error value.
 */
#include "runner/report/color_palette.hpp"

#include <string_view>

#include "runner/report/run_report.hpp"
#include "runner/report/terminfo_database.hpp"
#include "runner/report/terminfo_expand.hpp"

namespace vesk::runner {

namespace {

// The enumerators' values, 0 to 3, are the slots of the palette's array, so a new colour needs an
// entry here and a larger array in ColorPalette.
constexpr std::array<Color, 4> kAllColors{Color::Red, Color::Green, Color::Yellow, Color::Cyan};

// Needs no terminfo entry and fills all four slots: Cyan has number 6, so its switch is ESC
// followed by "[36m".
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

ConsoleAttributes console_color_attributes(ConsoleAttributes start, Color color) {
  constexpr ConsoleAttributes kBlue = 0x1;
  constexpr ConsoleAttributes kGreen = 0x2;
  constexpr ConsoleAttributes kRed = 0x4;
  constexpr ConsoleAttributes kTextColorBits = 0xf;
  ConsoleAttributes text_color = 0;
  switch (color) {
    case Color::Red:
      text_color = kRed;
      break;
    case Color::Green:
      text_color = kGreen;
      break;
    case Color::Yellow:
      text_color = kRed | kGreen;
      break;
    case Color::Cyan:
      text_color = kGreen | kBlue;
      break;
  }
  // Clearing all four low bits also drops the start's intensity: with start 0x1f, Yellow gives
  // 0x10 | 0x6 = 0x16. The operators work on int, hence the cast back to 16 bits.
  return static_cast<ConsoleAttributes>((start & ~kTextColorBits) | text_color);
}

void ColorPalette::write_word_on_console(OutputDevice& out, std::string_view word,
                                         Color color) const {
  // The console colours what reaches it after the switch, not what `out` still holds.
  out.flush();
  // Stands before the try: if the console refuses the colour, nothing has been changed that would
  // need undoing.
  console_->set_text_attributes(console_color_attributes(console_start_, color));
  try {
    out.write(word);
    // Without this flush a word still held in `out` would reach the console after the start
    // attributes are back, and so uncoloured.
    out.flush();
  } catch (...) {
    // The run ends with this error; the console is left as it was found if it still listens.
    try {
      console_->set_text_attributes(console_start_);
    } catch (const OutputError&) {
    }
    throw;
  }
  // A refusal here reaches the caller, unlike one in the handler above, where the first error
  // matters more.
  console_->set_text_attributes(console_start_);
}

bool ColorPalette::has_color() const {
  if (console_) return true;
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
  // A description without "colors" counts as having 0, which no colour number is below, so the
  // palette gets no switches.
  const std::int32_t colors = entry.number("colors").value_or(0);

  std::string reset;
  // The first name present decides alone: if "sgr0" is there but cannot be expanded, the result is
  // no colour, and "sgr" is not tried.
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
    // With 8 colours all four numbers pass; with 4, Cyan (6) is skipped and its words are written
    // plain.
    if (number >= colors) continue;
    const TerminfoParam param[] = {static_cast<std::int32_t>(number)};
    switches[static_cast<std::size_t>(color)] = expand_terminfo_string(*set_foreground, param);
  }
  return ColorPalette(std::move(switches), std::move(reset));
}

ColorSource color_source(const TerminalVariables& terminal, bool description_found,
                         bool stdout_is_console) {
  if (terminal.term) {
    if (description_found) return ColorSource::TerminalDescription;
    if (terminal.msyscon == "mintty.exe") return ColorSource::BuiltinDescription;
  }
  return stdout_is_console ? ColorSource::Console : ColorSource::None;
}

ColorPalette palette_for_terminal(const TerminalVariables& terminal,
                                  const std::optional<FoundConsole>& console) {
  const auto file =
      terminal.term ? find_terminfo_file(*terminal.term, terminal) : std::optional<TerminfoFile>();
  // `file` and `console` are dereferenced below without a check because color_source picks their
  // cases only when the matching flag, taken from has_value() here, is true.
  switch (color_source(terminal, file.has_value(), console.has_value())) {
    case ColorSource::TerminalDescription: {
      // A description that cannot be read is one that is not usable: no colour, and no fallback.
      const auto entry = file->bytes ? TerminfoEntry::parse(*file->bytes) : std::nullopt;
      return entry ? palette_from_terminfo(*entry) : ColorPalette();
    }
    case ColorSource::BuiltinDescription:
      return builtin_mintty_palette();
    case ColorSource::Console:
      return ColorPalette(console->screen, console->start_attributes);
    case ColorSource::None:
      break;
  }
  return {};
}

ColorPalette choose_palette(ColorChoice choice, bool capture_on, bool stdout_is_terminal,
                            const TerminalVariables& terminal,
                            const std::optional<FoundConsole>& console) {
  // Returning here also spares the terminfo search when colour is off.
  if (!should_use_color(choice, capture_on, stdout_is_terminal, terminal.no_color)) return {};
  return palette_for_terminal(terminal, console);
}

}  // namespace vesk::runner
