// `vesk-grammar parse --json`: one table of vectors, each compared whole, and each output read
// back by jq, so that what a reader gets out is the text that went in.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "scratch_directory.hpp"
#include "tool_process.hpp"
#include "vesk/grammar.hpp"

namespace vesk::grammar_test {
namespace {

// One command line and what the tool must print for it. The test tells the two kinds of row apart
// by the first character of `expected`: `{` means a whole line, anything else the name of a
// failure kind.
struct Vector {
  std::string name;
  std::vector<std::string> words;  // after "vesk"
  // The whole line for a record; for a failure, the kind (its message must be parse_cli's).
  std::string expected;
  // The tool's exit status. Help and version requests are failures in form but end with 0, as
  // records do; the refusals in the table end with 2.
  int status;
  // A jq filter and what it must print raw: the value as a reader gets it back.
  std::string filter = ".";
  // Left empty where the comparison of the whole line is enough. The filter is still run then, but
  // its output is not compared.
  std::optional<std::string> read_back = std::nullopt;
};

void PrintTo(const Vector& vector, std::ostream* out) {
  *out << vector.name;
}

// Integers are expected as JSON strings, because a reader that keeps numbers as doubles would
// round 18446744073709551615, which is far above 2^53. A path that is not UTF-8 becomes an object:
// the eight bytes of /tmp/a\xff\xfe give a text with two U+FFFD for the last two, and the hex
// 2f746d702f61fffe, which still holds all eight. Text arguments have no such form, so `send` with
// \xc3\x28 is a BadValue.
const std::vector<Vector>& vectors() {
  static const std::vector<Vector> table = {
      {"live_start",
       {"live", "start", "waffle", "--period", "600"},
       R"({"command": ["live", "start"], "fields": {"id": "waffle", "period": "600"}})",
       0},
      {"absent_optional",
       {"live", "start", "waffle"},
       R"({"command": ["live", "start"], "fields": {"id": "waffle", "period": null}})",
       0},
      {"largest_unsigned",
       {"live", "pulse-wait", "18446744073709551615"},
       R"({"command": ["live", "pulse-wait"], "fields": {"seconds": "18446744073709551615"}})",
       0,
       ".fields.seconds",
       "18446744073709551615"},
      {"unsigned_32_and_defaults",
       {"_psyche-wrapper", "me", "0", "4294967295", "s"},
       R"({"command": ["_psyche-wrapper"], "fields": {"self_id": "me", "period": "0", "gen": "4294967295", "session_name": "s"}})",
       0},
      {"flags_and_list",
       {"live", "amend-signoff", "doyle", "extra", "--all"},
       R"({"command": ["live", "amend-signoff"], "fields": {"self_id": "doyle", "message": ["extra", "--all"]}})",
       0},
      {"flags",
       {"live", "list", "--here"},
       R"({"command": ["live", "list"], "fields": {"all": false, "offline": false, "here": true}})",
       0},
      {"non_ascii",
       {"send", "Zo\u00eb \u2014 \u2603", "--reply-to", "caf\u00e9"},
       "{\"command\": [\"send\"], \"fields\": {\"target\": \"Zo\u00eb \u2014 \u2603\", \"from\": "
       "null, \"reply_to\": \"caf\u00e9\", \"deferred\": false}}",
       0,
       ".fields.target",
       "Zo\u00eb \u2014 \u2603"},
      {"control_characters",
       {"ring", "a\tb\nc\x07\x7f\"\\d"},
       R"({"command": ["ring"], "fields": {"target": "a\tb\nc\u0007\u007f\"\\d", "from": null}})",
       0,
       ".fields.target",
       "a\tb\nc\x07\x7f\"\\d"},
      // Line and paragraph separators end a line for some readers: escaped, read back as given.
      {"line_and_paragraph_separators",
       {"ring", "a\u2028b\u2029c"},
       R"({"command": ["ring"], "fields": {"target": "a\u2028b\u2029c", "from": null}})",
       0,
       ".fields.target",
       "a\u2028b\u2029c"},
      {"utf8_path",
       {"new-alarm", "me", "10m", "--message-file", "/tmp/\u00f1.txt", "hi"},
       "{\"command\": [\"new-alarm\"], \"fields\": {\"self_id\": \"me\", \"time_spec\": \"10m\", "
       "\"message_file\": \"/tmp/\u00f1.txt\", \"message\": [\"hi\"]}}",
       0},
      {"invalid_utf8_path",
       {"new-alarm", "me", "10m", "--message-file", "/tmp/a\xff\xfe"},
       "{\"command\": [\"new-alarm\"], \"fields\": {\"self_id\": \"me\", \"time_spec\": \"10m\", "
       "\"message_file\": {\"text\": \"/tmp/a\uFFFD\uFFFD\", \"hex\": \"2f746d702f61fffe\"}, "
       "\"message\": []}}",
       0,
       ".fields.message_file.hex",
       "2f746d702f61fffe"},
      {"record_without_command", {"--"}, R"({"command": [], "fields": {}})", 0},
      {"unknown_subcommand", {"frobnicate"}, "UnknownSubcommand", 2},
      {"bad_value_with_control_character", {"live", "pulse-wait", "1\x1b[2J"}, "BadValue", 2},
      {"invalid_utf8_text", {"send", "\xc3\x28"}, "BadValue", 2},
      {"help", {"--help"}, "HelpRequested", 0},
      {"version", {"--version"}, "VersionRequested", 0},
  };
  return table;
}

// The failure that parse_cli itself gives for the words.
vesk::cli::ParseFailure parse_failure(const std::vector<std::string>& words) {
  // parse_cli takes the program's name as the first word, which the rows leave out.
  std::vector<std::string_view> args{"vesk"};
  args.insert(args.end(), words.begin(), words.end());
  // std::get throws if the words parse after all, so a row that wrongly names a failure does not
  // pass.
  return std::get<vesk::cli::ParseFailure>(vesk::cli::parse_cli(args));
}

class ParseJsonTest : public ::testing::TestWithParam<Vector> {};

TEST_P(ParseJsonTest, PrintsOneLineThatJqReadsBack) {
  const Vector& vector = GetParam();
  // The `--` ends the options of `vesk-grammar parse` itself, so that words such as --help and
  // --version reach vesk's grammar. For the row whose only word is `--`, the tool gets two of
  // them: the first is its own, the second is the one under test.
  std::vector<std::string> words{"parse", "--json", "--"};
  words.insert(words.end(), vector.words.begin(), vector.words.end());
  const ProcessOutcome outcome = run_tool(words);
  EXPECT_EQ(outcome.exit_status, vector.status) << outcome.err;
  // Failures are printed as JSON on standard output too, so standard error stays empty even when
  // the status is 2.
  EXPECT_EQ(outcome.err, "");
  // Ends the test if no complete line came, so that the cut below removes exactly the line break.
  ASSERT_TRUE(outcome.out.ends_with("\n"));
  const std::string line = outcome.out.substr(0, outcome.out.size() - 1);
  // A line break inside a value has to appear as the escape \n, as in the control_characters row.
  EXPECT_EQ(line.find('\n'), std::string::npos) << "one line";

  const e2e::ScratchDirectory scratch;
  write_file(scratch.path() / "line.json", outcome.out);
  // With -r jq prints a string without quotes or escapes and adds a line break, which is why the
  // comparisons below append one.
  const auto jq = [&](const std::string& filter) {
    return run_program({"jq", "-r", filter, (scratch.path() / "line.json").string()},
                       scratch.path());
  };
  if (vector.expected.starts_with("{")) {
    EXPECT_EQ(line, vector.expected);
  } else {
    // The kind is checked twice: parse_cli's own, which ties the row to the grammar, and then the
    // tool's as jq reads it. The message is taken from parse_cli, so a new wording needs no change
    // in the table.
    const vesk::cli::ParseFailure failure = parse_failure(vector.words);
    EXPECT_EQ(std::string(vesk::cli::to_string(failure.kind)), vector.expected);
    EXPECT_EQ(jq(".kind").out, vector.expected + "\n");
    // jq prints the message as the grammar wrote it, valid UTF-8 as it is.
    EXPECT_EQ(jq(".message").out, failure.message + "\n");
  }
  // Runs for each row, with `.` where no filter is set, so a line that jq cannot read fails even
  // without a value to compare.
  const ProcessOutcome parsed = jq(vector.filter);
  EXPECT_EQ(parsed.exit_status, 0) << parsed.err;
  if (vector.read_back) {
    EXPECT_EQ(parsed.out, *vector.read_back + "\n");
  }
}

INSTANTIATE_TEST_SUITE_P(Vectors, ParseJsonTest, ::testing::ValuesIn(vectors()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace vesk::grammar_test
