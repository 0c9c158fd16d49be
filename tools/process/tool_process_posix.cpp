/*
 * Keeps main's words as they are and sets the two signals to be ignored; streams need no change
 * here.
 */
#include <csignal>

#include "process/tool_process.hpp"

namespace vesk::tool_process {

// The copies must exist before point_at_words takes their addresses.
ProcessWords::ProcessWords(int argc, char** argv) : words_(argv, argv + argc) {
  point_at_words();
}

void write_standard_streams_unchanged() {}

void ignore_file_size_signal() {
  std::signal(SIGXFSZ, SIG_IGN);
}

void ignore_broken_pipe_signal() {
  std::signal(SIGPIPE, SIG_IGN);
}

std::FILE* open_to_read(const std::filesystem::path& file) {
  return std::fopen(file.c_str(), "rb");
}

}  // namespace vesk::tool_process
