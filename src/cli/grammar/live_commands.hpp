// The live command of vesk and its subcommands, in the order of `LiveCommands` and of the
// help listing of `live`.
#pragma once

#include "cli/grammar/declaring.hpp"

namespace vesk::cli::grammar {

// An argument table stands before its command because the command's constexpr initializer uses it.
// `period` is neither required nor given a default, so a match without `--period` leaves it not
// present, and the code that starts the agent must handle that.
inline constexpr ArgSpec kLiveStartArgs[] = {
    positional("id").required(),
    option("period", ValueType::U64),
};

inline constexpr CommandSpec kLiveStart =
    command("start").about("Start a live agent").with_args(kLiveStartArgs);

// Neither excludes the other: an id, --all, both or neither.
inline constexpr ArgSpec kLiveStopArgs[] = {
    positional("id"),
    flag("all"),
};

inline constexpr CommandSpec kLiveStop =
    command("stop").about("Stop a live agent or all live agents").with_args(kLiveStopArgs);

// The exclusion is declared once, on `offline`, and names the other flag by its identifier, so
// renaming `all` means changing the conflict as well. `here` takes no part in it and combines with
// either flag.
inline constexpr ArgSpec kLiveListArgs[] = {
    flag("all").help("Include offline live agents alongside online ones"),
    flag("offline").conflicts("all").help(
        "Show only offline live agents (mutually exclusive with --all)"),
    flag("here").help("Filter live agents by current-cwd repo-name overlap (project_history)"),
};

inline constexpr CommandSpec kLiveList =
    command("list")
        .about(
            "List live agents. Default: shows only online agents. Use --all to include offline, "
            "--offline for offline-only, --here to filter by current repo")
        .with_args(kLiveListArgs);

// `self_id` is not required, so a match can succeed without it and the reader of the result must
// cope with its absence. There is no argument for the message, since the body comes from stdin.
inline constexpr ArgSpec kLiveCommuneArgs[] = {
    positional("self_id"),
};

inline constexpr CommandSpec kLiveCommune =
    command("commune")
        .about("Send a communal update (reads message body from stdin)")
        .with_args(kLiveCommuneArgs);

inline constexpr ArgSpec kLivePulseWaitArgs[] = {
    positional("seconds", ValueType::U64).required(),
};

inline constexpr CommandSpec kLivePulseWait =
    command("pulse-wait").about("Wait for a pulse").with_args(kLivePulseWaitArgs);

inline constexpr CommandSpec kLiveListPsyches =
    command("list-psyches").about("List psyche processes");

// The list has to come last, because it takes every word after the first one that reaches it.
// `live context-save a1 fixed the build` gives `self_id` a1 and a `summary` of three separate
// words; joining them is left to the code that uses the match.
inline constexpr ArgSpec kLiveContextSaveArgs[] = {
    positional("self_id").required(),
    trailing_list("summary"),
};

inline constexpr CommandSpec kLiveContextSave =
    command("context-save").about("Save context for a live agent").with_args(kLiveContextSaveArgs);

// Optional here and in clear-psyche, whereas context-save and suppress-drift require the same
// identifier.
inline constexpr ArgSpec kLivePsycheDownloadArgs[] = {
    positional("self_id"),
};

inline constexpr CommandSpec kLivePsycheDownload =
    command("psyche-download").about("Download psyche state").with_args(kLivePsycheDownloadArgs);

inline constexpr ArgSpec kLiveClearPsycheArgs[] = {
    positional("self_id"),
};

inline constexpr CommandSpec kLiveClearPsyche =
    command("clear-psyche").about("Clear psyche state").with_args(kLiveClearPsycheArgs);

// The marker is kept per pair, so both halves are required. Both are plain text, so matching
// cannot notice when they are given in the wrong order.
inline constexpr ArgSpec kLiveSuppressDriftArgs[] = {
    positional("self_id").required(),
    positional("project").required(),
};

inline constexpr CommandSpec kLiveSuppressDrift =
    command("suppress-drift")
        .about(
            "Write a per-(self_id, project) drift suppression marker so future psyche-download "
            "invocations skip the same-project drift directive (D-09 \"Don't ask again\" option)")
        .with_args(kLiveSuppressDriftArgs);

// The same shape as the table of `start`, but a separate one: a new option for starting does not
// reach `revive` unless it is added here too.
inline constexpr ArgSpec kLiveReviveArgs[] = {
    positional("id").required(),
    option("period", ValueType::U64),
};

inline constexpr CommandSpec kLiveRevive =
    command("revive").about("Revive a live agent").with_args(kLiveReviveArgs);

inline constexpr ArgSpec kLiveBootSpineArgs[] = {
    positional("id").required(),
};

inline constexpr CommandSpec kLiveBootSpine =
    command("boot-spine").about("Start the Spine supervisor").with_args(kLiveBootSpineArgs);

// `has_psyche` is a text positional: the second word is kept as it is, never read as a flag.
inline constexpr ArgSpec kLiveSignoffArgs[] = {
    positional("id").required(),
    positional("has_psyche"),
    option("message").short_flag('m').help("Optional final commune message bundled with signoff"),
};

// `live signoff a1 true -m bye` gives `id` a1, `has_psyche` the text "true" and `message` "bye".
// The message is a single option value, so one of several words must be quoted in the shell.
inline constexpr CommandSpec kLiveSignoff =
    command("signoff").about("Graceful signoff with INIT_SIGNOFF").with_args(kLiveSignoffArgs);

// Unlike the `--message` option of `signoff`, the message here is a trailing list, so its words
// need no quoting but must follow `self_id`.
inline constexpr ArgSpec kLiveAmendSignoffArgs[] = {
    positional("self_id").required(),
    trailing_list("message"),
};

inline constexpr CommandSpec kLiveAmendSignoff =
    command("amend-signoff")
        .about("Amend Psyche context after signoff with additional notes")
        .with_args(kLiveAmendSignoffArgs);

// The source comes first and the new ID second. Both are text, so a swapped pair still matches,
// and only later checks can tell. `period` has the type it has for `start`, which fork runs as its
// last step.
inline constexpr ArgSpec kLiveForkArgs[] = {
    positional("src").required().help(
        "Source agent ID — must have an existing context file in psyches/tracked/"),
    positional("new_id").required().help("New agent ID — must not already have an veskery perch"),
    option("period", ValueType::U64),
};

inline constexpr CommandSpec kLiveFork =
    command("fork")
        .about(
            "Fork an existing live agent's psyche state to a new ID and start it. Copies {src}.md "
            "and {src}-memformat.xml from psyche_dir, then runs `live start <new_id>`. Both ids "
            "are validated against id_validate regex")
        .with_args(kLiveForkArgs);

// No default is declared on purpose of the output kind: leaving out `--resolve` is what selects
// auto, pick or prompt-new, and a default would make the argument present in every match.
inline constexpr ArgSpec kLivePickSpecArgs[] = {
    option("resolve").help(
        "Resolve a user-typed agent name against project + veskery state. When set, output kind "
        "is \"resolve\" instead of auto/pick/prompt-new"),
};

inline constexpr CommandSpec kLivePickSpec =
    command("pick-spec")
        .about(
            "Build an AskUserQuestion-ready JSON spec for /zbn:live no-arg picker. Without "
            "--resolve, emits an `auto`/`pick`/`prompt-new` spec based on project-local repo "
            "history. With --resolve <name>, emits a `resolve` spec describing cross-repo "
            "collision state for that name")
        .with_args(kLivePickSpecArgs);

// The order is part of the contract with `LiveCommands`. MatchedLevel::position counts from 0
// while the numbers here count from 1, so `signoff`, marked 13, has position 12. A command
// inserted in the middle shifts those after it. The entries are copies, so the address of
// kLiveStart is not that of its entry.
inline constexpr CommandSpec kLiveSubcommands[] = {
    kLiveStart,           // 1
    kLiveStop,            // 2
    kLiveList,            // 3
    kLiveCommune,         // 4
    kLivePulseWait,       // 5
    kLiveListPsyches,     // 6
    kLiveContextSave,     // 7
    kLivePsycheDownload,  // 8
    kLiveClearPsyche,     // 9
    kLiveSuppressDrift,   // 10
    kLiveRevive,          // 11
    kLiveBootSpine,       // 12
    kLiveSignoff,         // 13
    kLiveAmendSignoff,    // 14
    kLiveFork,            // 15
    kLivePickSpec,        // 16
};

// depth_of gives 2 for this command, one level for `live` and one for its subcommands; under a
// root that makes 3, which must stay within kMaxCommandDepth.
inline constexpr CommandSpec kLive = command("live")
                                         .about("Live agent subcommands")
                                         .require_subcommand()
                                         .help_if_empty()
                                         .with_subcommands(kLiveSubcommands);

}  // namespace vesk::cli::grammar
