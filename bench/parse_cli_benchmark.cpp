// parse_cli on typical vectors, with the heap allocations each parse makes.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string_view>
#include <vector>

#include "cli/parse_cli.hpp"

namespace {
// Atomic because operator new may be called from several threads at once. It is
// constant-initialised, so allocations made during static initialisation find it ready.
std::atomic<std::size_t> allocations{0};
}  // namespace

// The default operator new[] forwards here, so array allocations are counted as well. A request
// for zero bytes asks malloc for one, because malloc(0) may return null, which would be taken for
// a failure.
void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}
// The replacement pairs malloc with free; g++ cannot see that through the replaced operators.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }

namespace {

// The argument vector is built for the parameter before the body reads the counter, so its own
// allocation stays out of the figure.
void parse(benchmark::State& state, std::vector<std::string_view> args) {
  const std::size_t before = allocations.load();
  for (auto _ : state) {
    auto outcome = vesk::cli::parse_cli(args);
    benchmark::DoNotOptimize(outcome);
  }
  // The difference is spread over the iterations run: 600 allocations in 200 iterations give 3.
  state.counters["allocs/parse"] = benchmark::Counter(
      static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations()));
}

// The commas within the braces split the list into several macro arguments; BENCHMARK_CAPTURE is
// variadic and passes them on together as one initialiser.
BENCHMARK_CAPTURE(parse, live_start, {"vesk", "live", "start", "waffle", "--period", "600"});
BENCHMARK_CAPTURE(parse, poll_session, {"vesk", "poll", "myid", "--session-id", "abc"});
BENCHMARK_CAPTURE(parse, send, {"vesk", "send", "target", "from"});
BENCHMARK_CAPTURE(parse, amend_signoff_list,
                  {"vesk", "live", "amend-signoff", "doyle", "extra", "work", "done"});
BENCHMARK_CAPTURE(parse, context_save_list,
                  {"vesk", "live", "context-save", "selfid", "summary", "text"});
BENCHMARK_CAPTURE(parse, echo_commune_last,
                  {"vesk", "_echo-commune", "uuid", "self", "psyche", "--force"});
BENCHMARK_CAPTURE(parse, failing_unknown, {"vesk", "foobar"});
BENCHMARK_CAPTURE(parse, failing_conflict, {"vesk", "list", "--all", "--offline"});

}  // namespace

// This defines main, so it has to stay outside the unnamed namespace.
BENCHMARK_MAIN();
