// Cases that end the process with a fault on Windows, for tests/windows/run.sh: the report of the
// case that ended the process when it runs in the run's own process, and the run's note on the
// case's process under --isolate, both with the text that the case wrote first; and cases that
// pass.
#include <cstdio>
#include <iostream>

#include "deeper_than_any_stack.hpp"
#include "vesk/case_runner.hpp"

namespace {

void overflows_its_stack() {
  std::cout << "said so first" << std::endl;
  std::printf("%d\n", vesk::misbehaving::deeper(0));
}

void touches_a_bad_address() {
  std::cout << "said so first" << std::endl;
  *static_cast<volatile int*>(nullptr) = 1;
}

void passes() {}

}  // namespace

int main(int argc, char** argv) {
  static const vesk::runner::CaseDescriptor cases[] = {
      vesk::runner::describe_case("overflows_its_stack", overflows_its_stack),
      vesk::runner::describe_case("touches_a_bad_address", touches_a_bad_address),
      vesk::runner::describe_case("passes", passes),
      // A name outside the ANSI code page, which a child process under --isolate must find.
      vesk::runner::describe_case("passes_\u03c9\u65e5", passes),
  };
  return vesk::runner::run_main(argc, argv, cases);
}
