// Per-thread output capture: what a case writes to std::cout, std::cerr or std::clog, or through
// C stdio to stdout or stderr (printf, puts, fputs, fwrite, perror), goes into a buffer owned by
// the case's thread, never into another case's buffer or to the console.
//
// While the routing is installed, the three standard streams hold a routing buffer in place of
// their own, and the C streams stdout and stderr are replaced by routing streams of their own.
// A statically linked program of which no part names std::cout, std::cerr or std::clog has none
// of them built, and only its C streams are routed (standard_iostreams.hpp).
// Both look up the calling thread's capture buffer at every write: a thread with a capture
// appends to it, any other thread writes through to the stream's original. Nothing is swapped
// while case threads may write: the routing is installed before the first of them starts and
// removed only once none of them can still write, so parallel case threads race on nothing of
// ours.
//
// What holds for the shared stream objects:
// - The routing buffers keep no put area and no other mutable state: every write dispatches at
//   once, so concurrent writes from any number of threads are safe, and each captured character
//   lands in the writing thread's own buffer. A buffer is touched only by its own thread until
//   the case ends.
// - The routing C streams are unbuffered: each printf or fputs hands its bytes over within the
//   call, on the writing thread, so no bytes of one thread wait in a buffer that another
//   thread's write would flush into its own capture. A case's interleaved printf and std::cout
//   text therefore lands in its buffer in the order written.
// - Writes that fall through (threads without a capture, and every case under no-capture) reach
//   the original C streams, the iostreams' through the standard library's stdio
//   synchronisation (the default, which the runner never turns off); both lock the C stream per
//   call. C stdio text is flushed to the descriptor at once, after any iostream text still
//   waiting in the same original stream, so the two keep their order on the console too, and
//   `fflush(stdout)` (which reaches only the unbuffered routing stream) has nothing left to do.
//   Characters of different threads may interleave on the console; no data race results.
// - The stream objects themselves (format flags, fill, precision, locale, exception mask, error
//   state, the C streams' orientation and error flag) are one per stream and shared by all
//   threads, as they are without capture. The standard library guarantees that concurrent
//   output through a synchronised standard stream is free of data races, but a case that changes
//   the state (say `std::cout << std::hex`, or imbuing a locale) changes it for every thread that
//   writes through that stream. Capturing fails only when memory runs out, so short of that it
//   never sets an error state on a shared stream.
// - std::cerr is tied to std::cout: a write to it first flushes std::cout, which is a no-op for
//   a capturing thread and a flush of the original buffer otherwise.
//
// Not captured, and written straight to the console: writes to the file descriptors 1 and 2
// themselves (write(2), and whatever else bypasses stdio, such as the C library's own fatal-error
// messages); the wide streams (std::wcout, std::wcerr); the output of threads that a case starts
// itself. The routing C streams are byte streams without a descriptor: wide-character output to
// them (wprintf, fputws) fails, and fileno(stdout) is -1 while they are in place. A case that ends
// the process (abort, a failed assert) takes its captured text with it, the assert's message
// included.
//
// On Windows only the iostreams are routed: MinGW's C runtime has no way to make a FILE of one's
// own, and its stdout and stderr cannot be replaced. A case's C stdio output (printf, puts,
// fputs, fwrite, perror to stdout or stderr) is therefore never captured there: it goes straight
// to the process's standard output or error as the case writes it, even under a capture, and
// lands on the console (or in the report's stream) outside the case's captured text. With
// --isolate, each case runs in a process of its own whose standard streams are pipes, and all
// that it writes is captured either way.
#pragma once

#include <string>

namespace vesk::runner {

// Puts the routing buffers into std::cout, std::cerr and std::clog and the routing streams in
// place of stdout and stderr, over the streams in place now; while it is installed, later calls
// do nothing. Call it before any case thread starts: the C streams are plain variables that the
// C library reads without a lock. Its buffers and streams are never destroyed, and are used
// again when the routing is installed again over the same streams.
void install_output_routing();

// Gives the standard streams back what they held before install_output_routing(): the original
// buffers to the three iostreams, the original FILE* values to stdout and stderr. Does nothing
// when the routing is not installed; installing it again afterwards routes as before. Call it
// only when no case thread can still write: case threads that a run leaves behind (fail-fast)
// may write until the process ends, so after such a run the routing stays installed.
void remove_output_routing();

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
