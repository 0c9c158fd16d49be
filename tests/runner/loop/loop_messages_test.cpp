/*
 * Pins the texts that the runner forms for failures, notes, spawn errors and thread names. No case
 * runs and no thread starts: fixed values go in, and the returned strings are compared whole where
 * every byte counts, or by prefix, ending or fragment elsewhere.
 */
#include "runner/loop/loop_messages.hpp"

#include <gtest/gtest.h>

#include "runner/threads/case_threads.hpp"

namespace vesk::runner {
namespace {

const runner::SourceLocation kLocation{"tests\\cli_parse", 102, 4};

TEST(FailureReport, NamesThreadLocationAndMessage) {
  EXPECT_EQ(messages::failure_report("parse_send_with_reply_to", 4242, kLocation,
                                     "expected Send, got Ring", false),
            "case thread 'parse_send_with_reply_to' (id 4242) failed at tests\\cli_parse:102:4:\n"
            "expected Send, got Ring\n");
}

TEST(FailureReport, FirstReportAddsOneHintLine) {
  const std::string plain = messages::failure_report("parse_send", 7, kLocation, "boom", false);
  const std::string hinted = messages::failure_report("parse_send", 7, kLocation, "boom", true);
  // Stops the test here if the prefix differs: on a hinted text shorter than plain, the substr
  // below would throw std::out_of_range.
  ASSERT_EQ(hinted.substr(0, plain.size()), plain);
  const std::string hint = hinted.substr(plain.size());
  EXPECT_TRUE(hint.starts_with("hint: ")) << hint;
  // The first line break must be the last byte. An empty hint would pass this alone, since size()
  // - 1 wraps to npos, the value find returns; the starts_with check catches that case.
  EXPECT_EQ(hint.find('\n'), hint.size() - 1) << "exactly one line: " << hint;
}

TEST(Notes, ReturnedInsteadOfStoppingEndsWithLocation) {
  runner::CaseDescriptor descriptor;
  descriptor.name = "parse_ring";
  descriptor.source_path = "tests\\cli_parse";
  descriptor.start_line = 173;
  descriptor.start_col = 4;
  EXPECT_TRUE(messages::note_returned_instead_of_stopping(descriptor)
                  .ends_with(" at tests\\cli_parse:173:4"));
}

TEST(Notes, StayOnOneLineForTheLogFile) {
  const std::string notes[] = {
      messages::note_stop_message_lacks_text("boom", "needle"),
      messages::note_stop_without_text("needle"),
      messages::note_thread_failed_after_success(),
  };
  for (const std::string& note : notes) {
    // Even a trailing line break fails, whereas the failure report ends with one.
    EXPECT_EQ(note.find('\n'), std::string::npos) << note;
  }
  const std::string lacks = messages::note_stop_message_lacks_text("boom", "needle");
  EXPECT_NE(lacks.find("boom"), std::string::npos);
  EXPECT_NE(lacks.find("needle"), std::string::npos);
}

TEST(SpawnFailure, PrefixesSystemMessage) {
  EXPECT_EQ(messages::spawn_failure("Operation not permitted"),
            "failed to spawn thread to run test: Operation not permitted");
}

struct NameRow {
  const char* label;
  std::string_view case_name;
  std::string_view expected;
};

// Linux holds a thread name in 16 bytes with its terminating null, and pthread_setname_np refuses
// a longer one, so 15 bytes are the most that fit.
TEST(SystemThreadName, CutsToFifteenBytesBetweenCharacters) {
  const NameRow rows[] = {
      {"short name kept", "parse_ring", "parse_ring"},
      {"exactly fifteen kept", "parse_ask_alias", "parse_ask_alias"},
      {"longer name cut", "parse_send_with_reply_to", "parse_send_with"},
      // "é" is two bytes, at bytes 14 and 15: cutting at 15 would split it.
      {"no split character", "parse_send_wit\xc3\xa9h", "parse_send_wit"},
      {"empty", "", ""},
  };
  for (const NameRow& row : rows) {
    EXPECT_EQ(system_thread_name(row.case_name), row.expected) << row.label;
  }
}

}  // namespace
}  // namespace vesk::runner
