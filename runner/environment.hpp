// Environment variables as a value: names and values, as the process holds them. The runner
// takes the variables it reads from the process into one once (runner_environment.hpp), so that
// every decision on a variable can be tested without touching the real environment.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vesk::runner {

class Environment {
 public:
  Environment() = default;
  explicit Environment(std::map<std::string, std::string, std::less<>> variables)
      : variables_(std::move(variables)) {}

  // A snapshot of the running process's variables whose names `wanted` accepts.
  static Environment from_process(bool (*wanted)(std::string_view name));

  // The variable's value; absent when unset or when its value is not valid UTF-8.
  std::optional<std::string> get(std::string_view name) const;
  // The variable's value as it is, whatever its bytes; absent only when unset. For the values
  // that are paths (a path is bytes) or that are checked and refused when bad.
  std::optional<std::string> get_bytes(std::string_view name) const;

  // Whether the variable is set to a value that is not empty, whatever its bytes.
  bool has_value(std::string_view name) const;

 private:
  std::map<std::string, std::string, std::less<>> variables_;
};

}  // namespace vesk::runner
