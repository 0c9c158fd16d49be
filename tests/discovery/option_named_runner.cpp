// A runner whose case names trip up a registration that handles names carelessly: four named
// like the runner's options, each of which fails but would pass (or run everything) if its name
// were read as the option it spells, and one that passes only when it runs; `parse` beside the
// ignored `slow_parse`, whose name ends in it; and `a;b`, which a CMake list would split.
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

constexpr std::array<CaseDescriptor, 8> catalogue() {
  std::array<CaseDescriptor, 8> cases{named("--help", fails),     named("--list", fails),
                                      named("-q", fails),         named("--ignored", fails),
                                      named("--exact", passes),   named("parse", passes),
                                      named("slow_parse", fails), named("a;b", passes)};
  cases[6].ignore = true;
  return cases;
}

constexpr std::array<CaseDescriptor, 8> kCatalogue = catalogue();

}  // namespace

int main(int argc, char** argv) {
  return vesk::runner::run_main(argc, argv, kCatalogue);
}
