#include "runner/threads/processor_locality.hpp"

#include <dirent.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <charconv>
#include <cstring>
#include <memory>

namespace vesk::runner {
namespace {

struct DirectoryCloser {
  void operator()(DIR* directory) const { closedir(directory); }
};

// Spreads every listed thread of the process whose processors are exactly `here` over
// `allowed`; false when the system does not list them.
bool spread_listed_threads(const cpu_set_t& allowed, const cpu_set_t& here) {
  const std::unique_ptr<DIR, DirectoryCloser> tasks(opendir("/proc/self/task"));
  if (!tasks) {
    return false;
  }
  while (const dirent* entry = readdir(tasks.get())) {
    const char* name = entry->d_name;
    pid_t thread_id = 0;
    const auto [end, error] = std::from_chars(name, name + std::strlen(name), thread_id);
    if (error != std::errc() || *end != '\0') {
      continue;  // "." and ".."
    }
    cpu_set_t current;
    CPU_ZERO(&current);
    // A thread kept elsewhere on purpose, or one that has ended meanwhile, is left alone.
    if (sched_getaffinity(thread_id, sizeof current, &current) == 0 && CPU_EQUAL(&current, &here)) {
      sched_setaffinity(thread_id, sizeof allowed, &allowed);
    }
  }
  return true;
}

// Whether the calling thread is the only one of the process, told by the link count of the
// process's list of threads (two, and one for each thread): a single system call where a listing
// takes six and more. False when the system does not tell, and while a thread that has just been
// joined is still on its way out; the listing then decides. No thread can appear meanwhile: only
// a thread of the process could start it.
bool only_thread() {
  struct stat status {};
  return ::stat("/proc/self/task", &status) == 0 && status.st_nlink == 3;
}

}  // namespace

struct ProcessorLocality::Processors {
  cpu_set_t allowed{};
  cpu_set_t here{};  // while local
};

ProcessorLocality::ProcessorLocality(AfterRun after)
    : processors_(std::make_unique<Processors>()), after_(after) {
  cpu_set_t& allowed = processors_->allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) {
    return;
  }
  if (CPU_COUNT(&allowed) < 2) {
    single_ = CPU_COUNT(&allowed) == 1;
    return;
  }
  const int cpu_or_error = sched_getcpu();
  if (cpu_or_error < 0 || cpu_or_error >= CPU_SETSIZE) {
    return;
  }
  const auto current = static_cast<std::size_t>(cpu_or_error);
  if (!CPU_ISSET(current, &allowed)) {
    return;
  }
  cpu_set_t& here = processors_->here;
  CPU_ZERO(&here);
  CPU_SET(current, &here);
  local_ = sched_setaffinity(0, sizeof here, &here) == 0;
}

ProcessorLocality::~ProcessorLocality() {
  if (after_ == AfterRun::kProgramGoesOn) {
    spread({});
  }
}

void ProcessorLocality::spread(std::span<const pthread_t> threads) {
  if (!local_) {
    return;
  }
  // Refusals change nothing that matters: a thread keeps running, only on one processor.
  const cpu_set_t& allowed = processors_->allowed;
  if (only_thread()) {
    sched_setaffinity(0, sizeof allowed, &allowed);
  } else if (!spread_listed_threads(allowed, processors_->here)) {
    sched_setaffinity(0, sizeof allowed, &allowed);
    for (const pthread_t thread : threads) {
      pthread_setaffinity_np(thread, sizeof allowed, &allowed);
    }
  }
  local_ = false;
}

}  // namespace vesk::runner
