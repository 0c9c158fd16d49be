// The help text: the layout rules on a small table, and the runner's text whole against its
// reviewed golden file.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <sstream>
#include <string>

#include "runner/options/option_rows_layout.hpp"
#include "runner/options/run_help_text.hpp"

namespace vesk::runner {
namespace {

TEST(RefillWords, PacksGreedilyAndCollapsesWhiteSpace) {
  EXPECT_EQ(refill_words("  a   b\tc  ", 54), std::vector<std::string>{"a b c"});
  // "aaa bbb" is exactly 7 characters and fits. At width 6 in the next check no two words fit
  // together, so each takes its own line.
  EXPECT_EQ(refill_words("aaa bbb ccc", 7), (std::vector<std::string>{"aaa bbb", "ccc"}));
  EXPECT_EQ(refill_words("aaa bbb ccc", 6), (std::vector<std::string>{"aaa", "bbb", "ccc"}));
  // A word longer than the width gets a line of its own and is not cut.
  EXPECT_EQ(refill_words("a longerword b", 4), (std::vector<std::string>{"a", "longerword", "b"}));
  EXPECT_EQ(refill_words("   ", 54), std::vector<std::string>{});
}

TEST(OptionRows, PadToTheHelpColumnOrBreakTheLine) {
  constexpr std::array kTable{
      OptionSpec{"flag", "", "", "Short help"},
      OptionSpec{"quiet", "q", "", "  Two\n\nsource   lines  \n"},
      OptionSpec{"", "Z", "VALUE", "Short only"},
      OptionSpec{.long_name = "hidden", .help = "Not shown", .listed = false},
      OptionSpec{"twelve-chars", "", "", "One short of the column"},
      OptionSpec{"thirteen-char", "", "", "Exactly at the column"},
      OptionSpec{
          "wrap", "", "",
          std::string_view("one two three four five six seven eight nine ten eleven twelve")},
  };
  // Help starts at column 24. `--twelve-chars` ends at 8 + 14 = 22 and is padded, while
  // `--thirteen-char` ends at 23, its one space reaches 24, and the help moves to the next line.
  // In the last row the words up to "ten" take 48 characters and " eleven" would make 55, so it
  // wraps. The unlisted row leaves no trace.
  EXPECT_EQ(format_option_rows(kTable),
            "        --flag          Short help\n"
            "    -q, --quiet         Two\n"
            "                        source lines\n"
            "    -Z VALUE            Short only\n"
            "        --twelve-chars  One short of the column\n"
            "        --thirteen-char \n"
            "                        Exactly at the column\n"
            "        --wrap          one two three four five six seven eight nine ten\n"
            "                        eleven twelve");
}

TEST(OptionRows, NeedNoShortColumnWhenNoOptionHasAShortName) {
  constexpr std::array kTable{OptionSpec{"flag", "", "V", "Help"}};
  // Without short names the indent shrinks from 8 to 4, but the help stays at column 24: 12
  // characters of option and 12 spaces.
  EXPECT_EQ(format_option_rows(kTable), "    --flag V            Help");
}

std::string read_golden(const std::string& name) {
  // Binary mode keeps line endings as stored, so the comparison is exact to the byte.
  std::ifstream file(std::string(VESK_OPTIONS_GOLDEN_DIR) + "/" + name, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(RunHelpText, MatchesTheGoldenFile) {
  const std::string golden = read_golden("help.txt");
  // A file that cannot be opened reads as empty text; this check gives that case its own message.
  ASSERT_FALSE(golden.empty()) << "golden file missing";
  EXPECT_EQ(run_help_text("cli_parse"), golden);
}

TEST(RunHelpText, KeepsEveryLineWithinTheRowWidth) {
  std::istringstream lines(run_help_text("cli_parse"));
  std::string line;
  while (std::getline(lines, line)) {
    EXPECT_LE(line.size(), kHelpColumn + kHelpWidth) << line;
    // `--nocapture` is accepted by the parser but must stay out of the help. The spelling
    // `--no-capture` does not contain the searched word.
    EXPECT_EQ(line.find("nocapture"), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace vesk::runner
