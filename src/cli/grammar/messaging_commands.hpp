// The messaging commands of vesk: setup, poll, send, ring, list, whoami, stop and reply.
#pragma once

#include <string_view>

#include "cli/grammar/declaring.hpp"

namespace vesk::cli::grammar {

// `setup a1` matches with `mode` present as "listen" but not `given`, so a reader that must tell a
// typed mode from the default has to look at `given`.
inline constexpr ArgSpec kSetupArgs[] = {
    positional("id").required(),
    positional("mode").defaults_to("listen"),
};

inline constexpr CommandSpec kSetup =
    command("setup").about("Register a perch (listener inbox)").with_args(kSetupArgs);

// The nine entries count against kMaxArgsPerCommand, so a tree holding this command needs room for
// them. The two durations differ in unit: `--timeout 250 --pulse-interval 30` means 250
// milliseconds and 30 seconds. The timeout default is written as text but belongs to a U64 option,
// so it must be a valid decimal number. `pulse_interval` has no default and may be absent.
inline constexpr ArgSpec kPollArgs[] = {
    positional("id").required(),
    positional("mode").defaults_to("listen"),
    flag("setup"),
    flag("live"),
    flag("psyche"),
    option("timeout", ValueType::U64)
        .defaults_to("500")
        .help("TCP accept timeout in milliseconds (default: 500)"),
    option("session_id")
        .help("Use this session ID instead of generating one (accepts Claude Code UUID)"),
    option("pulse_interval", ValueType::U64)
        .help("Pulse interval in seconds. Emit PULSE_TRIGGER and exit after this many seconds "
              "with no message"),
    flag("once").help(
        "Exit after delivering one event (legacy one-shot mode for Bash fallback callers). "
        "Default behavior is stream mode (long-running, one <EVENT> line per delivery)"),
};

inline constexpr CommandSpec kPoll =
    command("poll").about("Poll for incoming messages").with_args(kPollArgs);

// `target` is marked required with no exception for `--reply-to`. No argument holds the message
// itself, so text for it cannot be added as a further word.
inline constexpr ArgSpec kSendArgs[] = {
    positional("target").required(),
    positional("from"),
    option("reply_to").help("Reply to a sender (formerly standalone reply command)"),
    flag("deferred")
        .help("Deferred delivery: spool only, no TCP wake. Hooks deliver on natural cadence"),
};

// The help text of `send` does not mention this second name, while that of `ring` spells out its
// own.
inline constexpr std::string_view kSendAliases[] = {"deliver"};

inline constexpr CommandSpec kSend =
    command("send")
        .about("Send a message to a target perch (fire-and-forget)")
        .with_aliases(kSendAliases)
        .with_args(kSendArgs);

inline constexpr ArgSpec kRingArgs[] = {
    positional("target").required(),
    positional("from"),
};

// The alias also appears in the about text below; change both together.
inline constexpr std::string_view kRingAliases[] = {"ask"};

inline constexpr CommandSpec kRing = command("ring")
                                         .about("Send a message and wait for reply (alias: ask)")
                                         .with_aliases(kRingAliases)
                                         .with_args(kRingArgs);

// The flags match those of `live list` in name and in the exclusion between `offline` and `all`,
// but the tables are separate and their help speaks of perches, so a change to one is not seen by
// the other.
inline constexpr ArgSpec kListArgs[] = {
    flag("all").help("Include offline perches alongside online ones"),
    flag("offline").conflicts("all").help(
        "Show only offline perches (mutually exclusive with --all)"),
    flag("here").help("Filter perches by current-cwd repo-name overlap (project_history)"),
};

inline constexpr CommandSpec kList =
    command("list")
        .about(
            "List active perches. Default: shows only online perches. Use --all to include "
            "offline, --offline for offline-only, --here to filter by current repo (matched via "
            "info.json.project_history overlap)")
        .with_args(kListArgs);

inline constexpr CommandSpec kWhoami =
    command("whoami").about("Identify which active perch belongs to this session");

// Neither argument is required and no conflict is declared, so a bare `stop` and `stop a1 --all`
// both match; what they mean is decided by the code that runs the command.
inline constexpr ArgSpec kStopArgs[] = {
    positional("id"),
    flag("all"),
};

inline constexpr CommandSpec kStop =
    command("stop").about("Stop a perch or all perches").with_args(kStopArgs);

inline constexpr ArgSpec kReplyArgs[] = {
    positional("sender").required(),
    positional("my_id"),
};

// The hidden mark is what subcommand_required tests when it leaves a name out of its list.
inline constexpr CommandSpec kReply = command("reply")
                                          .about("Deprecated: use `send --reply-to` instead")
                                          .hide()
                                          .with_args(kReplyArgs);

}  // namespace vesk::cli::grammar
