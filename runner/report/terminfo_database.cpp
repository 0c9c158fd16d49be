#include "runner/report/terminfo_database.hpp"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace vesk::runner {

namespace {

constexpr std::string_view kDefaultDirectory = "/usr/share/terminfo";
constexpr std::string_view kSystemDirectories[] = {
    "/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo", "/boot/system/data/terminfo"};
// Real descriptions are a few kilobytes; anything far larger is not one.
constexpr std::uintmax_t kLargestDescription = 1 << 20;

bool is_regular_file(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

std::string hex_code(unsigned char c) {
  static constexpr char kDigits[] = "0123456789abcdef";
  return {kDigits[c >> 4], kDigits[c & 0xF]};
}

}  // namespace

std::vector<std::string> terminfo_directories(const Environment& environment) {
  std::vector<std::string> directories;
  if (const auto terminfo = environment.get("TERMINFO")) directories.push_back(*terminfo);
  if (const auto dirs = environment.get("TERMINFO_DIRS")) {
    std::string_view rest = *dirs;
    while (true) {
      const std::size_t colon = rest.find(':');
      const std::string_view entry = rest.substr(0, colon);
      directories.emplace_back(entry.empty() ? kDefaultDirectory : entry);
      if (colon == std::string_view::npos) break;
      rest.remove_prefix(colon + 1);
    }
  } else {
    if (const auto home = environment.get("HOME")) directories.push_back(*home + "/.terminfo");
    for (const std::string_view directory : kSystemDirectories) {
      directories.emplace_back(directory);
    }
  }
  return directories;
}

std::optional<std::string> find_terminfo_file(std::string_view name,
                                              const Environment& environment) {
  // A name with a slash would leave the first-letter directory; no terminal is called so.
  if (name.empty() || name.find('/') != std::string_view::npos) return std::nullopt;
  const std::string first(1, name.front());
  const std::string hex = hex_code(static_cast<unsigned char>(name.front()));
  for (const std::string& directory : terminfo_directories(environment)) {
    for (const std::string& subdirectory : {first, hex}) {
      std::string path = directory + "/" + subdirectory + "/" + std::string(name);
      if (is_regular_file(path)) return path;
    }
  }
  return std::nullopt;
}

std::optional<TerminfoEntry> load_terminfo_entry(const std::string& path) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error || size > kLargestDescription) return std::nullopt;
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  if (file.bad()) return std::nullopt;
  return TerminfoEntry::parse(bytes);
}

}  // namespace vesk::runner
