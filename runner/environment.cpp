#include "runner/environment.hpp"

#include <unistd.h>

#include "common/utf8.hpp"

namespace vesk::runner {

Environment Environment::from_process(bool (*wanted)(std::string_view name)) {
  std::map<std::string, std::string, std::less<>> variables;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    const std::string_view text(*entry);
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos || !wanted(text.substr(0, equals))) continue;
    // The first of two entries with one name wins, as a lookup in the process would find it.
    variables.emplace(text.substr(0, equals), text.substr(equals + 1));
  }
  return Environment(std::move(variables));
}

std::optional<std::string> Environment::get(std::string_view name) const {
  std::optional<std::string> value = get_bytes(name);
  if (value && !utf8::is_valid(*value)) return std::nullopt;
  return value;
}

std::optional<std::string> Environment::get_bytes(std::string_view name) const {
  const auto found = variables_.find(name);
  if (found == variables_.end()) return std::nullopt;
  return found->second;
}

bool Environment::has_value(std::string_view name) const {
  const auto value = get_bytes(name);
  return value && !value->empty();
}

}  // namespace vesk::runner
