#include "runner/catalogue_rules.hpp"

#include <algorithm>
#include <string_view>
#include <vector>

#include "common/concat.hpp"
#include "common/control_escapes.hpp"
#include "common/utf8.hpp"

namespace vesk::runner {

namespace {

bool breaks_the_line(char32_t code_point) {
  return code_point <= 0x20 || code_point == 0x7f || (code_point >= 0x80 && code_point <= 0xa0) ||
         code_point == 0x2028 || code_point == 0x2029;
}

// Whether `name` is one word of UTF-8 text that stays on its line. Runs at every start, over
// names that are nearly always ASCII: those bytes are judged without decoding.
bool is_one_word(std::string_view name) {
  if (name.empty()) return false;
  while (!name.empty()) {
    const auto byte = static_cast<unsigned char>(name.front());
    if (byte < 0x80) {
      if (breaks_the_line(byte)) return false;
      name.remove_prefix(1);
      continue;
    }
    const utf8::Utf8Char character = utf8::decode(name);
    if (!character.valid || breaks_the_line(character.code_point)) return false;
    name.remove_prefix(character.length);
  }
  return true;
}

std::string shown(std::string_view name) {
  return "\"" + displayable_bytes(name) + "\"";
}

}  // namespace

std::optional<std::string> catalogue_fault(std::span<const CaseDescriptor> catalogue) {
  for (std::size_t position = 0; position < catalogue.size(); ++position) {
    const CaseDescriptor& descriptor = catalogue[position];
    if (!is_one_word(descriptor.name)) {
      return concat({"the case at position ", std::to_string(position + 1), " of the catalogue ",
                     "is named ", shown(descriptor.name),
                     ": a case name is one word of UTF-8 text, without spaces or control "
                     "characters"});
    }
    if (descriptor.entry == nullptr) {
      return concat({"the case ", shown(descriptor.name), " has no entry to run"});
    }
  }
  std::vector<std::string_view> names;
  names.reserve(catalogue.size());
  for (const CaseDescriptor& descriptor : catalogue) names.push_back(descriptor.name);
  if (!std::is_sorted(names.begin(), names.end())) std::sort(names.begin(), names.end());
  const auto twice = std::adjacent_find(names.begin(), names.end());
  if (twice != names.end()) {
    return concat({"the catalogue holds two cases named ", shown(*twice),
                   "; each case needs a name of its own"});
  }
  return std::nullopt;
}

}  // namespace vesk::runner
