// The compatibility corpus (compatibility/corpus.txt): each modified grammar is made from the
// committed model by jq, compared with it by `vesk-grammar diff --format json`, and its report
// must list exactly the expected differences, each breaking one with the expected witness (or
// none, when it is only suspected), and end with the status that the breaking ones call for.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "scratch_directory.hpp"
#include "tool_process.hpp"

namespace vesk::grammar_test {
namespace {

struct Expected {
  std::string line;     // "breaking rule | path"
  std::string witness;  // the command line; "none" when only suspected; empty when not breaking
};

struct CorpusCase {
  std::string name;
  std::string edit;
  std::vector<Expected> differences;
};

void PrintTo(const CorpusCase& corpus_case, std::ostream* out) {
  *out << corpus_case.name;
}

std::vector<CorpusCase> corpus() {
  std::ifstream in(VESK_COMPATIBILITY_DIR "/corpus.txt");
  std::vector<CorpusCase> cases;
  std::string line;
  const auto rest = [&](std::string_view keyword) {
    return line.starts_with(keyword) ? std::optional(line.substr(keyword.size())) : std::nullopt;
  };
  while (std::getline(in, line)) {
    if (auto name = rest("case ")) {
      cases.push_back({*name, "", {}});
    } else if (auto edit = rest("edit ")) {
      cases.back().edit = *edit;
    } else if (auto expected = rest("expect ")) {
      if (*expected != "none") cases.back().differences.push_back({*expected, ""});
    } else if (auto witness = rest("witness ")) {
      cases.back().differences.back().witness = *witness;
    } else if (!line.empty() && !line.starts_with('#')) {
      throw std::runtime_error("corpus.txt: not a line of the corpus: " + line);
    }
  }
  return cases;
}

class CompatibilityCorpusTest : public ::testing::TestWithParam<CorpusCase> {};

TEST_P(CompatibilityCorpusTest, ReportsTheExpectedDifferencesAndWitnesses) {
  const CorpusCase& corpus_case = GetParam();
  e2e::ScratchDirectory work;
  const ProcessOutcome edited =
      run_program({"jq", "-L", VESK_COMPATIBILITY_DIR, "include \"edits\"; " + corpus_case.edit,
                   VESK_COMMITTED_MODEL},
                  work.path());
  ASSERT_EQ(edited.exit_status, 0) << edited.err;
  const auto new_model = work.path() / "new.json";
  write_file(new_model, edited.out);

  const ProcessOutcome diff =
      run_tool({"diff", "--format", "json", VESK_COMMITTED_MODEL, new_model.string()});
  ASSERT_TRUE(diff.exited);
  ASSERT_EQ(diff.err, "");
  const nlohmann::json report = nlohmann::json::parse(diff.out);
  std::vector<Expected> found;
  bool breaking = false;
  for (const auto& difference : report["differences"]) {
    Expected entry{difference["impact"].get<std::string>() + " " +
                       difference["rule"].get<std::string>() + " | " +
                       difference["path"].get<std::string>(),
                   ""};
    if (difference["impact"] == "breaking") {
      breaking = true;
      entry.witness = difference.contains("witness")
                          ? difference["witness"]["command_line"].get<std::string>()
                          : "none";
    }
    found.push_back(entry);
  }
  std::ostringstream expected_text;
  std::ostringstream found_text;
  for (const Expected& e : corpus_case.differences)
    expected_text << e.line << " / " << e.witness << "\n";
  for (const Expected& e : found) found_text << e.line << " / " << e.witness << "\n";
  EXPECT_EQ(found_text.str(), expected_text.str());
  EXPECT_EQ(diff.exit_status, breaking ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Corpus, CompatibilityCorpusTest, ::testing::ValuesIn(corpus()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace vesk::grammar_test
