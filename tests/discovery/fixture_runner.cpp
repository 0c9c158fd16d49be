// A runner over a four-case catalogue that has what cli_parse's own lacks: an ignored case, a case
// expected to stop, and a case whose name holds what a generated CMake script must quote (square
// brackets, the closing of a bracket argument, a quote, a backslash, a semicolon, a variable
// reference). The CTest registration of the cases is checked on it (run.sh in tests/downstream).
#include <array>

#include "fixture_case.hpp"
#include "vesk/case_runner.hpp"

namespace {

using vesk::runner::CaseDescriptor;

void returns() {}

void stops() {
  throw vesk::runner::CaseStop("stopped as expected", {"tests/discovery", 1, 1});
}

constexpr CaseDescriptor fixture_case(std::string_view name, vesk::runner::CaseEntry entry) {
  return discovery::fixture_case(name, entry, "tests/discovery/fixture_runner.cpp");
}

constexpr std::array<CaseDescriptor, 4> fixture_catalogue() {
  std::array<CaseDescriptor, 4> cases{
      fixture_case("fixture_passes", returns), fixture_case("fixture_ignored", returns),
      fixture_case("fixture_stops", stops), fixture_case(R"(fixture_odd[[]==]"\;${x})", returns)};
  cases[1].ignore = true;
  cases[1].ignore_message = "not on this machine";
  cases[2].expect_stop = vesk::runner::ExpectStopMode::YesWithText;
  cases[2].expect_stop_text = "as expected";
  return cases;
}

constexpr std::array<CaseDescriptor, 4> kCatalogue = fixture_catalogue();

}  // namespace

int main(int argc, char** argv) {
  return vesk::runner::run_main(argc, argv, kCatalogue);
}
