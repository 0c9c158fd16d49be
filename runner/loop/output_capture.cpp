#include "runner/loop/output_capture.hpp"

#include <cstdio>
#include <mutex>
#include <optional>

#include "runner/loop/routing_c_stream.hpp"
#include "runner/loop/routing_streambuf.hpp"
#include "runner/loop/standard_iostreams.hpp"

namespace vesk::runner {
namespace {

thread_local std::string* t_capture = nullptr;

// Puts `routed` in place of `stream` (stdout or stderr); without one the stream stays. A routing
// stream taken up again starts, as a new one would, without the error flag of an earlier run.
void route_c_stream(void (*set)(std::FILE*), std::FILE* routed) {
  if (routed != nullptr) {
    std::clearerr(routed);
    set(routed);
  }
}

// One of the three standard iostreams and its routing buffer, over the buffer that was in place
// when it was made (its original); nothing for a stream that the program does not have.
class RoutedIostream {
 public:
  explicit RoutedIostream(std::ostream* stream) : stream_(stream) {
    if (stream_ != nullptr) {
      original_ = stream_->rdbuf();
      routing_.emplace(original_);
    }
  }
  bool is_over_the_buffer_in_place() const {
    return stream_ == nullptr || stream_->rdbuf() == original_;
  }
  void put_in_place() {
    if (stream_ != nullptr) stream_->rdbuf(&*routing_);
  }
  void give_back() const {
    if (stream_ != nullptr) stream_->rdbuf(original_);
  }

 private:
  std::ostream* stream_;
  std::streambuf* original_ = nullptr;
  std::optional<RoutingStreambuf> routing_;
};

// The routing of the standard iostreams and the routing C streams, over the streams that were in
// place when it was made (the originals). The iostreams' original buffers write to the original
// C streams, which the routing C streams write to as well: text of a thread without a capture
// keeps its order whichever way it was written. Never destroyed: a writer that still holds one
// of its streams after the removal may write through it at any time.
struct StandardStreamRouting {
  const StandardIostreams iostreams = standard_iostreams();
  RoutedIostream out{iostreams.out};
  RoutedIostream err{iostreams.err};
  RoutedIostream log{iostreams.log};
  std::FILE* const original_stdout = stdout;
  std::FILE* const original_stderr = stderr;
  // Null when the C library could not open one: that stream stays as it is.
  std::FILE* const routed_stdout = open_routing_c_stream(original_stdout);
  std::FILE* const routed_stderr = open_routing_c_stream(original_stderr);
  StandardStreamRouting* const made_before;

  explicit StandardStreamRouting(StandardStreamRouting* previous) : made_before(previous) {}

  bool is_over_the_streams_in_place() const {
    return out.is_over_the_buffer_in_place() && err.is_over_the_buffer_in_place() &&
           log.is_over_the_buffer_in_place() && original_stdout == stdout &&
           original_stderr == stderr;
  }

  void put_in_place() {
    out.put_in_place();
    err.put_in_place();
    log.put_in_place();
    route_c_stream(&set_c_stdout, routed_stdout);
    route_c_stream(&set_c_stderr, routed_stderr);
  }

  void give_back() const {
    out.give_back();
    err.give_back();
    log.give_back();
    set_c_stdout(original_stdout);
    set_c_stderr(original_stderr);
  }
};

// Every routing made, newest first, each reachable from here for as long as the process lives.
// One is made only for streams that none of them routes already, so a program that runs the
// runner again and again over the same streams makes one.
StandardStreamRouting* g_made = nullptr;
StandardStreamRouting* g_installed = nullptr;  // the routing in place, if any
std::mutex g_installing;                       // guards both

StandardStreamRouting& routing_for_the_streams_in_place() {
  for (StandardStreamRouting* made = g_made; made != nullptr; made = made->made_before) {
    if (made->is_over_the_streams_in_place()) return *made;
  }
  g_made = new StandardStreamRouting(g_made);
  return *g_made;
}

}  // namespace

RoutingStreambuf::int_type RoutingStreambuf::overflow(int_type ch) {
  if (traits_type::eq_int_type(ch, traits_type::eof())) {
    return traits_type::not_eof(ch);
  }
  if (std::string* capture = t_capture) {
    capture->push_back(traits_type::to_char_type(ch));
    return ch;
  }
  return fallback_ != nullptr ? fallback_->sputc(traits_type::to_char_type(ch))
                              : traits_type::eof();
}

std::streamsize RoutingStreambuf::xsputn(const char_type* text, std::streamsize count) {
  if (std::string* capture = t_capture) {
    capture->append(text, static_cast<std::size_t>(count));
    return count;
  }
  return fallback_ != nullptr ? fallback_->sputn(text, count) : 0;
}

int RoutingStreambuf::sync() {
  if (t_capture != nullptr) {
    return 0;
  }
  return fallback_ != nullptr ? fallback_->pubsync() : 0;
}

void install_output_routing() {
  const std::lock_guard lock(g_installing);
  if (g_installed != nullptr) return;
  g_installed = &routing_for_the_streams_in_place();
  g_installed->put_in_place();
}

void remove_output_routing() {
  const std::lock_guard lock(g_installing);
  if (g_installed == nullptr) return;
  g_installed->give_back();
  g_installed = nullptr;
}

ScopedCapture::ScopedCapture(std::string& buffer) : previous_(t_capture) {
  t_capture = &buffer;
}

ScopedCapture::~ScopedCapture() {
  t_capture = previous_;
}

std::string* current_capture() {
  return t_capture;
}

}  // namespace vesk::runner
