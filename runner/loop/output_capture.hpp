// Per-thread output capture: what a case writes to std::cout, std::cerr or std::clog goes into a
// buffer owned by the case's thread, never into another case's buffer or to the console.
//
// The three standard streams get, once per process, a routing buffer in place of their own. It
// looks up the calling thread's capture buffer at every write: a thread with a capture appends
// to it, any other thread writes through to the stream's original buffer. The stream buffers are
// never swapped again afterwards, so parallel case threads race on nothing of ours.
//
// What holds for the shared stream objects:
// - The routing buffers keep no put area and no other mutable state: every write dispatches at
//   once, so concurrent writes from any number of threads are safe, and each captured character
//   lands in the writing thread's own buffer. A buffer is touched only by its own thread until
//   the case ends.
// - Writes that fall through (threads without a capture, and every case under no-capture) reach
//   the original buffers, which with the standard library's stdio synchronisation (the default,
//   which the runner never turns off) lock the C stream per call. Characters of different
//   threads may interleave on the console; no data race results.
// - The stream objects themselves (format flags, fill, precision, locale, exception mask, error
//   state) are one per stream and shared by all threads, as they are without capture. The
//   standard library guarantees that concurrent output through a synchronised standard stream
//   is free of data races, but a case that changes the state (say `std::cout << std::hex`, or
//   imbuing a locale) changes it for every thread that writes through that stream. Capturing
//   never fails, so it never sets an error state on a shared stream.
// - std::cerr is tied to std::cout: a write to it first flushes std::cout, which is a no-op for
//   a capturing thread and a flush of the original buffer otherwise.
//
// Text written through C stdio (printf, fputs) or straight to the file descriptors is not
// captured.
#pragma once

#include <string>

namespace vesk::runner {

// Puts the routing buffers into std::cout, std::cerr and std::clog; later calls do nothing.
// The buffers are never removed or destroyed: case threads that a run leaves behind (fail-fast)
// may still write while the process ends.
void install_output_routing();

// While alive, the standard streams' output of the calling thread is appended to `buffer`
// (once the routing is installed). Nests: the previous capture of the thread is restored.
class ScopedCapture {
 public:
  explicit ScopedCapture(std::string& buffer);
  ~ScopedCapture();
  ScopedCapture(const ScopedCapture&) = delete;
  ScopedCapture& operator=(const ScopedCapture&) = delete;

 private:
  std::string* previous_;
};

// The calling thread's capture buffer, or null when its output goes to the console.
std::string* current_capture();

}  // namespace vesk::runner
