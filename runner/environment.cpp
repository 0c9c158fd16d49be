/*
 * Holds the variables in a flat list that find searches from the front; the public lookups all go
 * through it and differ in what they make of the value found.
 */
#include "runner/environment.hpp"

#include "common/utf8.hpp"

namespace vesk::runner {

// A map has no duplicate names, so the check in add_first is not needed here.
Environment::Environment(const std::map<std::string, std::string, std::less<>>& variables) {
  variables_.reserve(variables.size());
  for (const auto& [name, value] : variables) variables_.emplace_back(name, value);
}

void Environment::add_first(std::string_view name, std::string_view value) {
  if (find(name) != nullptr) return;
  if (variables_.empty()) variables_.reserve(4);
  variables_.emplace_back(name, value);
}

const std::string* Environment::find(std::string_view name) const {
  for (const auto& [known, value] : variables_) {
    // Points into `variables_`, so a later add_first may invalidate it; the getters copy the value
    // at once.
    if (known == name) return &value;
  }
  return nullptr;
}

std::optional<std::string> Environment::get(std::string_view name) const {
  const std::string* value = find(name);
  // Unset and invalid UTF-8 look the same to the caller here; get_bytes tells them apart.
  if (value == nullptr || !utf8::is_valid(*value)) return std::nullopt;
  return *value;
}

std::optional<std::string> Environment::get_bytes(std::string_view name) const {
  const std::string* value = find(name);
  if (value == nullptr) return std::nullopt;
  return *value;
}

bool Environment::has_value(std::string_view name) const {
  const std::string* value = find(name);
  return value != nullptr && !value->empty();
}

}  // namespace vesk::runner
