/*
 * Answers questions about a recorded run by searching the events, outcomes and flushes that the
 * callbacks collected; nothing here changes them.
 */
#include "recording_report.hpp"

#include <algorithm>

#include <gtest/gtest.h>

namespace vesk::runner::testing {

bool RecordingReport::flushed_right_after(std::string_view event) const {
  const auto found = std::find(events.begin(), events.end(), event);
  if (found == events.end()) {
    return false;
  }
  // An event at index 2 gives 3, the size noted by a flush before the next event; a later flush
  // notes 4 or more.
  const auto after = static_cast<std::size_t>(found - events.begin()) + 1;
  return std::find(flushes.begin(), flushes.end(), after) != flushes.end();
}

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
  // Static, so the returned reference stays valid when no case matched; with duplicates the last
  // one is returned.
  static const CompletedCase missing;
  return found != nullptr ? *found : missing;
}

std::map<std::string, CaseResultKind> RecordingReport::results() const {
  std::map<std::string, CaseResultKind> by_name;
  for (const RecordedDone& recorded : outcomes) {
    // A repeated name keeps its first result.
    by_name.emplace(std::string(recorded.done.descriptor->name), recorded.done.result.kind);
  }
  return by_name;
}

}  // namespace vesk::runner::testing
