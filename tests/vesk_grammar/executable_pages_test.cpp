// The manual pages of cli_parse, vesk-parse and vesk-grammar, as the build generates them, in the
// real manual tools: no complaint from groff or mandoc, and man shows what each executable
// declares.
#include <gtest/gtest.h>

#include <string>

#include "executable_pages.hpp"
#include "scratch_directory.hpp"
#include "tool_process.hpp"

namespace vesk::grammar_test {
namespace {

struct PageRow {
  const char* name;
  std::vector<std::string> shown;  // texts that man's rendering holds
};

void PrintTo(const PageRow& row, std::ostream* out) {
  *out << row.name;
}

class ExecutablePage : public ::testing::TestWithParam<PageRow> {
 protected:
  void SetUp() override {
    const auto page = man_pages::page_of(GetParam().name, "1.2.3", "2026-01-02");
    ASSERT_TRUE(page.has_value());
    write_file(file(), *page);
  }
  std::string file() const { return (scratch_.path() / (std::string(GetParam().name) + ".1")); }

  e2e::ScratchDirectory scratch_;
};

TEST_P(ExecutablePage, LintsClean) {
  const ProcessOutcome groff =
      run_program({"groff", "-man", "-ww", "-Tutf8", "-z", file()}, scratch_.path());
  EXPECT_EQ(groff.exit_status, 0);
  EXPECT_EQ(groff.out + groff.err, "");
  const ProcessOutcome mandoc = run_program({"mandoc", "-T", "lint", file()}, scratch_.path());
  EXPECT_EQ(mandoc.exit_status, 0);
  EXPECT_EQ(mandoc.out + mandoc.err, "");
}

TEST_P(ExecutablePage, ManShowsWhatTheExecutableDeclares) {
  const ProcessOutcome man = run_program({"man", "-l", file()}, scratch_.path());
  ASSERT_EQ(man.exit_status, 0) << man.err;
  for (const std::string& text : GetParam().shown) {
    EXPECT_NE(man.out.find(text), std::string::npos) << text << "\n" << man.out;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Executables, ExecutablePage,
    ::testing::Values(
        PageRow{"cli_parse",
                {"cli_parse 1.2.3", "2026-01-02", "cli_parse [OPTIONS] [FILTERS...]",
                 "--color auto|always|never", "-h, --help", "--logfile PATH", "-Z unstable-options",
                 "Experimental: refused unless -Z unstable-options",
                 "always = always colorize output;", "expect_stop", "101"}},
        PageRow{"vesk-parse", {"vesk-parse [WORD]...", "Failure kinds:"}},
        PageRow{"vesk-grammar",
                {"vesk-grammar completion bash", "vesk-grammar parse [OPTIONS] [WORD]...", "--json",
                 "SOURCE_DATE_EPOCH", "Failure kinds:"}}),
    [](const ::testing::TestParamInfo<PageRow>& info) {
      std::string name = info.param.name;
      for (char& c : name) c = (c == '-') ? '_' : c;
      return name;
    });

// What man shows of a page generated into a scratch directory.
std::string shown_page(const char* name) {
  const e2e::ScratchDirectory scratch;
  const std::string file = scratch.path() / (std::string(name) + ".1");
  write_file(file, *man_pages::page_of(name, "1.2.3", "2026-01-02"));
  return run_program({"man", "-l", file}, scratch.path()).out;
}

// The layout that the texts alone do not show: a long-only option's tag is the option alone, each
// case kind of the explanation is an entry of its own, and each failure kind of vesk-parse stands
// under the exit status it ends with.
TEST(ExecutablePageLayout, TagsEntriesAndStatusesStandApart) {
  const std::string cli_parse = shown_page("cli_parse");
  EXPECT_NE(cli_parse.find("\n       --list List all tests and benchmarks\n"), std::string::npos)
      << cli_parse;
  for (const char* kind : {"benchmark", "expect_stop"}) {
    EXPECT_NE(cli_parse.find("\n       " + std::string(kind) + "\n"), std::string::npos) << kind;
  }
  // In the page's source, where man would not hyphenate the kinds' names: each status's entry.
  // vesk-grammar's page says of its arguments what its --help says, and nothing more.
  const std::string vesk_grammar = shown_page("vesk-grammar");
  for (const char* note : {"A file path", "Takes every word from its first one on"}) {
    EXPECT_EQ(vesk_grammar.find(note), std::string::npos) << note << "\n" << vesk_grammar;
  }
  const std::string vesk_parse = *man_pages::page_of("vesk-parse", "1.2.3", "2026-01-02");
  const auto entry_of = [&](const std::string& status) {
    const std::size_t start = vesk_parse.find(".TP\n\\fB" + status + "\\fR\n");
    if (start == std::string::npos) return std::string();
    return vesk_parse.substr(start, vesk_parse.find("\n.", start + 4) - start);
  };
  const std::string shown = entry_of("0");
  const std::string rejected = entry_of("2");
  EXPECT_NE(shown.find("HelpRequested"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("UnknownSubcommand"), std::string::npos) << shown;
  EXPECT_NE(rejected.find("UnknownSubcommand"), std::string::npos) << rejected;
  EXPECT_EQ(rejected.find("HelpRequested"), std::string::npos) << rejected;
}

}  // namespace
}  // namespace vesk::grammar_test
