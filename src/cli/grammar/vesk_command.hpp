// The root command `vesk`: its settings and its 29 subcommands in their fixed order, which is
// also the order of `Commands` and of the help listing.
#pragma once

#include "cli/engine/command_spec.hpp"
#include "cli/grammar/live_commands.hpp"
#include "cli/grammar/messaging_commands.hpp"
#include "cli/grammar/session_commands.hpp"

namespace vesk::cli::grammar {

inline constexpr engine::CommandSpec kTopLevelCommands[] = {
    kSetup,               // 1
    kPoll,                // 2
    kSend,                // 3
    kRing,                // 4
    kList,                // 5
    kWhoami,              // 6
    kStop,                // 7
    kCleanupSession,      // 8
    kGsdSetup,            // 9
    kReboot,              // 10
    kSignoff,             // 11
    kStash,               // 12
    kReply,               // 13
    kSessionResume,       // 14
    kPluginSessionStart,  // 15
    kLive,                // 16
    kNewAlarm,            // 17
    kVersionRemind,       // 18
    kHookSubagentStart,   // 19
    kHookSubagentStop,    // 20
    kListWorking,         // 21
    kPsycheWrapper,       // 22
    kSpineWrapper,        // 23
    kTouchWrapper,        // 24
    kHookCheck,           // 25
    kHookIdle,            // 26
    kHookPrompt,          // 27
    kDoctor,              // 28
    kEchoCommune,         // 29
};

inline constexpr engine::CommandSpec kVesk = engine::command("vesk")
                                                 .about("Carrier vesk messaging for Claude Code")
                                                 .with_version("1.10.21")
                                                 .help_if_empty()
                                                 .with_subcommands(kTopLevelCommands);

}  // namespace vesk::cli::grammar
