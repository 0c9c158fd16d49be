// A runner over cases that misbehave the way real cases do: besides two that pass and one that
// fails, each of the others ends the process in its own way. The tests pick the cases by name.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <thread>

#include "deeper_than_any_stack.hpp"
#include "vesk/case_runner.hpp"

extern char** environ;

namespace {

using vesk::runner::describe_case;

// Lets the cases that do not end the process be reported first when several run at once.
void after_the_others() {
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

void says_so_first() {
  std::printf("printf before the end\n");
  std::cout << "cout before the end" << std::endl;
  std::fputs("stderr without a line end", stderr);
}

void passes() {}

void fails() {
  vesk::runner::fail("expected 4, got 5");
}

void aborts() {
  after_the_others();
  says_so_first();
  std::abort();
}

void touches_a_bad_address() {
  after_the_others();
  says_so_first();
  // Not null, which a sanitizer would catch first, but as unmapped.
  volatile std::uintptr_t unmapped = 16;
  *reinterpret_cast<volatile int*>(unmapped) = 1;
}

void overflows_its_stack() {
  after_the_others();
  says_so_first();
  std::printf("%d\n", vesk::misbehaving::deeper(0));
}

void traps() {
  after_the_others();
  says_so_first();
  __builtin_trap();
}

void raises_sigbus() {
  after_the_others();
  ::raise(SIGBUS);
}

void raises_sigfpe() {
  after_the_others();
  ::raise(SIGFPE);
}

struct ThrowsWhenDestroyed {
  ~ThrowsWhenDestroyed() noexcept(false) { throw std::runtime_error("thrown by a destructor"); }
};

void throws_from_a_destructor_while_unwinding() {
  after_the_others();
  says_so_first();
  ThrowsWhenDestroyed object;
  throw std::runtime_error("thrown first");
}

[[gnu::noinline]] void throw_logic_error() {
  throw std::logic_error("thrown out of a noexcept function");
}

[[gnu::noinline]] void throw_a_number() {
  throw 42;
}

void call_noexcept(void (*thrower)()) noexcept {
  thrower();
}

void throws_out_of_noexcept() {
  after_the_others();
  call_noexcept(throw_logic_error);
}

void throws_a_number_out() {
  after_the_others();
  call_noexcept(throw_a_number);
}

void exits() {
  after_the_others();
  says_so_first();
  std::exit(3);
}

void quick_exits() {
  after_the_others();
  says_so_first();
  std::quick_exit(4);
}

void fails_on_a_helper_thread() {
  after_the_others();
  says_so_first();
  std::thread worker([] { vesk::runner::fail("the worker computed 5, expected 4"); });
  worker.join();
}

// Never returns, and does not end when asked to: it must be killed. Tells its process's number
// through the file that MISBEHAVING_PID_FILE names, when set.
void never_returns() {
  ::signal(SIGTERM, SIG_IGN);
  if (const char* path = std::getenv("MISBEHAVING_PID_FILE")) {
    if (std::FILE* file = std::fopen(path, "w")) {
      std::fprintf(file, "%d\n", static_cast<int>(::getpid()));
      std::fclose(file);
    }
  }
  while (true) std::this_thread::sleep_for(std::chrono::seconds(1));
}

// Starts a process that outlives the case and holds its standard output and error open, and
// tells that process's number as never_returns does.
void leaves_a_process_behind() {
  char sleep[] = "sleep";
  char thirty[] = "30";
  char* arguments[] = {sleep, thirty, nullptr};
  pid_t behind = 0;
  if (::posix_spawnp(&behind, "sleep", nullptr, nullptr, arguments, environ) != 0) {
    vesk::runner::fail("could not start sleep");
  }
  if (const char* path = std::getenv("MISBEHAVING_PID_FILE")) {
    if (std::FILE* file = std::fopen(path, "w")) {
      std::fprintf(file, "%d\n", static_cast<int>(behind));
      std::fclose(file);
    }
  }
  std::printf("left sleep running\n");
}

// Forks processes that end as a case may not: each must end alone, as it would without the
// runner, and the case passes.
void forks_children_that_end() {
  for (const int how : {0, 1, 2}) {
    const pid_t child = ::fork();
    if (child == 0) {
      if (how == 0) std::exit(7);
      if (how == 1) std::abort();
      volatile std::uintptr_t unmapped = 16;
  *reinterpret_cast<volatile int*>(unmapped) = 1;
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    const bool as_without_runner =
        how == 0 ? WIFEXITED(status) && WEXITSTATUS(status) == 7 : WIFSIGNALED(status);
    if (!as_without_runner) vesk::runner::fail("a forked child ended otherwise");
  }
}

// A helper started for the case carries its failure to the case when joined.
void joins_a_failed_helper() {
  vesk::runner::HelperThread helper(
      [] { vesk::runner::fail("the helper computed 5, expected 4"); });
  helper.join();
  std::printf("not reached\n");
}

void joins_a_helper_that_passes() {
  int computed = 0;
  vesk::runner::HelperThread helper([&computed] { computed = 2 + 2; });
  helper.join();
  if (computed != 4) vesk::runner::fail("the helper did not run");
}

void crashes_on_a_helper_thread() {
  after_the_others();
  std::thread worker([] { std::abort(); });
  worker.join();
}

const vesk::runner::CaseDescriptor kCases[] = {
    describe_case("a_passes", passes),
    describe_case("b_fails", fails),
    describe_case("aborts", aborts),
    describe_case("touches_a_bad_address", touches_a_bad_address),
    describe_case("overflows_its_stack", overflows_its_stack),
    describe_case("traps", traps),
    describe_case("raises_sigbus", raises_sigbus),
    describe_case("raises_sigfpe", raises_sigfpe),
    describe_case("throws_from_a_destructor_while_unwinding",
                  throws_from_a_destructor_while_unwinding),
    describe_case("throws_out_of_noexcept", throws_out_of_noexcept),
    describe_case("throws_a_number_out", throws_a_number_out),
    describe_case("exits", exits),
    describe_case("quick_exits", quick_exits),
    describe_case("fails_on_a_helper_thread", fails_on_a_helper_thread),
    describe_case("crashes_on_a_helper_thread", crashes_on_a_helper_thread),
    describe_case("never_returns", never_returns),
    describe_case("c_fails_too", fails),
    describe_case("leaves_a_process_behind", leaves_a_process_behind),
    describe_case("forks_children_that_end", forks_children_that_end),
    describe_case("joins_a_failed_helper", joins_a_failed_helper),
    describe_case("joins_a_helper_that_passes", joins_a_helper_that_passes),
};

}  // namespace

// A program's own C functions may have any name: none of them meets a name of the runner's
// (functions of its own that the system calls back, say).
extern "C" int case_thread_main() {
  return 0;
}
extern "C" int on_fatal_signal() {
  return 0;
}
extern "C" int on_quick_exit_called() {
  return 0;
}

int main(int argc, char** argv) {
  if (argc > 1 && std::string_view(argv[1]) == "--fail-before-run-main") {
    vesk::runner::fail("failed before the run");
  }
  return vesk::runner::run_main(argc, argv, kCases);
}
