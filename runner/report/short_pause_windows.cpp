/*
 * Pauses through the system's Sleep, whose unit is the millisecond.
 */
#include <windows.h>

#include "runner/report/short_pause.hpp"

namespace vesk::runner {

void pause_a_millisecond() noexcept {
  ::Sleep(1);
}

}  // namespace vesk::runner
