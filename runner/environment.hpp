// Environment variables as a value: names and values, as the process holds them. The runner
// takes the variables it reads from the process into one once (runner_environment.hpp), so that
// every decision on a variable can be tested without touching the real environment.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vesk::runner {

class Environment {
 public:
  Environment() = default;
  explicit Environment(const std::map<std::string, std::string, std::less<>>& variables);

  // A snapshot of the running process's variables whose names `wanted` accepts. The first of two
  // entries with one name wins, as a lookup in the process would find it.
  static Environment from_process(bool (*wanted)(std::string_view name));

  // The variable's value; absent when unset or when its value is not valid UTF-8.
  std::optional<std::string> get(std::string_view name) const;
  // The variable's value as it is, whatever its bytes; absent only when unset. For the values
  // that are paths (a path is bytes) or that are checked and refused when bad.
  std::optional<std::string> get_bytes(std::string_view name) const;

  // Whether the variable is set to a value that is not empty, whatever its bytes.
  bool has_value(std::string_view name) const;

 private:
  // Takes the variable unless it holds one of that name already.
  void add_first(std::string_view name, std::string_view value);
  const std::string* find(std::string_view name) const;

  // Name and value. The runner takes a couple of the process's variables, at most one for each
  // name it reads, so they are searched in order, and a snapshot allocates once or twice.
  std::vector<std::pair<std::string, std::string>> variables_;
};

}  // namespace vesk::runner
