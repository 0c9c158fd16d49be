// Text between the bytes that the grammar and the tools work in and the 16-bit units of a
// Windows command line and file name. A Windows word may hold a surrogate that pairs with
// nothing, which no UTF-8 text can hold: it is carried as the three bytes that UTF-8's scheme
// gives its value (ED A0 80 to ED BF BF), a form that the grammar sees as not valid UTF-8, as it
// sees the stray bytes of a POSIX word, and that converts back to the same unit.
#pragma once

#include <string>
#include <string_view>

namespace vesk::wide_text {

// The bytes of 16-bit text: each character in UTF-8, each surrogate that pairs with nothing in
// the three bytes of its value.
std::string to_bytes(std::u16string_view units);

// The 16-bit text of bytes: the inverse of to_bytes for everything to_bytes makes. A byte that
// begins neither a character nor a surrogate's three bytes becomes U+FFFD.
std::u16string from_bytes(std::string_view bytes);

}  // namespace vesk::wide_text
