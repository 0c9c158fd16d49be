#include "runner/environment.hpp"

#include "common/utf8.hpp"

namespace vesk::runner {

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
