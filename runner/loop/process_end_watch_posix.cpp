#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <exception>
#include <string_view>

#include "runner/case_model/case_thread.hpp"
#include "runner/loop/exit_watch.hpp"
#include "runner/loop/process_end_report.hpp"
#include "runner/loop/process_end_watch.hpp"

namespace vesk::runner {
namespace {

// The signals that end a process on a fault of its own, with their names.
struct FatalSignal {
  int number;
  std::string_view name;
};
constexpr std::array<FatalSignal, 5> kFatalSignals{{
    {SIGSEGV, "SIGSEGV"},
    {SIGBUS, "SIGBUS"},
    {SIGILL, "SIGILL"},
    {SIGFPE, "SIGFPE"},
    {SIGABRT, "SIGABRT"},
}};

// The run being watched; null while none is.
std::atomic<const ProcessEndScene*> g_scene{nullptr};
// The process that watches it: a process that a case forks inherits the handlers, but its end
// is not the run's.
std::atomic<pid_t> g_watcher{0};

// Set by the first thread that ends the process.
std::atomic<bool> g_ending{false};

std::string_view signal_name(int number) {
  for (const FatalSignal& fatal : kFatalSignals) {
    if (fatal.number == number) return fatal.name;
  }
  return {};
}

void on_fatal_signal(int number, siginfo_t* /*info*/, void* /*context*/) {
  if (!watching()) {
    // The watch has just gone, or this is a process that a case forked: the signal takes its
    // default course.
    ::signal(number, SIG_DFL);
    ::raise(number);
    return;
  }
  ProcessEnd end = end_of_kind(ProcessEnd::Kind::Signal, number);
  end.name = signal_name(number);
  end_the_process(end);
}

void on_quick_exit_called() {
  if (!watching()) return;
  end_the_process(end_of_kind(ProcessEnd::Kind::QuickExit));
}

// Exit handlers cannot be taken back: they are registered once and do nothing without a watch.
void register_exit_handlers() {
  [[maybe_unused]] static const bool registered = [] {
    watch_exit_calls();
    std::at_quick_exit(&on_quick_exit_called);
    return true;
  }();
}

}  // namespace

bool watching() noexcept {
  return g_scene.load() != nullptr && g_watcher.load() == ::getpid();
}

[[noreturn]] void end_the_process(const ProcessEnd& end) noexcept {
  if (g_ending.exchange(true)) {
    while (true) ::pause();  // another thread is ending the process already
  }
  report_process_end(g_scene.load(), end);
}

long write_for_report(int fd, std::string_view text) noexcept {
  while (true) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written >= 0 || errno != EINTR) return static_cast<long>(written);
  }
}

void end_process_now(int status) noexcept {
  ::_exit(status);
}

struct ProcessEndWatch::Replaced {
  std::array<struct sigaction, kFatalSignals.size()> actions{};
};

ProcessEndWatch::ProcessEndWatch(const ProcessEndScene& scene) {
  // Allocated first: memory that runs out here leaves nothing watched.
  auto replaced = std::make_unique<Replaced>();
  const ProcessEndScene* none = nullptr;
  if (!g_scene.compare_exchange_strong(none, &scene)) return;
  g_watcher.store(::getpid());
  replaced_ = std::move(replaced);
  register_exit_handlers();
  struct sigaction action {};
  action.sa_sigaction = &on_fatal_signal;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (std::size_t at = 0; at < kFatalSignals.size(); ++at) {
    ::sigaction(kFatalSignals[at].number, &action, &replaced_->actions[at]);
  }
  watch_terminate_and_outside_failures();
}

ProcessEndWatch::~ProcessEndWatch() {
  if (!replaced_) return;
  unwatch_terminate_and_outside_failures();
  for (std::size_t at = 0; at < kFatalSignals.size(); ++at) {
    ::sigaction(kFatalSignals[at].number, &replaced_->actions[at], nullptr);
  }
  g_scene.store(nullptr);
}

}  // namespace vesk::runner
