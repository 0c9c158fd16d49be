// POSIX has no console with text attributes: a terminal's colours are the bytes that the
// terminfo description gives, written within the text.
#include "runner/report/console_screen.hpp"

namespace vesk::runner {

std::optional<FoundConsole> find_console(int /*fd*/) {
  return std::nullopt;
}

}  // namespace vesk::runner
