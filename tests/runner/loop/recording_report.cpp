#include "recording_report.hpp"

#include <gtest/gtest.h>

namespace vesk::runner::testing {

const CompletedCase& RecordingReport::outcome_of(std::string_view name) const {
  const CompletedCase* found = nullptr;
  std::size_t count = 0;
  for (const RecordedDone& recorded : outcomes) {
    if (recorded.done.descriptor->name == name) {
      found = &recorded.done;
      ++count;
    }
  }
  EXPECT_EQ(count, 1u) << "outcomes of " << name;
  static const CompletedCase missing;
  return found != nullptr ? *found : missing;
}

std::map<std::string, CaseResultKind> RecordingReport::results() const {
  std::map<std::string, CaseResultKind> by_name;
  for (const RecordedDone& recorded : outcomes) {
    by_name.emplace(std::string(recorded.done.descriptor->name), recorded.done.result.kind);
  }
  return by_name;
}

}  // namespace vesk::runner::testing
