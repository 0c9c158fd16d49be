/*
 * Pauses with one nanosleep call, which a signal can cut short.
 */
#include <time.h>

#include "runner/report/short_pause.hpp"

namespace vesk::runner {

void pause_a_millisecond() noexcept {
  const timespec pause{0, 1'000'000};
  ::nanosleep(&pause, nullptr);
}

}  // namespace vesk::runner
