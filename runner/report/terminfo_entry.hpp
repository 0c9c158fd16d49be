// A terminal description read from its compiled terminfo file: the numbers and strings of the
// standard capabilities that colour needs, and every extended (user-defined) number and string.
// Flags are read past, since no decision of the runner depends on one.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vesk::runner {

class TerminfoEntry {
 public:
  // Reads both compiled formats (16-bit numbers, magic 0432; 32-bit numbers, magic 01036) and
  // the extended section. Absent when the bytes are not a well-formed description: every count
  // and offset is checked against the data, so a damaged file only means "no description".
  static std::optional<TerminfoEntry> parse(std::string_view bytes);

  // A standard or extended capability by its short name; absent when the description lacks it
  // or cancels it.
  std::optional<std::int32_t> number(std::string_view name) const;
  std::optional<std::string> string(std::string_view name) const;

 private:
  std::vector<std::optional<std::int32_t>> numbers_;
  std::vector<std::optional<std::string>> strings_;
  std::map<std::string, std::int32_t, std::less<>> extended_numbers_;
  std::map<std::string, std::string, std::less<>> extended_strings_;

  friend class TerminfoParser;
};

}  // namespace vesk::runner
