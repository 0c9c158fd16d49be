// Selection by name over a small catalogue in byte order.
#include "runner/options/select_cases.hpp"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace vesk::runner {
namespace {

using runner::CaseDescriptor;

// A catalogue of its own, in byte order, with names shaped like the real ones: shared prefixes,
// a name inside another ("parse_live_stop" in "parse_live_stop_all") and "live" inside a word
// ("parse_deliver_alias").
constexpr std::array<std::string_view, 13> kCaseNames{
    "parse_ask_alias", "parse_deliver_alias",     "parse_doctor",       "parse_list",
    "parse_live_list", "parse_live_list_psyches", "parse_live_revive",  "parse_live_start",
    "parse_live_stop", "parse_live_stop_all",     "parse_poll_minimal", "parse_ring",
    "parse_stop_id"};

// Sets only the name, so every other field keeps its default. The tests rely on those defaults
// leaving a case neither ignored nor expected to stop, and the marking test overrides them where
// it needs to.
CaseDescriptor case_named(std::string_view name) {
  CaseDescriptor descriptor;
  descriptor.name = name;
  return descriptor;
}

// Builds a fresh vector in the order of kCaseNames. That order must stay ascending, because the
// name test checks the order of a selection with is_sorted.
std::vector<CaseDescriptor> named_catalogue() {
  std::vector<CaseDescriptor> catalogue;
  for (std::string_view name : kCaseNames) catalogue.push_back(case_named(name));
  return catalogue;
}

// Reads the names through the descriptor of each selected case and returns views, so the result
// must not outlive the text behind those names.
std::vector<std::string_view> names_of(const Selection& selection) {
  std::vector<std::string_view> names;
  for (const SelectedCase& selected : selection.cases) names.push_back(selected.descriptor->name);
  return names;
}

// One row of the name test. The number of leading names must not exceed the selected count,
// because the test body builds an iterator range of that length over the selected names.
struct SelectionRow {
  // Also becomes the suffix of the generated test name, so it has to be unique within the suite
  // and made of letters, digits and underscores.
  const char* name;
  std::function<void(RunOptions&)> configure;
  std::size_t selected;
  std::vector<std::string_view> first_names;  // the leading names of the selection, in order
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row name in its
// messages. Without it the row would be shown as raw bytes.
void PrintTo(const SelectionRow& row, std::ostream* out) {
  *out << row.name;
}

class SelectByName : public testing::TestWithParam<SelectionRow> {};

// Each row starts from default options, changes them through its configure function and runs the
// selection on the full catalogue. The count, the order and the leading names are then checked
// separately, so a row need not list every selected name.
TEST_P(SelectByName, KeepsTheMatchingCasesInCatalogueOrder) {
  const SelectionRow& row = GetParam();
  // Kept in a local that outlives the selection, since the selected cases reach their descriptors
  // through a pointer.
  const std::vector<CaseDescriptor> catalogue = named_catalogue();
  RunOptions options;
  row.configure(options);
  const Selection selection = select_cases(options, catalogue);
  // Fatal on purpose: the range built below takes first_names.size() elements from the names,
  // which is only valid once the number of selected cases is known to match the row.
  ASSERT_EQ(selection.cases.size(), row.selected);
  EXPECT_EQ(selection.filtered_out, catalogue.size() - row.selected);
  const std::vector<std::string_view> names = names_of(selection);
  // The catalogue is ascending, so an ascending result means catalogue order was kept. Repeated
  // names would pass this check, but they would disturb the count above.
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  EXPECT_EQ(std::vector(names.begin(),
                        names.begin() + static_cast<std::ptrdiff_t>(row.first_names.size())),
            row.first_names);
  // No case in this catalogue is marked ignored, so the flag has to stay false in every row.
  for (const SelectedCase& selected : selection.cases) EXPECT_FALSE(selected.ignored);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SelectByName,
    testing::Values(
        SelectionRow{"everything", [](RunOptions&) {}, 13, {"parse_ask_alias"}},
        SelectionRow{
            "live", [](RunOptions& o) { o.filters = {"parse_live"}; }, 6, {"parse_live_list"}},
        SelectionRow{"live_or_poll",
                     [](RunOptions& o) {
                       // The filters are given in the reverse of catalogue order. Six names
                       // contain "parse_live" and one contains "parse_poll", which makes seven,
                       // and the parse_live names still come first.
                       o.filters = {"parse_poll", "parse_live"};
                     },
                     7,
                     {"parse_live_list"}},
        SelectionRow{"list",
                     [](RunOptions& o) { o.filters = {"list"}; },
                     3,
                     {"parse_list", "parse_live_list", "parse_live_list_psyches"}},
        // With --exact a filter has to be the whole name.
        SelectionRow{"exact_part_of_names",
                     [](RunOptions& o) {
                       // As a substring this filter selects three cases in the row above, but no
                       // name equals it, so all 13 are filtered out.
                       o.filters = {"list"};
                       o.exact = true;
                     },
                     0,
                     {}},
        SelectionRow{"exact_whole_name",
                     [](RunOptions& o) {
                       o.filters = {"parse_list"};
                       o.exact = true;
                     },
                     1,
                     {"parse_list"}},
        // Many exact names: each names one case, a part of a name names none.
        SelectionRow{"exact_many_names",
                     [](RunOptions& o) {
                       // Five distinct filters equal a catalogue name. "parse_ring" is given twice
                       // but selects its case once, while "parse_live" and "stop" are only parts
                       // of names. The fifth case, parse_stop_id, is covered by the count alone.
                       o.filters = {"parse_stop_id", "parse_ring",     "parse_live",
                                    "parse_setup",   "parse_stash",    "parse_doctor",
                                    "parse_list",    "stop",           "parse_ring",
                                    "parse_send",    "parse_live_stop"};
                       o.exact = true;
                     },
                     5,
                     {"parse_doctor", "parse_list", "parse_live_stop", "parse_ring"}},
        SelectionRow{"exact_many_skips",
                     [](RunOptions& o) {
                       // Five of these equal a catalogue name, leaving 13 - 5 = 8.
                       // parse_live_list_psyches stays, although it begins with the skipped
                       // "parse_live_list".
                       o.skip = {"parse_live_list",
                                 "parse_live_stop",
                                 "parse_live_start",
                                 "parse_live_revive",
                                 "live",
                                 "parse_live_commune",
                                 "parse_live_fork",
                                 "parse_live_pulse_wait",
                                 "parse_live_stop_all"};
                       o.exact = true;
                     },
                     8,
                     {"parse_ask_alias"}},
        // Many substrings, overlapping one another and the names: a name is kept when any of
        // them occurs in it.
        SelectionRow{"many_substrings",
                     [](RunOptions& o) {
                       // "_id" and "id" both match parse_stop_id, which still counts once. "ask_"
                       // matches parse_ask_alias, while "ask_alias_" and "doctor_" fail because no
                       // name continues after that point.
                       o.filters = {"ring_w", "_id",  "doctor_",    "psyche",      "xyz", "lls",
                                    "ing",    "ask_", "ask_alias_", "unknown_sub", "id"};
                     },
                     4,
                     {"parse_ask_alias", "parse_live_list_psyches", "parse_ring", "parse_stop_id"}},
        SelectionRow{"many_substring_skips",
                     [](RunOptions& o) {
                       // "live" removes seven names, including parse_deliver_alias, and "poll",
                       // "stop" and "ring" remove one each: 13 - 10 = 3.
                       o.skip = {"live",  "poll",  "send",   "stop",   "ring",
                                 "setup", "stash", "reboot", "cleanup"};
                     },
                     3,
                     {"parse_ask_alias", "parse_doctor", "parse_list"}},
        SelectionRow{"case_sensitive", [](RunOptions& o) { o.filters = {"PARSE"}; }, 0, {}},
        SelectionRow{
            "double_dash_list_as_filter", [](RunOptions& o) { o.filters = {"--list"}; }, 0, {}},
        SelectionRow{"skip_live_also_skips_deliver",
                     [](RunOptions& o) { o.skip = {"live"}; },
                     6,
                     {"parse_ask_alias", "parse_doctor", "parse_list"}},
        SelectionRow{"exact_skip_skips_nothing",
                     [](RunOptions& o) {
                       // "live" occurs inside seven names but equals none, so exact matching
                       // applies to skips as well as to filters.
                       o.skip = {"live"};
                       o.exact = true;
                     },
                     13,
                     {"parse_ask_alias"}},
        SelectionRow{"filter_then_skip",
                     [](RunOptions& o) {
                       // The filter keeps six names. The skips then drop the two with "list" and
                       // the one with "revive", leaving start, stop and stop_all.
                       o.filters = {"parse_live"};
                       o.skip = {"list", "revive"};
                     },
                     3,
                     {"parse_live_start", "parse_live_stop"}},
        SelectionRow{"ignored_only_finds_none",
                     [](RunOptions& o) { o.ignored_mode = IgnoredMode::Only; },
                     0,
                     {}},
        SelectionRow{"include_ignored_changes_nothing",
                     [](RunOptions& o) { o.ignored_mode = IgnoredMode::Include; },
                     13,
                     {"parse_ask_alias"}}),
    [](const testing::TestParamInfo<SelectionRow>& info) { return std::string(info.param.name); });

// The markings that the named catalogue never uses, on a catalogue of three.
struct MarkingRow {
  const char* name;
  std::function<void(RunOptions&)> configure;
  // Lists the whole expected selection in order, unlike the name rows, which give a count and
  // leading names.
  std::vector<std::pair<std::string_view, bool>> expected;  // name, effective ignored flag
};

void PrintTo(const MarkingRow& row, std::ostream* out) {
  *out << row.name;
}

class SelectByMarking : public testing::TestWithParam<MarkingRow> {};

// Uses one unmarked case, one ignored case and one that expects a stop, so each option's effect
// shows up on a single entry.
TEST_P(SelectByMarking, AppliesTheIgnoredModeAndTheStopExclusion) {
  std::array<CaseDescriptor, 3> catalogue{case_named("plain"), case_named("skipped"),
                                          case_named("stops")};
  catalogue[1].ignore = true;
  catalogue[2].expect_stop = runner::ExpectStopMode::YesWithText;
  catalogue[2].expect_stop_text = "boom";
  RunOptions options;
  GetParam().configure(options);
  const Selection selection = select_cases(options, catalogue);
  std::vector<std::pair<std::string_view, bool>> got;
  for (const SelectedCase& selected : selection.cases) {
    got.emplace_back(selected.descriptor->name, selected.ignored);
  }
  // Compares names, order and flags at once. The flag is the one computed for the selection, not
  // the descriptor's own: under Include and Only the "skipped" case comes back as false.
  EXPECT_EQ(got, GetParam().expected);
  // An ignored case that stays in the selection is not counted as filtered out: the normal row
  // gives 0, Only gives 2 and the stop exclusion gives 1.
  EXPECT_EQ(selection.filtered_out, 3 - got.size());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SelectByMarking,
    testing::Values(MarkingRow{"normal",
                               [](RunOptions&) {},
                               {{"plain", false}, {"skipped", true}, {"stops", false}}},
                    MarkingRow{"include",
                               [](RunOptions& o) { o.ignored_mode = IgnoredMode::Include; },
                               {{"plain", false}, {"skipped", false}, {"stops", false}}},
                    MarkingRow{"only",
                               [](RunOptions& o) { o.ignored_mode = IgnoredMode::Only; },
                               {{"skipped", false}}},
                    MarkingRow{"exclude_expected_stop",
                               [](RunOptions& o) { o.exclude_expect_stop = true; },
                               {{"plain", false}, {"skipped", true}}}),
    [](const testing::TestParamInfo<MarkingRow>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vesk::runner
