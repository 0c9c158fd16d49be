// The names of the codes that end a Windows process that meets a fault (a structured exception,
// or the exit code that such a process ends with): 0xC0000005 is STATUS_ACCESS_VIOLATION. A pure
// table, the same on every system, so that it is tested where the run is built.
#pragma once

#include <cstdint>
#include <string_view>

namespace vesk::runner {

// The name of a common exception code; empty for any other code.
std::string_view system_exception_name(std::uint32_t code) noexcept;

// Whether an exit code is one of a process ended by a fault: its top bits say "error" (0xC...).
// A program may exit with such a status on its own; the system cannot tell the two apart.
constexpr bool is_fault_exit_code(std::uint32_t code) noexcept {
  return (code & 0xC0000000U) == 0xC0000000U;
}

}  // namespace vesk::runner
