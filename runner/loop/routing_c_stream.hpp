// The C stream that sends each write to the calling thread's capture buffer, or to an original
// C stream when the thread captures nothing: the counterpart of RoutingStreambuf for C stdio.
#pragma once

#include <cstdio>

namespace vesk::runner {

// A new unbuffered write-only stream routing by the calling thread's capture; `original`
// receives the writes of threads without a capture and is flushed after each of them, and must
// outlive the stream. Null when the C library cannot open one.
// Null where the C library cannot make a stream of its own: on Windows (MinGW's C runtime has no
// counterpart of fopencookie, and its stdout and stderr are fixed entries of the runtime's own
// table), and in the POSIX build without Linux's interfaces (POSIX has no stream whose writes a
// program handles), where C stdio is therefore never routed. There a case's printf, puts and the
// like write straight to the process's standard output or error, uncaptured, whether or not its
// thread captures; its std::cout, std::cerr and std::clog text is still captured per thread.
std::FILE* open_routing_c_stream(std::FILE* original);

// Makes `stream` the C library's stdout or stderr. Does nothing where those cannot be replaced
// (Windows, POSIX alone): no routing stream is ever made there, so they are always the originals.
void set_c_stdout(std::FILE* stream);
void set_c_stderr(std::FILE* stream);

}  // namespace vesk::runner
