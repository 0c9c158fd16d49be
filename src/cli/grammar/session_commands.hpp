// The session, hook and maintenance commands of vesk, with the hidden hook handlers and the
// internal wrapper loops that other commands spawn.
#pragma once

#include "cli/grammar/declaring.hpp"

namespace vesk::cli::grammar {

// A positional here, unlike the `--session-id` option of `poll`: the call is `cleanup-session ID`.
// It may be left out.
inline constexpr ArgSpec kCleanupSessionArgs[] = {
    positional("session_id"),
};

inline constexpr CommandSpec kCleanupSession =
    command("cleanup-session").about("Clean up a session").with_args(kCleanupSessionArgs);

inline constexpr CommandSpec kGsdSetup = command("gsd-setup").about("Set up GSD workflow");

inline constexpr ArgSpec kRebootArgs[] = {
    positional("id"),
};

inline constexpr CommandSpec kReboot =
    command("reboot").about("Reboot an agent").with_args(kRebootArgs);

// The first two arguments of `live signoff`, without its message option, so a caller who wants to
// attach a message has to use the `live` form.
inline constexpr ArgSpec kSignoffArgs[] = {
    positional("id").required(),
    positional("has_psyche"),
};

inline constexpr CommandSpec kSignoff = command("signoff")
                                            .about("Deprecated: use `live signoff` instead")
                                            .hide()
                                            .with_args(kSignoffArgs);

// Takes the same arguments in the same order as `signoff`, so a caller can switch by changing only
// the command word.
inline constexpr ArgSpec kStashArgs[] = {
    positional("id").required(),
    positional("has_psyche"),
};

inline constexpr CommandSpec kStash =
    command("stash").about("Deprecated: use signoff instead").hide().with_args(kStashArgs);

inline constexpr CommandSpec kSessionResume = command("session-resume").about("Resume a session");

inline constexpr CommandSpec kPluginSessionStart =
    command("plugin-session-start")
        .about("Plugin SessionStart hook handler (env var injection + session-resume)");

// The message words come last and take every later word, so an option for new-alarm must stand
// before the first of them.
inline constexpr ArgSpec kNewAlarmArgs[] = {
    positional("self_id").required(),
    positional("time_spec").required(),
    option("message_file", ValueType::Path)
        .help("Optional path to a file whose contents are used as the alarm body. Takes "
              "precedence over stdin when set. Positional message args still win over both "
              "(MSYS-safe transports, D-14)"),
    trailing_list("message"),
};

// `new-alarm a1 T --message-file f` sets the path, but `new-alarm a1 T call home --message-file f`
// yields a message of four words and no path. The body is taken from the message words first, then
// from the file, then from stdin. `time_spec` is plain text, so its format is not checked by
// matching.
inline constexpr CommandSpec kNewAlarm =
    command("new-alarm")
        .about(
            "Schedule a one-shot timed reminder (formerly the live-scoped timed-pulse "
            "subcommand; relocated under $VESK because the Self listener owns firing. See "
            "Phase 18.7)")
        .with_args(kNewAlarmArgs);

// Kept as text because a version such as `1.10.9` is not a decimal number. It is required since
// the command cannot work out the earlier version by itself.
inline constexpr ArgSpec kVersionRemindArgs[] = {
    positional("old").required().help(
        "The previous version to roll the sentinel back to (e.g. `1.10.9`). MUST match the "
        "`old` value from the <zbn-version-changelog> block Claude received — the subcommand "
        "has no way to infer it otherwise"),
};

inline constexpr CommandSpec kVersionRemind =
    command("version-remind")
        .about(
            "DEPRECATED (hotfix-260517-6om): 'Remind me later' AUQ option removed in v1.10.12 "
            "due to infinite-loop risk (sentinel rollback → next Stop fires immediately → "
            "loop). Subcommand retained for any in-flight invocations from older block "
            "payloads; do NOT advertise. Future cleanup: full removal in a later milestone")
        .hide()
        .with_args(kVersionRemindArgs);

// The hook handlers declared with hide() take their input as JSON on stdin, so they declare no
// argument tables; data a hook needs is not to be looked for in the match.
inline constexpr CommandSpec kHookSubagentStart =
    command("hook-subagent-start")
        .about("Hidden: SubagentStart hook handler (reads stdin JSON)")
        .hide();

inline constexpr CommandSpec kHookSubagentStop =
    command("hook-subagent-stop")
        .about("Hidden: SubagentStop hook handler (reads stdin JSON)")
        .hide();

// Optional, so the code behind the command must handle a match that names no agent.
inline constexpr ArgSpec kListWorkingArgs[] = {
    positional("self_id"),
};

inline constexpr CommandSpec kListWorking =
    command("list-working").about("List active working perches").with_args(kListWorkingArgs);

// Whoever spawns the wrapper must pass four words in exactly this order, as in `_psyche-wrapper a1
// 60 2 s1`: period 60, generation argument `gen` 2. `gen` is 32 bits wide, so its largest value is
// 4294967295, while `period` has 64 bits. Swapping the two goes unnoticed whenever both values fit
// in 32 bits.
inline constexpr ArgSpec kPsycheWrapperArgs[] = {
    positional("self_id").required(),
    positional("period", ValueType::U64).required(),
    positional("gen", ValueType::U32).required(),
    positional("session_name").required(),
};

// The leading underscore is part of the command name as typed; the change of "_" to "-" in
// long_name concerns argument identifiers only.
inline constexpr CommandSpec kPsycheWrapper =
    command("_psyche-wrapper")
        .about("Hidden: Psyche wrapper loop (spawned by live start)")
        .hide()
        .with_args(kPsycheWrapperArgs);

// The Spine wrapper and its Touch health check take the same two ids in the same order.
inline constexpr ArgSpec kSpineWrapperArgs[] = {
    positional("spine_id").required(),
    positional("touch_id").required(),
};

inline constexpr CommandSpec kSpineWrapper =
    command("_spine-wrapper")
        .about("Hidden: Spine wrapper loop (spawned by boot-spine)")
        .hide()
        .with_args(kSpineWrapperArgs);

// Both ids are text, so a swapped pair would still match; the spawning code has to keep the order.
// A change to one of the two tables must be made in the other to keep them alike.
inline constexpr ArgSpec kTouchWrapperArgs[] = {
    positional("spine_id").required(),
    positional("touch_id").required(),
};

inline constexpr CommandSpec kTouchWrapper =
    command("_touch-wrapper")
        .about("Hidden: Touch health-check loop (spawned by Spine wrapper)")
        .hide()
        .with_args(kTouchWrapperArgs);

inline constexpr CommandSpec kHookCheck =
    command("hook-check").about("Hidden: PreToolUse hook handler (reads stdin JSON)").hide();

inline constexpr CommandSpec kHookIdle =
    command("hook-idle")
        .about("Hidden: Notification|idle_prompt hook handler (reads stdin JSON)")
        .hide();

inline constexpr CommandSpec kHookPrompt =
    command("hook-prompt").about("Hidden: UserPromptSubmit hook handler (reads stdin JSON)").hide();

// A flag is `present` after matching even when it was not typed, so code that decides whether to
// repair anything must not test `present`; `given` tells whether `--fix` was named.
inline constexpr ArgSpec kDoctorArgs[] = {
    flag("fix").help("Auto-fix issues (clean stale perches, registry entries)"),
};

inline constexpr CommandSpec kDoctor =
    command("doctor").about("Run diagnostic checks on vesk/zbn health").with_args(kDoctorArgs);

// The flags come first in the record; like every flag they may stand anywhere among the ids.
inline constexpr ArgSpec kEchoCommuneArgs[] = {
    flag("force").help(
        "Phase 29 D12: bypass cadence + sentinel gates (wrapper-side check). PRESERVES the "
        "`VESK_ECHO_COMMUNE` recursion guard and the `--no-session-persistence` invariant "
        "unconditionally. Defaults to false so the existing Stop-hook and cadence callers stay "
        "backward compatible"),
    flag("forward_to_self")
        .help("Phase 29 D8: when true, the subprocess dual-dispatches the `<EVENT "
              "type=\"echo_commune\" ...>` envelope to Self's inbox in addition to the existing "
              "Psyche-bundle delivery. Defaults to false so cadence + Stop-hook fires stay "
              "Psyche-only"),
    positional("session_uuid").required(),
    positional("self_id").required(),
    positional("psyche_id").required(),
};

// `_echo-commune u1 --force a1 p1` gives `session_uuid` u1, `self_id` a1 and `psyche_id` p1, with
// `force` on and `forward_to_self` off, the same as with the flag in front. The ids are told apart
// only by their order. The second flag is typed `--forward-to-self`, following the rule of
// is_long_name_of.
inline constexpr CommandSpec kEchoCommune =
    command("_echo-commune")
        .about(
            "Hidden: Echo commune handler (spawned by wrapper sentinel or Phase 29 trigger "
            "paths)")
        .hide()
        .with_args(kEchoCommuneArgs);

}  // namespace vesk::cli::grammar
