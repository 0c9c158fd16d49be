// The typed records that a parse of `vesk`'s command line yields.
//
// Every record lists its fields once, in declaration order, in `fields` (record_fields.hpp); the
// conversion from matched words and the text form both walk that list, so a record's fields are
// declared, converted and rendered in one and the same order. A variant's position in `Commands`
// or `LiveCommands` is its subcommand's position in the command table, and the compiler checks
// that the table's arguments are the record's fields (table_agreement.hpp).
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

namespace vesk::cli {

using Text = std::string;
using OptionalText = std::optional<std::string>;
using OptionalPath = std::optional<std::filesystem::path>;
using OptionalU64 = std::optional<std::uint64_t>;
using TextList = std::vector<std::string>;

// The subcommands of `live`. `variant_name` is the name that the text form shows.
namespace live {

struct Start {
  static constexpr std::string_view variant_name = "Start";
  Text id;
  OptionalU64 period;
  static constexpr std::tuple fields{field("id", &Start::id), field("period", &Start::period)};
  bool operator==(const Start&) const = default;
};

struct Stop {
  static constexpr std::string_view variant_name = "Stop";
  OptionalText id;
  bool all = false;
  static constexpr std::tuple fields{field("id", &Stop::id), field("all", &Stop::all)};
  bool operator==(const Stop&) const = default;
};

struct List {
  static constexpr std::string_view variant_name = "List";
  bool all = false;
  bool offline = false;
  bool here = false;
  static constexpr std::tuple fields{field("all", &List::all), field("offline", &List::offline),
                                     field("here", &List::here)};
  bool operator==(const List&) const = default;
};

struct Commune {
  static constexpr std::string_view variant_name = "Commune";
  OptionalText self_id;
  static constexpr std::tuple fields{field("self_id", &Commune::self_id)};
  bool operator==(const Commune&) const = default;
};

struct PulseWait {
  static constexpr std::string_view variant_name = "PulseWait";
  std::uint64_t seconds = 0;
  static constexpr std::tuple fields{field("seconds", &PulseWait::seconds)};
  bool operator==(const PulseWait&) const = default;
};

struct ListPsyches {
  static constexpr std::string_view variant_name = "ListPsyches";
  static constexpr std::tuple<> fields{};
  bool operator==(const ListPsyches&) const = default;
};

struct ContextSave {
  static constexpr std::string_view variant_name = "ContextSave";
  Text self_id;
  TextList summary;
  static constexpr std::tuple fields{field("self_id", &ContextSave::self_id),
                                     field("summary", &ContextSave::summary)};
  bool operator==(const ContextSave&) const = default;
};

struct PsycheDownload {
  static constexpr std::string_view variant_name = "PsycheDownload";
  OptionalText self_id;
  static constexpr std::tuple fields{field("self_id", &PsycheDownload::self_id)};
  bool operator==(const PsycheDownload&) const = default;
};

struct ClearPsyche {
  static constexpr std::string_view variant_name = "ClearPsyche";
  OptionalText self_id;
  static constexpr std::tuple fields{field("self_id", &ClearPsyche::self_id)};
  bool operator==(const ClearPsyche&) const = default;
};

struct SuppressDrift {
  static constexpr std::string_view variant_name = "SuppressDrift";
  Text self_id;
  Text project;
  static constexpr std::tuple fields{field("self_id", &SuppressDrift::self_id),
                                     field("project", &SuppressDrift::project)};
  bool operator==(const SuppressDrift&) const = default;
};

struct Revive {
  static constexpr std::string_view variant_name = "Revive";
  Text id;
  OptionalU64 period;
  static constexpr std::tuple fields{field("id", &Revive::id), field("period", &Revive::period)};
  bool operator==(const Revive&) const = default;
};

struct BootSpine {
  static constexpr std::string_view variant_name = "BootSpine";
  Text id;
  static constexpr std::tuple fields{field("id", &BootSpine::id)};
  bool operator==(const BootSpine&) const = default;
};

struct Signoff {
  static constexpr std::string_view variant_name = "Signoff";
  Text id;
  OptionalText has_psyche;
  OptionalText message;
  static constexpr std::tuple fields{field("id", &Signoff::id),
                                     field("has_psyche", &Signoff::has_psyche),
                                     field("message", &Signoff::message)};
  bool operator==(const Signoff&) const = default;
};

struct AmendSignoff {
  static constexpr std::string_view variant_name = "AmendSignoff";
  Text self_id;
  TextList message;
  static constexpr std::tuple fields{field("self_id", &AmendSignoff::self_id),
                                     field("message", &AmendSignoff::message)};
  bool operator==(const AmendSignoff&) const = default;
};

struct Fork {
  static constexpr std::string_view variant_name = "Fork";
  Text src;
  Text new_id;
  OptionalU64 period;
  static constexpr std::tuple fields{field("src", &Fork::src), field("new_id", &Fork::new_id),
                                     field("period", &Fork::period)};
  bool operator==(const Fork&) const = default;
};

struct PickSpec {
  static constexpr std::string_view variant_name = "PickSpec";
  OptionalText resolve;
  static constexpr std::tuple fields{field("resolve", &PickSpec::resolve)};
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

struct Setup {
  static constexpr std::string_view variant_name = "Setup";
  Text id;
  Text mode;
  static constexpr std::tuple fields{field("id", &Setup::id), field("mode", &Setup::mode)};
  bool operator==(const Setup&) const = default;
};

struct Poll {
  static constexpr std::string_view variant_name = "Poll";
  Text id;
  Text mode;
  bool setup = false;
  bool live = false;
  bool psyche = false;
  std::uint64_t timeout = 0;
  OptionalText session_id;
  OptionalU64 pulse_interval;
  bool once = false;
  static constexpr std::tuple fields{field("id", &Poll::id),
                                     field("mode", &Poll::mode),
                                     field("setup", &Poll::setup),
                                     field("live", &Poll::live),
                                     field("psyche", &Poll::psyche),
                                     field("timeout", &Poll::timeout),
                                     field("session_id", &Poll::session_id),
                                     field("pulse_interval", &Poll::pulse_interval),
                                     field("once", &Poll::once)};
  bool operator==(const Poll&) const = default;
};

struct Send {
  static constexpr std::string_view variant_name = "Send";
  Text target;
  OptionalText from;
  OptionalText reply_to;
  bool deferred = false;
  static constexpr std::tuple fields{field("target", &Send::target), field("from", &Send::from),
                                     field("reply_to", &Send::reply_to),
                                     field("deferred", &Send::deferred)};
  bool operator==(const Send&) const = default;
};

struct Ring {
  static constexpr std::string_view variant_name = "Ring";
  Text target;
  OptionalText from;
  static constexpr std::tuple fields{field("target", &Ring::target), field("from", &Ring::from)};
  bool operator==(const Ring&) const = default;
};

struct List {
  static constexpr std::string_view variant_name = "List";
  bool all = false;
  bool offline = false;
  bool here = false;
  static constexpr std::tuple fields{field("all", &List::all), field("offline", &List::offline),
                                     field("here", &List::here)};
  bool operator==(const List&) const = default;
};

struct Whoami {
  static constexpr std::string_view variant_name = "Whoami";
  static constexpr std::tuple<> fields{};
  bool operator==(const Whoami&) const = default;
};

struct Stop {
  static constexpr std::string_view variant_name = "Stop";
  OptionalText id;
  bool all = false;
  static constexpr std::tuple fields{field("id", &Stop::id), field("all", &Stop::all)};
  bool operator==(const Stop&) const = default;
};

struct CleanupSession {
  static constexpr std::string_view variant_name = "CleanupSession";
  OptionalText session_id;
  static constexpr std::tuple fields{field("session_id", &CleanupSession::session_id)};
  bool operator==(const CleanupSession&) const = default;
};

struct GsdSetup {
  static constexpr std::string_view variant_name = "GsdSetup";
  static constexpr std::tuple<> fields{};
  bool operator==(const GsdSetup&) const = default;
};

struct Reboot {
  static constexpr std::string_view variant_name = "Reboot";
  OptionalText id;
  static constexpr std::tuple fields{field("id", &Reboot::id)};
  bool operator==(const Reboot&) const = default;
};

struct Signoff {
  static constexpr std::string_view variant_name = "Signoff";
  Text id;
  OptionalText has_psyche;
  static constexpr std::tuple fields{field("id", &Signoff::id),
                                     field("has_psyche", &Signoff::has_psyche)};
  bool operator==(const Signoff&) const = default;
};

struct Stash {
  static constexpr std::string_view variant_name = "Stash";
  Text id;
  OptionalText has_psyche;
  static constexpr std::tuple fields{field("id", &Stash::id),
                                     field("has_psyche", &Stash::has_psyche)};
  bool operator==(const Stash&) const = default;
};

struct Reply {
  static constexpr std::string_view variant_name = "Reply";
  Text sender;
  OptionalText my_id;
  static constexpr std::tuple fields{field("sender", &Reply::sender),
                                     field("my_id", &Reply::my_id)};
  bool operator==(const Reply&) const = default;
};

struct SessionResume {
  static constexpr std::string_view variant_name = "SessionResume";
  static constexpr std::tuple<> fields{};
  bool operator==(const SessionResume&) const = default;
};

struct PluginSessionStart {
  static constexpr std::string_view variant_name = "PluginSessionStart";
  static constexpr std::tuple<> fields{};
  bool operator==(const PluginSessionStart&) const = default;
};

struct Live {
  static constexpr std::string_view variant_name = "Live";
  LiveCommands command;
  static constexpr std::tuple fields{field("command", &Live::command)};
  bool operator==(const Live&) const = default;
};

struct NewAlarm {
  static constexpr std::string_view variant_name = "NewAlarm";
  Text self_id;
  Text time_spec;
  OptionalPath message_file;
  TextList message;
  static constexpr std::tuple fields{
      field("self_id", &NewAlarm::self_id), field("time_spec", &NewAlarm::time_spec),
      field("message_file", &NewAlarm::message_file), field("message", &NewAlarm::message)};
  bool operator==(const NewAlarm&) const = default;
};

struct VersionRemind {
  static constexpr std::string_view variant_name = "VersionRemind";
  Text old;
  static constexpr std::tuple fields{field("old", &VersionRemind::old)};
  bool operator==(const VersionRemind&) const = default;
};

struct HookSubagentStart {
  static constexpr std::string_view variant_name = "HookSubagentStart";
  static constexpr std::tuple<> fields{};
  bool operator==(const HookSubagentStart&) const = default;
};

struct HookSubagentStop {
  static constexpr std::string_view variant_name = "HookSubagentStop";
  static constexpr std::tuple<> fields{};
  bool operator==(const HookSubagentStop&) const = default;
};

struct ListWorking {
  static constexpr std::string_view variant_name = "ListWorking";
  OptionalText self_id;
  static constexpr std::tuple fields{field("self_id", &ListWorking::self_id)};
  bool operator==(const ListWorking&) const = default;
};

struct PsycheWrapper {
  static constexpr std::string_view variant_name = "PsycheWrapper";
  Text self_id;
  std::uint64_t period = 0;
  std::uint32_t gen = 0;
  Text session_name;
  static constexpr std::tuple fields{
      field("self_id", &PsycheWrapper::self_id), field("period", &PsycheWrapper::period),
      field("gen", &PsycheWrapper::gen), field("session_name", &PsycheWrapper::session_name)};
  bool operator==(const PsycheWrapper&) const = default;
};

struct SpineWrapper {
  static constexpr std::string_view variant_name = "SpineWrapper";
  Text spine_id;
  Text touch_id;
  static constexpr std::tuple fields{field("spine_id", &SpineWrapper::spine_id),
                                     field("touch_id", &SpineWrapper::touch_id)};
  bool operator==(const SpineWrapper&) const = default;
};

struct TouchWrapper {
  static constexpr std::string_view variant_name = "TouchWrapper";
  Text spine_id;
  Text touch_id;
  static constexpr std::tuple fields{field("spine_id", &TouchWrapper::spine_id),
                                     field("touch_id", &TouchWrapper::touch_id)};
  bool operator==(const TouchWrapper&) const = default;
};

struct HookCheck {
  static constexpr std::string_view variant_name = "HookCheck";
  static constexpr std::tuple<> fields{};
  bool operator==(const HookCheck&) const = default;
};

struct HookIdle {
  static constexpr std::string_view variant_name = "HookIdle";
  static constexpr std::tuple<> fields{};
  bool operator==(const HookIdle&) const = default;
};

struct HookPrompt {
  static constexpr std::string_view variant_name = "HookPrompt";
  static constexpr std::tuple<> fields{};
  bool operator==(const HookPrompt&) const = default;
};

struct Doctor {
  static constexpr std::string_view variant_name = "Doctor";
  bool fix = false;
  static constexpr std::tuple fields{field("fix", &Doctor::fix)};
  bool operator==(const Doctor&) const = default;
};

struct EchoCommune {
  static constexpr std::string_view variant_name = "EchoCommune";
  bool force = false;
  bool forward_to_self = false;
  Text session_uuid;
  Text self_id;
  Text psyche_id;
  static constexpr std::tuple fields{
      field("force", &EchoCommune::force), field("forward_to_self", &EchoCommune::forward_to_self),
      field("session_uuid", &EchoCommune::session_uuid), field("self_id", &EchoCommune::self_id),
      field("psyche_id", &EchoCommune::psyche_id)};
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
  std::optional<Commands> command;
  bool operator==(const Cli&) const = default;
};

}  // namespace vesk::cli
