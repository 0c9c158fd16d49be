// The manual pages of the installed executables, each generated from what the executable itself
// declares: cli_parse's from the runner's option rows and help text, vesk-grammar's from its
// command table, vesk-parse's from its usage declarations. vesk's own page is vesk-grammar's
// `man` output.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vesk::man_pages {

// `date` is the page's date as .TH shows it (YYYY-MM-DD); `version` the package's version.
std::string cli_parse_page(std::string_view version, std::string_view date);
std::string vesk_parse_page(std::string_view version, std::string_view date);
std::string vesk_grammar_page(std::string_view version, std::string_view date);

// The page of the executable `name` (cli_parse, vesk-parse or vesk-grammar); absent for another
// name.
std::optional<std::string> page_of(std::string_view name, std::string_view version,
                                   std::string_view date);

}  // namespace vesk::man_pages
