// Names no standard iostream: linked statically, the program has none, and the runner neither
// builds nor routes them, while C stdio stays routed. Exit status 0 when so.
#include <cstdio>
#include <string>

#include "runner/loop/output_capture.hpp"
#include "runner/loop/standard_iostreams.hpp"

int main() {
  const vesk::runner::StandardIostreams iostreams = vesk::runner::standard_iostreams();
  if (iostreams.out != nullptr || iostreams.err != nullptr || iostreams.log != nullptr) {
    std::fputs("a standard iostream is linked in although nothing names it\n", stderr);
    return 1;
  }
  // The POSIX build without Linux's interfaces routes no C stdio at all.
  if (VESK_PORTABLE_POSIX_BUILD) return 0;
  std::FILE* const console = stdout;
  vesk::runner::install_output_routing();
  std::string captured;
  {
    const vesk::runner::ScopedCapture capture(captured);
    std::printf("captured");
  }
  vesk::runner::remove_output_routing();
  if (captured != "captured" || stdout != console) {
    std::fputs("C stdio was not routed as before\n", stderr);
    return 1;
  }
  return 0;
}
