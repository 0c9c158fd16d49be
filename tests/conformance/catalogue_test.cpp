/*
 * Checks the catalogue against the case groups, and the line numbers of the cases against each
 * other. grouped_cases() flattens the three groups into pointers, and extent_of() runs a case's
 * checks to learn how many lines it takes. Names and extents are sorted before they are compared,
 * so those comparisons do not depend on the order of the groups.
 */
#include "cli_parse/catalogue.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "cli_parse/case_groups.hpp"

namespace vesk::conformance {
namespace {

using runner::ExpectStopMode;

// Every case of the groups, in group order.
std::vector<const ParseCase*> grouped_cases() {
  std::vector<const ParseCase*> cases;
  // The CaseGroup objects die with this loop, so the stored pointers need `cases` to refer to
  // storage that outlives them.
  for (const CaseGroup& group : {messaging_case_group(), session_case_group(), live_case_group()}) {
    for (const ParseCase& parse_case : group.cases) cases.push_back(&parse_case);
  }
  return cases;
}

// The lines a case takes: its own, then one per check (see kCaseSourceFile).
struct Extent {
  std::string_view name;
  std::uint32_t first;
  std::uint32_t last;
};

Extent extent_of(const ParseCase& parse_case) {
  const cli::ParseOutcome outcome = cli::parse_cli(parse_case.arguments.items());
  CaseChecks checks(outcome, parse_case.line);
  parse_case.checks(checks);
  return {parse_case.name, parse_case.line, parse_case.line + checks.checks_made()};
}

// The lines of the cases are fixed (the listing's golden files hold them); a new case is placed
// by hand, and this is where a wrong place shows.
TEST(CliParseCatalogue, EachGroupListsItsCasesInLineOrder) {
  for (const CaseGroup& group : {messaging_case_group(), session_case_group(), live_case_group()}) {
    for (std::size_t i = 1; i < group.cases.size(); ++i) {
      EXPECT_LT(group.cases[i - 1].line, group.cases[i].line)
          << group.cases[i - 1].name << " before " << group.cases[i].name;
    }
  }
}

TEST(CliParseCatalogue, NoCaseRunsIntoTheLinesOfAnother) {
  std::vector<Extent> extents;
  for (const ParseCase* parse_case : grouped_cases()) extents.push_back(extent_of(*parse_case));
  std::sort(extents.begin(), extents.end(),
            [](const Extent& a, const Extent& b) { return a.first < b.first; });
  // After the sort by first line, comparing neighbours is enough: if none reaches into the next,
  // no two overlap.
  for (std::size_t i = 1; i < extents.size(); ++i) {
    EXPECT_GT(extents[i].first, extents[i - 1].last)
        << extents[i].name << " at line " << extents[i].first << " falls within "
        << extents[i - 1].name << ", lines " << extents[i - 1].first << " to "
        << extents[i - 1].last;
  }
}

TEST(CliParseCatalogue, HoldsEveryCaseOfTheGroupsOnceInByteOrder) {
  const auto catalogue = cli_parse_catalogue();
  std::vector<std::string_view> grouped;
  for (const ParseCase* parse_case : grouped_cases()) grouped.push_back(parse_case->name);
  std::sort(grouped.begin(), grouped.end());
  std::vector<std::string_view> listed;
  for (const CaseDescriptor& d : catalogue) listed.push_back(d.name);
  // Equal sorted lists rule out a missing or extra name; the strict order below also rules out a
  // name doubled in both.
  EXPECT_EQ(listed, grouped);
  for (std::size_t i = 1; i < catalogue.size(); ++i)
    EXPECT_LT(catalogue[i - 1].name, catalogue[i].name) << "at position " << i;
}

TEST(CliParseCatalogue, EveryDescriptorIsARunnableIntegrationCase) {
  for (const CaseDescriptor& d : cli_parse_catalogue()) {
    SCOPED_TRACE(d.name);
    EXPECT_FALSE(d.ignore);
    EXPECT_FALSE(d.ignore_message.has_value());
    EXPECT_EQ(d.expect_stop, ExpectStopMode::No);
    EXPECT_EQ(d.case_kind, CaseKind::Integration);
    EXPECT_EQ(d.source_path, "tests\\cli_parse");
    EXPECT_EQ(d.start_col, 4u);
    EXPECT_EQ(d.end_line, d.start_line);
    EXPECT_NE(d.entry, nullptr);
  }
}

TEST(CliParseCatalogue, EachDescriptorMatchesTheCaseOfItsName) {
  for (const CaseDescriptor& d : cli_parse_catalogue()) {
    const ParseCase* parse_case = find_parse_case(d.name);
    // Ends the test here, as the lines below dereference the pointer.
    ASSERT_NE(parse_case, nullptr) << d.name;
    EXPECT_EQ(parse_case->line, d.start_line) << d.name;
    EXPECT_EQ(parse_case->arguments.items().front(), "vesk") << d.name;
  }
}

}  // namespace
}  // namespace vesk::conformance
