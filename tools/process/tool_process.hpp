// What the tools need of their process, the same on every platform: the words they were given,
// as bytes, and a standard output that writes exactly the bytes it is given.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace vesk::tool_process {

// The program's words as main's argc and argv show them. On POSIX they are main's own. On
// Windows, where a command line is 16-bit text, they are read from the process's command line
// and held as bytes in the form of common/wide_text.hpp: the characters in UTF-8, whatever the
// console's code page, and a surrogate that pairs with nothing in three bytes that the grammar
// refuses as not valid UTF-8, as it refuses a POSIX word's stray bytes. The program's own word
// is its name as one types it, without directory and ".exe", as messages and usage lines show it.
class ProcessWords {
 public:
  ProcessWords(int argc, char** argv);

  int count() const { return static_cast<int>(words_.size()); }
  char** vector() { return pointers_.data(); }

 private:
  void point_at_words();  // once words_ holds every word

  std::vector<std::string> words_;
  std::vector<char*> pointers_;  // one for each word, then a null pointer, as argv ends
};

// Standard output and standard error write each byte as it is: on Windows they are switched from
// text mode, which writes each line feed as a carriage return and a line feed, so that the tools'
// output is the same bytes on every platform (a line feed alone ends a line in every Windows
// console and in the files other tools read). Nothing to do on POSIX.
void write_standard_streams_unchanged();

// A file-size limit makes a write fail with EFBIG, and a vanished reader with EPIPE, instead of
// ending the process with a signal; Windows has neither signal.
void ignore_file_size_signal();
void ignore_broken_pipe_signal();

// Opens `file` to read its bytes ("rb"), by its native name, which on Windows is 16-bit text;
// null with errno set when it cannot be opened.
std::FILE* open_to_read(const std::filesystem::path& file);

}  // namespace vesk::tool_process
