#include "runner/loop/output_capture.hpp"

#include <cstdio>
#include <iostream>

#include "runner/loop/routing_c_stream.hpp"
#include "runner/loop/routing_streambuf.hpp"

namespace vesk::runner {
namespace {

thread_local std::string* t_capture = nullptr;

// Puts a routing stream in place of `stream` (stdout or stderr); without one the stream stays.
void route_c_stream(std::FILE*& stream) {
  if (std::FILE* routed = open_routing_c_stream(stream)) {
    stream = routed;
  }
}

// The routing buffers of the three standard streams, and the routing C streams. The iostreams'
// original buffers write to the original C streams, which the routing C streams write to as
// well: text of a thread without a capture keeps its order whichever way it was written.
struct StandardStreamRouting {
  RoutingStreambuf out{std::cout.rdbuf()};
  RoutingStreambuf err{std::cerr.rdbuf()};
  RoutingStreambuf log{std::clog.rdbuf()};

  StandardStreamRouting() {
    std::cout.rdbuf(&out);
    std::cerr.rdbuf(&err);
    std::clog.rdbuf(&log);
    route_c_stream(stdout);
    route_c_stream(stderr);
  }
};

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
  // Deliberately never destroyed (see the header); initialisation of a local static is
  // thread-safe and happens once.
  [[maybe_unused]] static const StandardStreamRouting* const routing = new StandardStreamRouting;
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
