// The standard iostreams of a statically linked executable, present only when some part of the
// program names them (see standard_iostreams.hpp). The static link takes a stream's object out
// of the C++ runtime's archive only for a reference to it, and every such reference comes from
// code that includes <iostream>, which has the streams built before main. A weak reference to
// the stream's symbol takes nothing out of the archive: it is null when nothing else did.
//
// Only for the GNU C++ runtime on ELF systems, whose symbols these are; elsewhere the streams are
// always taken, as standard_iostreams.cpp takes them.
#include "runner/loop/standard_iostreams.hpp"

#if defined(__GLIBCXX__) && defined(__ELF__)

namespace vesk::runner {

// std::cout, std::cerr and std::clog by their symbols, without a reference that would take them.
extern std::ostream g_cout_if_named __asm__("_ZSt4cout") __attribute__((weak));
extern std::ostream g_cerr_if_named __asm__("_ZSt4cerr") __attribute__((weak));
extern std::ostream g_clog_if_named __asm__("_ZSt4clog") __attribute__((weak));

StandardIostreams standard_iostreams() {
  return {&g_cout_if_named, &g_cerr_if_named, &g_clog_if_named};
}

}  // namespace vesk::runner

#else

#include <iostream>

namespace vesk::runner {

StandardIostreams standard_iostreams() {
  return {&std::cout, &std::cerr, &std::clog};
}

}  // namespace vesk::runner

#endif
