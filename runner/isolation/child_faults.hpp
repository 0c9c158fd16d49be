// How a child process that runs one case ends on a fault that nothing handles, one
// implementation for each system: at once, in a way that the run reads from its end.
#pragma once

namespace vesk::runner {

// On POSIX the fault's signal ends the child and the run reads the signal from its status:
// nothing to do. On Windows the system hands such a fault to a debugger first (Wine starts its
// own, which writes its dump into the case's output, and which never ends a thread that
// overflowed its stack, so that the run waited for the child for ever): the child ends at once
// instead, with the exception's code as its exit status, which the run reports. A stack
// overflow ends it on first sight, before any handler of the case's: too little stack is left
// to search for one.
void end_on_unhandled_faults();

}  // namespace vesk::runner
