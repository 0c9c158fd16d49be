// Joining pieces of text into one new string, for building messages without temporaries.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace vesk {

std::string concat(std::initializer_list<std::string_view> pieces);

}  // namespace vesk
