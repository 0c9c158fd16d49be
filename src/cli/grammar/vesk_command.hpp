// The root command `vesk`: its settings and its subcommands in their fixed order, which is
// also the order of `Commands` and of the help listing.
#pragma once

#include "cli/engine/command_spec.hpp"
#include "cli/grammar/live_commands.hpp"
#include "cli/grammar/messaging_commands.hpp"
#include "cli/grammar/session_commands.hpp"

namespace vesk::cli::grammar {

inline constexpr engine::CommandSpec kTopLevelCommands[] = {
    kSetup,
    kPoll,
    kSend,
    kRing,
    kList,
    kWhoami,
    kStop,
    kCleanupSession,
    kGsdSetup,
    kReboot,
    kSignoff,
    kStash,
    kReply,
    kSessionResume,
    kPluginSessionStart,
    kLive,
    kNewAlarm,
    kVersionRemind,
    kHookSubagentStart,
    kHookSubagentStop,
    kListWorking,
    kPsycheWrapper,
    kSpineWrapper,
    kTouchWrapper,
    kHookCheck,
    kHookIdle,
    kHookPrompt,
    kDoctor,
    kEchoCommune,
};

inline constexpr engine::CommandSpec kVesk = engine::command("vesk")
                                                 .about("Carrier vesk messaging for Claude Code")
                                                 .with_version("1.10.21")
                                                 .help_if_empty()
                                                 .with_subcommands(kTopLevelCommands);

}  // namespace vesk::cli::grammar
