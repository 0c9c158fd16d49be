/*
 * Checks how environment variables reach the runner. An Environment is built from a map or as a
 * filtered snapshot of the process, and hands out a value only if it is valid UTF-8. The runner's
 * own variables are read from the process in one go into a RunnerEnvironment. The last test swaps
 * in a made-up list of entries and requires the same result as from a map holding the first entry
 * of each name. Tests that set variables in the process change state shared by the whole test
 * program, so they unset them again.
 */
#include "runner/environment.hpp"
#include "runner/runner_environment.hpp"

#ifdef _WIN32
#include <windows.h>
#endif

#include <gtest/gtest.h>

#include <stdlib.h>
#ifndef _WIN32
#include <unistd.h>
#endif
#include <iterator>

#include <map>
#include <string>
#include <vector>

namespace vesk::runner {
namespace {

#ifdef _WIN32
// The system's variables, which the runner reads on Windows; the C runtime's copy can hold no
// empty value.
int setenv(const char* name, const char* value, int /*overwrite*/) {
  // The Windows call returns nonzero on success, the reverse of the POSIX convention that the
  // tests compare with.
  return SetEnvironmentVariableA(name, value) ? 0 : -1;
}
int unsetenv(const char* name) {
  // A null value deletes the variable, whereas an empty string would leave it set and empty.
  return SetEnvironmentVariableA(name, nullptr) ? 0 : -1;
}
#endif

struct ValueRow {
  const char* name;
  std::string value;
  // Whether get() returns the value; if not, the variable must look absent.
  bool readable;
};

void PrintTo(const ValueRow& row, std::ostream* out) {
  *out << row.name;
}

class EnvironmentValue : public testing::TestWithParam<ValueRow> {};

TEST_P(EnvironmentValue, IsReadOnlyWhenValidUtf8) {
  // The bytes come from a map, so malformed text can be tried without placing it in the process's
  // environment.
  const Environment env(std::map<std::string, std::string, std::less<>>{{"V", GetParam().value}});
  const auto expected =
      GetParam().readable ? std::optional<std::string>(GetParam().value) : std::nullopt;
  EXPECT_EQ(env.get("V"), expected);
}

// The unreadable rows each break a different UTF-8 rule. For example, "\xe2\x82" lacks the third
// byte that its lead byte announces, "\xc0\xaf" spends two bytes on a character that fits in one,
// and "\xf4\x90\x80\x80" encodes 0x110000, one past the last code point.
INSTANTIATE_TEST_SUITE_P(Rows, EnvironmentValue,
                         testing::Values(ValueRow{"empty", "", true},
                                         ValueRow{"ascii", "1,2", true},
                                         ValueRow{"two_byte", "\xc3\xa9", true},
                                         ValueRow{"four_byte", "\xf0\x9f\x98\x80", true},
                                         ValueRow{"stray_continuation", "\x80", false},
                                         ValueRow{"latin1_byte", "caf\xe9", false},
                                         ValueRow{"overlong_slash", "\xc0\xaf", false},
                                         ValueRow{"surrogate", "\xed\xa0\x80", false},
                                         ValueRow{"above_unicode", "\xf4\x90\x80\x80", false},
                                         ValueRow{"truncated", "\xe2\x82", false}),
                         [](const testing::TestParamInfo<ValueRow>& info) {
                           return std::string(info.param.name);
                         });

TEST(Environment, UnsetVariableIsAbsent) {
  EXPECT_EQ(Environment().get("V"), std::nullopt);
}

TEST(Environment, SnapshotHoldsTheWantedProcessVariables) {
  ASSERT_EQ(setenv("VESK_ENVIRONMENT_TEST_VALUE", "a=b", 1), 0);
  ASSERT_EQ(setenv("VESK_ENVIRONMENT_TEST_OTHER", "c", 1), 0);
  // The filter sees names alone; the second variable is set as well, to show that it is left out.
  const auto wanted = [](std::string_view name) { return name == "VESK_ENVIRONMENT_TEST_VALUE"; };
  const Environment env = Environment::from_process(wanted);
  // Unset before the snapshot is queried, so the first expectation passes only if the snapshot
  // kept its own copy. A new snapshot must then find nothing.
  unsetenv("VESK_ENVIRONMENT_TEST_VALUE");
  unsetenv("VESK_ENVIRONMENT_TEST_OTHER");
  EXPECT_EQ(env.get("VESK_ENVIRONMENT_TEST_VALUE"), std::optional<std::string>("a=b"));
  // The variable did exist when the snapshot was taken, so its absence is the filter's work.
  EXPECT_EQ(env.get("VESK_ENVIRONMENT_TEST_OTHER"), std::nullopt);
  EXPECT_EQ(Environment::from_process(wanted).get("VESK_ENVIRONMENT_TEST_VALUE"), std::nullopt);
}

// The runner takes each of its variables from the process, whatever group it belongs to, and
// those read as flags beside the tables too (NO_COLOR, the experimental switch, the request of an
// isolated child).
TEST(Environment, RunnerTakesItsVariablesFromTheProcess) {
  const char* const names[] = {"VESK_TEST_MIN_STACK",    "TEST_SHARD_INDEX", "TERMINFO",
                               "VESK_TEST_UNSTABLE",     "NO_COLOR",         "VESK_TEST_ISOLATE",
                               "VESK_TEST_ISOLATED_CASE"};
  // Paired with the names by index, so both arrays must keep the same length and order.
  // VESK_TEST_UNSTABLE is given an empty value on purpose: being set is enough to turn its flag
  // on.
  const char* const values[] = {"65536", "1", "/t", "", "1", "yes", "1:3:0:1:a"};
  for (std::size_t at = 0; at < std::size(names); ++at) {
    ASSERT_EQ(setenv(names[at], values[at], 1), 0);
  }
  const RunnerEnvironment read = read_process_environment();
  // The values have been read by now, so the variables can go before the checks and do not leak
  // into later tests.
  for (const char* name : names) unsetenv(name);
  EXPECT_EQ(read.settings.min_stack, std::optional<std::string>("65536"));
  EXPECT_EQ(read.engine.shard_index, std::optional<std::string>("1"));
  EXPECT_EQ(read.terminal.terminfo, std::optional<std::string>("/t"));
  EXPECT_TRUE(read.settings.unstable);
  EXPECT_TRUE(read.terminal.no_color);
  EXPECT_EQ(read.settings.isolate, std::optional<std::string>("yes"));
  EXPECT_EQ(read.isolated_case, std::optional<std::string>("1:3:0:1:a"));
}

#ifndef _WIN32
// The process's entries as the C library holds them, put in place of its own for a test.
class EntriesInPlace {
 public:
  explicit EntriesInPlace(std::vector<std::string> entries) : entries_(std::move(entries)) {
    // Takes the addresses from the member, after the move. Short strings may store their
    // characters inside the string object, so pointers into the parameter could dangle.
    for (std::string& entry : entries_) pointers_.push_back(entry.data());
    // The C library's list of entries ends with a null pointer, which is how readers find its end.
    pointers_.push_back(nullptr);
    saved_ = environ;
    environ = pointers_.data();
  }
  // Restores the saved list before the members are destroyed, so environ never points at freed
  // entries.
  ~EntriesInPlace() { environ = saved_; }
  // A copy would restore the list a second time and hold pointers into the other object's strings.
  EntriesInPlace(const EntriesInPlace&) = delete;
  EntriesInPlace& operator=(const EntriesInPlace&) = delete;

 private:
  std::vector<std::string> entries_;
  std::vector<char*> pointers_;
  char** saved_ = nullptr;
};

// Every variable of the runner is taken from the process as from a value holding the first entry
// of each name, among entries of other names (of the same lengths, one byte off, prefixes and
// extensions) and entries without a name or without "=".
TEST(Environment, ProcessEntriesReadAsTheFirstOfEachName) {
  const std::string names[] = {"VESK_TEST_UNSTABLE",
                               "NO_COLOR",
                               "VESK_TEST_ISOLATED_CASE",
                               "VESK_TEST_NOCAPTURE",
                               "VESK_TEST_ISOLATE",
                               "VESK_TEST_SHUFFLE",
                               "VESK_TEST_SHUFFLE_SEED",
                               "VESK_TEST_TIME_UNIT",
                               "VESK_TEST_TIME_INTEGRATION",
                               "VESK_TEST_TIME_DOC",
                               "VESK_TEST_THREADS",
                               "VESK_TEST_MIN_STACK",
                               "TEST_TOTAL_SHARDS",
                               "TEST_SHARD_INDEX",
                               "TEST_SHARD_STATUS_FILE",
                               "XML_OUTPUT_FILE",
                               "TEST_PREMATURE_EXIT_FILE",
                               "TERM",
                               "MSYSCON",
                               "TERMINFO",
                               "TERMINFO_DIRS",
                               "HOME"};
  // The decoys come before the real entries, so a match on a prefix, on length alone or without
  // regard to case would take "decoy" as the first value.
  std::vector<std::string> entries = {"=no name",
                                      "no equals sign",
                                      "TERX=decoy",
                                      "XERM=decoy",
                                      "TER=decoy",
                                      "TERMS=decoy",
                                      "HOME_=decoy",
                                      "VESK_TEST_THREADZ=decoy",
                                      "vesk_test_threads=decoy"};
  std::map<std::string, std::string, std::less<>> first_of_each;
  for (const std::string& name : names) {
    // The first entry of a name wins even where its value is no text; the second never counts.
    const std::string value = name == "TERM" ? std::string("bad \xff text") : name + " value";
    entries.push_back(name + "=" + value);
    // Built beside the entries, this map is the expected answer: one value for each name, without
    // decoys or second entries.
    first_of_each.emplace(name, value);
  }
  // Added after all the first entries, so a reader that let later entries overwrite earlier ones
  // would end with "second".
  for (const std::string& name : names) entries.push_back(name + "=second");
  // Declared outside the block so that the checks run once the real environment is back in place.
  RunnerEnvironment read;
  {
    const EntriesInPlace in_place(entries);
    read = read_process_environment();
  }
  EXPECT_EQ(read, read_runner_environment(Environment(first_of_each)));
  EXPECT_EQ(read.settings.threads, std::optional<std::string>("VESK_TEST_THREADS value"));
  // The first TERM entry is not valid UTF-8. It must read as absent, and must not give way to the
  // later "TERM=second".
  EXPECT_EQ(read.terminal.term, std::nullopt);
  EXPECT_EQ(read.terminal.home, std::optional<std::string>("HOME value"));
  EXPECT_EQ(read.engine.xml_output_file, std::optional<std::string>("XML_OUTPUT_FILE value"));
}
#endif

}  // namespace
}  // namespace vesk::runner
