/*
 * Locates a terminal's compiled description and loads its bytes. A search builds the ordered
 * directory list, tries two subdirectories in each, and opens each candidate path once, checking
 * and reading it through that one descriptor. The first regular file ends the search even when its
 * bytes are absent, so an oversized entry hides the ones after it.
 */
#include "runner/report/terminfo_database.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "runner/report/terminfo_platform.hpp"

namespace vesk::runner {

namespace {

namespace platform = terminfo_platform;

// High half first and always two digits: 'x' (0x78) gives "78".
std::string hex_code(unsigned char c) {
  static constexpr char kDigits[] = "0123456789abcdef";
  return {kDigits[c >> 4], kDigits[c & 0xF]};
}

// Owns the descriptor; a copy would close the same one twice, so copying is deleted.
class OpenFile {
 public:
  explicit OpenFile(int fd) : fd_(fd) {}
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile() {
    if (fd_ >= 0) platform::close_file(fd_);
  }
  int fd() const { return fd_; }

 private:
  int fd_;
};

// The whole file; absent on a read error and when it holds more than `cap` bytes.
std::optional<std::string> read_at_most(int fd, std::size_t cap) {
  std::string bytes;
  char chunk[16384];
  while (true) {
    // Asks for up to one byte beyond the cap, so that a file of exactly `cap` bytes still ends in
    // a read of zero while a longer one is noticed. `bytes` holds at most `cap` here, so `wanted`
    // is at least 1.
    const std::size_t wanted = std::min(sizeof chunk, cap + 1 - bytes.size());
    const std::ptrdiff_t got = platform::read_some(fd, chunk, wanted);
    if (got < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    if (got == 0) return bytes;
    bytes.append(chunk, static_cast<std::size_t>(got));
    if (bytes.size() > cap) return std::nullopt;
  }
}

}  // namespace

std::vector<std::string> terminfo_directories(const TerminalVariables& terminal) {
  std::vector<std::string> directories;
  if (terminal.terminfo) directories.push_back(*terminal.terminfo);
  if (terminal.terminfo_dirs) {
    std::string_view rest = *terminal.terminfo_dirs;
    while (true) {
      // Without a further separator `colon` is npos and the entry is all that remains, so an empty
      // variable counts as one empty entry.
      const std::size_t colon = rest.find(platform::kListSeparator);
      const std::string_view entry = rest.substr(0, colon);
      if (!entry.empty()) {
        directories.emplace_back(entry);
      } else if (!platform::kDefaultDirectory.empty()) {
        directories.emplace_back(platform::kDefaultDirectory);
      }
      if (colon == std::string_view::npos) break;
      rest.remove_prefix(colon + 1);
    }
  } else {
    if (terminal.home) directories.push_back(*terminal.home + "/.terminfo");
    for (const std::string_view directory : platform::system_directories()) {
      directories.emplace_back(directory);
    }
  }
  return directories;
}

std::optional<TerminfoFile> read_terminfo_file(int fd, std::string path, std::size_t cap) {
  const std::optional<std::uintmax_t> size = platform::regular_file_size(fd);
  if (!size) return std::nullopt;
  TerminfoFile found{std::move(path), std::nullopt};
  // The claimed size only spares a useless read; the limit that counts is the one kept while
  // reading.
  if (*size <= cap) found.bytes = read_at_most(fd, cap);
  return found;
}

std::optional<TerminfoFile> open_terminfo_file(const std::string& path, const FileOpener& open) {
  const OpenFile file(open(path.c_str(), platform::read_only_flags()));
  if (file.fd() < 0) return std::nullopt;
  return read_terminfo_file(file.fd(), path);
}

std::optional<TerminfoFile> find_terminfo_file(std::string_view name,
                                               const TerminalVariables& terminal,
                                               const FileOpener& open) {
  // A name with a slash would leave the first-letter directory; no terminal is called so.
  if (name.empty() || name.find('/') != std::string_view::npos) return std::nullopt;
  const std::string first(1, name.front());
  const std::string hex = hex_code(static_cast<unsigned char>(name.front()));
  for (const std::string& directory : terminfo_directories(terminal)) {
    // For "xterm" the paths tried end in x/xterm, then 78/xterm.
    for (const std::string& subdirectory : {first, hex}) {
      if (auto found =
              open_terminfo_file(directory + "/" + subdirectory + "/" + std::string(name), open)) {
        return found;
      }
    }
  }
  return std::nullopt;
}

}  // namespace vesk::runner
