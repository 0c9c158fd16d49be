// The console that standard output may write to, whose text attributes colour the text written to
// it from then on. One implementation per system: POSIX has no console (a terminal there takes its
// colours as bytes within the text).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

namespace vesk::runner {

// A console's text attributes: the text colour in the low four bits (blue 1, green 2, red 4,
// intensity 8), the background in the next four in the same order, further display bits above.
using ConsoleAttributes = std::uint16_t;

class ConsoleScreen {
 public:
  virtual ~ConsoleScreen() = default;
  // The attributes of the text written from now on; throws OutputError when the console refuses.
  virtual void set_text_attributes(ConsoleAttributes attributes) = 0;
};

// A console found behind a descriptor, with the attributes it had when it was found.
struct FoundConsole {
  std::shared_ptr<ConsoleScreen> screen;
  ConsoleAttributes start_attributes = 0;
};

// The console that the descriptor `fd` writes to; none when `fd` is no console's screen, which on
// POSIX it never is. The screen is usable while `fd` stays open.
std::optional<FoundConsole> find_console(int fd);

}  // namespace vesk::runner
