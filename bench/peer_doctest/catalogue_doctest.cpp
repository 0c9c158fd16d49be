// The conformance cases as doctest test cases: each runs its case's entry through parse_cli,
// as cli_parse does, so the two processes do the same checks.
#define DOCTEST_CONFIG_IMPLEMENT_WITH_MAIN
#include <doctest/doctest.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "peer_common/catalogue_cases.hpp"

namespace {

void run_catalogue_case(std::string_view name) {
  const auto* descriptor = vesk::bench::catalogue_case(name);
  REQUIRE_MESSAGE(descriptor != nullptr, "the catalogue has no case " << std::string(name));
  try {
    descriptor->entry();
  } catch (const vesk::runner::CaseStop& stop) {
    FAIL(stop.message());
  }
}

}  // namespace

#define VESK_CATALOGUE_TEST(name) \
  TEST_CASE(#name) {              \
    run_catalogue_case(#name);    \
  }
VESK_BENCH_CATALOGUE_CASES(VESK_CATALOGUE_TEST)
#undef VESK_CATALOGUE_TEST
