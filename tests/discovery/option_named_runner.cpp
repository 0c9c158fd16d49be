// A runner whose cases are named like the runner's own options. Each of the four that fails
// would pass (or run everything) if its name were read as the option it spells; the one that
// passes does so only when it runs.
#include <array>
#include <string_view>

#include "fixture_case.hpp"
#include "vesk/case_runner.hpp"

namespace {

using vesk::runner::CaseDescriptor;

void fails() {
  vesk::runner::fail("this case fails");
}

void passes() {}

constexpr CaseDescriptor named(std::string_view name, vesk::runner::CaseEntry entry) {
  return discovery::fixture_case(name, entry, "tests/discovery/option_named_runner.cpp");
}

constexpr std::array<CaseDescriptor, 5> kCatalogue{named("--help", fails), named("--list", fails),
                                                   named("-q", fails), named("--ignored", fails),
                                                   named("--exact", passes)};

}  // namespace

int main(int argc, char** argv) {
  return vesk::runner::run_main(argc, argv, kCatalogue);
}
