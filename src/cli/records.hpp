// The typed records that a parse of `vesk`'s command line yields.
//
// Every record lists its fields once, in declaration order, through `for_each_field`; the
// conversion from matched words and the text form both walk that list, so a record's fields are
// declared, converted and rendered in one and the same order.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vesk::cli {

using Text = std::string;
using OptionalText = std::optional<std::string>;
using OptionalPath = std::optional<std::filesystem::path>;
using OptionalU64 = std::optional<std::uint64_t>;
using TextList = std::vector<std::string>;

// The subcommands of `live`. `command_name` is the word that selects the variant; `variant_name`
// is the name its text form shows.
namespace live {

// The records stay plain aggregates: `member_count` in the table check counts members by trying
// brace initializers, so a user-declared constructor would upset the count, while the static name
// constants are not counted.
struct Start {
  static constexpr std::string_view command_name = "start";
  static constexpr std::string_view variant_name = "Start";
  Text id;
  // Empty when no period was given, which differs from a period of 0: the text form shows `None`
  // for the first and `Some(0)` for the second.
  OptionalU64 period;
  // `Self` is deduced as `Start` or `const Start`, so one body serves both a caller that fills the
  // members and one that reads them. `f` is called once per field and therefore is not forwarded,
  // since forwarding could move from it before the next call.
  template <class Self, class F>
  static void for_each_field(Self& self, F&& f) {
    f("id", self.id);
    f("period", self.period);
  }
  // Compares member by member. `std::variant` can be compared only if all its alternatives can, so
  // dropping this from one record would break the comparison of `LiveCommands`, and with it that
  // of `Live`, `Commands` and `Cli`.
  bool operator==(const Start&) const = default;
};

// The type itself can hold an id together with `all`, or neither; a default-constructed record
// reads `Stop { id: None, all: false }`. Code that takes a `Stop` from elsewhere than a parse has
// to allow for these combinations.
struct Stop {
  static constexpr std::string_view command_name = "stop";
  static constexpr std::string_view variant_name = "Stop";
  // No id and an empty id are different values: they compare unequal and render as `None` and
  // `Some("")`.
  OptionalText id;
  bool all = false;
  template <class Self, class F>
  static void for_each_field(Self& self, F&& f) {
    f("id", self.id);
    f("all", self.all);
  }
  bool operator==(const Stop&) const = default;
};

// Has the same fields as `commands::List` but is a separate type, so a change to one list of
// fields does not reach the other, and a visitor can tell which level the command came from.
struct List {
  static constexpr std::string_view command_name = "list";
  static constexpr std::string_view variant_name = "List";
  bool all = false;
  bool offline = false;
  bool here = false;
  template <class Self, class F>
  static void for_each_field(Self& self, F&& f) {
    f("all", self.all);
    f("offline", self.offline);
    f("here", self.here);
  }
  bool operator==(const List&) const = default;
};

struct Commune {
  static constexpr std::string_view command_name = "commune";
  static constexpr std::string_view variant_name = "Commune";
  // An optional field pairs with an argument that is neither required nor has a default; giving
  // that argument a default in the table means changing this member to plain `Text`.
  OptionalText self_id;
  template <class Self, class F>
  static void for_each_field(Self& self, F&& f) {
    f("self_id", self.self_id);
  }
  bool operator==(const Commune&) const = default;
};

// The hyphen follows from the capital: in the table check, the `W` at index 5 of `PulseWait`
// demands a `-` at index 5 of `pulse-wait`.
struct PulseWait {
  static constexpr std::string_view command_name = "pulse-wait";
  static constexpr std::string_view variant_name = "PulseWait";
  // A plain number pairs with an argument that is required or has a default, so a parse supplies
  // the value; the 0 here is what a default-constructed record holds.
  std::uint64_t seconds = 0;
  template <class Self, class F>
  static void for_each_field(Self& self, F&& f) {
    f("seconds", self.seconds);
  }
  bool operator==(const PulseWait&) const = default;
};

struct ListPsyches {
  static constexpr std::string_view command_name = "list-psyches";
  static constexpr std::string_view variant_name = "ListPsyches";
  // The parameters are unnamed because there is nothing to visit, but the function must exist so
  // that generic code can treat this record like the others. With no call to `f`, the text form is
  // the bare name, without braces.
  template <class Self, class F>
  static void for_each_field(Self&, F&&) {}
  bool operator==(const ListPsyches&) const = default;
};

struct ContextSave {
  static constexpr std::string_view command_name = "context-save";
  static constexpr std::string_view variant_name = "ContextSave";
  Text self_id;
  // A list has no separate state for "not given": it is simply empty and renders as `[]`. Two
  // words `a` and `b` stay two items and render as `["a", "b"]`, not as one joined text.
  TextList summary;
  template <class Self, class F>
  static void for_each_field(Self& self, F&& f) {
    f("self_id", self.self_id);
    f("summary", self.summary);
  }
  bool operator==(const ContextSave&) const = default;
};

// Shares its single optional field with `Commune` and `ClearPsyche`; inside `LiveCommands` the
// three still compare unequal, because a variant compares the index of its alternative before the
// contents.
struct PsycheDownload {
  static constexpr std::string_view command_name = "psyche-download";
  static constexpr std::string_view variant_name = "PsycheDownload";
  OptionalText self_id;
  template <class Self, class F>
  static void for_each_field(Self& self, F&& f) {
    f("self_id", self.self_id);
  }
  bool operator==(const PsycheDownload&) const = default;
};

struct ClearPsyche {
  static constexpr std::string_view command_name = "clear-psyche";
  static constexpr std::string_view variant_name = "ClearPsyche";
  OptionalText self_id;
  template <class Self, class F>
  static void for_each_field(Self& self, F&& f) {
    f("self_id", self.self_id);
  }
  bool operator==(const ClearPsyche&) const = default;
};

struct SuppressDrift {
  static constexpr std::string_view command_name = "suppress-drift";
  static constexpr std::string_view variant_name = "SuppressDrift";
  Text self_id;
  Text project;
  // Both members are `Text`, so the compiler would accept an identifier paired with the wrong one.
  // The name and the member on each line below must be kept in step by hand.
  template <class Self, class F>
  static void for_each_field(Self& self, F&& f) {
    f("self_id", self.self_id);
    f("project", self.project);
  }
  bool operator==(const SuppressDrift&) const = default;
};

// Same fields as `Start`, yet a type of its own: the variant and its name are what distinguish
// reviving from starting, so code that handles both has to visit both alternatives.
struct Revive {
  static constexpr std::string_view command_name = "revive";
  static constexpr std::string_view variant_name = "Revive";
  Text id;
  OptionalU64 period;
  template <class Self, class F>
  static void for_each_field(Self& self, F&& f) {
    f("id", self.id);
    f("period", self.period);
  }
  bool operator==(const Revive&) const = default;
};

struct BootSpine {
  static constexpr std::string_view command_name = "boot-spine";
  static constexpr std::string_view variant_name = "BootSpine";
  Text id;
  template <class Self, class F>
  static void for_each_field(Self& self, F&& f) {
    f("id", self.id);
  }
  bool operator==(const BootSpine&) const = default;
};

struct Signoff {
  static constexpr std::string_view command_name = "signoff";
  static constexpr std::string_view variant_name = "Signoff";
  Text id;
  // A text despite its name, so the argument takes a value and is not a flag. A value `yes` is
  // held as it is and renders as `Some("yes")`, not as `true`; whoever reads the record has to
  // interpret it.
  OptionalText has_psyche;
  OptionalText message;
  template <class Self, class F>
  static void for_each_field(Self& self, F&& f) {
    f("id", self.id);
    f("has_psyche", self.has_psyche);
    f("message", self.message);
  }
  bool operator==(const Signoff&) const = default;
};

struct AmendSignoff {
  static constexpr std::string_view command_name = "amend-signoff";
  static constexpr std::string_view variant_name = "AmendSignoff";
  Text self_id;
  // A list here, whereas `Signoff` holds its message as one optional text, so code shared between
  // the two has to deal with separate items on this side.
  TextList message;
  template <class Self, class F>
  static void for_each_field(Self& self, F&& f) {
    f("self_id", self.self_id);
    f("message", self.message);
  }
  bool operator==(const AmendSignoff&) const = default;
};

struct Fork {
  static constexpr std::string_view command_name = "fork";
  static constexpr std::string_view variant_name = "Fork";
  // `src` and `new_id` have the same type and sit next to each other, so brace initialization by
  // position would accept them swapped without a compile error; keep the source first.
  Text src;
  Text new_id;
  OptionalU64 period;
  template <class Self, class F>
  static void for_each_field(Self& self, F&& f) {
    f("src", self.src);
    f("new_id", self.new_id);
    f("period", self.period);
  }
  bool operator==(const Fork&) const = default;
};

// Last alternative of `LiveCommands`, at index 15. Variants are matched to table rows by position,
// so a record inserted before this one shifts the index and needs its row inserted at the same
// place.
struct PickSpec {
  static constexpr std::string_view command_name = "pick-spec";
  static constexpr std::string_view variant_name = "PickSpec";
  OptionalText resolve;
  template <class Self, class F>
  static void for_each_field(Self& self, F&& f) {
    f("resolve", self.resolve);
  }
  bool operator==(const PickSpec&) const = default;
};

}  // namespace live

// The sixteen subcommands of `live`, in their fixed order.
using LiveCommands =
    std::variant<live::Start, live::Stop, live::List, live::Commune, live::PulseWait,
                 live::ListPsyches, live::ContextSave, live::PsycheDownload, live::ClearPsyche,
                 live::SuppressDrift, live::Revive, live::BootSpine, live::Signoff,
                 live::AmendSignoff, live::Fork, live::PickSpec>;

// The top-level subcommands of `vesk`.
namespace commands {

struct Setup {
  static constexpr std::string_view command_name = "setup";
  static constexpr std::string_view variant_name = "Setup";
  Text id;
  Text mode;
  template <class Self, class F>
  static void for_each_field(Self& self, F&& f) {
    f("id", self.id);
    f("mode", self.mode);
  }
  bool operator==(const Setup&) const = default;
};

// The order of the nine fields is part of the contract with the command table: the check compares
// the first argument with `id`, the second with `mode`, and so on to `once`, so moving a member
// means moving its argument too.
struct Poll {
  static constexpr std::string_view command_name = "poll";
  static constexpr std::string_view variant_name = "Poll";
  Text id;
  Text mode;
  // These flags are plain members named like two of the subcommands; they have no link to the
  // records `Setup` and `Live`.
  bool setup = false;
  bool live = false;
  bool psyche = false;
  // Cannot express "not given", unlike `pulse_interval` below: a 0 here may be the value that was
  // given. Any default for the argument has to come from the table, since this initializer does
  // not count as one there.
  std::uint64_t timeout = 0;
  OptionalText session_id;
  OptionalU64 pulse_interval;
  bool once = false;
  template <class Self, class F>
  static void for_each_field(Self& self, F&& f) {
    f("id", self.id);
    f("mode", self.mode);
    f("setup", self.setup);
    f("live", self.live);
    f("psyche", self.psyche);
    f("timeout", self.timeout);
    f("session_id", self.session_id);
    f("pulse_interval", self.pulse_interval);
    f("once", self.once);
  }
  bool operator==(const Poll&) const = default;
};

// Carries the addressing and the `deferred` flag but no message text, so code that sends has to
// get the text from somewhere other than this record.
struct Send {
  static constexpr std::string_view command_name = "send";
  static constexpr std::string_view variant_name = "Send";
  Text target;
  OptionalText from;
  OptionalText reply_to;
  bool deferred = false;
  template <class Self, class F>
  static void for_each_field(Self& self, F&& f) {
    f("target", self.target);
    f("from", self.from);
    f("reply_to", self.reply_to);
    f("deferred", self.deferred);
  }
  bool operator==(const Send&) const = default;
};

// Holds the first two fields of `Send`, with the same types; there is no common base, so a change
// to the shared fields has to be made in both.
struct Ring {
  static constexpr std::string_view command_name = "ring";
  static constexpr std::string_view variant_name = "Ring";
  Text target;
  OptionalText from;
  template <class Self, class F>
  static void for_each_field(Self& self, F&& f) {
    f("target", self.target);
    f("from", self.from);
  }
  bool operator==(const Ring&) const = default;
};

// Sits at index 4 of `Commands`, while `live::List` sits at index 2 of `LiveCommands`. Both have
// the command word `list`, which is unambiguous because the two words are looked up at different
// levels.
struct List {
  static constexpr std::string_view command_name = "list";
  static constexpr std::string_view variant_name = "List";
  bool all = false;
  bool offline = false;
  bool here = false;
  template <class Self, class F>
  static void for_each_field(Self& self, F&& f) {
    f("all", self.all);
    f("offline", self.offline);
    f("here", self.here);
  }
  bool operator==(const List&) const = default;
};

struct Whoami {
  static constexpr std::string_view command_name = "whoami";
  static constexpr std::string_view variant_name = "Whoami";
  template <class Self, class F>
  static void for_each_field(Self&, F&&) {}
  bool operator==(const Whoami&) const = default;
};

struct Stop {
  static constexpr std::string_view command_name = "stop";
  static constexpr std::string_view variant_name = "Stop";
  OptionalText id;
  bool all = false;
  template <class Self, class F>
  static void for_each_field(Self& self, F&& f) {
    f("id", self.id);
    f("all", self.all);
  }
  bool operator==(const Stop&) const = default;
};

// Worked example of the name rule: `cleanup` matches the first seven letters, the capital `S` at
// index 7 demands the hyphen, and `session` matches the rest with nothing left over.
struct CleanupSession {
  static constexpr std::string_view command_name = "cleanup-session";
  static constexpr std::string_view variant_name = "CleanupSession";
  OptionalText session_id;
  template <class Self, class F>
  static void for_each_field(Self& self, F&& f) {
    f("session_id", self.session_id);
  }
  bool operator==(const CleanupSession&) const = default;
};

// Only the first letter of `Gsd` is a capital on purpose of the name rule: each later capital
// starts a new word, so `GSDSetup` would have to be spelled `g-s-d-setup`.
struct GsdSetup {
  static constexpr std::string_view command_name = "gsd-setup";
  static constexpr std::string_view variant_name = "GsdSetup";
  template <class Self, class F>
  static void for_each_field(Self&, F&&) {}
  bool operator==(const GsdSetup&) const = default;
};

struct Reboot {
  static constexpr std::string_view command_name = "reboot";
  static constexpr std::string_view variant_name = "Reboot";
  OptionalText id;
  template <class Self, class F>
  static void for_each_field(Self& self, F&& f) {
    f("id", self.id);
  }
  bool operator==(const Reboot&) const = default;
};

// Unlike `live::Signoff`, this one has no `message`, so the two cannot stand in for each other.
struct Signoff {
  static constexpr std::string_view command_name = "signoff";
  static constexpr std::string_view variant_name = "Signoff";
  Text id;
  OptionalText has_psyche;
  template <class Self, class F>
  static void for_each_field(Self& self, F&& f) {
    f("id", self.id);
    f("has_psyche", self.has_psyche);
  }
  bool operator==(const Signoff&) const = default;
};

// Field for field the same as `Signoff` above, including `has_psyche` as an optional text; the
// alternative held in `Commands` is the sole difference between them.
struct Stash {
  static constexpr std::string_view command_name = "stash";
  static constexpr std::string_view variant_name = "Stash";
  Text id;
  OptionalText has_psyche;
  template <class Self, class F>
  static void for_each_field(Self& self, F&& f) {
    f("id", self.id);
    f("has_psyche", self.has_psyche);
  }
  bool operator==(const Stash&) const = default;
};

struct Reply {
  static constexpr std::string_view command_name = "reply";
  static constexpr std::string_view variant_name = "Reply";
  Text sender;
  OptionalText my_id;
  template <class Self, class F>
  static void for_each_field(Self& self, F&& f) {
    f("sender", self.sender);
    f("my_id", self.my_id);
  }
  bool operator==(const Reply&) const = default;
};

struct SessionResume {
  static constexpr std::string_view command_name = "session-resume";
  static constexpr std::string_view variant_name = "SessionResume";
  template <class Self, class F>
  static void for_each_field(Self&, F&&) {}
  bool operator==(const SessionResume&) const = default;
};

struct PluginSessionStart {
  static constexpr std::string_view command_name = "plugin-session-start";
  static constexpr std::string_view variant_name = "PluginSessionStart";
  template <class Self, class F>
  static void for_each_field(Self&, F&&) {}
  bool operator==(const PluginSessionStart&) const = default;
};

struct Live {
  static constexpr std::string_view command_name = "live";
  static constexpr std::string_view variant_name = "Live";
  // Never "no subcommand": a default-constructed `Live` holds a `live::Start` with an empty id, as
  // a variant starts with its first alternative. The table row must therefore require a
  // subcommand, which the check enforces.
  LiveCommands command;
  template <class Self, class F>
  static void for_each_field(Self& self, F&& f) {
    // `command` is no argument identifier. The table check sees that the member is a variant and
    // compares it with the row's subcommands instead, while the text form nests it, as in `Live {
    // command: Stop { id: None, all: true } }`.
    f("command", self.command);
  }
  bool operator==(const Live&) const = default;
};

struct NewAlarm {
  static constexpr std::string_view command_name = "new-alarm";
  static constexpr std::string_view variant_name = "NewAlarm";
  Text self_id;
  Text time_spec;
  // Kept as a path rather than a text, since a path may hold bytes that are not valid UTF-8. The
  // text form quotes those bytes and writes a stray byte 0xFF as `\x{ff}`.
  OptionalPath message_file;
  // May be empty, and may be set together with `message_file`, as far as the type is concerned;
  // the record does not say which of the two wins.
  TextList message;
  template <class Self, class F>
  static void for_each_field(Self& self, F&& f) {
    f("self_id", self.self_id);
    f("time_spec", self.time_spec);
    f("message_file", self.message_file);
    f("message", self.message);
  }
  bool operator==(const NewAlarm&) const = default;
};

struct VersionRemind {
  static constexpr std::string_view command_name = "version-remind";
  static constexpr std::string_view variant_name = "VersionRemind";
  Text old;
  template <class Self, class F>
  static void for_each_field(Self& self, F&& f) {
    f("old", self.old);
  }
  bool operator==(const VersionRemind&) const = default;
};

struct HookSubagentStart {
  static constexpr std::string_view command_name = "hook-subagent-start";
  static constexpr std::string_view variant_name = "HookSubagentStart";
  template <class Self, class F>
  static void for_each_field(Self&, F&&) {}
  bool operator==(const HookSubagentStart&) const = default;
};

struct HookSubagentStop {
  static constexpr std::string_view command_name = "hook-subagent-stop";
  static constexpr std::string_view variant_name = "HookSubagentStop";
  template <class Self, class F>
  static void for_each_field(Self&, F&&) {}
  bool operator==(const HookSubagentStop&) const = default;
};

struct ListWorking {
  static constexpr std::string_view command_name = "list-working";
  static constexpr std::string_view variant_name = "ListWorking";
  OptionalText self_id;
  template <class Self, class F>
  static void for_each_field(Self& self, F&& f) {
    f("self_id", self.self_id);
  }
  bool operator==(const ListWorking&) const = default;
};

struct PsycheWrapper {
  // The leading underscore marks an internal command and is skipped once when the name is compared
  // with `PsycheWrapper`; it does not appear in the variant name or the text form.
  static constexpr std::string_view command_name = "_psyche-wrapper";
  static constexpr std::string_view variant_name = "PsycheWrapper";
  Text self_id;
  std::uint64_t period = 0;
  // Narrower than `period`: the table must give this argument the 32-bit value type, so the
  // largest value is 4294967295. Widening the member without changing the row makes the check
  // fail.
  std::uint32_t gen = 0;
  Text session_name;
  template <class Self, class F>
  static void for_each_field(Self& self, F&& f) {
    f("self_id", self.self_id);
    f("period", self.period);
    f("gen", self.gen);
    f("session_name", self.session_name);
  }
  bool operator==(const PsycheWrapper&) const = default;
};

struct SpineWrapper {
  static constexpr std::string_view command_name = "_spine-wrapper";
  static constexpr std::string_view variant_name = "SpineWrapper";
  Text spine_id;
  Text touch_id;
  template <class Self, class F>
  static void for_each_field(Self& self, F&& f) {
    f("spine_id", self.spine_id);
    f("touch_id", self.touch_id);
  }
  bool operator==(const SpineWrapper&) const = default;
};

// Has the same two texts in the same order as `SpineWrapper`, so only the type tells the two
// wrappers apart; mixing up the records would not show in the field values.
struct TouchWrapper {
  static constexpr std::string_view command_name = "_touch-wrapper";
  static constexpr std::string_view variant_name = "TouchWrapper";
  Text spine_id;
  Text touch_id;
  template <class Self, class F>
  static void for_each_field(Self& self, F&& f) {
    f("spine_id", self.spine_id);
    f("touch_id", self.touch_id);
  }
  bool operator==(const TouchWrapper&) const = default;
};

struct HookCheck {
  static constexpr std::string_view command_name = "hook-check";
  static constexpr std::string_view variant_name = "HookCheck";
  template <class Self, class F>
  static void for_each_field(Self&, F&&) {}
  bool operator==(const HookCheck&) const = default;
};

struct HookIdle {
  static constexpr std::string_view command_name = "hook-idle";
  static constexpr std::string_view variant_name = "HookIdle";
  template <class Self, class F>
  static void for_each_field(Self&, F&&) {}
  bool operator==(const HookIdle&) const = default;
};

struct HookPrompt {
  static constexpr std::string_view command_name = "hook-prompt";
  static constexpr std::string_view variant_name = "HookPrompt";
  template <class Self, class F>
  static void for_each_field(Self&, F&&) {}
  bool operator==(const HookPrompt&) const = default;
};

struct Doctor {
  static constexpr std::string_view command_name = "doctor";
  static constexpr std::string_view variant_name = "Doctor";
  bool fix = false;
  template <class Self, class F>
  static void for_each_field(Self& self, F&& f) {
    f("fix", self.fix);
  }
  bool operator==(const Doctor&) const = default;
};

// Last alternative of `Commands`, at index 28. The flags are declared before the texts, and the
// field list keeps that order, so the text form begins with `force` and `forward_to_self`.
struct EchoCommune {
  static constexpr std::string_view command_name = "_echo-commune";
  static constexpr std::string_view variant_name = "EchoCommune";
  bool force = false;
  bool forward_to_self = false;
  Text session_uuid;
  Text self_id;
  Text psyche_id;
  template <class Self, class F>
  static void for_each_field(Self& self, F&& f) {
    f("force", self.force);
    f("forward_to_self", self.forward_to_self);
    f("session_uuid", self.session_uuid);
    f("self_id", self.self_id);
    f("psyche_id", self.psyche_id);
  }
  bool operator==(const EchoCommune&) const = default;
};

}  // namespace commands

// The 29 top-level subcommands, in their fixed order.
using Commands =
    std::variant<commands::Setup, commands::Poll, commands::Send, commands::Ring, commands::List,
                 commands::Whoami, commands::Stop, commands::CleanupSession, commands::GsdSetup,
                 commands::Reboot, commands::Signoff, commands::Stash, commands::Reply,
                 commands::SessionResume, commands::PluginSessionStart, commands::Live,
                 commands::NewAlarm, commands::VersionRemind, commands::HookSubagentStart,
                 commands::HookSubagentStop, commands::ListWorking, commands::PsycheWrapper,
                 commands::SpineWrapper, commands::TouchWrapper, commands::HookCheck,
                 commands::HookIdle, commands::HookPrompt, commands::Doctor, commands::EchoCommune>;

// The root record.
struct Cli {
  // The optional supplies the empty state that the variant lacks: a default-constructed `Cli` has
  // no command, whereas a default-constructed `Commands` would already be a `Setup`. Test it
  // before visiting the variant.
  std::optional<Commands> command;
  bool operator==(const Cli&) const = default;
};

// What went wrong, or which informational outcome ended the parse.
enum class ParseFailureKind {
  // A new enumerator needs a matching case in `to_string`, or its name comes out as `UnknownKind`.
  UnknownSubcommand,
  UnexpectedArgument,
  MissingValue,
  BadValue,
  SurplusValue,
  Conflict,
  MissingRequired,
  SubcommandMissing,
  // This and the next two are the informational outcomes: they travel as a `ParseFailure` too, so
  // a caller has to look at the kind before treating the result as an error.
  HelpRequested,
  HelpWhenEmpty,
  VersionRequested,
};

// The enumerator's name exactly as declared, e.g. "MissingRequired".
std::string_view to_string(ParseFailureKind kind);

struct ParseFailure {
  ParseFailureKind kind;
  std::string message;
  // The message takes part in the comparison, so two failures of the same kind with different
  // wording are unequal; compare `kind` alone when the wording does not matter.
  bool operator==(const ParseFailure&) const = default;
};

}  // namespace vesk::cli
