#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <exception>
#include <string_view>

#include "runner/case_model/case_thread.hpp"
#include "runner/loop/output_capture.hpp"
#include "runner/loop/process_end_watch.hpp"
#include "runner/threads/signal_stack.hpp"

namespace vesk::runner {
namespace {

constexpr int kFailureStatus = 101;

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
// What std::terminate did before the watch, for the ends that are not the run's.
std::atomic<std::terminate_handler> g_previous_terminate{nullptr};

// Set by the first thread that ends the process.
std::atomic<bool> g_ending{false};

bool watching() {
  return g_scene.load() != nullptr && g_watcher.load() == ::getpid();
}

// Collects a line in a fixed buffer and writes it out whole; allocates nothing.
class SafeWriter {
 public:
  explicit SafeWriter(int fd) : fd_(fd) {}
  SafeWriter(const SafeWriter&) = delete;
  SafeWriter& operator=(const SafeWriter&) = delete;
  ~SafeWriter() { flush(); }

  SafeWriter& operator<<(std::string_view text) {
    while (!text.empty()) {
      if (used_ == buffer_.size()) flush();
      const std::size_t taken = std::min(text.size(), buffer_.size() - used_);
      std::copy_n(text.data(), taken, buffer_.data() + used_);
      used_ += taken;
      text.remove_prefix(taken);
    }
    return *this;
  }

  SafeWriter& operator<<(long number) {
    std::array<char, 24> digits{};
    std::size_t at = digits.size();
    const bool negative = number < 0;
    unsigned long rest =
        negative ? 0UL - static_cast<unsigned long>(number) : static_cast<unsigned long>(number);
    do {
      digits[--at] = static_cast<char>('0' + rest % 10);
      rest /= 10;
    } while (rest != 0);
    if (negative) digits[--at] = '-';
    return *this << std::string_view(digits.data() + at, digits.size() - at);
  }

  void flush() {
    std::string_view left(buffer_.data(), used_);
    used_ = 0;
    write_all(fd_, left);
  }

  static void write_all(int fd, std::string_view text) {
    while (!text.empty()) {
      const ssize_t written = ::write(fd, text.data(), text.size());
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) return;  // nobody to tell: the exit status still says it
      text.remove_prefix(static_cast<std::size_t>(written));
    }
  }

 private:
  int fd_;
  std::array<char, 1024> buffer_{};
  std::size_t used_ = 0;
};

// What ended the process, as the report's line says it.
struct ProcessEnd {
  enum class Kind { Signal, Exit, QuickExit, Terminate, OutsideFailure };
  Kind kind = Kind::Signal;
  long number = 0;  // the signal, or exit's status
  // For std::terminate: the exception's what(), when it is a std::exception.
  enum class Exception { None, Text, NotText } exception = Exception::None;
  std::string_view what = {};
};

ProcessEnd end_of_kind(ProcessEnd::Kind kind, long number = 0) {
  ProcessEnd end;
  end.kind = kind;
  end.number = number;
  return end;
}

std::string_view signal_name(int number) {
  for (const FatalSignal& fatal : kFatalSignals) {
    if (fatal.number == number) return fatal.name;
  }
  return "signal";
}

void describe(SafeWriter& line, const ProcessEnd& end) {
  switch (end.kind) {
    case ProcessEnd::Kind::Signal:
      line << "by signal " << signal_name(static_cast<int>(end.number)) << " (" << end.number
           << ")";
      return;
    case ProcessEnd::Kind::Exit:
      line << "by calling exit with status " << end.number;
      return;
    case ProcessEnd::Kind::QuickExit:
      line << "by calling quick_exit";
      return;
    case ProcessEnd::Kind::Terminate:
      line << "by std::terminate";
      if (end.exception == ProcessEnd::Exception::Text) {
        line << ", with the exception \"" << end.what << "\"";
      } else if (end.exception == ProcessEnd::Exception::NotText) {
        line << ", with an exception that is not a std::exception";
      } else {
        line << ", without an exception";
      }
      return;
    case ProcessEnd::Kind::OutsideFailure:
      line << "by calling vesk::runner::fail";
      return;
  }
}

void name_the_running_cases(SafeWriter& line, const RunningCaseBoard* running) {
  bool named = false;
  for (std::size_t place = 0; running != nullptr && place < running->capacity(); ++place) {
    if (const CaseDescriptor* descriptor = running->at(place)) {
      line << (named ? ", " : ", while these cases ran: ") << descriptor->name;
      named = true;
    }
  }
  if (!named) line << ", while no case ran";
}

// The report of the process end, then the end itself.
[[noreturn]] void end_the_process(const ProcessEnd& end) noexcept {
  if (g_ending.exchange(true)) {
    while (true) ::pause();  // another thread is ending the process already
  }
  const ProcessEndScene* scene = g_scene.load();
  if (scene == nullptr) ::_exit(kFailureStatus);
  if (scene->console != nullptr) SafeWriter::write_all(scene->stdout_fd, scene->console->seal());
  const CaseDescriptor* descriptor = running_case();
  {
    SafeWriter line(scene->stderr_fd);
    if (descriptor != nullptr) {
      line << "error: case " << descriptor->name << " ended the process ";
      describe(line, end);
    } else {
      line << "error: a thread that is not a case's own ended the process ";
      describe(line, end);
      name_the_running_cases(line, scene->running);
    }
    line << "\n";
  }
  if (const std::string* captured = descriptor != nullptr ? current_capture() : nullptr) {
    SafeWriter::write_all(scene->stderr_fd, *captured);
    if (!captured->empty() && captured->back() != '\n')
      SafeWriter::write_all(scene->stderr_fd, "\n");
  }
  ::_exit(kFailureStatus);
}

void on_fatal_signal(int number, siginfo_t* /*info*/, void* /*context*/) {
  if (!watching()) {
    // The watch has just gone, or this is a process that a case forked: the signal takes its
    // default course.
    ::signal(number, SIG_DFL);
    ::raise(number);
    return;
  }
  end_the_process(end_of_kind(ProcessEnd::Kind::Signal, number));
}

void on_exit_called(int status, void* /*unused*/) {
  if (!watching()) return;  // the program's own exit after the run, or a forked process's
  end_the_process(end_of_kind(ProcessEnd::Kind::Exit, status));
}

void on_quick_exit_called() {
  if (!watching()) return;
  end_the_process(end_of_kind(ProcessEnd::Kind::QuickExit));
}

[[noreturn]] void on_terminate() noexcept {
  if (!watching()) {
    if (const std::terminate_handler previous = g_previous_terminate.load()) previous();
    std::abort();
  }
  // Not in a signal handler: the exception may be looked at.
  ProcessEnd end = end_of_kind(ProcessEnd::Kind::Terminate);
  if (const std::exception_ptr current = std::current_exception()) {
    end.exception = ProcessEnd::Exception::NotText;
    try {
      std::rethrow_exception(current);
    } catch (const CaseStop& stop) {
      end.exception = ProcessEnd::Exception::Text;
      end.what = stop.message();
    } catch (const std::exception& error) {
      end.exception = ProcessEnd::Exception::Text;
      end.what = error.what();
    } catch (...) {
    }
  }
  end_the_process(end);
}

void on_outside_failure() noexcept {
  if (!watching()) return;
  end_the_process(end_of_kind(ProcessEnd::Kind::OutsideFailure));
}

// Exit handlers cannot be taken back: they are registered once and do nothing without a watch.
void register_exit_handlers() {
  [[maybe_unused]] static const bool registered = [] {
#ifdef __GLIBC__
    ::on_exit(&on_exit_called, nullptr);
#endif
    std::at_quick_exit(&on_quick_exit_called);
    return true;
  }();
}

}  // namespace

struct ProcessEndWatch::Replaced {
  std::array<struct sigaction, kFatalSignals.size()> actions{};
  ScopedSignalStack main_stack;  // the loop's thread may run a case too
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
  g_previous_terminate.store(std::set_terminate(&on_terminate));
  set_outside_failure_end(&on_outside_failure);
}

ProcessEndWatch::~ProcessEndWatch() {
  if (!replaced_) return;
  set_outside_failure_end(nullptr);
  std::set_terminate(g_previous_terminate.load());
  for (std::size_t at = 0; at < kFatalSignals.size(); ++at) {
    ::sigaction(kFatalSignals[at].number, &replaced_->actions[at], nullptr);
  }
  g_scene.store(nullptr);
}

}  // namespace vesk::runner
