// Rules of the writers that the golden runs do not show: one worker, empty runs and listings,
// the terse ignore note, the json output rule, and a junit document checked against the schema.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "report_fixture.hpp"
#include "runner/report/console_text.hpp"
#include "runner/report/forwarding_report.hpp"
#include "runner/report/json_report.hpp"
#include "runner/report/junit_report.hpp"
#include "runner/report/pretty_report.hpp"
#include "runner/report/terse_report.hpp"

namespace vesk::runner::testing {
namespace {

// The two names are added against alphabetical order, so a test can tell run order (b_second,
// a_first) from sorted order (a_first, b_second). Only the first case gets the given output; the
// second prints nothing.
Scenario two_passing_cases(std::string first_output) {
  Scenario scenario;
  scenario.add_case("b_second", 2);
  scenario.add_case("a_first", 1);
  // Each entry starts with the index of its case in the order of the add_case calls. A defaulted
  // result counts as a pass, and nullopt leaves the case without a measured time.
  scenario.script = {{0, {}, std::nullopt, std::move(first_output), false},
                     {1, {}, std::nullopt, "", false}};
  scenario.show_output = true;
  return scenario;
}

TEST(PrettyReport, OneWorkerWritesTheCaseNameWhenTheCaseStarts) {
  StringOutput out;
  PrettyReport report(out, visible_palette(), false, std::nullopt, true);
  const Scenario scenario = two_passing_cases("");
  report.on_run_begin(2, std::nullopt);
  report.on_case_begin(scenario.descriptors[0]);
  // The text is compared before any result is reported, so the line must stop after "... " with no
  // newline. What drive_run appends later is checked only through its return value.
  EXPECT_EQ(out.text, "\nrunning 2 tests\ntest b_second ... ");
  EXPECT_TRUE(drive_run(report, scenario));
}

// A line of more pieces than it gathers at once still arrives whole and in order, its coloured
// words with their switches.
TEST(ConsoleText, LongLineArrivesWholeInOrder) {
  StringOutput out;
  const ColorPalette palette = visible_palette();
  ConsoleText text(out, palette);
  ConsoleText::Line line(text);
  // The views point at string literals, which outlive the line, so they are still valid when
  // write() runs.
  const std::string_view digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
  std::string expected;
  // Five rounds of ten plain pieces and one coloured word make 55 calls on a single line before
  // anything is compared.
  for (int round = 0; round < 5; ++round) {
    for (const std::string_view digit : digits) line.plain(digit);
    line.colored("ok", Color::Green);
    // The expected switches come from the palette itself, so the test does not depend on how they
    // are spelled. The dereference needs a palette that has a switch for green.
    expected += "0123456789" + *palette.switch_to(Color::Green) + "ok" + palette.reset();
  }
  line.write();
  EXPECT_EQ(out.text, expected);
}

// With no output to show, nothing stands between the first heading and the second. The result
// lines keep run order, while the names under the second heading are sorted.
TEST(PrettyReport, SuccessesWithoutOutputShowTheTitleTwiceAndTheSortedNames) {
  StringOutput out;
  PrettyReport report(out, ColorPalette(), true, std::nullopt, true);
  EXPECT_TRUE(drive_run(report, two_passing_cases("")));
  EXPECT_EQ(out.text,
            "\nrunning 2 tests\n"
            "test b_second ... ok\n"
            "test a_first ... ok\n"
            "\nsuccesses:\n"
            "\nsuccesses:\n"
            "    a_first\n"
            "    b_second\n"
            "\ntest result: ok. 2 passed; 0 failed; 0 ignored; 0 measured; 0 filtered out; "
            "finished in 0.00s\n\n");
}

TEST(PrettyReport, RunWithoutCases) {
  StringOutput out;
  PrettyReport report(out, ColorPalette(), true, std::nullopt);
  Scenario scenario;
  // Filtered cases appear in the summary alone: the opening line still says 0 tests, and a run
  // without cases counts as ok.
  scenario.filtered_out = 43;
  EXPECT_TRUE(drive_run(report, scenario));
  EXPECT_EQ(out.text,
            "\nrunning 0 tests\n"
            "\ntest result: ok. 0 passed; 0 failed; 0 ignored; 0 measured; 43 filtered out; "
            "finished in 0.00s\n\n");
}

TEST(PrettyReport, ListingEndCountsTestsAndBenchmarks) {
  struct Row {
    const char* name;
    ListingCounters counters;
    const char* expected;
  };
  // The first counter is tests and the second benchmarks. An empty listing has no blank line
  // before its totals, and only a count of exactly 1 takes the singular, so 0 reads "0 tests".
  const Row rows[] = {
      {"nothing listed", {0, 0, 0}, "0 tests, 0 benchmarks\n"},
      {"one test", {1, 0, 0}, "\n1 test, 0 benchmarks\n"},
      {"many", {43, 1, 0}, "\n43 tests, 1 benchmark\n"},
  };
  for (const Row& row : rows) {
    StringOutput out;
    PrettyReport report(out, ColorPalette(), false, std::nullopt);
    // No listing hook comes before this one, so the totals must come from the counters passed in
    // and not from cases the report has seen.
    report.on_listing_end(row.counters);
    EXPECT_EQ(out.text, row.expected) << row.name;
  }
}

TEST(TerseReport, SingleIgnoredCaseWithMessageEndsWithTheIgnoreNote) {
  Scenario scenario;
  scenario.add_case("only_case", 1);
  // The message is set on the descriptor while the result's own note stays empty, so "not here" in
  // the text can only have come from the descriptor.
  scenario.descriptors.back().ignore_message = "not here";
  scenario.script = {{0, {CaseResultKind::Ignored, ""}, std::nullopt, "", false}};
  StringOutput out;
  TerseReport report(out, visible_palette());
  EXPECT_TRUE(drive_run(report, scenario));
  EXPECT_EQ(out.text,
            "\nrunning 1 test\n"
            "<yellow>i</>"
            "\ntest result: <green>ok</>. 0 passed; 0 failed; 1 ignored; 0 measured; "
            "0 filtered out; finished in 0.00s\n\n"
            "test: only_case, ignore_message: not here\n\n");
}

// The failure breaks the row of characters: the "." already written is closed with the progress
// count 1/2, then the failed case gets a line of its own. The case has no output, so the first
// failures heading stays empty and the second lists its name.
TEST(TerseReport, ColorsResultCharactersAndFailures) {
  Scenario scenario;
  scenario.add_case("passes", 1);
  scenario.add_case("fails", 2);
  scenario.script = {{0, {}, std::nullopt, "", false},
                     {1, {CaseResultKind::Failed, ""}, std::nullopt, "", false}};
  StringOutput out;
  TerseReport report(out, visible_palette());
  EXPECT_FALSE(drive_run(report, scenario));
  EXPECT_EQ(out.text,
            "\nrunning 2 tests\n"
            "<green>.</> 1/2\n"
            "fails --- <red>FAILED</>\n"
            "\nfailures:\n"
            "\nfailures:\n"
            "    fails\n"
            "\ntest result: <red>FAILED</>. 1 passed; 1 failed; 0 ignored; 0 measured; "
            "0 filtered out; finished in 0.00s\n\n");
}

TEST(JsonReport, PassingOutputIsShownOnlyWithShowOutput) {
  struct Row {
    const char* name;
    bool show_output;
    const char* expected_done_line;
  };
  // The hidden row's closing brace follows the event directly, so an added stdout field would
  // break the match. In the shown row the real newline of "hi\n" must arrive as a backslash and an
  // n, which keeps the record on one line.
  const Row rows[] = {
      {"hidden", false, "{ \"type\": \"test\", \"name\": \"b_second\", \"event\": \"ok\" }\n"},
      {"shown", true,
       "{ \"type\": \"test\", \"name\": \"b_second\", \"event\": \"ok\", \"stdout\": \"hi\\n\" "
       "}\n"},
  };
  for (const Row& row : rows) {
    StringOutput out;
    // The writer takes its switch from the row; the scenario's own show_output is true in both
    // rows.
    JsonReport report(out, row.show_output);
    drive_run(report, two_passing_cases("hi\n"));
    EXPECT_NE(out.text.find(row.expected_done_line), std::string::npos) << row.name << "\n"
                                                                        << out.text;
  }
}

TEST(JunitReport, UnmeasuredCasesHaveTimeZero) {
  StringOutput out;
  JunitReport report(out, true);
  drive_run(report, two_passing_cases(""));
  // The element closes itself, so a case with empty output gets no child element even though the
  // report is built to show output.
  EXPECT_NE(out.text.find(R"(<testcase classname="integration" name="b_second" time="0"/>)"),
            std::string::npos)
      << out.text;
}

// The document must stay well-formed and valid whatever the cases printed.
TEST(JunitReport, DocumentValidatesAgainstTheSchema) {
  Scenario scenario = mixed_scenario();
  std::string every_byte;
  // The counter is an int because a char could not reach 256 to end the loop. The result includes
  // NUL, the other control characters and bytes from 0x80 up that are not valid UTF-8 in this
  // order.
  for (int byte = 0; byte < 256; ++byte) every_byte += static_cast<char>(byte);
  // The escapes are the UTF-8 forms of U+FFFE and U+FFFF, which XML 1.0 does not allow. The
  // brackets contain "]]>", which would end a CDATA section early.
  scenario.script[0].output += every_byte + "\xEF\xBF\xBE\xEF\xBF\xBF]]]]>>\r\n";
  // The space after \x02 also ends the escape: without it the "a" of "and" would be read as
  // another hexadecimal digit.
  scenario.script[4].result.note = "note with <&\"'> and \x02 and\nline";
  StringOutput out;
  JunitReport report(out, scenario.show_output);
  drive_run(report, scenario);
  // The first newline must be the last character, so a raw line feed from the note or the output
  // above fails here, before xmllint is started.
  ASSERT_EQ(out.text.find('\n'), out.text.size() - 1) << "one line only";

#ifdef _WIN32
  GTEST_SKIP() << "xmllint, which checks the document against the schema, is a Linux program "
                  "(the writer's text is the same bytes on every system)";
#endif
  const TempDir dir;
  const std::string document = dir.path() + "/report.xml";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before xmllint opens it. Binary mode keeps the bytes as the writer made them.
  std::ofstream(document, std::ios::binary) << out.text;
  const std::string command =
      "xmllint --noout --schema '" VESK_JUNIT_SCHEMA "' '" + document + "' 2>&1";
  // The whole output is compared, with standard error merged in, so even a warning beside the
  // success message fails the test.
  EXPECT_EQ(command_output(command), document + " validates\n");
}

// A time exactly on a limit takes that limit's colour (integration limits: 0.5 s and 1 s).
TEST(PrettyReport, TimeOnALimitTakesItsColour) {
  struct Row {
    const char* name;
    double exec_seconds;
    const char* expected_time;
  };
  // Both times are exact in binary floating point, so they meet the limits without rounding. The
  // newline at the end of each expected text also proves that nothing follows the time.
  const Row rows[] = {
      {"on the warn limit", 0.5, "<yellow> <0.500s></>\n"},
      {"on the critical limit", 1.0, "<red> <1.000s></>\n"},
  };
  for (const Row& row : rows) {
    Scenario scenario;
    scenario.add_case("timed", 1);
    scenario.script = {{0, {}, seconds(row.exec_seconds), "", false}};
    StringOutput out;
    PrettyReport report(out, visible_palette(), true, TimeOptions{});
    drive_run(report, scenario);
    EXPECT_NE(out.text.find("test timed ... <green>ok</>" + std::string(row.expected_time)),
              std::string::npos)
        << row.name << "\n"
        << out.text;
  }
}

// Names each hook it is given, in order.
class HookRecorder final : public RunReport {
 public:
  // The recorder keeps a reference, so the vector must outlive it; in return the test can read the
  // hooks after handing the recorder over.
  explicit HookRecorder(std::vector<std::string>& hooks) : hooks_(hooks) {}
  void on_listing_begin() override { hooks_.push_back("listing_begin"); }
  void on_case_listed(const CaseDescriptor& descriptor, std::string_view kind) override {
    hooks_.push_back("listed " + std::string(descriptor.name) + " " + std::string(kind));
  }
  void on_listing_end(const ListingCounters& counters) override {
    hooks_.push_back("listing_end " + std::to_string(counters.tests));
  }
  void on_run_begin(std::size_t count, std::optional<std::uint64_t> seed) override {
    // A missing seed is recorded as 0, so it looks the same as a seed of 0; a test that cares must
    // pass another value.
    hooks_.push_back("run_begin " + std::to_string(count) + " " + std::to_string(seed.value_or(0)));
  }
  void on_case_begin(const CaseDescriptor& descriptor) override {
    hooks_.push_back("begin " + std::string(descriptor.name));
  }
  void on_case_slow(const CaseDescriptor& descriptor) override {
    hooks_.push_back("slow " + std::string(descriptor.name));
  }
  void on_case_done(const CompletedCase& done, const RunState& /*state*/) override {
    hooks_.push_back("done " + std::string(done.descriptor->name));
  }
  void on_run_end(const RunState& state) override {
    hooks_.push_back("run_end " + std::to_string(state.total));
  }
  void flush() override { hooks_.push_back("flush"); }

 private:
  std::vector<std::string>& hooks_;
};

// Every reader behind a forwarding report hears each hook as that hook, with its arguments.
TEST(ForwardingReport, HandsEveryHookOnAsItself) {
  std::vector<std::string> first;
  std::vector<std::string> second;
  std::vector<std::unique_ptr<RunReport>> readers;
  readers.push_back(std::make_unique<HookRecorder>(first));
  readers.push_back(std::make_unique<HookRecorder>(second));
  // The report takes over the recorders, and the two vectors are declared before it, so they are
  // destroyed after it.
  ForwardingReport report(std::move(readers));
  CaseDescriptor named;
  named.name = "named_case";
  // The completed case points at the descriptor and does not own it, so named has to stay alive
  // through the calls below.
  const CompletedCase done{&named, {CaseResultKind::Passed, ""}, std::nullopt, ""};
  RunState state;
  state.total = 1;
  ListingCounters counters;
  counters.tests = 1;
  report.on_listing_begin();
  report.on_case_listed(named, "test");
  report.on_listing_end(counters);
  // Count and seed differ, so handing them on in the wrong order would show as "run_begin 7 1".
  report.on_run_begin(1, 7);
  report.on_case_begin(named);
  report.on_case_slow(named);
  report.on_case_done(done, state);
  report.flush();
  report.on_run_end(state);
  const std::vector<std::string> expected{
      "listing_begin",    "listed named_case test", "listing_end 1",   "run_begin 1 7",
      "begin named_case", "slow named_case",        "done named_case", "flush",
      "run_end 1"};
  // Comparing whole sequences catches a hook that is dropped, doubled, reordered or passed on as
  // another, for each reader separately.
  EXPECT_EQ(first, expected);
  EXPECT_EQ(second, expected);
}

}  // namespace
}  // namespace vesk::runner::testing
