/*
 * Looks the signal's abbreviation up in the GNU C library's own table.
 */
#include <string.h>

#include "runner/isolation/signal_abbreviation.hpp"

namespace vesk::runner {

const char* signal_abbreviation(int signal) {
  return ::sigabbrev_np(signal);
}

}  // namespace vesk::runner
