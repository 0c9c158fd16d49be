#include "runner/isolation/child_process.hpp"

namespace vesk::runner {

bool ChildProcesses::add(Id child) {
  const std::lock_guard lock(mutex_);
  if (abandoned_) {
    kill_child(child);
    return false;
  }
  running_.insert(child);
  return true;
}

void ChildProcesses::remove(Id child) {
  const std::lock_guard lock(mutex_);
  running_.erase(child);
}

void ChildProcesses::kill_all() noexcept {
  const std::lock_guard lock(mutex_);
  abandoned_ = true;
  for (const Id child : running_) kill_child(child);
}

}  // namespace vesk::runner
