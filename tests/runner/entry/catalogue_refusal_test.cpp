// A catalogue that breaks the runner's rules (catalogue_rules.hpp) is refused before anything
// else: one error line naming the fault, status 101, nothing on standard output.
#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runner/catalogue_rules.hpp"
#include "runner/runner_entry.hpp"

namespace vesk::runner {
namespace {

void passes() {}

// Sets just the name and the entry. The default entry lets a row be about its name alone, while
// nullptr breaks the rule on entries instead.
CaseDescriptor named(std::string_view name, CaseEntry entry = passes) {
  CaseDescriptor descriptor;
  descriptor.name = name;
  descriptor.entry = entry;
  return descriptor;
}

struct FaultRow {
  // Becomes part of the test's name, so it must be unique among the rows and hold only letters,
  // digits and underscores.
  const char* label;
  std::vector<CaseDescriptor> catalogue;
  // The exact text that catalogue_fault must return, or nullopt where the catalogue is accepted.
  std::optional<std::string> fault;
};

class CatalogueFault : public ::testing::TestWithParam<FaultRow> {};

TEST_P(CatalogueFault, NamesTheFirstBrokenRule) {
  EXPECT_EQ(catalogue_fault(GetParam().catalogue), GetParam().fault);
}

// Positions count from one, so the second of two cases is "2". The caller passes the name as the
// message shows it, with quotes and escapes already in place.
std::string badly_named(std::string_view position, std::string_view shown) {
  return "the case at position " + std::string(position) + " of the catalogue is named " +
         std::string(shown) +
         ": a case name is one word of UTF-8 text, without spaces or control characters";
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CatalogueFault,
    ::testing::Values(
        FaultRow{"empty_catalogue", {}, std::nullopt},
        FaultRow{"unicode_names", {named("parse_ring"), named("z\xc3\xa9ro")}, std::nullopt},
        FaultRow{"empty_name", {named("a"), named("")}, badly_named("2", "\"\"")},
        FaultRow{"space", {named("two words")}, badly_named("1", "\"two words\"")},
        FaultRow{"line_feed", {named("a\nb")}, badly_named("1", "\"a\\nb\"")},
        FaultRow{"c1_control", {named("a\xc2\x85")}, badly_named("1", "\"a\\u{85}\"")},
        FaultRow{"line_separator", {named("a\xe2\x80\xa8")}, badly_named("1", "\"a\xe2\x80\xa8\"")},
        FaultRow{"not_utf8", {named("a\xff")}, badly_named("1", "\"a\xef\xbf\xbd\"")},
        FaultRow{
            "no_entry", {named("a"), named("b", nullptr)}, "the case \"b\" has no entry to run"},
        // Names of eight bytes and more are judged in blocks of eight, the last ending at the end.
        FaultRow{"every_printable_byte",
                 {named("!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`"
                        "abcdefghijklmnopqrstuvwxyz{|}~")},
                 std::nullopt},
        FaultRow{"long_unicode_name", {named("z\xc3\xa9ro_in_a_long_name")}, std::nullopt},
        FaultRow{"space_in_a_block",
                 {named("parse_ring with")},
                 badly_named("1", "\"parse_ring with\"")},
        FaultRow{"control_opening_a_block",
                 {named("\x01parse_ring")},
                 badly_named("1", "\"\\u{1}parse_ring\"")},
        FaultRow{"delete_in_the_last_block",
                 {named("parse_ring\x7f")},
                 badly_named("1", "\"parse_ring\\u{7f}\"")},
        FaultRow{"latin1_byte_in_a_block",
                 {named("caf\xe9_ring")},
                 badly_named("1", "\"caf\xef\xbf\xbd_ring\"")},
        FaultRow{"names_out_of_order", {named("parse_ring"), named("parse_poll")}, std::nullopt},
        FaultRow{"same_name_after_itself",
                 {named("a"), named("b"), named("b")},
                 "the catalogue holds two cases named \"b\"; each case needs a name of its own"},
        FaultRow{"same_name_twice",
                 {named("b"), named("a"), named("b")},
                 "the catalogue holds two cases named \"b\"; each case needs a name of its own"}),
    [](const auto& row) { return std::string(row.param.label); });

// Reads with pread from offset 0, because the writer has left the shared file position at the end
// of its output. The loop stops at end of file or on an error, so a failed read gives the text
// gathered so far.
std::string contents(int fd) {
  std::string text;
  char buffer[512];
  ssize_t got = 0;
  for (off_t at = 0; (got = ::pread(fd, buffer, sizeof buffer, at)) > 0; at += got) {
    text.append(buffer, static_cast<std::size_t>(got));
  }
  return text;
}

TEST(CatalogueRefusal, ComesBeforeHelpListingOrRun) {
  const std::array catalogue{named("twice"), named("twice")};
  // The same faulty catalogue meets a plain run, a listing and a request for help; none of them
  // may get as far as its own output.
  for (const std::vector<std::string>& argv : std::vector<std::vector<std::string>>{
           {"runner"}, {"runner", "--list"}, {"runner", "--help"}}) {
    // New files for each command line keep the output of one from being counted against the next.
    const int out = ::memfd_create("out", 0);
    const int err = ::memfd_create("err", 0);
    ASSERT_GE(out, 0);
    ASSERT_GE(err, 0);
    const RunnerExit exit = run_runner(argv, RunnerEnvironment{}, catalogue, {out, err, false});
    EXPECT_EQ(exit.status, 101) << argv.back();
    EXPECT_EQ(contents(out), "") << argv.back();
    // Comparing the whole content, line feed included, also shows that nothing follows the one
    // error line.
    EXPECT_EQ(contents(err),
              "error: the catalogue holds two cases named \"twice\"; each case needs a name of "
              "its own\n")
        << argv.back();
    ::close(out);
    ::close(err);
  }
}

}  // namespace
}  // namespace vesk::runner
