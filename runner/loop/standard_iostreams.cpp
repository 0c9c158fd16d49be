// The standard iostreams of every program that links the runner: including <iostream> has them
// built before main.
#include "runner/loop/standard_iostreams.hpp"

#include <iostream>

namespace vesk::runner {

StandardIostreams standard_iostreams() {
  return {&std::cout, &std::cerr, &std::clog};
}

}  // namespace vesk::runner
