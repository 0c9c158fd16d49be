// The manual page in the real manual tools and the Markdown reference in a real Markdown linter
// (mdl, Debian's ruby-mdl); the reference checked into docs/ is what the tool prints.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "scratch_directory.hpp"
#include "tool_process.hpp"

namespace vesk::grammar_test {
namespace {

// Each test gets its own scratch directory with freshly printed copies of both documents, so tests
// can run alone and in any order. A fatal failure in SetUp keeps the test body from running on a
// page that was not written.
class ReferenceLintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const ProcessOutcome man = run_tool({"man"});
    ASSERT_EQ(man.exit_status, 0) << man.err;
    write_file(page(), man.out);
    const ProcessOutcome markdown = run_tool({"markdown"});
    ASSERT_EQ(markdown.exit_status, 0) << markdown.err;
    markdown_ = markdown.out;
    write_file(reference(), markdown_);
  }
  std::string page() const { return (scratch_.path() / "vesk.1").string(); }
  std::string reference() const { return (scratch_.path() / "vesk.md").string(); }

  e2e::ScratchDirectory scratch_;
  std::string markdown_;
};

TEST_F(ReferenceLintTest, GroffReportsNothing) {
  // -ww turns on all of groff's warnings and -z drops the formatted page, so what remains on the
  // two streams is diagnostics. The text is checked as well as the status because a warning alone
  // leaves groff's status at 0.
  const ProcessOutcome groff = run_program({"groff", "-man", "-ww", "-z", page()}, scratch_.path());
  EXPECT_EQ(groff.exit_status, 0);
  EXPECT_EQ(groff.out + groff.err, "");
}

TEST_F(ReferenceLintTest, MandocLintReportsNothing) {
  // mandoc's lint mode prints its findings on standard output, so both streams are joined before
  // the check.
  const ProcessOutcome mandoc = run_program({"mandoc", "-T", "lint", page()}, scratch_.path());
  EXPECT_EQ(mandoc.exit_status, 0);
  EXPECT_EQ(mandoc.out + mandoc.err, "");
}

TEST_F(ReferenceLintTest, ManRendersThePage) {
  // With -l, man formats the given file instead of searching for an installed page.
  const ProcessOutcome man = run_program({"man", "-l", page()}, scratch_.path());
  EXPECT_EQ(man.exit_status, 0) << man.err;
  EXPECT_NE(man.out.find("VESK(1)"), std::string::npos);
  EXPECT_NE(man.out.find("vesk live start [OPTIONS] <ID>"), std::string::npos) << man.out;
  // The em dash comes through as a character because run_program sets a UTF-8 locale; an ASCII
  // rendering would replace it.
  EXPECT_NE(man.out.find("Source agent ID \u2014 must have"), std::string::npos);
}

TEST_F(ReferenceLintTest, MarkdownLinterReportsNothing) {
  const ProcessOutcome mdl = run_program({"mdl", reference()}, scratch_.path());
  EXPECT_EQ(mdl.exit_status, 0);
  EXPECT_EQ(mdl.out + mdl.err, "");
}

TEST_F(ReferenceLintTest, CheckedInReferenceIsWhatTheToolPrints) {
  std::ifstream checked_in(VESK_REFERENCE_MARKDOWN, std::ios::binary);
  std::stringstream text;
  text << checked_in.rdbuf();
  // A plain truth check keeps a failure to the one message below instead of dumping two long
  // documents. A reference that cannot be opened reads as empty text and so differs from any
  // non-empty output.
  EXPECT_TRUE(text.str() == markdown_)
      << VESK_REFERENCE_MARKDOWN << " differs from `vesk-grammar markdown`: run `make docs`";
}

}  // namespace
}  // namespace vesk::grammar_test
