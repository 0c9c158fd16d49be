// The signals that POSIX names; a system's signals of its own go by their numbers.
#include <signal.h>

#include <array>

#include "runner/isolation/signal_abbreviation.hpp"

namespace vesk::runner {
namespace {

struct NamedSignal {
  int number;
  const char* abbreviation;
};

// Numbers come from the system's macros because they differ between systems: SIGBUS is 7 on x86
// Linux and 10 on macOS. The array size must follow the list, as a spare element would be zeroed
// and match signal 0.
constexpr std::array<NamedSignal, 27> kPosixSignals{{
    {SIGABRT, "ABRT"},     {SIGALRM, "ALRM"}, {SIGBUS, "BUS"},   {SIGCHLD, "CHLD"},
    {SIGCONT, "CONT"},     {SIGFPE, "FPE"},   {SIGHUP, "HUP"},   {SIGILL, "ILL"},
    {SIGINT, "INT"},       {SIGKILL, "KILL"}, {SIGPIPE, "PIPE"}, {SIGPROF, "PROF"},
    {SIGQUIT, "QUIT"},     {SIGSEGV, "SEGV"}, {SIGSTOP, "STOP"}, {SIGSYS, "SYS"},
    {SIGTERM, "TERM"},     {SIGTRAP, "TRAP"}, {SIGTSTP, "TSTP"}, {SIGTTIN, "TTIN"},
    {SIGTTOU, "TTOU"},     {SIGURG, "URG"},   {SIGUSR1, "USR1"}, {SIGUSR2, "USR2"},
    {SIGVTALRM, "VTALRM"}, {SIGXCPU, "XCPU"}, {SIGXFSZ, "XFSZ"},
}};

}  // namespace

// Searches the table in order; the text returned is a literal, so callers need not free it. Signal
// 0 or a real-time signal matches nothing and gives null.
const char* signal_abbreviation(int signal) {
  for (const NamedSignal& named : kPosixSignals) {
    if (named.number == signal) return named.abbreviation;
  }
  return nullptr;
}

}  // namespace vesk::runner
