// One function per subcommand of vesk; each is a stub that says what it was asked, ready to be
// filled in. `run(const commands::Live&)` hands the live subcommand on to its own function.
#pragma once

#include <vesk/grammar.hpp>

namespace vesk_front_end {

namespace commands = vesk::cli::commands;
namespace live = vesk::cli::live;

// These overloads are reached through run(const commands::Live&), which visits the live command it
// holds. They must all return int, because std::visit needs one result type for all alternatives.
int run(const live::Start& command);
int run(const live::Stop& command);
int run(const live::List& command);
int run(const live::Commune& command);
int run(const live::PulseWait& command);
int run(const live::ListPsyches& command);
int run(const live::ContextSave& command);
int run(const live::PsycheDownload& command);
int run(const live::ClearPsyche& command);
int run(const live::SuppressDrift& command);
int run(const live::Revive& command);
int run(const live::BootSpine& command);
int run(const live::Signoff& command);
int run(const live::AmendSignoff& command);
int run(const live::Fork& command);
int run(const live::PickSpec& command);

// The front end's main visits the parsed command with a generic lambda that calls `run`, so a new
// alternative in the grammar needs an overload here before the program builds again. The int
// returned is the exit status of the process.
int run(const commands::Setup& command);
int run(const commands::Poll& command);
int run(const commands::Send& command);
int run(const commands::Ring& command);
// List, Stop and Signoff exist in both namespaces as different types, so the overloads do not
// collide; keep the qualifier when adding or moving one.
int run(const commands::List& command);
int run(const commands::Whoami& command);
int run(const commands::Stop& command);
int run(const commands::CleanupSession& command);
int run(const commands::GsdSetup& command);
int run(const commands::Reboot& command);
int run(const commands::Signoff& command);
int run(const commands::Stash& command);
int run(const commands::Reply& command);
int run(const commands::SessionResume& command);
int run(const commands::PluginSessionStart& command);
// Its status is that of the live overload it calls, so a live subcommand sets the exit status just
// as a top-level one does.
int run(const commands::Live& command);
int run(const commands::NewAlarm& command);
int run(const commands::VersionRemind& command);
int run(const commands::HookSubagentStart& command);
int run(const commands::HookSubagentStop& command);
int run(const commands::ListWorking& command);
int run(const commands::PsycheWrapper& command);
int run(const commands::SpineWrapper& command);
int run(const commands::TouchWrapper& command);
int run(const commands::HookCheck& command);
int run(const commands::HookIdle& command);
int run(const commands::HookPrompt& command);
int run(const commands::Doctor& command);
int run(const commands::EchoCommune& command);

}  // namespace vesk_front_end
