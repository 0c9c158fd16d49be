// The typed records that a parse of `vesk`'s command line yields.
//
// Every record lists its fields by name, in declaration order, in `fields` (VESK_RECORD_FIELDS in
// record_fields.hpp); the conversion from matched words and the text form both walk that list, so
// a record's fields are declared, converted and rendered in one and the same order. A variant's
// position in `Commands` or `LiveCommands` is its subcommand's position in the command table, and
// the compiler checks that the table's arguments are the record's fields (table_agreement.hpp).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <variant>
#include <vector>

#include "vesk/grammar/detail/record_fields.hpp"
#include "vesk/grammar/parse_failure.hpp"

// The library is built with hidden symbols; what this header declares is its interface.
#pragma GCC visibility push(default)
namespace vesk::cli {

using Text = std::string;
using OptionalText = std::optional<std::string>;
using OptionalPath = std::optional<std::filesystem::path>;
using OptionalU64 = std::optional<std::uint64_t>;
using TextList = std::vector<std::string>;

// The subcommands of `live`. `variant_name` is the name that the text form shows.
namespace live {

// Position 0 of `LiveCommands`, so a default-constructed `LiveCommands` holds a `Start` with an
// empty id and no period.
struct Start {
  static constexpr std::string_view variant_name = "Start";
  Text id;
  // Absent and 0 are different values: no period is an empty optional, while 600 is rendered as
  // `Some(600)`.
  OptionalU64 period;
  // The list has to stand below the members, since its initializer is read while the class is
  // still incomplete and finds just the names declared above it.
  VESK_RECORD_FIELDS(Start, id, period);
  bool operator==(const Start&) const = default;
};

// The type lets `id` and `all` be set together, singly or not at all, so code that acts on a
// `Stop` has to look at both.
struct Stop {
  static constexpr std::string_view variant_name = "Stop";
  OptionalText id;
  // Without the initializer, `Stop s;` would leave the flag indeterminate and comparing it would
  // be undefined.
  bool all = false;
  VESK_RECORD_FIELDS(Stop, id, all);
  bool operator==(const Stop&) const = default;
};

// Has the same fields as `commands::List` but is a separate type: a flag added to one does not
// reach the other. Both render as `List`, this one inside `Live { command: ... }`.
struct List {
  static constexpr std::string_view variant_name = "List";
  bool all = false;
  bool offline = false;
  bool here = false;
  VESK_RECORD_FIELDS(List, all, offline, here);
  bool operator==(const List&) const = default;
};

// An absent `self_id` stays distinct from an empty one, and the two compare unequal.
struct Commune {
  static constexpr std::string_view variant_name = "Commune";
  OptionalText self_id;
  VESK_RECORD_FIELDS(Commune, self_id);
  bool operator==(const Commune&) const = default;
};

struct PulseWait {
  static constexpr std::string_view variant_name = "PulseWait";
  // Not optional, so a 0 that was given cannot be told from the initial 0.
  std::uint64_t seconds = 0;
  VESK_RECORD_FIELDS(PulseWait, seconds);
  bool operator==(const PulseWait&) const = default;
};

// With no names the macro's `__VA_OPT__` part vanishes and `fields` is an empty `std::tuple<>`, so
// `for_each_field` calls nothing and two values are always equal.
struct ListPsyches {
  static constexpr std::string_view variant_name = "ListPsyches";
  VESK_RECORD_FIELDS(ListPsyches);
  bool operator==(const ListPsyches&) const = default;
};

struct ContextSave {
  static constexpr std::string_view variant_name = "ContextSave";
  Text self_id;
  // The elements and their order are kept as they are: `{"a b"}` and `{"a", "b"}` are unequal
  // although they join to the same text.
  TextList summary;
  VESK_RECORD_FIELDS(ContextSave, self_id, summary);
  bool operator==(const ContextSave&) const = default;
};

// Same shape as `Commune` and `ClearPsyche`; the alternative that the variant holds tells them
// apart, not the fields.
struct PsycheDownload {
  static constexpr std::string_view variant_name = "PsycheDownload";
  OptionalText self_id;
  VESK_RECORD_FIELDS(PsycheDownload, self_id);
  bool operator==(const PsycheDownload&) const = default;
};

struct ClearPsyche {
  static constexpr std::string_view variant_name = "ClearPsyche";
  OptionalText self_id;
  VESK_RECORD_FIELDS(ClearPsyche, self_id);
  bool operator==(const ClearPsyche&) const = default;
};

// Both members are `Text`, so a positional `{project, self_id}` compiles just as well as the right
// order; name the members when building one by hand.
struct SuppressDrift {
  static constexpr std::string_view variant_name = "SuppressDrift";
  Text self_id;
  Text project;
  VESK_RECORD_FIELDS(SuppressDrift, self_id, project);
  bool operator==(const SuppressDrift&) const = default;
};

// Mirrors the fields of `Start` but sits at position 10 of `LiveCommands`, so a visitor has to
// handle it separately.
struct Revive {
  static constexpr std::string_view variant_name = "Revive";
  Text id;
  OptionalU64 period;
  VESK_RECORD_FIELDS(Revive, id, period);
  bool operator==(const Revive&) const = default;
};

struct BootSpine {
  static constexpr std::string_view variant_name = "BootSpine";
  Text id;
  VESK_RECORD_FIELDS(BootSpine, id);
  bool operator==(const BootSpine&) const = default;
};

// Carries a `message` that `commands::Signoff` lacks, so the two are not interchangeable despite
// the shared name.
struct Signoff {
  static constexpr std::string_view variant_name = "Signoff";
  Text id;
  // A text rather than a flag: `has_value()` tells just whether one is present, and its content
  // still has to be read.
  OptionalText has_psyche;
  OptionalText message;
  VESK_RECORD_FIELDS(Signoff, id, has_psyche, message);
  bool operator==(const Signoff&) const = default;
};

struct AmendSignoff {
  static constexpr std::string_view variant_name = "AmendSignoff";
  Text self_id;
  // A list here, where `Signoff` above holds one optional text; no words is an empty list, not an
  // absent value.
  TextList message;
  VESK_RECORD_FIELDS(AmendSignoff, self_id, message);
  bool operator==(const AmendSignoff&) const = default;
};

// `src` comes before `new_id` in the field list, and both are `Text`, so the compiler would not
// notice them being swapped by a caller.
struct Fork {
  static constexpr std::string_view variant_name = "Fork";
  Text src;
  Text new_id;
  OptionalU64 period;
  VESK_RECORD_FIELDS(Fork, src, new_id, period);
  bool operator==(const Fork&) const = default;
};

// Position 15, the last of `LiveCommands`; inserting an alternative before it shifts its index,
// and the command table must shift in step.
struct PickSpec {
  static constexpr std::string_view variant_name = "PickSpec";
  OptionalText resolve;
  VESK_RECORD_FIELDS(PickSpec, resolve);
  bool operator==(const PickSpec&) const = default;
};

}  // namespace live

// The subcommands of `live`, in the order of `live`'s subcommands in the command table.
using LiveCommands =
    std::variant<live::Start, live::Stop, live::List, live::Commune, live::PulseWait,
                 live::ListPsyches, live::ContextSave, live::PsycheDownload, live::ClearPsyche,
                 live::SuppressDrift, live::Revive, live::BootSpine, live::Signoff,
                 live::AmendSignoff, live::Fork, live::PickSpec>;

// The top-level subcommands of `vesk`.
namespace commands {

// The first alternative of `Commands`: `parse_cli` default-constructs the variant, which then
// holds an empty `Setup` until `convert_commands` has worked on it.
struct Setup {
  static constexpr std::string_view variant_name = "Setup";
  Text id;
  Text mode;
  VESK_RECORD_FIELDS(Setup, id, mode);
  bool operator==(const Setup&) const = default;
};

struct Poll {
  static constexpr std::string_view variant_name = "Poll";
  Text id;
  Text mode;
  bool setup = false;
  // A flag of this record, unrelated to the `Live` record and its nested command.
  bool live = false;
  bool psyche = false;
  // Holds 0 until it is filled, whereas `pulse_interval` below can say that no number is present.
  std::uint64_t timeout = 0;
  OptionalText session_id;
  OptionalU64 pulse_interval;
  bool once = false;
  // Rendered fields follow this sequence, so moving a member means moving its name here and its
  // argument in the command table too.
  VESK_RECORD_FIELDS(Poll, id, mode, setup, live, psyche, timeout, session_id, pulse_interval,
                     once);
  bool operator==(const Poll&) const = default;
};

struct Send {
  static constexpr std::string_view variant_name = "Send";
  Text target;
  OptionalText from;
  OptionalText reply_to;
  // The other options of this record are optional texts; this flag has no absent state, and false
  // covers both not given and off.
  bool deferred = false;
  VESK_RECORD_FIELDS(Send, target, from, reply_to, deferred);
  bool operator==(const Send&) const = default;
};

struct Ring {
  static constexpr std::string_view variant_name = "Ring";
  Text target;
  OptionalText from;
  VESK_RECORD_FIELDS(Ring, target, from);
  bool operator==(const Ring&) const = default;
};

// Position 4 of `Commands`, matching `kList` in `kTopLevelCommands`; `live::List` is reached
// through `Live` instead.
struct List {
  static constexpr std::string_view variant_name = "List";
  bool all = false;
  bool offline = false;
  bool here = false;
  VESK_RECORD_FIELDS(List, all, offline, here);
  bool operator==(const List&) const = default;
};

struct Whoami {
  static constexpr std::string_view variant_name = "Whoami";
  VESK_RECORD_FIELDS(Whoami);
  bool operator==(const Whoami&) const = default;
};

// Same fields as `live::Stop`, yet unrelated to it for overloads and visitors, which should
// qualify the name.
struct Stop {
  static constexpr std::string_view variant_name = "Stop";
  OptionalText id;
  bool all = false;
  VESK_RECORD_FIELDS(Stop, id, all);
  bool operator==(const Stop&) const = default;
};

// An empty `session_id` optional is a valid value of this record, so check it before
// dereferencing.
struct CleanupSession {
  static constexpr std::string_view variant_name = "CleanupSession";
  OptionalText session_id;
  VESK_RECORD_FIELDS(CleanupSession, session_id);
  bool operator==(const CleanupSession&) const = default;
};

struct GsdSetup {
  static constexpr std::string_view variant_name = "GsdSetup";
  VESK_RECORD_FIELDS(GsdSetup);
  bool operator==(const GsdSetup&) const = default;
};

struct Reboot {
  static constexpr std::string_view variant_name = "Reboot";
  OptionalText id;
  VESK_RECORD_FIELDS(Reboot, id);
  bool operator==(const Reboot&) const = default;
};

// Its two fields are also those of `Stash`; the position in `Commands`, 10 against 11, is what
// separates them.
struct Signoff {
  static constexpr std::string_view variant_name = "Signoff";
  Text id;
  OptionalText has_psyche;
  VESK_RECORD_FIELDS(Signoff, id, has_psyche);
  bool operator==(const Signoff&) const = default;
};

struct Stash {
  static constexpr std::string_view variant_name = "Stash";
  Text id;
  OptionalText has_psyche;
  VESK_RECORD_FIELDS(Stash, id, has_psyche);
  bool operator==(const Stash&) const = default;
};

struct Reply {
  static constexpr std::string_view variant_name = "Reply";
  Text sender;
  // Optional, unlike `sender`, which as a plain `Text` can be empty but never absent.
  OptionalText my_id;
  VESK_RECORD_FIELDS(Reply, sender, my_id);
  bool operator==(const Reply&) const = default;
};

struct SessionResume {
  static constexpr std::string_view variant_name = "SessionResume";
  VESK_RECORD_FIELDS(SessionResume);
  bool operator==(const SessionResume&) const = default;
};

struct PluginSessionStart {
  static constexpr std::string_view variant_name = "PluginSessionStart";
  VESK_RECORD_FIELDS(PluginSessionStart);
  bool operator==(const PluginSessionStart&) const = default;
};

struct Live {
  static constexpr std::string_view variant_name = "Live";
  // The nested subcommand. It is a variant and not an optional, so a `Live` cannot express a
  // missing subcommand: a default one already holds an empty `live::Start`.
  LiveCommands command;
  VESK_RECORD_FIELDS(Live, command);
  bool operator==(const Live&) const = default;
};

// Nothing in the type ties `message_file` to `message`, so a value can hold both, either or
// neither.
struct NewAlarm {
  static constexpr std::string_view variant_name = "NewAlarm";
  Text self_id;
  Text time_spec;
  // Equality goes by path components, so `a//b` equals `a/b` here although their bytes differ.
  OptionalPath message_file;
  TextList message;
  VESK_RECORD_FIELDS(NewAlarm, self_id, time_spec, message_file, message);
  bool operator==(const NewAlarm&) const = default;
};

struct VersionRemind {
  static constexpr std::string_view variant_name = "VersionRemind";
  // Kept as text, so equality is by characters: `1.2` and `1.02` differ.
  Text old;
  VESK_RECORD_FIELDS(VersionRemind, old);
  bool operator==(const VersionRemind&) const = default;
};

struct HookSubagentStart {
  static constexpr std::string_view variant_name = "HookSubagentStart";
  VESK_RECORD_FIELDS(HookSubagentStart);
  bool operator==(const HookSubagentStart&) const = default;
};

struct HookSubagentStop {
  static constexpr std::string_view variant_name = "HookSubagentStop";
  VESK_RECORD_FIELDS(HookSubagentStop);
  bool operator==(const HookSubagentStop&) const = default;
};

// A missing `self_id` is a state of its own, not an empty text.
struct ListWorking {
  static constexpr std::string_view variant_name = "ListWorking";
  OptionalText self_id;
  VESK_RECORD_FIELDS(ListWorking, self_id);
  bool operator==(const ListWorking&) const = default;
};

struct PsycheWrapper {
  static constexpr std::string_view variant_name = "PsycheWrapper";
  Text self_id;
  std::uint64_t period = 0;
  // 32 bits wide, unlike `period`, so it holds at most 4294967295; assigning a larger 64-bit
  // number would wrap.
  std::uint32_t gen = 0;
  Text session_name;
  VESK_RECORD_FIELDS(PsycheWrapper, self_id, period, gen, session_name);
  bool operator==(const PsycheWrapper&) const = default;
};

// `TouchWrapper` has the same two texts in the same order, so a change to the pair probably
// concerns both records, and each lists its fields itself.
struct SpineWrapper {
  static constexpr std::string_view variant_name = "SpineWrapper";
  Text spine_id;
  Text touch_id;
  VESK_RECORD_FIELDS(SpineWrapper, spine_id, touch_id);
  bool operator==(const SpineWrapper&) const = default;
};

struct TouchWrapper {
  static constexpr std::string_view variant_name = "TouchWrapper";
  Text spine_id;
  Text touch_id;
  VESK_RECORD_FIELDS(TouchWrapper, spine_id, touch_id);
  bool operator==(const TouchWrapper&) const = default;
};

// One of several records without fields; which alternative is held is the whole information it
// carries.
struct HookCheck {
  static constexpr std::string_view variant_name = "HookCheck";
  VESK_RECORD_FIELDS(HookCheck);
  bool operator==(const HookCheck&) const = default;
};

struct HookIdle {
  static constexpr std::string_view variant_name = "HookIdle";
  VESK_RECORD_FIELDS(HookIdle);
  bool operator==(const HookIdle&) const = default;
};

struct HookPrompt {
  static constexpr std::string_view variant_name = "HookPrompt";
  VESK_RECORD_FIELDS(HookPrompt);
  bool operator==(const HookPrompt&) const = default;
};

struct Doctor {
  static constexpr std::string_view variant_name = "Doctor";
  // Starts false, so a default `Doctor` does not ask for `fix`.
  bool fix = false;
  VESK_RECORD_FIELDS(Doctor, fix);
  bool operator==(const Doctor&) const = default;
};

// The flags come first and the three texts last; those texts share a type, so mixing them up in
// positional initialization compiles silently.
struct EchoCommune {
  static constexpr std::string_view variant_name = "EchoCommune";
  bool force = false;
  bool forward_to_self = false;
  Text session_uuid;
  Text self_id;
  Text psyche_id;
  VESK_RECORD_FIELDS(EchoCommune, force, forward_to_self, session_uuid, self_id, psyche_id);
  bool operator==(const EchoCommune&) const = default;
};

}  // namespace commands

// The top-level subcommands, in the order of the root's subcommands in the command table.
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
  // Empty when the words held no subcommand, as with `vesk --`, so test it before visiting the
  // variant.
  std::optional<Commands> command;
  bool operator==(const Cli&) const = default;
};

}  // namespace vesk::cli
#pragma GCC visibility pop
