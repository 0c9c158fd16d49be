// Per-case overhead of the run loop: synthetic catalogues of trivial cases run through
// execute_run at several worker counts, against the cost of creating and joining one thread with
// the loop's default 2 MiB stack. Prints one tab-separated line per figure, each the median of
// several runs:
//   run_loop <cases> <workers> <microseconds per case>
//   thread_create_join <microseconds per thread>
#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "runner/loop/run_loop.hpp"
#include "runner/options/select_cases.hpp"
#include "runner/report/run_report.hpp"
#include "vesk/case_runner/case_model.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using vesk::runner::CaseDescriptor;
using vesk::runner::SelectedCase;

constexpr std::size_t kStackSize = 2 * 1024 * 1024;

// Discards every event, so that only the loop's own work is measured.
class NullReport final : public vesk::runner::RunReport {};

void trivial_case() {}

// A catalogue of `count` trivial cases with distinct names; the names outlive the descriptors.
class SyntheticCatalogue {
 public:
  explicit SyntheticCatalogue(std::size_t count) {
    names_.reserve(count);
    descriptors_.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
      names_.push_back("case_" + std::to_string(i));
      CaseDescriptor descriptor;
      descriptor.name = names_.back();
      descriptor.entry = &trivial_case;
      descriptors_.push_back(descriptor);
    }
    for (const CaseDescriptor& descriptor : descriptors_) {
      selection_.push_back(SelectedCase{&descriptor, false});
    }
  }
  const std::vector<SelectedCase>& selection() const { return selection_; }

 private:
  std::vector<std::string> names_;
  std::vector<CaseDescriptor> descriptors_;
  std::vector<SelectedCase> selection_;
};

double median(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  const std::size_t middle = samples.size() / 2;
  return samples.size() % 2 == 1 ? samples[middle] : (samples[middle - 1] + samples[middle]) / 2;
}

double microseconds(Clock::duration elapsed) {
  return std::chrono::duration<double, std::micro>(elapsed).count();
}

double run_loop_us_per_case(const SyntheticCatalogue& catalogue, std::size_t workers) {
  vesk::runner::RunLoopConfig config;
  config.workers = workers;
  config.stack_size = kStackSize;
  NullReport report;
  const Clock::time_point start = Clock::now();
  const vesk::runner::RunState state =
      vesk::runner::execute_run(config, catalogue.selection(), 0, report);
  const double elapsed = microseconds(Clock::now() - start);
  if (state.passed != catalogue.selection().size()) {
    std::fprintf(stderr, "run loop passed %zu of %zu trivial cases\n", state.passed,
                 catalogue.selection().size());
    std::exit(1);
  }
  return elapsed / static_cast<double>(catalogue.selection().size());
}

void* thread_body(void*) {
  return nullptr;
}

double thread_create_join_us(std::size_t threads) {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, kStackSize);
  const Clock::time_point start = Clock::now();
  for (std::size_t i = 0; i < threads; ++i) {
    pthread_t thread;
    if (pthread_create(&thread, &attributes, &thread_body, nullptr) != 0) {
      std::fprintf(stderr, "pthread_create failed\n");
      std::exit(1);
    }
    pthread_join(thread, nullptr);
  }
  const double elapsed = microseconds(Clock::now() - start);
  pthread_attr_destroy(&attributes);
  return elapsed / static_cast<double>(threads);
}

// Fewer rounds for the big catalogues keep the whole figure within a couple of minutes.
std::size_t rounds_for(std::size_t cases) {
  if (cases >= 100000) return 3;
  return cases >= 10000 ? 5 : 9;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::size_t> case_counts = {1000, 10000, 100000};
  if (argc > 1) {
    case_counts.clear();
    for (int i = 1; i < argc; ++i) case_counts.push_back(std::strtoull(argv[i], nullptr, 10));
  }
  const std::vector<std::size_t> worker_counts = {1, 2, 8};

  // Each round takes one sample of every figure in turn, so that a change of load on the shared
  // machine falls on all of them alike rather than on whichever happened to run then.
  std::vector<double> thread_samples;
  for (std::size_t cases : case_counts) {
    const SyntheticCatalogue catalogue(cases);
    std::vector<std::vector<double>> samples(worker_counts.size());
    for (std::size_t round = 0; round < rounds_for(cases); ++round) {
      thread_samples.push_back(thread_create_join_us(2000));
      for (std::size_t w = 0; w < worker_counts.size(); ++w) {
        samples[w].push_back(run_loop_us_per_case(catalogue, worker_counts[w]));
      }
    }
    for (std::size_t w = 0; w < worker_counts.size(); ++w) {
      std::printf("run_loop\t%zu\t%zu\t%.3f\n", cases, worker_counts[w], median(samples[w]));
    }
    std::fflush(stdout);
  }
  std::printf("thread_create_join\t%.3f\n", median(thread_samples));
  return 0;
}
