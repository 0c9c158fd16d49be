// The two messages between a run in isolation and a child: each decodes to exactly what was
// encoded, and anything else, cut short or tampered with, decodes to nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runner/isolation/isolated_case_request.hpp"
#include "runner/isolation/outcome_record.hpp"

namespace vesk::runner {
namespace {

TEST(OutcomeRecord, DecodesWhatWasEncoded) {
  OutcomeRecord failed;
  // The explicit length of 17 keeps the zero byte and the five letters after it; built from the
  // bare literal, the string would end at "with".
  failed.result = {CaseResultKind::FailedWithNote, std::string("a note\nwith\0bytes", 17)};
  failed.exec_time = std::chrono::nanoseconds(-1);  // whatever the clock said, it comes back
  failed.hint_used = true;
  OutcomeRecord passed;
  passed.result = {CaseResultKind::TimeLimitExceeded, ""};
  for (const OutcomeRecord& sent : {failed, passed}) {
    const std::optional<OutcomeRecord> got = decode_outcome_record(encode_outcome_record(sent));
    ASSERT_TRUE(got);
    EXPECT_EQ(got->result.kind, sent.result.kind);
    EXPECT_EQ(got->result.note, sent.result.note);
    EXPECT_EQ(got->exec_time, sent.exec_time);
    EXPECT_EQ(got->hint_used, sent.hint_used);
  }
}

TEST(OutcomeRecord, RefusesAnythingButOneWholeRecord) {
  OutcomeRecord record;
  record.result = {CaseResultKind::Failed, "note"};
  const std::string whole = encode_outcome_record(record);
  // Nothing at all, one byte too few, one byte too many and two records in a row: the decoder has
  // to account for the exact length.
  EXPECT_FALSE(decode_outcome_record(""));
  EXPECT_FALSE(decode_outcome_record(whole.substr(0, whole.size() - 1)));
  EXPECT_FALSE(decode_outcome_record(whole + "x"));
  EXPECT_FALSE(decode_outcome_record(whole + whole));
  std::string other_version = whole;
  // Only a value changes here and the length stays right, so the refusal has to come from checking
  // the byte itself. The same holds for the kind below.
  other_version[3] = 2;
  EXPECT_FALSE(decode_outcome_record(other_version));
  std::string unknown_kind = whole;
  unknown_kind[4] = 9;
  EXPECT_FALSE(decode_outcome_record(unknown_kind));
}

TEST(IsolatedCaseRequest, DecodesWhatWasEncoded) {
  // The encoded text separates its fields by colons, so this name comes back whole only if the
  // decoder stops splitting once it reaches the name.
  const IsolatedCaseRequest sent{7, 42, "odd:name:with:colons", false};
  const std::optional<IsolatedCaseRequest> got =
      decode_isolated_case_request(encode_isolated_case_request(sent));
  ASSERT_TRUE(got);
  EXPECT_EQ(got->record_fd, 7);
  EXPECT_EQ(got->index, 42U);
  EXPECT_EQ(got->name, "odd:name:with:colons");
  EXPECT_FALSE(got->hint_offered);
}

TEST(IsolatedCaseRequest, RefusesWhatIsNoRequest) {
  // Variations on the form 1:3:0:1:name: a different first number, an empty name, a flag of 2, a
  // minus or plus sign, numbers too large for their fields, an empty field, and texts that end
  // before the name.
  for (const std::string value :
       {"", "1", "2:3:0:1:name", "1:3:0:1:", "1:3:0:2:name", "1:-3:0:1:name", "1:3:+0:1:name",
        "1:3:99999999999999999999999:1:name", "1:99999999999:0:1:name", "1::0:1:name", "1:3:0:1"}) {
    EXPECT_FALSE(decode_isolated_case_request(value)) << value;
  }
}

}  // namespace
}  // namespace vesk::runner
