/*
 * Gives the shared declaration an empty body, so callers need no system check.
 */
#include "runner/isolation/child_faults.hpp"

namespace vesk::runner {

void end_on_unhandled_faults() {}

}  // namespace vesk::runner
