/*
 * Answers each parsed subcommand by printing its text form and returning status 0. The caller's
 * std::visit picks a `run` overload by the command's type; that overload passes the command to
 * `stub`, where it converts to the variant the grammar can turn into text. Live subcommands take
 * one more step, since the overload for commands::Live visits the command inside it and calls
 * `run` again. No state is kept between calls, so an overload can be given a real body without
 * touching the others.
 */
#include "subcommands.hpp"

#include <cstdio>
#include <string>
#include <variant>

namespace vesk_front_end {

namespace {

// What a subcommand not yet built does: says so, with the command as the grammar read it.
int not_built_yet(const std::string& text_form) {
  // The text goes in as an argument and not as the format, so a percent sign in a user's word is
  // printed as it stands.
  std::printf("not built yet: %s\n", text_form.c_str());
  // The status travels back through `run` to main, so a stub ends the process as a success.
  return 0;
}

// Takes the whole variant, so one function serves the top-level overloads: a commands::Poll passed
// to it converts implicitly to a temporary Commands.
int stub(const vesk::cli::Commands& command) {
  return not_built_yet(vesk::cli::text_form(command));
}
// Overload resolution picks this one for types from the live namespace. live::Stop and
// commands::Stop are different types, so each converts to its own set and gets the text form of
// that set.
int stub(const vesk::cli::LiveCommands& command) {
  return not_built_yet(vesk::cli::text_form(command));
}

}  // namespace

// To build a subcommand, replace the call to `stub` in its overload; the int returned becomes the
// exit status.
int run(const live::Start& command) {
  return stub(command);
}
int run(const live::Stop& command) {
  return stub(command);
}
int run(const live::List& command) {
  return stub(command);
}
int run(const live::Commune& command) {
  return stub(command);
}
int run(const live::PulseWait& command) {
  return stub(command);
}
int run(const live::ListPsyches& command) {
  return stub(command);
}
int run(const live::ContextSave& command) {
  return stub(command);
}
int run(const live::PsycheDownload& command) {
  return stub(command);
}
int run(const live::ClearPsyche& command) {
  return stub(command);
}
int run(const live::SuppressDrift& command) {
  return stub(command);
}
int run(const live::Revive& command) {
  return stub(command);
}
int run(const live::BootSpine& command) {
  return stub(command);
}
int run(const live::Signoff& command) {
  return stub(command);
}
int run(const live::AmendSignoff& command) {
  return stub(command);
}
int run(const live::Fork& command) {
  return stub(command);
}
int run(const live::PickSpec& command) {
  return stub(command);
}

int run(const commands::Setup& command) {
  return stub(command);
}
int run(const commands::Poll& command) {
  return stub(command);
}
int run(const commands::Send& command) {
  return stub(command);
}
int run(const commands::Ring& command) {
  return stub(command);
}
int run(const commands::List& command) {
  return stub(command);
}
int run(const commands::Whoami& command) {
  return stub(command);
}
// Separate from the overload for live::Stop despite the shared name; the namespace decides which
// one a call reaches.
int run(const commands::Stop& command) {
  return stub(command);
}
int run(const commands::CleanupSession& command) {
  return stub(command);
}
int run(const commands::GsdSetup& command) {
  return stub(command);
}
int run(const commands::Reboot& command) {
  return stub(command);
}
int run(const commands::Signoff& command) {
  return stub(command);
}
int run(const commands::Stash& command) {
  return stub(command);
}
int run(const commands::Reply& command) {
  return stub(command);
}
int run(const commands::SessionResume& command) {
  return stub(command);
}
int run(const commands::PluginSessionStart& command) {
  return stub(command);
}
int run(const commands::Live& command) {
  // The inner `run` is resolved for each live type in turn, so a live type without an overload
  // stops the build. With live::Stop inside, the call goes to run(const live::Stop&), and its
  // status is returned unchanged.
  return std::visit([](const auto& subcommand) { return run(subcommand); }, command.command);
}
int run(const commands::NewAlarm& command) {
  return stub(command);
}
int run(const commands::VersionRemind& command) {
  return stub(command);
}
int run(const commands::HookSubagentStart& command) {
  return stub(command);
}
int run(const commands::HookSubagentStop& command) {
  return stub(command);
}
int run(const commands::ListWorking& command) {
  return stub(command);
}
int run(const commands::PsycheWrapper& command) {
  return stub(command);
}
int run(const commands::SpineWrapper& command) {
  return stub(command);
}
int run(const commands::TouchWrapper& command) {
  return stub(command);
}
int run(const commands::HookCheck& command) {
  return stub(command);
}
int run(const commands::HookIdle& command) {
  return stub(command);
}
int run(const commands::HookPrompt& command) {
  return stub(command);
}
int run(const commands::Doctor& command) {
  return stub(command);
}
int run(const commands::EchoCommune& command) {
  return stub(command);
}

}  // namespace vesk_front_end
