#include "runner/isolation/child_end_text.hpp"
#include "runner/isolation/signal_abbreviation.hpp"

namespace vesk::runner::messages {
namespace {

// "SIGSEGV (11)", or the number alone for a signal without an abbreviation.
std::string signal_text(int signal) {
  const char* name = signal_abbreviation(signal);
  const std::string number = std::to_string(signal);
  return name != nullptr ? "SIG" + std::string(name) + " (" + number + ")" : number;
}

}  // namespace

std::string child_end_text(int signal, int status) {
  return signal != 0 ? "was ended by signal " + signal_text(signal)
                     : "exited with status " + std::to_string(status);
}

}  // namespace vesk::runner::messages
