/*
 * Reads a list of accepted differences from a file and stamps each entry's reason on the
 * differences it names. read_accept_list bounds the size and hands the text to accept_entries,
 * which stops at the first bad line and returns a message instead of entries. apply_accepts then
 * works on the parsed entries. The messages carry no file name, so the caller has to put it in
 * front.
 */
#include "accept_list.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "common/utf8.hpp"
#include "process/tool_process.hpp"

namespace vesk::grammar_tool {

namespace {

constexpr std::size_t kMaxAcceptBytes = std::size_t{1} << 20;

std::string trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return std::string(text);
}

}  // namespace

std::variant<std::vector<AcceptEntry>, std::string> accept_entries(std::string_view text) {
  if (!utf8::is_valid(text)) return std::string("is not UTF-8 text");
  std::vector<AcceptEntry> entries;
  std::size_t number = 0;
  while (!text.empty()) {
    ++number;
    const std::size_t end = text.find('\n');
    const std::string line = trimmed(text.substr(0, end));
    // A last line without a line feed has end == npos, where end + 1 would wrap to 0, remove
    // nothing and loop for ever.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty() || line.front() == '#') continue;
    const std::size_t first = line.find('|');
    // Only the first two bars separate fields, so a reason may hold more: "a | b | c | d" gives
    // the reason "c | d".
    const std::size_t second = first == std::string::npos ? first : line.find('|', first + 1);
    const std::string where = "line " + std::to_string(number) + ": ";
    if (second == std::string::npos) {
      return where + "not RULE | PATH | REASON";
    }
    AcceptEntry entry{trimmed(std::string_view(line).substr(0, first)),
                      trimmed(std::string_view(line).substr(first + 1, second - first - 1)),
                      trimmed(std::string_view(line).substr(second + 1)), number};
    if (entry.rule.empty() || entry.path.empty()) return where + "the rule or the path is empty";
    if (entry.reason.empty()) return where + "gives no reason";
    // Trimming has already taken a final carriage return, so CRLF files pass, while one inside the
    // line is refused.
    for (const char c : line) {
      if (static_cast<unsigned char>(c) < 0x20 && c != '\t')
        return where + "holds a control character";
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::variant<std::vector<AcceptEntry>, std::string> read_accept_list(
    const std::filesystem::path& file) {
  std::FILE* stream = vesk::tool_process::open_to_read(file);
  if (stream == nullptr) return std::string("cannot be opened: ") + std::strerror(errno);
  std::string text;
  char buffer[1 << 14];
  std::size_t got = 0;
  // The text may pass the limit by up to one buffer; that excess is what the size check below
  // detects.
  while ((got = std::fread(buffer, 1, sizeof buffer, stream)) > 0 &&
         text.size() <= kMaxAcceptBytes) {
    text.append(buffer, got);
  }
  const bool failed = std::ferror(stream) != 0;
  // Saved before fclose, which may change errno.
  const int reason = errno;
  std::fclose(stream);
  if (failed) return std::string("cannot be read: ") + std::strerror(reason);
  if (text.size() > kMaxAcceptBytes) return std::string("is larger than 1 MiB");
  return accept_entries(text);
}

std::vector<AcceptEntry> apply_accepts(const std::vector<AcceptEntry>& entries,
                                       std::vector<Difference>& differences) {
  std::vector<AcceptEntry> stale;
  // One entry may mark several differences; where two entries name the same one, the later reason
  // stays and neither entry is stale.
  for (const AcceptEntry& entry : entries) {
    bool matched = false;
    for (Difference& difference : differences) {
      if (difference.rule != entry.rule || difference.path != entry.path) continue;
      difference.accepted_reason = entry.reason;
      matched = true;
    }
    if (!matched) stale.push_back(entry);
  }
  return stale;
}

}  // namespace vesk::grammar_tool
