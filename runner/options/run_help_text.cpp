/*
 * Joins the help text from two constant pieces and the option rows that the layout makes out of
 * run_option_table(). The usage words and the explanation can also be had alone through the two
 * accessors, which return views of the same constants, so the whole text and its parts cannot
 * drift apart. Nothing is kept between calls: each call builds the help text anew.
 */
#include "runner/options/run_help_text.hpp"

#include "runner/options/option_rows_layout.hpp"
#include "runner/options/run_option_table.hpp"

namespace vesk::runner {

namespace {

constexpr std::string_view kUsageWords = "[OPTIONS] [FILTERS...]";

// The line breaks are set by hand, since the text is appended as it stands. It ends in a line
// break, and so does the whole help text.
constexpr std::string_view kExplanation =
    "The FILTER string is tested against the name of all tests, and only those\n"
    "tests whose names contain the filter are run. Multiple filter strings may\n"
    "be passed, which will run all tests matching any of the filters.\n"
    "\n"
    "By default, all tests are run in parallel. This can be altered with the\n"
    "--test-threads flag when running tests (set it to 1).\n"
    "\n"
    "By default, the tests are run in alphabetical order. Use --shuffle to run\n"
    "the tests in random order. Pass the generated \"shuffle seed\" to\n"
    "--shuffle-seed to run the tests in the same order again. Note that\n"
    "--shuffle and --shuffle-seed do not affect whether the tests are run in\n"
    "parallel.\n"
    "\n"
    "All tests have their standard output and standard error captured by default.\n"
    "Logging is not captured by default.\n"
    "\n"
    "Test Attributes:\n"
    "\n"
    "    case           A plain case: its entry takes no arguments and the case\n"
    "                   passes when the entry returns normally.\n"
    "    benchmark      A function that is timed rather than checked; it is\n"
    "                   not run as a case.\n"
    "    expect_stop    The case passes only when it stops with a failure. A\n"
    "                   text may be given with the marking; the failure message\n"
    "                   must then contain it.\n"
    "    ignore         The case is left out of ordinary runs and runs only\n"
    "                   under --ignored or --include-ignored.\n";

}  // namespace

std::string run_help_text(std::string_view program) {
  std::string text = "Usage: ";
  text += program;
  text += ' ';
  text += kUsageWords;
  // For the program `suite` the text so far is "Usage: suite [OPTIONS] [FILTERS...]", an empty
  // line and "Options:".
  text += "\n\nOptions:\n";
  text += format_option_rows(run_option_table());
  text += "\n\n\n";
  text += kExplanation;
  return text;
}

std::string_view run_usage_words() {
  return kUsageWords;
}

// The view is of a string literal, so it stays valid for the whole run.
std::string_view run_help_explanation() {
  return kExplanation;
}

}  // namespace vesk::runner
