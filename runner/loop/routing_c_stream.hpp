// The C stream that sends each write to the calling thread's capture buffer, or to an original
// C stream when the thread captures nothing: the counterpart of RoutingStreambuf for C stdio.
#pragma once

#include <cstdio>

namespace vesk::runner {

// A new unbuffered write-only stream routing by the calling thread's capture; `original`
// receives the writes of threads without a capture and is flushed after each of them, and must
// outlive the stream. Null when the C library cannot open one.
std::FILE* open_routing_c_stream(std::FILE* original);

}  // namespace vesk::runner
