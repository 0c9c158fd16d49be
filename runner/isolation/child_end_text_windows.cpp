// A Windows process has no signals: one that meets a fault nothing handles exits with the
// exception's code (STATUS_ACCESS_VIOLATION is 0xC0000005). A program may exit with such a code
// of its own accord too; the system does not tell the two apart, so the text says the code.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "runner/isolation/child_end_text.hpp"
#include "runner/loop/system_exception_names.hpp"

namespace vesk::runner::messages {
namespace {

std::string hex32(std::uint32_t code) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  std::string text = "0x00000000";
  for (std::size_t at = 0; at < 8; ++at) text[9 - at] = kDigits[(code >> (4 * at)) & 0xFU];
  return text;
}

}  // namespace

std::string child_end_text(int /*signal*/, int status) {
  const auto code = static_cast<std::uint32_t>(status);
  if (!is_fault_exit_code(code)) return "exited with status " + std::to_string(status);
  const std::string_view name = system_exception_name(code);
  return "exited with the exception code " + (name.empty() ? "" : std::string(name) + " ") + "(" +
         hex32(code) + ")";
}

}  // namespace vesk::runner::messages
