// The libFuzzer entry of one fuzz target, built once per target with VESK_FUZZ_TARGET naming its
// row of the target table. A broken property aborts, so libFuzzer keeps the input as a crash.
//
// VESK_FUZZ_TOLERATE, a comma-separated list of violation kinds, lets a long exploratory run go
// on past faults that are already known; run.sh never sets it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_targets.hpp"

#ifndef VESK_FUZZ_TARGET
#error "VESK_FUZZ_TARGET must name a row of the fuzz target table"
#endif

namespace {

const vesk::fuzz::FuzzTarget& this_target() {
  static const vesk::fuzz::FuzzTarget target = [] {
    const auto found = vesk::fuzz::find_fuzz_target(VESK_FUZZ_TARGET);
    if (!found) {
      std::fprintf(stderr, "no fuzz target named %s\n", VESK_FUZZ_TARGET);
      std::abort();
    }
    return *found;
  }();
  return target;
}

bool tolerated(std::string_view kind) {
  static const std::string list = [] {
    const char* value = std::getenv("VESK_FUZZ_TOLERATE");
    return value == nullptr ? std::string() : "," + std::string(value) + ",";
  }();
  return list.find("," + std::string(kind) + ",") != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto violation = this_target().check(input);
  if (violation && !tolerated(violation->kind)) {
    std::fprintf(stderr, "property violated: %s\n%s\n", violation->kind.c_str(),
                 violation->detail.c_str());
    std::abort();
  }
  return 0;
}
