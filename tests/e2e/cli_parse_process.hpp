// Starting the built cli_parse and judging how it ended, for the tests of faults around it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "child_process.hpp"

namespace vesk::e2e {

// cli_parse with `arguments` after its name, in exactly `environment`.
inline SpawnRequest cli_parse(std::vector<std::string> arguments,
                              std::vector<std::string> environment) {
  arguments.insert(arguments.begin(), "cli_parse");
  return {.program = VESK_CLI_PARSE_PATH,
          .arguments = std::move(arguments),
          .environment = std::move(environment)};
}

// Ended by exit(), not by a signal or the driver's timeout.
inline ::testing::AssertionResult exited(const ProcessOutcome& outcome) {
  if (outcome.timed_out) return ::testing::AssertionFailure() << "hung; stderr: " << outcome.err;
  if (!outcome.exited) {
    return ::testing::AssertionFailure()
           << "killed by signal " << outcome.signal << "; stderr: " << outcome.err;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace vesk::e2e
