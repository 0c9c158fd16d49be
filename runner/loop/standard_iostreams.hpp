// The standard iostreams that the output routing takes over: std::cout, std::cerr and std::clog.
//
// Every program that includes <iostream> has the C++ runtime build the eight standard streams
// and the whole classic locale before main (a tenth of a millisecond for a process that runs
// one case). A program of which no part names these streams cannot write to them, and then
// nothing needs routing. Two implementations, chosen by the link:
// - standard_iostreams.cpp, in the loop library, includes <iostream>: the streams are there, and
//   built, in every program that links the runner.
// - standard_iostreams_if_named.cpp, which a statically linked executable links in its place
//   (vesk_link_runner_statically): a stream is there only when some part of the program names
//   it, and that part has it built before main; otherwise it is absent. It finds the streams by
//   weak references, which is sound only where the C++ runtime is linked into the executable:
//   a shared runtime always has the streams, built or not.
#pragma once

#include <ostream>

namespace vesk::runner {

struct StandardIostreams {
  std::ostream* out = nullptr;  // std::cout
  std::ostream* err = nullptr;  // std::cerr
  std::ostream* log = nullptr;  // std::clog
};

// The program's standard iostreams; each null where the program has none.
StandardIostreams standard_iostreams();

}  // namespace vesk::runner
