/*
 * Writes the output in one piece and reports a failure on standard error.
 */
#include "standard_output.hpp"

#include <cerrno>
#include <cstring>
#include <string>

namespace vesk::grammar_tool {

bool write_whole(std::FILE* stream, std::string_view text, std::string_view program) {
  // Cleared so that a reason left by an earlier call is not reported.
  errno = 0;
  const bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
  // Buffered bytes may reach the system only at the flush, so a full disk can show up here first.
  if (written && std::fflush(stream) == 0) return true;
  // Saved before the string building below, which may change errno.
  const int error = errno;
  const std::string line = std::string(program) + ": cannot write the output: " +
                           (error != 0 ? std::strerror(error) : "write failed") + "\n";
  std::fputs(line.c_str(), stderr);
  return false;
}

int out_of_memory(std::string_view program) {
  // Standard error is unbuffered: these writes take no memory from the heap.
  std::fwrite(program.data(), 1, program.size(), stderr);
  std::fputs(": out of memory\n", stderr);
  return 1;
}

}  // namespace vesk::grammar_tool
