// The children of an abandoned run: none may outlive it, not even one that the system is still
// starting when the run is abandoned, and the run waits for their ends to be collected.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include <gtest/gtest.h>

#include "runner/isolation/child_process.hpp"

namespace vesk::runner {
namespace {

using namespace std::chrono_literals;

// A child that waits for a signal forever.
pid_t start_waiting_child() {
  const pid_t child = ::fork();
  if (child == 0) {
    while (true) ::pause();
  }
  return child;
}

// How the child ended: the signal that ended it, 0 if it exited.
int reaped_signal(pid_t child) {
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

TEST(ChildProcesses, AnAbandonWaitsForAStartUnderWayAndKillsItsChild) {
  ChildProcesses children;
  ASSERT_TRUE(children.begin_start());
  auto abandon = std::async(std::launch::async, [&] { children.kill_all(60s); });
  // Until the start is told, the abandon cannot be done with.
  EXPECT_EQ(abandon.wait_for(100ms), std::future_status::timeout);
  EXPECT_FALSE(children.begin_start());

  const pid_t child = start_waiting_child();
  ASSERT_GT(child, 0);
  EXPECT_FALSE(children.add(child));
  // Killed, and not yet collected: the abandon waits for that too.
  EXPECT_EQ(abandon.wait_for(100ms), std::future_status::timeout);
  int signal = 0;
  children.remove(child, [&] { signal = reaped_signal(child); });
  EXPECT_EQ(signal, SIGKILL);
  EXPECT_EQ(abandon.wait_for(60s), std::future_status::ready);
}

TEST(ChildProcesses, AnAbandonKillsTheRunningChildrenAndWaitsOnlySoLong) {
  ChildProcesses children;
  ASSERT_TRUE(children.begin_start());
  const pid_t child = start_waiting_child();
  ASSERT_GT(child, 0);
  EXPECT_TRUE(children.add(child));
  const auto before = std::chrono::steady_clock::now();
  children.kill_all(50ms);  // no thread collects the child here
  EXPECT_GE(std::chrono::steady_clock::now() - before, 50ms);
  EXPECT_EQ(reaped_signal(child), SIGKILL);
  children.remove(child);
}

TEST(ChildProcesses, AFailedStartLetsTheAbandonGoOn) {
  ChildProcesses children;
  ASSERT_TRUE(children.begin_start());
  children.start_failed();
  const auto before = std::chrono::steady_clock::now();
  children.kill_all(10s);
  EXPECT_LT(std::chrono::steady_clock::now() - before, 5s);
}

}  // namespace
}  // namespace vesk::runner
