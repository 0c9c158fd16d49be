// vesk-man-page NAME: prints the manual page of the installed executable NAME (cli_parse,
// vesk-parse or vesk-grammar) in roff, dated by SOURCE_DATE_EPOCH when set. Run by the build only,
// never installed: cli_parse's page needs the runner's option rows, which have no place in the
// executables' own code paths.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>

#include "executable_pages.hpp"
#include "roff/page_date.hpp"
#include "standard_output.hpp"

int main(int argc, char** argv) {
  constexpr std::string_view kProgram = "vesk-man-page";
  if (argc != 2) {
    std::fputs("usage: vesk-man-page cli_parse|vesk-parse|vesk-grammar\n", stderr);
    return 2;
  }
  const char* source_date_epoch = std::getenv("SOURCE_DATE_EPOCH");
  const auto date = vesk::roff::page_date(source_date_epoch, std::time(nullptr));
  if (!date) {
    const std::string line =
        std::string(kProgram) + ": " + vesk::roff::page_date_refusal(source_date_epoch) + "\n";
    std::fputs(line.c_str(), stderr);
    return 1;
  }
  const auto page = vesk::man_pages::page_of(argv[1], VESK_PACKAGE_VERSION, *date);
  if (!page) {
    std::fputs("vesk-man-page: no page for that name\n", stderr);
    return 2;
  }
  return vesk::grammar_tool::write_whole(stdout, *page, kProgram) ? 0 : 1;
}
