// parse_cli against the same grammar declared with CLI11, on the same argument vectors: time and
// heap allocations per parse. parse_cli builds its tree on every call, so CLI11 is measured both
// building its tree on every iteration and parsing alone on a tree built once.
#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "parse/allocation_counter.hpp"
#include "peer_cli11/cli11_grammar.hpp"
#include "vesk/grammar.hpp"

namespace {

using vesk::bench::build_cli11_grammar;
using vesk::bench::Cli11Grammar;
using vesk::bench::parse_with_cli11;

// One command line together with the result it must give. An empty command marks a vector that has
// to fail in both parsers. An empty live_command means that CLI11 must report no nested
// subcommand, as for poll_session.
struct BenchVector {
  std::string_view name;
  std::vector<const char*> argv;  // program name first; CLI11 wants NUL-terminated items
  std::string_view command;       // the top-level subcommand both must choose; empty: must fail
  std::string_view live_command;  // under `live`, the subcommand both must choose
};

// The list is built on the first call and lives until the program ends, so the agreement check and
// the registration in main go over the same vectors.
const std::vector<BenchVector>& bench_vectors() {
  static const std::vector<BenchVector> vectors = {
      {"live_start", {"vesk", "live", "start", "waffle", "--period", "600"}, "live", "start"},
      {"poll_session", {"vesk", "poll", "myid", "--session-id", "abc"}, "poll", ""},
      {"send", {"vesk", "send", "target", "from"}, "send", ""},
      {"live_amend_signoff_list",
       {"vesk", "live", "amend-signoff", "doyle", "extra", "work", "done"},
       "live",
       "amend-signoff"},
      {"failing_unknown", {"vesk", "foobar"}, "", ""},
  };
  return vectors;
}

// The views point at the argument strings themselves and the text is not copied. An iterator does
// not convert to string_view, so the braces pick the vector's range constructor, not a list of two
// items.
std::vector<std::string_view> words_of(const BenchVector& vector) {
  return {vector.argv.begin(), vector.argv.end()};
}

// Call it after the benchmark loop, when the iteration count is final: 1000 allocations over 500
// iterations give 2 per parse. The right side of the assignment is evaluated first, so what the
// new counter entry allocates is not in the figure.
void count_allocations(benchmark::State& state, std::size_t before) {
  state.counters["allocs_per_parse"] =
      benchmark::Counter(static_cast<double>(vesk::bench::allocation_count() - before) /
                         static_cast<double>(state.iterations()));
}

void parse_ours(benchmark::State& state, const BenchVector& vector) {
  const std::vector<std::string_view> words = words_of(vector);
  // The count is read after the words are converted, so the allocation for that vector is not
  // charged to the parses.
  const std::size_t before = vesk::bench::allocation_count();
  for (auto _ : state) {
    auto outcome = vesk::cli::parse_cli(words);
    // The result is otherwise unused, and without this the compiler could drop work that leads to
    // it. The outcome is destroyed inside the iteration, so its destruction is timed too.
    benchmark::DoNotOptimize(outcome);
  }
  count_allocations(state, before);
}

void parse_cli11_building(benchmark::State& state, const BenchVector& vector) {
  const std::size_t before = vesk::bench::allocation_count();
  for (auto _ : state) {
    // The grammar is local to the iteration, so building and destroying the whole CLI11 tree
    // counts towards both the time and the allocations.
    Cli11Grammar grammar = build_cli11_grammar();
    auto outcome = parse_with_cli11(grammar, vector.argv);
    benchmark::DoNotOptimize(outcome);
  }
  count_allocations(state, before);
}

void parse_cli11_prebuilt(benchmark::State& state, const BenchVector& vector) {
  // Building comes before the count is read and before the timed loop, which leaves parsing alone
  // to be measured. Each iteration parses with the same application and slots.
  Cli11Grammar grammar = build_cli11_grammar();
  const std::size_t before = vesk::bench::allocation_count();
  for (auto _ : state) {
    auto outcome = parse_with_cli11(grammar, vector.argv);
    benchmark::DoNotOptimize(outcome);
  }
  count_allocations(state, before);
}

// Both parsers must do the same work on every vector, or the comparison means nothing.
bool peers_agree(const BenchVector& vector) {
  const bool ours_parsed =
      std::holds_alternative<vesk::cli::Cli>(vesk::cli::parse_cli(words_of(vector)));
  // The grammar must outlive the outcome, whose names are views into the strings that the
  // application holds.
  Cli11Grammar grammar = build_cli11_grammar();
  const auto theirs = parse_with_cli11(grammar, vector.argv);
  // For failing_unknown the command is empty, so both sides must fail and CLI11's two names must
  // be empty. For live_start both must parse, and CLI11 must have chosen live and then start.
  const bool must_parse = !vector.command.empty();
  const bool agree = ours_parsed == must_parse && theirs.parsed == must_parse &&
                     theirs.command == vector.command && theirs.live_command == vector.live_command;
  if (!agree) {
    std::fprintf(stderr, "%.*s: ours %s, CLI11 %s (chose '%.*s' '%.*s', exit code %d)\n",
                 static_cast<int>(vector.name.size()), vector.name.data(),
                 ours_parsed ? "parsed" : "failed", theirs.parsed ? "parsed" : "failed",
                 static_cast<int>(theirs.command.size()), theirs.command.data(),
                 static_cast<int>(theirs.live_command.size()), theirs.live_command.data(),
                 theirs.error_exit_code);
  }
  return agree;
}

}  // namespace

int main(int argc, char** argv) {
  // Initialize takes the options it knows out of argv, so what is left for the next check is
  // unrecognised and ends the program.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bool agree = true;
  // peers_agree stands on the left of && so that it still runs after a disagreement, and every
  // differing vector is printed before the program gives up.
  for (const BenchVector& vector : bench_vectors()) agree = peers_agree(vector) && agree;
  if (!agree) return 1;

  // Registration has to precede RunSpecifiedBenchmarks. The three variants of a vector are
  // registered one after the other, which keeps their figures together.
  for (const BenchVector& vector : bench_vectors()) {
    const std::string name(vector.name);
    benchmark::RegisterBenchmark(("ours/" + name).c_str(), parse_ours, vector);
    benchmark::RegisterBenchmark(("cli11_build_parse/" + name).c_str(), parse_cli11_building,
                                 vector);
    benchmark::RegisterBenchmark(("cli11_prebuilt/" + name).c_str(), parse_cli11_prebuilt, vector);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
