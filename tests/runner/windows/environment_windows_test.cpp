#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "runner/environment.hpp"

namespace vesk::runner {
namespace {

bool is_test_variable(std::string_view name) {
  return name == "VESK_ENVIRONMENT_WINDOWS_TEST";
}

struct ValueRow {
  const char* label;
  const wchar_t* value;
  std::string bytes;  // what the runner holds
  bool text;          // whether get() gives it, as valid UTF-8
};

// Set as the C runtime sets it (its own copy in the ANSI code page, the system's as 16-bit
// text): the runner reads the system's, each character in UTF-8.
TEST(ProcessEnvironment, ValuesArriveAsTheirCharactersInUtf8) {
  const ValueRow rows[] = {
      {"Greek and CJK", L"\u03a9\u03bc\u03ad\u03b3\u03b1\\\u65e5\u8a8c.xml",
       "\xce\xa9\xce\xbc\xce\xad\xce\xb3\xce\xb1\\\xe6\x97\xa5\xe8\xaa\x8c.xml", true},
      {"a look-alike of ASCII", L"p\u03b1rse", "p\xce\xb1rse", true},
      {"a lone surrogate", L"a\xd800z", "a\xed\xa0\x80z", false},
  };
  for (const ValueRow& row : rows) {
    ASSERT_EQ(_wputenv_s(L"VESK_ENVIRONMENT_WINDOWS_TEST", row.value), 0) << row.label;
    const Environment read = Environment::from_process(&is_test_variable);
    EXPECT_EQ(read.get_bytes("VESK_ENVIRONMENT_WINDOWS_TEST"), row.bytes) << row.label;
    EXPECT_EQ(read.get("VESK_ENVIRONMENT_WINDOWS_TEST").has_value(), row.text) << row.label;
  }
  _wputenv_s(L"VESK_ENVIRONMENT_WINDOWS_TEST", L"");
  EXPECT_EQ(Environment::from_process(&is_test_variable).get_bytes("VESK_ENVIRONMENT_WINDOWS_TEST"),
            std::nullopt);
}

}  // namespace
}  // namespace vesk::runner
