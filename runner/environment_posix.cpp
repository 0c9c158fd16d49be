// The process's variables as the C library holds them: their bytes as they are.
#include <unistd.h>

#include <cstring>

#include "runner/environment.hpp"

namespace vesk::runner {

Environment Environment::from_process(bool (*wanted)(std::string_view name)) {
  Environment environment;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    // Only the name is measured before it is judged: values such as PATH may be long.
    const char* equals = std::strchr(*entry, '=');
    if (equals == nullptr) continue;
    const std::string_view name(*entry, static_cast<std::size_t>(equals - *entry));
    if (wanted(name)) environment.add_first(name, equals + 1);
  }
  return environment;
}

}  // namespace vesk::runner
