// Every case of the catalogue, run through its own entry against the real grammar.
#include <gtest/gtest.h>

#include <optional>

#include "case_stop_capture.hpp"
#include "cli_parse/catalogue.hpp"

namespace vesk::conformance {
namespace {

TEST(CliParseCasesOnGrammar, EveryCasePasses) {
  for (const CaseDescriptor& descriptor : cli_parse_catalogue()) {
    const std::optional<runner::CaseStop> stop = testing::stop_of_entry(descriptor.entry);
    EXPECT_FALSE(stop.has_value()) << descriptor.name << " stopped at line "
                                   << stop->location().line << ": " << stop->message();
  }
}

}  // namespace
}  // namespace vesk::conformance
