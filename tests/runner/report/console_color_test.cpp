// Colour through a console's text attributes: where the colours come from, the attributes that
// show each colour, and the order in which the attributes and the text reach the console.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "report_fixture.hpp"
#include "runner/report/coalescing_report.hpp"
#include "runner/report/color_palette.hpp"
#include "runner/report/console_screen.hpp"
#include "runner/report/output_device.hpp"
#include "runner/report/report_factory.hpp"
#include "runner/report/report_formats.hpp"

namespace vesk::runner::testing {
namespace {

using Variables = std::map<std::string, std::string, std::less<>>;

// The rows fix an order of precedence. A description that was found wins, on a console or not.
// Without one, the built-in description needs both a TERM that is set and an MSYSCON of exactly
// "mintty.exe": "MINTTY.EXE" does not count, and mintty without TERM does not either. What is left
// falls to the console if standard output is one, and otherwise to no colour at all.
TEST(ConsoleColor, SourceOfTheColours) {
  struct Row {
    const char* name;
    Variables variables;
    bool description_found;
    bool stdout_is_console;
    ColorSource expected;
  };
  const Row rows[] = {
      {"described terminal, on a console",
       {{"TERM", "xterm"}},
       true,
       true,
       ColorSource::TerminalDescription},
      {"described terminal under mintty",
       {{"TERM", "xterm"}, {"MSYSCON", "mintty.exe"}},
       true,
       false,
       ColorSource::TerminalDescription},
      {"unknown terminal under mintty, on a console",
       {{"TERM", "no-such"}, {"MSYSCON", "mintty.exe"}},
       false,
       true,
       ColorSource::BuiltinDescription},
      {"unknown terminal, MSYSCON unset, on a console",
       {{"TERM", "no-such"}},
       false,
       true,
       ColorSource::Console},
      {"unknown terminal, MSYSCON unset, not a console",
       {{"TERM", "no-such"}},
       false,
       false,
       ColorSource::None},
      {"unknown terminal, other MSYSCON, on a console",
       {{"TERM", "no-such"}, {"MSYSCON", "MINTTY.EXE"}},
       false,
       true,
       ColorSource::Console},
      {"empty TERM, on a console", {{"TERM", ""}}, false, true, ColorSource::Console},
      {"no TERM, on a console", {}, false, true, ColorSource::Console},
      {"no TERM under mintty, on a console",
       {{"MSYSCON", "mintty.exe"}},
       false,
       true,
       ColorSource::Console},
      {"no TERM under mintty, not a console",
       {{"MSYSCON", "mintty.exe"}},
       false,
       false,
       ColorSource::None},
      {"no TERM, not a console", {}, false, false, ColorSource::None},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(color_source(terminal_variables(row.variables), row.description_found,
                           row.stdout_is_console),
              row.expected)
        << row.name;
  }
}

// A colour replaces the low four bits, which hold the text colour and its intensity, and keeps all
// the others: the background in the next four bits and the flags above them. Red on 0x0017 gives
// 0x0014, and on 0xc0f0 it gives 0xc0f4. The intensity bit 0x08 is dropped and not carried over,
// so 0x000f turns into 0x0004 and not 0x000c.
TEST(ConsoleColor, AttributesOfEachColour) {
  struct Row {
    const char* name;
    // The attributes in force before any colouring; each expected value is worked out from these,
    // not from the colour before it.
    ConsoleAttributes start;
    // On a console red is 4, green 2 and blue 1, so yellow is 4 + 2 = 6 and cyan is 2 + 1 = 3.
    ConsoleAttributes red, green, yellow, cyan;
  };
  const Row rows[] = {
      {"grey on black", 0x0007, 0x0004, 0x0002, 0x0006, 0x0003},
      {"intense white: the colours in normal intensity", 0x000f, 0x0004, 0x0002, 0x0006, 0x0003},
      {"white on blue", 0x0017, 0x0014, 0x0012, 0x0016, 0x0013},
      {"blue on intense yellow", 0x00e1, 0x00e4, 0x00e2, 0x00e6, 0x00e3},
      {"underscored and reversed, black on intense white", 0xc0f0, 0xc0f4, 0xc0f2, 0xc0f6, 0xc0f3},
      {"already yellow", 0x0006, 0x0004, 0x0002, 0x0006, 0x0003},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(console_color_attributes(row.start, Color::Red), row.red) << row.name;
    EXPECT_EQ(console_color_attributes(row.start, Color::Green), row.green) << row.name;
    EXPECT_EQ(console_color_attributes(row.start, Color::Yellow), row.yellow) << row.name;
    EXPECT_EQ(console_color_attributes(row.start, Color::Cyan), row.cyan) << row.name;
  }
}

// A console whose attribute changes land in the same text as what is written to it, as the words
// of the visible palette of the golden files: the text shows where each change took effect.
class MarkingConsole final : public ConsoleScreen {
 public:
  // The console keeps a reference only, so the screen has to outlive it, and with it every palette
  // that shares the console.
  explicit MarkingConsole(StringOutput& screen) : screen_(screen) {}
  void set_text_attributes(ConsoleAttributes attributes) override {
    set.push_back(attributes);
    // The cases are the colours on a black background. They match only when the palette starts
    // from 0x07, which is also the value that puts the console back and so reads as the closing
    // mark.
    switch (attributes) {
      case 0x04:
        return screen_.write("<red>");
      case 0x02:
        return screen_.write("<green>");
      case 0x06:
        return screen_.write("<yellow>");
      case 0x03:
        return screen_.write("<cyan>");
      case 0x07:
        return screen_.write("</>");
      default:
        // Sixteen bytes hold even the widest unsigned value of 32 bits: "<0xffffffff>" is 12
        // characters and the terminating null.
        char unexpected[16];
        std::snprintf(unexpected, sizeof unexpected, "<%#x>", static_cast<unsigned>(attributes));
        return screen_.write(unexpected);
    }
  }
  // Every change in the order it was made, for a test that looks at the attributes themselves and
  // not at the marks in the text.
  std::vector<ConsoleAttributes> set;

 private:
  StringOutput& screen_;
};

// The run's text goes out in one write whenever the loop waits, as in the runner; the console
// must still show each coloured word alone in its colour, exactly where the escape sequences of
// the visible palette stand.
TEST(ConsoleColor, EachWordAloneInItsColour) {
  const Scenario scenario = mixed_scenario();
  StringOutput screen;
  // The marks go straight to the screen while the report's text waits here. The two line up only
  // if the waiting text is flushed before each change of attributes, and the coloured word before
  // the console is put back; otherwise a mark would land ahead of text that was written earlier.
  DeferredOutput deferred(screen);
  ReportSettings settings;
  settings.format = report_format_named("pretty");
  settings.palette = ColorPalette(std::make_shared<MarkingConsole>(screen), 0x07);
  settings.workers = 4;
  settings.time_options = TimeOptions{};
  settings.show_output = scenario.show_output;
  // The report writes to the same deferred output that the coalescing wrapper is given; with two
  // different ones the wrapper would flush an output that holds none of the text.
  CoalescingReport report(make_run_report(settings, deferred), deferred);
  EXPECT_FALSE(drive_run(report, scenario));
  EXPECT_EQ(screen.text, file_content(VESK_REPORT_GOLDEN_DIR "/pretty_run.txt"));
}

// The deferred output takes the word without complaint and the refusal comes only when it is
// flushed, so the exception also shows that the flush happens inside the call.
TEST(ConsoleColor, AWordTheOutputRefusesLeavesTheConsoleAsFound) {
  class Refusing final : public OutputDevice {
   public:
    void write(std::string_view) override { throw OutputError(EPIPE); }
  } refusing;
  DeferredOutput deferred(refusing);
  // The marks get a screen of their own, apart from the refusing device, so changing the
  // attributes cannot fail here.
  StringOutput screen;
  const auto console = std::make_shared<MarkingConsole>(screen);
  const ColorPalette palette(console, 0x07);
  EXPECT_THROW(palette.write_word_on_console(deferred, "ok", Color::Green), OutputError);
  // Green was set, then the starting attributes came back although the write between them threw.
  // Without the second change the user's console would stay green.
  EXPECT_EQ(console->set, (std::vector<ConsoleAttributes>{0x02, 0x07}));
}

// The whole decision, with standard output's console found or not: the console colours only when
// colour is on and no description applies.
TEST(ConsoleColor, ChoiceOfThePalette) {
  StringOutput screen;
  // Starting attributes other than the usual 0x07, so a palette that ignored the ones it was
  // handed would not equal the expected one.
  const FoundConsole console{std::make_shared<MarkingConsole>(screen), 0x1e};
  const ColorPalette console_palette(console.screen, 0x1e);
  enum class Kind { None, Console, Escapes };
  // xterm's description comes from the system's database, which Windows does not have: there the
  // console colours.
#ifdef _WIN32
  constexpr Kind kXterm = Kind::Console;
#else
  constexpr Kind kXterm = Kind::Escapes;
#endif
  struct Row {
    const char* name;
    ColorChoice choice;
    bool capture_on;
    bool stdout_is_terminal;
    Variables variables;
    // Decides whether a found console is passed in at all, separately from what the terminal check
    // says.
    bool on_console;
    Kind expected;
  };
  // Asking for colour always overrides NO_COLOR and a standard output that is no terminal, but it
  // cannot make up a source: with neither a description nor a console the palette stays empty.
  const Row rows[] = {
      {"auto, no TERM, a console", ColorChoice::Auto, true, true, {}, true, Kind::Console},
      {"always, no TERM, not a console (a file or a pipe)",
       ColorChoice::Always,
       true,
       false,
       {},
       false,
       Kind::None},
      {"always, unknown TERM, MSYSCON unset, not a console",
       ColorChoice::Always,
       true,
       false,
       {{"TERM", "no-such"}},
       false,
       Kind::None},
      {"auto, unknown TERM, MSYSCON unset, a console",
       ColorChoice::Auto,
       true,
       true,
       {{"TERM", "no-such"}},
       true,
       Kind::Console},
      {"auto, NO_COLOR, a console",
       ColorChoice::Auto,
       true,
       true,
       {{"NO_COLOR", "1"}},
       true,
       Kind::None},
      {"always, NO_COLOR, a console",
       ColorChoice::Always,
       true,
       true,
       {{"NO_COLOR", "1"}},
       true,
       Kind::Console},
      {"never, a console", ColorChoice::Never, true, true, {}, true, Kind::None},
      {"auto without capture, a console", ColorChoice::Auto, false, true, {}, true, Kind::None},
      {"xterm, a console",
       ColorChoice::Auto,
       true,
       true,
       {{"TERM", "xterm"}, {"HOME", "/nonexistent"}},
       true,
       kXterm},
      {"unknown TERM under mintty, a console",
       ColorChoice::Auto,
       true,
       true,
       {{"TERM", "no-such"}, {"MSYSCON", "mintty.exe"}},
       true,
       Kind::Escapes},
      {"no TERM under mintty, a console",
       ColorChoice::Auto,
       true,
       true,
       {{"MSYSCON", "mintty.exe"}},
       true,
       Kind::Console},
  };
  for (const Row& row : rows) {
    const ColorPalette palette = choose_palette(
        row.choice, row.capture_on, row.stdout_is_terminal, terminal_variables(row.variables),
        row.on_console ? std::optional(console) : std::nullopt);
    switch (row.expected) {
      case Kind::None:
        // A default palette is the one without colour.
        EXPECT_EQ(palette, ColorPalette()) << row.name;
        break;
      case Kind::Console:
        EXPECT_EQ(palette, console_palette) << row.name;
        break;
      case Kind::Escapes:
        // The escape sequence for red text. One colour is enough to tell that sequences are in
        // use, whether they come from the system's description or from the built-in one.
        EXPECT_EQ(palette.switch_to(Color::Red), "\x1b[31m") << row.name;
        EXPECT_NE(palette, console_palette) << row.name;
        break;
    }
  }
}

}  // namespace
}  // namespace vesk::runner::testing
