// The 43 catalogue cases by position, for the test-framework peers that declare one test per
// case. Each test checks that its position still holds its name, so a catalogue change shows up
// as a failing test rather than as a silently different workload.
#pragma once

#include <cstddef>
#include <string_view>

#include "cli_parse/catalogue.hpp"

// X(position, name) for every case, in catalogue order.
#define VESK_BENCH_CATALOGUE_CASES(X) \
  X(0, parse_ask_alias)               \
  X(1, parse_cleanup_session)         \
  X(2, parse_cleanup_session_with_id) \
  X(3, parse_deliver_alias)           \
  X(4, parse_doctor)                  \
  X(5, parse_doctor_fix)              \
  X(6, parse_gsd_setup)               \
  X(7, parse_list)                    \
  X(8, parse_live_amend_signoff)      \
  X(9, parse_live_clear_psyche)       \
  X(10, parse_live_commune)           \
  X(11, parse_live_commune_no_id)     \
  X(12, parse_live_context_save)      \
  X(13, parse_live_list)              \
  X(14, parse_live_list_psyches)      \
  X(15, parse_live_psyche_download)   \
  X(16, parse_live_pulse_wait)        \
  X(17, parse_live_revive)            \
  X(18, parse_live_revive_period)     \
  X(19, parse_live_start)             \
  X(20, parse_live_start_period)      \
  X(21, parse_live_stop)              \
  X(22, parse_live_stop_all)          \
  X(23, parse_poll_all_flags)         \
  X(24, parse_poll_minimal)           \
  X(25, parse_poll_session_id)        \
  X(26, parse_reboot)                 \
  X(27, parse_reboot_without_id)      \
  X(28, parse_reply_deprecated)       \
  X(29, parse_ring)                   \
  X(30, parse_ring_without_from)      \
  X(31, parse_send)                   \
  X(32, parse_send_deferred)          \
  X(33, parse_send_with_reply_to)     \
  X(34, parse_send_without_from)      \
  X(35, parse_session_resume)         \
  X(36, parse_setup)                  \
  X(37, parse_setup_with_mode)        \
  X(38, parse_stash)                  \
  X(39, parse_stash_with_psyche)      \
  X(40, parse_stop_all)               \
  X(41, parse_stop_id)                \
  X(42, reject_unknown_subcommand)

namespace vesk::bench {

// The descriptor at `position`, or null when the catalogue no longer has `name` there.
inline const runner::CaseDescriptor* catalogue_case(std::size_t position, std::string_view name) {
  const auto catalogue = conformance::cli_parse_catalogue();
  if (position >= catalogue.size() || catalogue[position].name != name) return nullptr;
  return &catalogue[position];
}

}  // namespace vesk::bench
