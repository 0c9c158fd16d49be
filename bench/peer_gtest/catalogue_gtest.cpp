// The conformance cases as GoogleTest tests: each test runs its case's entry through
// parse_cli, as cli_parse does, so the two processes do the same checks.
#include <gtest/gtest.h>

#include <cstddef>
#include <string_view>

#include "peer_common/catalogue_cases.hpp"

namespace {

void run_catalogue_case(std::string_view name) {
  const auto* descriptor = vesk::bench::catalogue_case(name);
  ASSERT_NE(descriptor, nullptr) << "the catalogue has no case " << name;
  try {
    descriptor->entry();
  } catch (const vesk::runner::CaseStop& stop) {
    FAIL() << stop.message();
  }
}

#define VESK_CATALOGUE_TEST(name) \
  TEST(cli_parse, name) {         \
    run_catalogue_case(#name);    \
  }
VESK_BENCH_CATALOGUE_CASES(VESK_CATALOGUE_TEST)
#undef VESK_CATALOGUE_TEST

}  // namespace
