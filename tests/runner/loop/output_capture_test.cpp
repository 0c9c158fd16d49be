#include "runner/loop/output_capture.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "runner/loop/routing_streambuf.hpp"

namespace vesk::runner {
namespace {

// Threads that capture and a thread that does not write through one shared routing buffer at
// once; each capture holds exactly its own thread's text, the rest reaches the fallback. (Each
// thread has its own ostream: the shared std::ostream objects are the standard streams, below.)
TEST(RoutingStreambuf, EachThreadWritesIntoItsOwnCaptureOrTheFallback) {
  std::stringbuf console;
  RoutingStreambuf routing(&console);
  constexpr int kCapturing = 4;
  constexpr int kLines = 500;
  std::vector<std::string> captures(kCapturing);
  std::vector<std::thread> threads;
  for (int t = 0; t < kCapturing; ++t) {
    threads.emplace_back([&, t] {
      ScopedCapture capture(captures[t]);
      std::ostream stream(&routing);
      for (int i = 0; i < kLines; ++i) {
        stream << "thread " << t << '\n';
      }
    });
  }
  // The fallback is a plain stringbuf, so only one uncapturing thread may write to it.
  threads.emplace_back([&] {
    std::ostream stream(&routing);
    for (int i = 0; i < kLines; ++i) {
      stream << "console\n";
    }
  });
  for (std::thread& thread : threads) {
    thread.join();
  }
  for (int t = 0; t < kCapturing; ++t) {
    std::string expected;
    for (int i = 0; i < kLines; ++i) {
      expected += "thread " + std::to_string(t) + "\n";
    }
    EXPECT_EQ(captures[t], expected) << "thread " << t;
  }
  std::string expected_console;
  for (int i = 0; i < kLines; ++i) {
    expected_console += "console\n";
  }
  EXPECT_EQ(console.str(), expected_console);
}

TEST(ScopedCapture, NestsAndRestores) {
  std::stringbuf console;
  RoutingStreambuf routing(&console);
  std::ostream shared(&routing);
  std::string outer;
  std::string inner;
  EXPECT_EQ(current_capture(), nullptr);
  {
    ScopedCapture outer_capture(outer);
    shared << "a";
    {
      ScopedCapture inner_capture(inner);
      shared << "b" << std::flush;
    }
    shared << 'c';
  }
  shared << "d";
  EXPECT_EQ(current_capture(), nullptr);
  EXPECT_EQ(outer, "ac");
  EXPECT_EQ(inner, "b");
  EXPECT_EQ(console.str(), "d");
}

// The standard streams themselves, once routed, written by several capturing threads at once:
// each thread's cout, cerr and clog text lands in its own buffer, in writing order.
TEST(InstallOutputRouting, CapturesTheStandardStreamsPerThread) {
  install_output_routing();
  install_output_routing();  // a second call changes nothing
  constexpr int kThreads = 4;
  constexpr int kRounds = 200;
  std::vector<std::string> captures(kThreads);
  std::vector<std::thread> writers;
  for (int t = 0; t < kThreads; ++t) {
    writers.emplace_back([&, t] {
      ScopedCapture capture(captures[t]);
      for (int i = 0; i < kRounds; ++i) {
        std::cout << "out " << t << '\n';
        std::cerr << "err " << t << '\n';
        std::clog << "log " << t << '\n';
        std::cout.write("raw\n", 4);
      }
    });
  }
  for (std::thread& writer : writers) {
    writer.join();
  }
  for (int t = 0; t < kThreads; ++t) {
    std::string expected;
    for (int i = 0; i < kRounds; ++i) {
      const std::string n = std::to_string(t);
      expected += "out " + n + "\nerr " + n + "\nlog " + n + "\nraw\n";
    }
    EXPECT_EQ(captures[t], expected) << "thread " << t;
  }
}

}  // namespace
}  // namespace vesk::runner
