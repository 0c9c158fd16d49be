#include "runner/loop/output_capture.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <iostream>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "c_stdio_routing.hpp"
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

// Runs `write_round(t)` `rounds` times on each of `count` threads at once, every thread with a
// capture of its own; returns the captures by thread.
std::vector<std::string> captured_by_threads(int count, int rounds,
                                             const std::function<void(int)>& write_round) {
  std::vector<std::string> captures(count);
  std::vector<std::thread> writers;
  for (int t = 0; t < count; ++t) {
    writers.emplace_back([&, t] {
      ScopedCapture capture(captures[t]);
      for (int i = 0; i < rounds; ++i) {
        write_round(t);
      }
    });
  }
  for (std::thread& writer : writers) {
    writer.join();
  }
  return captures;
}

std::string repeated(const std::string& text, int times) {
  std::string whole;
  for (int i = 0; i < times; ++i) {
    whole += text;
  }
  return whole;
}

// The standard streams themselves, once routed, written by several capturing threads at once:
// each thread's cout, cerr and clog text lands in its own buffer, in writing order.
TEST(InstallOutputRouting, CapturesTheStandardStreamsPerThread) {
  install_output_routing();
  install_output_routing();  // a second call changes nothing
  constexpr int kRounds = 200;
  const std::vector<std::string> captures = captured_by_threads(4, kRounds, [](int t) {
    std::cout << "out " << t << '\n';
    std::cerr << "err " << t << '\n';
    std::clog << "log " << t << '\n';
    std::cout.write("raw\n", 4);
  });
  for (std::size_t t = 0; t < captures.size(); ++t) {
    const std::string n = std::to_string(t);
    EXPECT_EQ(captures[t], repeated("out " + n + "\nerr " + n + "\nlog " + n + "\nraw\n", kRounds))
        << "thread " << t;
  }
}

// C stdio beside the iostreams, from several capturing threads at once: each thread's printf,
// puts, fputs, fwrite and putchar text, to stdout and stderr, lands in its own buffer, in writing
// order with its std::cout and std::cerr text.
TEST(InstallOutputRouting, CapturesCStdioPerThreadInWritingOrder) {
  if (!kCStdioNotRouted.empty()) GTEST_SKIP() << kCStdioNotRouted;
  install_output_routing();
  constexpr int kRounds = 200;
  const std::vector<std::string> captures = captured_by_threads(4, kRounds, [](int t) {
    std::cout << "cout " << t << ' ';
    std::printf("printf %d ", t);
    std::cout << "cout\n";
    std::puts("puts");
    std::fprintf(stderr, "stderr %d\n", t);
    std::cerr << "cerr\n";
    std::fputs("fputs ", stdout);
    std::fwrite("fwrite", 1, 6, stdout);
    std::putchar('\n');
  });
  for (std::size_t t = 0; t < captures.size(); ++t) {
    const std::string n = std::to_string(t);
    EXPECT_EQ(captures[t], repeated("cout " + n + " printf " + n + " cout\nputs\nstderr " + n +
                                        "\ncerr\nfputs fwrite\n",
                                    kRounds))
        << "thread " << t;
  }
}

// A thread without a capture: its C stdio and iostream text reach the console in writing order,
// and after fflush(stdout) ahead of what goes to the descriptor itself.
TEST(InstallOutputRouting, UncapturedCStdioKeepsItsOrderWithTheIostreams) {
  install_output_routing();
  ::testing::internal::CaptureStdout();
  std::cout << "a ";
  std::printf("b ");
  std::cout << "c ";
  std::fputs("d\n", stdout);
  std::fflush(stdout);
  ASSERT_EQ(::write(STDOUT_FILENO, "e\n", 2), 2);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "a b c d\ne\n");
}

}  // namespace
}  // namespace vesk::runner
