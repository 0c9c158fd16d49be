/*
 * Maps a 32-bit code to its name by a linear search through a constant table. The names are string
 * literals, so a returned view stays valid for the whole process and the lookup allocates nothing.
 */
#include "runner/loop/system_exception_names.hpp"

#include <array>

namespace vesk::runner {
namespace {

struct NamedCode {
  std::uint32_t code;
  std::string_view name;
};

// The count is spelled out and must change with the rows: a 26th row would not compile, while a
// missing one would leave a zeroed entry at the end. The rows ascend by code, though the search
// does not rely on it.
constexpr std::array<NamedCode, 25> kNamedCodes{{
    {0x80000002U, "STATUS_DATATYPE_MISALIGNMENT"},
    {0x80000003U, "STATUS_BREAKPOINT"},
    {0xC0000005U, "STATUS_ACCESS_VIOLATION"},
    {0xC0000006U, "STATUS_IN_PAGE_ERROR"},
    {0xC0000017U, "STATUS_NO_MEMORY"},
    {0xC000001DU, "STATUS_ILLEGAL_INSTRUCTION"},
    {0xC0000025U, "STATUS_NONCONTINUABLE_EXCEPTION"},
    {0xC0000026U, "STATUS_INVALID_DISPOSITION"},
    {0xC000008CU, "STATUS_ARRAY_BOUNDS_EXCEEDED"},
    {0xC000008DU, "STATUS_FLOAT_DENORMAL_OPERAND"},
    {0xC000008EU, "STATUS_FLOAT_DIVIDE_BY_ZERO"},
    {0xC000008FU, "STATUS_FLOAT_INEXACT_RESULT"},
    {0xC0000090U, "STATUS_FLOAT_INVALID_OPERATION"},
    {0xC0000091U, "STATUS_FLOAT_OVERFLOW"},
    {0xC0000092U, "STATUS_FLOAT_STACK_CHECK"},
    {0xC0000093U, "STATUS_FLOAT_UNDERFLOW"},
    {0xC0000094U, "STATUS_INTEGER_DIVIDE_BY_ZERO"},
    {0xC0000095U, "STATUS_INTEGER_OVERFLOW"},
    {0xC0000096U, "STATUS_PRIVILEGED_INSTRUCTION"},
    {0xC00000FDU, "STATUS_STACK_OVERFLOW"},
    {0xC0000135U, "STATUS_DLL_NOT_FOUND"},
    {0xC000013AU, "STATUS_CONTROL_C_EXIT"},
    {0xC0000142U, "STATUS_DLL_INIT_FAILED"},
    {0xC0000374U, "STATUS_HEAP_CORRUPTION"},
    {0xC0000409U, "STATUS_STACK_BUFFER_OVERRUN"},
}};

}  // namespace

std::string_view system_exception_name(std::uint32_t code) noexcept {
  for (const NamedCode& named : kNamedCodes) {
    // The first match wins, so a second row for the same code would never be reached.
    if (named.code == code) return named.name;
  }
  return {};
}

}  // namespace vesk::runner
