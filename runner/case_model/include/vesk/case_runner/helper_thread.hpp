// A thread that a case starts for part of its own work. On it, `fail` (or any exception) stops
// the helper's work as it would stop the case; `join` then stops the case with that failure, its
// message and location, on the case's own thread, where the runner reports it:
//
//   void computes_in_parallel() {
//     vesk::runner::HelperThread worker([] {
//       if (compute() != 4) vesk::runner::fail("the worker computed 5, expected 4");
//     });
//     worker.join();  // the case fails here, with the worker's message
//   }
//
// A plain std::thread has no case of its own: `fail` on it ends the process (see fail()). A
// helper's output is not captured: it goes to the console, as the output of any thread that a
// case starts.
#pragma once

#include <exception>
#include <functional>
#include <thread>

// The library is built with hidden symbols; what this header declares is its interface.
#pragma GCC visibility push(default)
namespace vesk::runner {

struct CaseDescriptor;

class HelperThread {
 public:
  // Starts `work` on a new thread that belongs to the case of the calling thread, if it runs
  // one. Throws std::system_error when the system refuses the thread.
  explicit HelperThread(std::function<void()> work);
  HelperThread(const HelperThread&) = delete;
  HelperThread& operator=(const HelperThread&) = delete;
  // Joins a helper not joined yet; a failure that nobody joined to see is dropped then (the
  // case is stopping for another reason already).
  ~HelperThread();

  // Waits for the helper to finish; when its work stopped, stops the calling thread the same
  // way (the helper's CaseStop, or its exception). Once only.
  void join();

 private:
  static void run(const CaseDescriptor* owner, const std::function<void()>& work,
                  std::exception_ptr& failure);

  std::exception_ptr failure_;
  std::thread thread_;
};

}  // namespace vesk::runner
#pragma GCC visibility pop
