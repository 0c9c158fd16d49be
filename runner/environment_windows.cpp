// The process's variables as the system holds them, 16-bit text, each entry held as bytes in the
// form of common/wide_text.hpp: the C runtime's copy (`environ`) has them in the ANSI code page,
// where a character outside it becomes '?' or a look-alike, and a path or a case's name would no
// longer be the one set.
#include <windows.h>

#include <memory>
#include <string>

#include "common/wide_text.hpp"
#include "runner/environment.hpp"

namespace vesk::runner {

Environment Environment::from_process(bool (*wanted)(std::string_view name)) {
  Environment environment;
  struct GiveBack {
    void operator()(wchar_t* block) const { ::FreeEnvironmentStringsW(block); }
  };
  const std::unique_ptr<wchar_t, GiveBack> strings(::GetEnvironmentStringsW());
  if (!strings) return environment;
  // Entries end with a null unit, the block with an empty entry. The system's own entries for
  // the drives' directories ("=C:=C:\\...") begin with '=' and name nothing.
  for (const wchar_t* entry = strings.get(); *entry != L'\0';) {
    std::u16string units;
    for (; *entry != L'\0'; ++entry) units += static_cast<char16_t>(*entry);
    ++entry;
    const std::string text = wide_text::to_bytes(units);
    const std::size_t equals = text.find('=', 1);
    if (equals == std::string::npos || !wanted(std::string_view(text).substr(0, equals))) continue;
    const std::string_view whole(text);
    environment.add_first(whole.substr(0, equals), whole.substr(equals + 1));
  }
  return environment;
}

}  // namespace vesk::runner
