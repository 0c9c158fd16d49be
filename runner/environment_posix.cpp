// The process's variables as the C library holds them: their bytes as they are.
#include <unistd.h>

#include "runner/environment.hpp"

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

}  // namespace vesk::runner
