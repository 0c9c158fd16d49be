// The catalogue cases by name, for the test-framework peers that declare one test per case. Each
// test looks its case up by name, so a case renamed or removed shows up as a failing test rather
// than as a silently different workload.
#pragma once

#include <string_view>

#include "cli_parse/catalogue.hpp"

// X(name) for every case, in catalogue order.
#define VESK_BENCH_CATALOGUE_CASES(X) \
  X(parse_ask_alias)                  \
  X(parse_cleanup_session)            \
  X(parse_cleanup_session_with_id)    \
  X(parse_deliver_alias)              \
  X(parse_doctor)                     \
  X(parse_doctor_fix)                 \
  X(parse_gsd_setup)                  \
  X(parse_list)                       \
  X(parse_live_amend_signoff)         \
  X(parse_live_clear_psyche)          \
  X(parse_live_commune)               \
  X(parse_live_commune_no_id)         \
  X(parse_live_context_save)          \
  X(parse_live_list)                  \
  X(parse_live_list_psyches)          \
  X(parse_live_psyche_download)       \
  X(parse_live_pulse_wait)            \
  X(parse_live_revive)                \
  X(parse_live_revive_period)         \
  X(parse_live_start)                 \
  X(parse_live_start_period)          \
  X(parse_live_stop)                  \
  X(parse_live_stop_all)              \
  X(parse_poll_all_flags)             \
  X(parse_poll_minimal)               \
  X(parse_poll_session_id)            \
  X(parse_reboot)                     \
  X(parse_reboot_without_id)          \
  X(parse_reply_deprecated)           \
  X(parse_ring)                       \
  X(parse_ring_without_from)          \
  X(parse_send)                       \
  X(parse_send_deferred)              \
  X(parse_send_with_reply_to)         \
  X(parse_send_without_from)          \
  X(parse_session_resume)             \
  X(parse_setup)                      \
  X(parse_setup_with_mode)            \
  X(parse_stash)                      \
  X(parse_stash_with_psyche)          \
  X(parse_stop_all)                   \
  X(parse_stop_id)                    \
  X(reject_unknown_subcommand)

namespace vesk::bench {

// The case called `name`, or null when the catalogue has none.
inline const runner::CaseDescriptor* catalogue_case(std::string_view name) {
  for (const runner::CaseDescriptor& descriptor : conformance::cli_parse_catalogue()) {
    if (descriptor.name == name) return &descriptor;
  }
  return nullptr;
}

}  // namespace vesk::bench
