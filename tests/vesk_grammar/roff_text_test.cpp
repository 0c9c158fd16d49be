// The roff writer that every manual page goes through, and the page's date: each text reaches
// groff as the characters it holds, and SOURCE_DATE_EPOCH gives a real date or nothing.
#include <gtest/gtest.h>

#include <string>

#include "roff/page_date.hpp"
#include "roff/roff_text.hpp"
#include "scratch_directory.hpp"
#include "tool_process.hpp"

namespace vesk::grammar_test {
namespace {

TEST(RoffText, NamesEveryCodePointAsGroffDoes) {
  struct Row {
    const char* text;
    const char* expected;
  };
  const Row rows[] = {
      {"\u00e9", "\\[u00E9]"},        // BMP: four digits, leading zeros kept
      {"\u2014", "\\[u2014]"},        //
      {"\U00010000", "\\[u10000]"},   // beyond the BMP: no leading zero
      {"\U0001F600", "\\[u1F600]"},   //
      {"\U0010FFFF", "\\[u10FFFF]"},  //
      {"a\xff", "a\\[uFFFD]"},        // invalid UTF-8
      {"-'`\"\\", "\\-\\(aq\\(ga\\(dq\\e"},
  };
  for (const Row& row : rows) EXPECT_EQ(roff::text(row.text), row.expected) << row.text;
}

// A line of text that begins with a control character would be read as a request.
TEST(RoffText, NoLineOfTextStartsARequest) {
  EXPECT_EQ(roff::text_line("'tis"), "\\&'tis\n");
  EXPECT_EQ(roff::text_line(".so /etc/passwd"), "\\&.so /etc/passwd\n");
  EXPECT_EQ(roff::text_line("plain"), "plain\n");
  EXPECT_EQ(roff::lines(".so x and 'y"), "\\&.so x and \\(aqy\n");
}

// A page whose texts hold what no help text holds today: groff renders every character without a
// warning and reads no request from the text.
TEST(RoffText, HostileTextRendersInGroff) {
  const e2e::ScratchDirectory scratch;
  std::string page = roff::page_head({.comment = "fixture",
                                      .program = "fixture",
                                      .version = "1",
                                      .date = "2026-01-01",
                                      .about = "a page",
                                      .synopsis_words = "[X]"});
  page += ".SH DESCRIPTION\n" + roff::lines("\U00010000 and \U0001F600 beyond the plane.") +
          roff::text_line("'br") + roff::text_line(".ab aborted") +
          roff::tagged(roff::bold("'tag"), ".so /nonexistent");
  write_file(scratch.path() / "fixture.1", page);
  const ProcessOutcome groff = run_program(
      {"groff", "-man", "-ww", "-Tutf8", (scratch.path() / "fixture.1").string()}, scratch.path());
  EXPECT_EQ(groff.exit_status, 0);
  EXPECT_EQ(groff.err, "");
  EXPECT_NE(groff.out.find("\U00010000 and \U0001F600 beyond the plane.  'br .ab aborted"),
            std::string::npos)
      << groff.out;
  EXPECT_NE(groff.out.find(".so /nonexistent"), std::string::npos) << groff.out;
}

TEST(PageDate, ReadsSourceDateEpoch) {
  constexpr std::time_t kNow = 1700000000;  // 2023-11-14
  struct Row {
    const char* value;
    std::optional<std::string> expected;
  };
  const Row rows[] = {
      {nullptr, "2023-11-14"},
      {"", "2023-11-14"},  // set to nothing: as if unset
      {"0", "1970-01-01"},
      {"1767225600", "2026-01-01"},
      {"000123", "1970-01-01"},
      {"253402300799", "9999-12-31"},  // the last second YYYY-MM-DD can show
      // Refused, never replaced by today:
      {"253402300800", std::nullopt},         // year 10000
      {"67767976233316800", std::nullopt},    // beyond what the calendar conversion takes
      {"9223372036854775807", std::nullopt},  // the largest count of seconds
      {"99999999999999999999", std::nullopt},
      {"-1", std::nullopt},
      {"+1", std::nullopt},
      {" 1", std::nullopt},
      {"1.5", std::nullopt},
      {"12a", std::nullopt},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(roff::page_date(row.value, kNow), row.expected)
        << (row.value != nullptr ? row.value : "unset");
  }
}

TEST(PageDate, VeskGrammarManRefusesWhatIsNotADate) {
  for (const char* value : {"9223372036854775807", "67767976233316800", "x\x1b[2J"}) {
    const ProcessOutcome outcome =
        e2e::run_process({.program = VESK_GRAMMAR_PATH,
                          .arguments = {VESK_GRAMMAR_PATH, "man"},
                          .environment = {std::string("SOURCE_DATE_EPOCH=") + value}});
    EXPECT_EQ(outcome.exit_status, 1) << value;
    EXPECT_EQ(outcome.out, "") << value;
    EXPECT_EQ(outcome.err, "vesk-grammar: " + roff::page_date_refusal(value) + "\n") << value;
    EXPECT_EQ(outcome.err.find('\x1b'), std::string::npos);
  }
}

}  // namespace
}  // namespace vesk::grammar_test
