// The command table and the records describe the same tool: same order, same names, same fields.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <variant>
#include <vector>

#include "cli/engine/values.hpp"
#include "cli/grammar/vesk_command.hpp"
#include "cli/records.hpp"

namespace vesk::cli {
namespace {

using engine::ArgSpec;
using engine::CommandSpec;

struct Declared {
  std::string_view command_name;
  std::string_view variant_name;
  std::vector<std::string_view> fields;
};

template <class Variant, std::size_t... Index>
std::vector<Declared> declared_records(std::index_sequence<Index...>) {
  std::vector<Declared> records;
  const auto add = [&]<class Record>(Record record) {
    Declared declared{Record::command_name, Record::variant_name, {}};
    Record::for_each_field(record,
                           [&](std::string_view id, auto&) { declared.fields.push_back(id); });
    records.push_back(declared);
  };
  (add(std::variant_alternative_t<Index, Variant>{}), ...);
  return records;
}

template <class Variant>
std::vector<Declared> declared_records() {
  return declared_records<Variant>(std::make_index_sequence<std::variant_size_v<Variant>>{});
}

// Each subcommand stands at its variant's position, declares the variant's fields as its
// arguments in the same order, and names its bookkeeping group after the variant.
void expect_table_matches(const CommandSpec& parent, const std::vector<Declared>& records) {
  ASSERT_EQ(parent.subcommands.size(), records.size()) << parent.name;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const CommandSpec& command = parent.subcommands[i];
    const Declared& record = records[i];
    SCOPED_TRACE(std::string(command.name));
    EXPECT_EQ(command.name, record.command_name);
    if (command.name == "live") continue;  // its one field holds the subcommand
    std::vector<std::string_view> ids;
    for (const ArgSpec& arg : command.args) ids.push_back(arg.id);
    EXPECT_EQ(ids, record.fields);
    EXPECT_EQ(command.group, command.args.empty() ? "" : record.variant_name);
    EXPECT_LE(command.args.size(), engine::kMaxArgsPerCommand);
  }
}

TEST(GrammarTable, TopLevelMatchesCommands) {
  expect_table_matches(grammar::kVesk, declared_records<Commands>());
}

TEST(GrammarTable, LiveMatchesLiveCommands) {
  expect_table_matches(grammar::kLive, declared_records<LiveCommands>());
}

TEST(GrammarTable, HiddenCommandsAndAliases) {
  std::set<std::string_view> hidden;
  std::set<std::string> aliases;
  for (const CommandSpec& command : grammar::kVesk.subcommands) {
    if (command.hidden) hidden.insert(command.name);
    for (std::string_view alias : command.aliases) {
      aliases.insert(std::string(alias) + "->" + std::string(command.name));
    }
  }
  const std::set<std::string_view> expected_hidden = {"signoff",
                                                      "stash",
                                                      "reply",
                                                      "version-remind",
                                                      "hook-subagent-start",
                                                      "hook-subagent-stop",
                                                      "_psyche-wrapper",
                                                      "_spine-wrapper",
                                                      "_touch-wrapper",
                                                      "hook-check",
                                                      "hook-idle",
                                                      "hook-prompt",
                                                      "_echo-commune"};
  EXPECT_EQ(hidden, expected_hidden);
  EXPECT_EQ(aliases, (std::set<std::string>{"deliver->send", "ask->ring"}));
  for (const CommandSpec& command : grammar::kLive.subcommands) {
    EXPECT_FALSE(command.hidden) << command.name;
    EXPECT_TRUE(command.aliases.empty()) << command.name;
  }
}

TEST(GrammarTable, DefaultsAreValidValuesOfTheirTypes) {
  const auto check = [](const CommandSpec& command) {
    for (const ArgSpec& arg : command.args) {
      if (!arg.default_value || arg.type != engine::ValueType::U64) continue;
      std::uint64_t value = 0;
      EXPECT_FALSE(engine::parse_unsigned(*arg.default_value, UINT64_MAX, value).has_value())
          << command.name << " " << arg.id;
    }
  };
  for (const CommandSpec& command : grammar::kVesk.subcommands) check(command);
  for (const CommandSpec& command : grammar::kLive.subcommands) check(command);
}

}  // namespace
}  // namespace vesk::cli
