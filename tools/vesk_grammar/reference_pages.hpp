// The reference of a command tree as a manual page (roff with the man macros, section 1) and as
// Markdown, both rendered from the same model.
#pragma once

#include <string>
#include <string_view>

#include "reference_model.hpp"

namespace vesk::grammar_tool {

// `date` is the page's date as .TH shows it: YYYY-MM-DD, written as it is.
std::string man_page(const Reference& reference, std::string_view date);

std::string markdown_reference(const Reference& reference);

}  // namespace vesk::grammar_tool
