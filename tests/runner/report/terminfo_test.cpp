// The terminfo reader, the capability expander and the colour decision, checked against the
// installed database and its own tools.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "report_fixture.hpp"
#include "runner/report/color_palette.hpp"
#include "runner/report/terminfo_database.hpp"
#include "runner/report/terminfo_entry.hpp"
#include "runner/report/terminfo_expand.hpp"

namespace vesk::runner::testing {
namespace {

namespace fs = std::filesystem;
using Variables = std::map<std::string, std::string, std::less<>>;

// Compiled entries made by the database compiler: one with 32-bit numbers (a colour count beyond
// 16 bits) and extended capabilities, and a few shapes of colour support in the legacy format.
constexpr const char* kFixtureSource = R"(vk-wide|wide numbers and extended capabilities,
	colors#65536, cols#80, pairs#65536, RGB#8, Tc,
	setaf=\E[%?%p1%{8}%<%t3%p1%d%e38;5;%p1%d%;m, setab=\E[4%p1%dm,
	sgr0=\E(B\E[m, XM=\E[?1006;1000%?%p1%{1}%=%th%el%;,
vk-legacy|legacy numbers with an extended string,
	colors#8, cols#132,
	setaf=\E[3%p1%dm, setab=\E[4%p1%dm, sgr=\E[0%?%p1%t;7%;m, op=\E[39;49m,
	Ms=\E]52;%p1%s;%p2%s\007, Sync,
vk-op-only|reset by the original pair only,
	colors#8, setaf=\E[3%p1%dm, setab=\E[4%p1%dm, op=\E[39;49m,
vk-two|two colours,
	colors#2, setaf=\E[3%p1%dm, setab=\E[4%p1%dm, sgr0=\E[m,
vk-no-setab|foreground only,
	colors#8, setaf=\E[3%p1%dm, sgr0=\E[m,
)";

// Compiles the fixture source once for the whole suite and shares the resulting database among its
// tests. The tests must leave the files under database_ as they are; what a test needs besides
// goes into other subdirectories of the temporary directory.
class TerminfoFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    directory_ = new TempDir();
    const std::string source = directory_->path() + "/fixture.src";
    std::ofstream(source) << kFixtureSource;
    database_ = directory_->path() + "/db";
    // With -x, tic keeps capabilities outside the standard set, such as XM and Ms. Its messages
    // are captured and dropped, so a failure of tic shows first in the tests, when the entries
    // cannot be read.
    command_output("tic -x -o '" + database_ + "' '" + source + "' 2>&1");
  }
  static void TearDownTestSuite() {
    delete directory_;
    directory_ = nullptr;
  }
  static std::optional<TerminfoEntry> fixture_entry(const std::string& name) {
    // An entry lies in a subdirectory named by its first letter, and all fixture names begin with
    // v.
    const auto file = open_terminfo_file(database_ + "/v/" + name);
    // A file can be found and still have no bytes, when it could not be read. The lookup keeps
    // that apart from not being found, but here both mean no entry.
    if (!file || !file->bytes) return std::nullopt;
    return TerminfoEntry::parse(*file->bytes);
  }

  static TempDir* directory_;
  static std::string database_;
};

TempDir* TerminfoFixture::directory_ = nullptr;
std::string TerminfoFixture::database_;

TEST_F(TerminfoFixture, ReadsThirtyTwoBitNumbersAndExtendedCapabilities) {
  const std::string bytes = file_content(database_ + "/v/vk-wide");
  ASSERT_GE(bytes.size(), 2u);
  // The first two bytes tell the formats apart: 1e 02 for 32-bit numbers, 1a 01 for the legacy
  // 16-bit ones. A failure here means that tic wrote something else, not that the reader is wrong.
  ASSERT_EQ(bytes.substr(0, 2), std::string("\x1e\x02", 2)) << "tic wrote the 32-bit format";
  const auto entry = TerminfoEntry::parse(bytes);
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->number("colors"), 65536);
  EXPECT_EQ(entry->number("cols"), 80);
  // The source gives no lines for this entry; an absent number is nullopt, not 0 or -1.
  EXPECT_EQ(entry->number("lines"), std::nullopt);
  EXPECT_EQ(entry->number("RGB"), 8);
  EXPECT_EQ(entry->string("sgr0"), "\x1b(B\x1b[m");
  // The capability comes back unexpanded: the escapes of the source are bytes by now, but the
  // percent operators are still there for expand_terminfo_string.
  EXPECT_EQ(entry->string("XM"), "\x1b[?1006;1000%?%p1%{1}%=%th%el%;");
}

TEST_F(TerminfoFixture, ReadsLegacyNumbersAndExtendedCapabilities) {
  const std::string bytes = file_content(database_ + "/v/vk-legacy");
  ASSERT_EQ(bytes.substr(0, 2), std::string("\x1a\x01", 2)) << "tic wrote the legacy format";
  const auto entry = TerminfoEntry::parse(bytes);
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->number("colors"), 8);
  EXPECT_EQ(entry->number("cols"), 132);
  EXPECT_EQ(entry->string("Ms"), "\x1b]52;%p1%s;%p2%s\x07");
  // The entry has no sgr0, so the palette test below has to get its reset from sgr.
  EXPECT_EQ(entry->string("sgr0"), std::nullopt);
}

TEST_F(TerminfoFixture, PaletteFollowsTheDescription) {
  const ColorPalette no_color;
  struct Row {
    const char* name;
    const char* term;
    ColorPalette expected;
  };
  // Red, green, yellow and cyan are colours 1, 2, 3 and 6. With 2 colours only number 1 is below
  // the limit, so vk-two keeps red and loses the rest. The reset comes from sgr0, then sgr, then
  // op: in vk-legacy a missing parameter is 0, so the condition around ;7 fails and only 0m
  // follows the bracket. Without setab there is no palette, though setaf and sgr0 are present.
  const Row rows[] = {
      {"wide entry, sgr0 reset", "vk-wide",
       ColorPalette({"\x1b[31m", "\x1b[32m", "\x1b[33m", "\x1b[36m"}, "\x1b(B\x1b[m")},
      {"sgr expanded without parameters when sgr0 is missing", "vk-legacy",
       ColorPalette({"\x1b[31m", "\x1b[32m", "\x1b[33m", "\x1b[36m"}, "\x1b[0m")},
      {"op when neither sgr0 nor sgr", "vk-op-only",
       ColorPalette({"\x1b[31m", "\x1b[32m", "\x1b[33m", "\x1b[36m"}, "\x1b[39;49m")},
      {"only numbers below colors", "vk-two",
       ColorPalette({"\x1b[31m", std::nullopt, std::nullopt, std::nullopt}, "\x1b[m")},
      {"no setab, no colour", "vk-no-setab", no_color},
  };
  for (const Row& row : rows) {
    const auto entry = fixture_entry(row.term);
    ASSERT_TRUE(entry) << row.name;
    EXPECT_EQ(palette_from_terminfo(*entry), row.expected) << row.name;
  }
}

TEST_F(TerminfoFixture, SearchOrderOfTheDatabase) {
  const std::string base = directory_->path();
  // The same entry under a hexadecimal subdirectory ('v' is 0x76) and under a home directory.
  fs::create_directories(base + "/hexdb/76");
  fs::copy_file(database_ + "/v/vk-wide", base + "/hexdb/76/vk-wide");
  fs::create_directories(base + "/home/.terminfo/v");
  fs::copy_file(database_ + "/v/vk-wide", base + "/home/.terminfo/v/vk-wide");
  // Files that are no descriptions, in an earlier directory: opening them must not wait.
  fs::create_directories(base + "/oddities/v/vk-wide");  // a directory
  fs::create_directories(base + "/oddities/76");
  // A FIFO without a writer: a plain open for reading would block here and hang the test.
  ASSERT_EQ(::mkfifo((base + "/oddities/76/vk-wide").c_str(), 0600), 0);
  struct Row {
    const char* name;
    const char* term;
    Variables variables;
    std::optional<std::string> expected;
  };
  // The entry vk-wide exists only below the temporary directory, so the system's own directories
  // cannot supply it. A set TERMINFO_DIRS shuts out the home directory even when it leads nowhere,
  // hence no result for /nonexistent. A missing directory in the list is skipped, and an
  // unsuitable file in one directory does not end the search.
  const Row rows[] = {
      {"TERMINFO", "vk-wide", {{"TERMINFO", database_}}, database_ + "/v/vk-wide"},
      {"TERMINFO before TERMINFO_DIRS",
       "vk-wide",
       {{"TERMINFO", database_}, {"TERMINFO_DIRS", base + "/hexdb"}},
       database_ + "/v/vk-wide"},
      {"TERMINFO_DIRS in order, hexadecimal subdirectory",
       "vk-wide",
       {{"TERMINFO_DIRS", "/nonexistent:" + base + "/hexdb:" + database_}},
       base + "/hexdb/76/vk-wide"},
      {"home directory without TERMINFO_DIRS",
       "vk-wide",
       {{"HOME", base + "/home"}},
       base + "/home/.terminfo/v/vk-wide"},
      {"TERMINFO_DIRS replaces the home directory",
       "vk-wide",
       {{"HOME", base + "/home"}, {"TERMINFO_DIRS", "/nonexistent"}},
       std::nullopt},
      {"a directory and a FIFO are passed over",
       "vk-wide",
       {{"TERMINFO_DIRS", base + "/oddities:" + database_}},
       database_ + "/v/vk-wide"},
      {"unknown terminal", "vk-nowhere", {{"TERMINFO", database_}}, std::nullopt},
      {"empty name", "", {{"TERMINFO", database_}}, std::nullopt},
  };
  for (const Row& row : rows) {
    const auto found = find_terminfo_file(row.term, terminal_variables(row.variables));
    EXPECT_EQ(found ? std::optional(found->path) : std::nullopt, row.expected) << row.name;
    if (found) {
      EXPECT_EQ(found->bytes, file_content(found->path)) << row.name;
    }
  }
}

TEST(TerminfoDatabase, DirectoryList) {
  EXPECT_EQ(terminfo_directories(terminal_variables(Variables{{"TERMINFO", "/t"}, {"HOME", "/h"}})),
            (std::vector<std::string>{"/t", "/h/.terminfo", "/etc/terminfo", "/lib/terminfo",
                                      "/usr/share/terminfo", "/boot/system/data/terminfo"}));
  // An empty element stands for /usr/share/terminfo. The list :/a::/b: has three, at the start, in
  // the middle and at the end, so the directory appears three times; repeats stay in, and HOME is
  // left out.
  EXPECT_EQ(terminfo_directories(
                terminal_variables(Variables{{"TERMINFO_DIRS", ":/a::/b:"}, {"HOME", "/h"}})),
            (std::vector<std::string>{"/usr/share/terminfo", "/a", "/usr/share/terminfo", "/b",
                                      "/usr/share/terminfo"}));
}

// Truncated and damaged descriptions are survived (the sanitizers watch every read); a file cut
// inside its standard part is refused. The installed file is cut at every 16th byte only, to
// keep the test fast.
TEST_F(TerminfoFixture, DamagedFilesNeverCrash) {
  const auto system_file = find_terminfo_file("xterm-256color", terminal_variables(Variables{}));
  ASSERT_TRUE(system_file);
  const std::pair<std::string, std::size_t> files[] = {
      {system_file->path, 16}, {database_ + "/v/vk-wide", 1}, {database_ + "/v/vk-legacy", 1}};
  for (const auto& [path, step] : files) {
    const std::string bytes = file_content(path);
    // The whole file must parse first; otherwise refusing its shorter forms would show nothing.
    ASSERT_TRUE(TerminfoEntry::parse(bytes)) << path;
    for (std::size_t length = 0; length < bytes.size(); length += step) {
      const auto entry = TerminfoEntry::parse(std::string_view(bytes).substr(0, length));
      // Only cuts in the first half must be refused. A later one can fall in the extended part and
      // still leave a usable entry, so there the parse just has to return.
      if (length < bytes.size() / 2) {
        EXPECT_FALSE(entry) << path << " cut at " << length;
      }
    }
  }
  const std::string bytes = file_content(database_ + "/v/vk-wide");
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    for (const char damage : {'\xFF', '\x00'}) {
      // A fresh copy for each byte and value, so one byte at a time is damaged. The result is not
      // checked, since a change inside a string can leave a valid entry; parsing and building the
      // palette must merely finish.
      std::string damaged = bytes;
      damaged[at] = damage;
      if (const auto entry = TerminfoEntry::parse(damaged)) (void)palette_from_terminfo(*entry);
    }
  }
  EXPECT_FALSE(TerminfoEntry::parse(""));
  // The legacy mark followed by only two more bytes, too few for the rest of the header.
  EXPECT_FALSE(TerminfoEntry::parse(std::string("\x1a\x01\xff\xff", 4)));
}

struct InstalledTerminal {
  const char* term;
  bool has_color;
};

class InstalledTerminals : public ::testing::TestWithParam<InstalledTerminal> {};

// The bytes must be those that the database's own tool prints for the same terminal.
TEST_P(InstalledTerminals, PaletteMatchesTput) {
  const InstalledTerminal& row = GetParam();
  // Only TERM and a home directory that does not exist are given, so the entry can come from the
  // system directories alone and not from the user's own files.
  const ColorPalette palette = palette_for_terminal(
      terminal_variables(Variables{{"TERM", row.term}, {"HOME", "/nonexistent"}}), std::nullopt);
  ASSERT_EQ(palette.has_color(), row.has_color);
  if (!row.has_color) return;
  // Unsetting both variables keeps tput from a database that the palette above was not told of.
  const std::string tput = std::string("env -u TERMINFO -u TERMINFO_DIRS tput -T ") + row.term;
  for (const Color color : {Color::Red, Color::Green, Color::Yellow, Color::Cyan}) {
    const std::string expected =
        command_output(tput + " setaf " + std::to_string(color_number(color)));
    EXPECT_EQ(palette.switch_to(color), expected) << color_number(color);
  }
  EXPECT_EQ(palette.reset(), command_output(tput + " sgr0"));
}

INSTANTIATE_TEST_SUITE_P(Database, InstalledTerminals,
                         ::testing::Values(InstalledTerminal{"xterm-256color", true},
                                           InstalledTerminal{"xterm", true},
                                           InstalledTerminal{"linux", true},
                                           InstalledTerminal{"vt100", false}),
                         [](const auto& info) {
                           // A test name in googletest may hold letters, digits and underscores,
                           // so xterm-256color becomes xterm_256color.
                           std::string name = info.param.term;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

TEST(TerminalPalette, FallbacksWithoutADescription) {
  const ColorPalette mintty({"\x1b[31m", "\x1b[32m", "\x1b[33m", "\x1b[36m"}, "\x1b[0m");
  struct Row {
    const char* name;
    Variables variables;
    ColorPalette expected;
  };
  // The built-in palette needs both a TERM without a description and MSYSCON set to mintty.exe;
  // without TERM, or with the other MSYSCON, there is no colour. A TERM with slashes gives no
  // colour either: joined to a directory, such a name could lead out of it.
  const Row rows[] = {
      {"unknown terminal under mintty",
       {{"TERM", "no-such-terminal"}, {"MSYSCON", "mintty.exe"}, {"HOME", "/nonexistent"}},
       mintty},
      {"unknown terminal", {{"TERM", "no-such-terminal"}, {"HOME", "/nonexistent"}}, {}},
      {"no TERM, even under mintty", {{"MSYSCON", "mintty.exe"}}, {}},
      {"other MSYSCON", {{"TERM", "no-such-terminal"}, {"MSYSCON", "sh.exe"}}, {}},
      {"path-like TERM", {{"TERM", "../x/xterm"}}, {}},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(palette_for_terminal(terminal_variables(row.variables), std::nullopt), row.expected)
        << row.name;
  }
}

TEST(TerminalPalette, ColorChoice) {
  struct Row {
    ColorChoice choice;
    bool capture_on;
    bool terminal;
    bool no_color;
    bool expected;
  };
  // The columns are the choice, capture_on, terminal, no_color and the result. Always and Never
  // decide alone. Auto needs capture_on and terminal to be true and no_color to be false, and each
  // of the three is flipped once.
  const Row rows[] = {
      {ColorChoice::Always, false, false, false, true},
      {ColorChoice::Never, true, true, false, false},
      {ColorChoice::Auto, true, true, false, true},
      {ColorChoice::Auto, false, true, false, false},
      {ColorChoice::Auto, true, false, false, false},
      // NO_COLOR decides only what is left to the runner.
      {ColorChoice::Auto, true, true, true, false},
      {ColorChoice::Always, true, true, true, true},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(should_use_color(row.choice, row.capture_on, row.terminal, row.no_color),
              row.expected)
        << static_cast<int>(row.choice) << row.capture_on << row.terminal << row.no_color;
  }
  const TerminalVariables xterm = terminal_variables({{"TERM", "xterm"}});
  EXPECT_FALSE(choose_palette(ColorChoice::Never, true, true, xterm, std::nullopt).has_color());
  EXPECT_TRUE(choose_palette(ColorChoice::Always, true, false, xterm, std::nullopt).has_color());
}

// NO_COLOR counts when it is set and not empty, whatever its bytes (no-color.org); the terminal
// and --color always still decide as before.
TEST(TerminalPalette, NoColorVariable) {
  struct Row {
    const char* name;
    Variables variables;
    ColorChoice choice;
    bool expected;
  };
  const Row rows[] = {
      {"auto, NO_COLOR=1", {{"TERM", "xterm"}, {"NO_COLOR", "1"}}, ColorChoice::Auto, false},
      {"auto, NO_COLOR=0", {{"TERM", "xterm"}, {"NO_COLOR", "0"}}, ColorChoice::Auto, false},
      {"auto, NO_COLOR not UTF-8",
       {{"TERM", "xterm"}, {"NO_COLOR", "\xff"}},
       ColorChoice::Auto,
       false},
      {"auto, NO_COLOR empty", {{"TERM", "xterm"}, {"NO_COLOR", ""}}, ColorChoice::Auto, true},
      {"always, NO_COLOR=1", {{"TERM", "xterm"}, {"NO_COLOR", "1"}}, ColorChoice::Always, true},
  };
  for (const Row& row : rows) {
    // Both flags are true, so under Auto nothing but NO_COLOR can take the colour away.
    EXPECT_EQ(
        choose_palette(row.choice, true, true, terminal_variables(row.variables), std::nullopt)
            .has_color(),
        row.expected)
        << row.name;
  }
}

// An expected nullopt means that the string is refused; an empty string is a valid result, as in
// unclosed_condition, where the false condition skips the rest.
struct ExpandRow {
  const char* name;
  const char* capability;
  // Numbers or strings; a parameter beyond the end of the list reads as 0.
  std::vector<TerminfoParam> params;
  std::optional<std::string> expected;
};

class Expansion : public ::testing::TestWithParam<ExpandRow> {};

TEST_P(Expansion, Expands) {
  const ExpandRow& row = GetParam();
  EXPECT_EQ(expand_terminfo_string(row.capability, row.params), row.expected);
}

// Three ranges in one else-if chain: below 8 prints 3 and the number, below 16 prints 9 and the
// number less 8, and the rest print 38;5; and the number. So 1 gives 31, 9 gives 91 and 200 gives
// 38;5;200.
constexpr const char* kXterm256Setaf =
    "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
constexpr const char* kChain = "%?%p1%{1}%=%tone%e%p1%{2}%=%ttwo%eother%;!";

// Operators work on a stack, and the value pushed last is the right operand: 7, 3 and minus print
// 4. In the variables row, 3 goes to a and 4 to Z; their sum prints 7, then b, which was not set,
// prints 0, hence 70. Increment adds 1 to the first two parameters only: 1, 2, 3 print 2;3;3.
// Division by zero gives 0, and sums wrap at 32 bits. Malformed strings, an empty stack and a
// value of the wrong type give nullopt.
INSTANTIATE_TEST_SUITE_P(
    Language, Expansion,
    ::testing::Values(
        ExpandRow{"xterm256_low", kXterm256Setaf, {1}, "\x1b[31m"},
        ExpandRow{"xterm256_bright", kXterm256Setaf, {9}, "\x1b[91m"},
        ExpandRow{"xterm256_indexed", kXterm256Setaf, {200}, "\x1b[38;5;200m"},
        ExpandRow{"chain_first", kChain, {1}, "one!"},
        ExpandRow{"chain_second", kChain, {2}, "two!"},
        ExpandRow{"chain_else", kChain, {3}, "other!"},
        ExpandRow{"nested", "%?%p1%t%?%p2%tA%eB%;%eC%;", {1, 0}, "B"},
        ExpandRow{"nested_outer_else", "%?%p1%t%?%p2%tA%eB%;%eC%;", {0, 1}, "C"},
        ExpandRow{"unclosed_condition", "%?%p1%tyes", {0}, ""},
        ExpandRow{"missing_params_are_zero", "%p1%d,%p9%d", {}, "0,0"},
        ExpandRow{"percent", "100%%", {}, "100%"},
        ExpandRow{"char_constant", "%'A'%c%'%'%c", {}, "A%"},
        ExpandRow{"quoted_percent_in_skipped_part", "%?%p1%t%'%'%c%;x", {0}, "x"},
        ExpandRow{"subtract", "%{7}%{3}%-%d", {}, "4"},
        ExpandRow{"add_multiply", "%{6}%{7}%*%{1}%+%d", {}, "43"},
        ExpandRow{"divide_modulo", "%{7}%{3}%/%d %{7}%{3}%m%d", {}, "2 1"},
        ExpandRow{"divide_by_zero", "%{7}%{0}%/%d %{7}%{0}%m%d", {}, "0 0"},
        ExpandRow{"bits", "%{6}%{3}%&%d %{6}%{3}%|%d %{6}%{3}%^%d %{0}%~%d", {}, "2 7 5 -1"},
        ExpandRow{"logic", "%{1}%{0}%A%d %{1}%{0}%O%d %{0}%!%d", {}, "0 1 1"},
        ExpandRow{"compare", "%{1}%{2}%<%d %{1}%{2}%>%d %{2}%{2}%=%d", {}, "1 0 1"},
        ExpandRow{"wraps", "%{2147483647}%{1}%+%d", {}, "-2147483648"},
        ExpandRow{"increment_first_two", "%i%p1%d;%p2%d;%p3%d", {1, 2, 3}, "2;3;3"},
        ExpandRow{"variables", "%p1%Pa%p2%PZ%ga%gZ%+%d%gb%d", {3, 4}, "70"},
        ExpandRow{"strings", "%p1%s:%p1%l%d", {std::string("abc")}, "abc:3"},
        ExpandRow{"hex_octal", "%{255}%x %{255}%X %{8}%o", {}, "ff FF 10"},
        ExpandRow{"lone_percent", "abc%", {}, std::nullopt},
        ExpandRow{"parameter_zero", "%p0%d", {}, std::nullopt},
        ExpandRow{"parameter_missing_digit", "%p", {}, std::nullopt},
        ExpandRow{"unfinished_constant", "%{12", {}, std::nullopt},
        ExpandRow{"constant_not_a_number", "%{x}", {}, std::nullopt},
        ExpandRow{"constant_too_large", "%{99999999999}%d", {}, std::nullopt},
        ExpandRow{"unfinished_char", "%'a", {}, std::nullopt},
        ExpandRow{"underflow", "%{1}%+%d", {}, std::nullopt},
        ExpandRow{"empty_stack_output", "%d", {}, std::nullopt},
        ExpandRow{"condition_without_value", "%?%t", {}, std::nullopt},
        ExpandRow{"unknown_operator", "%Q", {}, std::nullopt},
        ExpandRow{"number_as_string", "%p1%s", {1}, std::nullopt},
        ExpandRow{"string_as_number", "%p1%d", {std::string("x")}, std::nullopt},
        ExpandRow{"store_from_empty_stack", "%Pa", {}, std::nullopt},
        ExpandRow{"bad_variable_name", "%g!", {}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vesk::runner::testing
