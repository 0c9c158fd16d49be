// The stream buffer that sends each write to the calling thread's capture buffer, or to the
// stream's original buffer when the thread captures nothing.
#pragma once

#include <streambuf>

namespace vesk::runner {

class RoutingStreambuf : public std::streambuf {
 public:
  // `fallback` receives the writes of threads without a capture; it must outlive this buffer.
  explicit RoutingStreambuf(std::streambuf* fallback) : fallback_(fallback) {}

 protected:
  int_type overflow(int_type ch) override;
  std::streamsize xsputn(const char_type* text, std::streamsize count) override;
  int sync() override;

 private:
  std::streambuf* const fallback_;
};

}  // namespace vesk::runner
