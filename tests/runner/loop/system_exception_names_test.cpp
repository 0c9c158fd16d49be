#include "runner/loop/system_exception_names.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

namespace vesk::runner {
namespace {

struct CodeCase {
  std::uint32_t code;
  std::string_view name;  // empty: no name
  bool fault;
};

TEST(SystemExceptionNames, NamesTheCommonFaultsAndNothingElse) {
  constexpr CodeCase kCases[] = {
      {0xC0000005U, "STATUS_ACCESS_VIOLATION", true},
      {0xC000001DU, "STATUS_ILLEGAL_INSTRUCTION", true},
      {0xC0000094U, "STATUS_INTEGER_DIVIDE_BY_ZERO", true},
      {0xC00000FDU, "STATUS_STACK_OVERFLOW", true},
      {0xC0000409U, "STATUS_STACK_BUFFER_OVERRUN", true},
      {0x80000003U, "STATUS_BREAKPOINT", false},
      {0xC0001234U, "", true},  // a fault of no common name
      {0U, "", false},
      {101U, "", false},
      {0x40000005U, "", false},  // the same low bits without the error severity
      {0xFFFFFFFFU, "", true},   // exit(-1) is indistinguishable from a fault
  };
  for (const CodeCase& code : kCases) {
    SCOPED_TRACE(code.code);
    EXPECT_EQ(system_exception_name(code.code), code.name);
    EXPECT_EQ(is_fault_exit_code(code.code), code.fault);
  }
}

}  // namespace
}  // namespace vesk::runner
