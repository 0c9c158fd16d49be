#include "runner/isolation/child_process.hpp"

namespace vesk::runner {

bool ChildProcesses::begin_start() {
  const std::lock_guard lock(mutex_);
  if (abandoned_) return false;
  ++starting_;
  return true;
}

void ChildProcesses::start_failed() {
  const std::lock_guard lock(mutex_);
  --starting_;
  changed_.notify_all();
}

bool ChildProcesses::add(Id child) {
  const std::lock_guard lock(mutex_);
  --starting_;
  running_.insert(child);
  if (abandoned_) kill_child(child);
  changed_.notify_all();
  return !abandoned_;
}

void ChildProcesses::remove(Id child, const std::function<void()>& collect) {
  const std::lock_guard lock(mutex_);
  if (collect) collect();
  running_.erase(child);
  changed_.notify_all();
}

void ChildProcesses::kill_all(std::chrono::milliseconds wait) noexcept {
  const auto until = std::chrono::steady_clock::now() + wait;
  std::unique_lock lock(mutex_);
  abandoned_ = true;
  for (const Id child : running_) kill_child(child);
  // A start under way ends soon (the system's spawn returns once the child runs the program),
  // and `add` kills its child.
  changed_.wait_until(lock, until, [this] { return starting_ == 0; });
  changed_.wait_until(lock, until, [this] { return running_.empty(); });
}

}  // namespace vesk::runner
