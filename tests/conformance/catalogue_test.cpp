#include "cli_parse/catalogue.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "cli_parse/case_groups.hpp"

namespace vesk::conformance {
namespace {

using runner::ExpectStopMode;

struct Placement {
  std::string_view name;
  std::uint32_t line;
  std::uint32_t end_col;
  bool operator==(const Placement&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Placement& p) {
  return out << p.name << " " << p.line << ":" << p.end_col;
}

// Every case with its line and end column, in the order the runner must receive them.
const std::vector<Placement> kExpectedPlacements = {
    {"parse_ask_alias", 197, 19},
    {"parse_cleanup_session", 257, 25},
    {"parse_cleanup_session_with_id", 268, 33},
    {"parse_deliver_alias", 158, 23},
    {"parse_doctor", 80, 16},
    {"parse_doctor_fix", 91, 20},
    {"parse_gsd_setup", 279, 19},
    {"parse_list", 223, 14},
    {"parse_live_amend_signoff", 421, 28},
    {"parse_live_clear_psyche", 476, 27},
    {"parse_live_commune", 399, 22},
    {"parse_live_commune_no_id", 410, 28},
    {"parse_live_context_save", 453, 27},
    {"parse_live_list", 387, 19},
    {"parse_live_list_psyches", 444, 27},
    {"parse_live_psyche_download", 465, 30},
    {"parse_live_pulse_wait", 433, 25},
    {"parse_live_revive", 487, 21},
    {"parse_live_revive_period", 499, 28},
    {"parse_live_start", 339, 20},
    {"parse_live_start_period", 351, 27},
    {"parse_live_stop", 363, 19},
    {"parse_live_stop_all", 375, 23},
    {"parse_poll_all_flags", 52, 24},
    {"parse_poll_minimal", 36, 22},
    {"parse_poll_session_id", 68, 25},
    {"parse_reboot", 285, 16},
    {"parse_reboot_without_id", 296, 27},
    {"parse_reply_deprecated", 210, 26},
    {"parse_ring", 173, 14},
    {"parse_ring_without_from", 185, 27},
    {"parse_send", 102, 14},
    {"parse_send_deferred", 144, 23},
    {"parse_send_with_reply_to", 130, 28},
    {"parse_send_without_from", 116, 27},
    {"parse_session_resume", 331, 24},
    {"parse_setup", 12, 15},
    {"parse_setup_with_mode", 24, 25},
    {"parse_stash", 307, 15},
    {"parse_stash_with_psyche", 319, 27},
    {"parse_stop_all", 245, 18},
    {"parse_stop_id", 233, 17},
    {"reject_unknown_subcommand", 513, 29},
};

TEST(CliParseCatalogue, HoldsEveryCaseInByteOrderWithItsPlacement) {
  std::vector<Placement> placements;
  for (const CaseDescriptor& d : cli_parse_catalogue())
    placements.push_back({d.name, d.start_line, d.end_col});
  EXPECT_EQ(placements, kExpectedPlacements);
}

TEST(CliParseCatalogue, NamesAreUniqueAndStrictlyAscending) {
  const auto catalogue = cli_parse_catalogue();
  ASSERT_EQ(catalogue.size(), 43u);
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
    ASSERT_NE(parse_case, nullptr) << d.name;
    EXPECT_EQ(parse_case->line, d.start_line) << d.name;
    EXPECT_EQ(parse_case->arguments.items().front(), "vesk") << d.name;
  }
}

}  // namespace
}  // namespace vesk::conformance
