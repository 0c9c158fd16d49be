// The matching rules of the engine, shown on a small grammar of its own.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/engine/command_spec.hpp"
#include "cli/engine/matcher.hpp"

namespace vesk::cli::engine {
namespace {

// The order matters: describe() walks this array, so expected texts list values as declared here,
// with log_file after the flags. The conflict is declared on quiet alone, yet the rows expect it
// whichever of the two flags comes first.
constexpr ArgSpec kGreetArgs[] = {
    positional("name").required(),
    positional("mood").defaults_to("calm"),
    option("count", ValueType::U32),
    option("tag").short_flag('t').help("A tag"),
    flag("loud"),
    flag("quiet").conflicts("loud"),
    option("log_file", ValueType::Path),
};
constexpr std::string_view kGreetAliases[] = {"hi"};
// One fixed word precedes the list, so the rows can show that dash words become items only once
// the list has begun: "a b --c" is accepted, "a --c b" is refused.
constexpr ArgSpec kCollectArgs[] = {positional("first").required(), trailing_list("rest")};
constexpr ArgSpec kInnerArgs[] = {flag("x")};
constexpr CommandSpec kNestSubcommands[] = {command("inner").about("Inner").with_args(kInnerArgs)};
// Because nest both requires a subcommand and shows help if empty, a bare "nest" gives
// HelpWhenEmpty while "nest --" gives SubcommandMissing. The hidden secret must still match, but
// stay out of the help text.
constexpr CommandSpec kToolSubcommands[] = {
    command("greet").about("Greet someone").with_aliases(kGreetAliases).with_args(kGreetArgs),
    command("collect").about("Collect words").with_args(kCollectArgs),
    command("nest").about("Nested").require_subcommand().help_if_empty().with_subcommands(
        kNestSubcommands),
    command("secret").about("Not listed").hide(),
};
// Only the root has a version, so "-V" works here and "greet --version" is refused. No "help"
// command is declared, yet the tests expect one beside the subcommands of the root and of nest.
constexpr CommandSpec kTool =
    command("tool").about("A tool").with_version("0.1").help_if_empty().with_subcommands(
        kToolSubcommands);

// "greet{name=bob mood=calm loud=0 ...}": the chosen commands with every present value.
std::string describe(MatchedLevel level, const CommandSpec& spec) {
  // The level holds the values and the spec tells how to read them, so both must stand for the
  // same command at each step of the recursion.
  std::string out(level.name());
  out += '{';
  bool first = true;
  for (const ArgSpec& arg : spec.args) {
    const MatchedArg* value = level.find(arg.id);
    // An option that was not given is left out, whereas a flag that was not given is still present
    // with the value false and shows as 0.
    if (value == nullptr || !value->present) continue;
    out += first ? "" : " ";
    first = false;
    out += std::string(arg.id) + "=";
    // The form is settled before the type: a flag's value is in `flag` and a list's items come
    // through the level, so `number` and `text` are read for single values only.
    if (arg.form == ArgForm::Flag) {
      out += value->flag ? "1" : "0";
    } else if (arg.form == ArgForm::List) {
      // The brackets keep item boundaries visible: the items b and --c give [b][--c], unlike a
      // single item "b --c".
      for (std::string_view item : level.list_items(*value)) out += "[" + std::string(item) + "]";
    } else if (arg.type == ValueType::U32 || arg.type == ValueType::U64) {
      out += std::to_string(value->number);
    } else {
      out += std::string(value->text);
    }
  }
  out += '}';
  if (auto sub = level.subcommand()) {
    // The match knows its subcommand by name, so the spec for it is looked up among the declared
    // children. Aliases are not compared: a level reported as "hi" would vanish from the text and
    // fail AliasRecordedUnderName.
    for (const CommandSpec& candidate : spec.subcommands) {
      if (candidate.name == sub->name()) out += " " + describe(*sub, candidate);
    }
  }
  return out;
}

// The first field holds either "!" and the failure's kind or the described match; the "!" keeps
// the two apart. The message is empty after a match.
struct MatchResultText {
  std::string kind_or_values;
  std::string message;
};

MatchResultText run(std::vector<std::string_view> words) {
  // Rows leave out the program's own word. It is given with a directory here, while the expected
  // usage lines say just "tool".
  words.insert(words.begin(), "/usr/bin/tool");
  MatchResult result;
  // The result is described only when no failure came back, and within this function, while the
  // vector of words still exists.
  if (auto failure = match(kTool, words, result)) {
    return {"!" + std::string(to_string(failure->kind)), failure->message};
  }
  return {describe(result.root(), kTool), ""};
}

struct Row {
  std::string_view name;
  std::vector<std::string_view> words;
  std::string_view expected;
};

// GoogleTest finds this by argument-dependent lookup; without it a failing case would print the
// raw bytes of the row.
void PrintTo(const Row& row, std::ostream* out) {
  *out << row.name;
}

class EngineRules : public ::testing::TestWithParam<Row> {};

// Compares the kind or the values only; wording is left to the EngineMessages and EchoedWords
// tests, so a reworded message does not disturb this table.
TEST_P(EngineRules, MatchesAsDeclared) {
  EXPECT_EQ(run(GetParam().words).kind_or_values, GetParam().expected);
}

// Several rows fix which fault wins. "greet --count x" also lacks its name, but gives BadValue
// because the value is converted when taken. "--count -5" is MissingValue, not BadValue, since a
// dash word is not taken as the value, though a single "-" is. "greet -h --bogus" gives help,
// since the later fault is not reached. For U32, 4294967295 is the last value accepted and
// 4294967296 the first refused.
const Row kRows[] = {
    {"NoWordGivesHelp", {}, "!HelpWhenEmpty"},
    {"Positionals", {"greet", "bob"}, "tool{} greet{name=bob mood=calm loud=0 quiet=0}"},
    {"SecondPositional",
     {"greet", "bob", "glum"},
     "tool{} greet{name=bob mood=glum loud=0 quiet=0}"},
    {"MissingRequired", {"greet"}, "!MissingRequired"},
    {"LeftoverWord", {"greet", "bob", "glum", "extra"}, "!UnexpectedArgument"},
    {"OptionNextWord",
     {"greet", "bob", "--count", "5"},
     "tool{} greet{name=bob mood=calm count=5 loud=0 quiet=0}"},
    {"OptionAttached",
     {"greet", "--count=+7", "bob"},
     "tool{} greet{name=bob mood=calm count=7 loud=0 quiet=0}"},
    {"OptionEmptyAttachedText",
     {"greet", "bob", "--tag="},
     "tool{} greet{name=bob mood=calm tag= loud=0 quiet=0}"},
    {"OptionValueIsDashWord", {"greet", "bob", "--count", "-5"}, "!MissingValue"},
    {"OptionAtEnd", {"greet", "bob", "--count"}, "!MissingValue"},
    {"OptionTakesSingleDash",
     {"greet", "bob", "--tag", "-"},
     "tool{} greet{name=bob mood=calm tag=- loud=0 quiet=0}"},
    {"NotANumber", {"greet", "bob", "--count", "x"}, "!BadValue"},
    {"BeyondU32", {"greet", "bob", "--count", "4294967296"}, "!BadValue"},
    {"MaxU32",
     {"greet", "bob", "--count", "4294967295"},
     "tool{} greet{name=bob mood=calm count=4294967295 loud=0 quiet=0}"},
    {"ValueConvertedAsTaken", {"greet", "--count", "x"}, "!BadValue"},
    {"FlagWithValue", {"greet", "bob", "--loud=yes"}, "!SurplusValue"},
    {"FlagTwice", {"greet", "bob", "--loud", "--loud"}, "!Conflict"},
    {"OptionTwice", {"greet", "bob", "--tag", "a", "-t", "b"}, "!Conflict"},
    {"ConflictDeclaredSide", {"greet", "bob", "--loud", "--quiet"}, "!Conflict"},
    {"ConflictOtherSide", {"greet", "bob", "--quiet", "--loud"}, "!Conflict"},
    {"NoPrefixMatching", {"greet", "bob", "--lou"}, "!UnexpectedArgument"},
    {"UnderscoreIsNotTheLongName", {"greet", "bob", "--log_file", "x"}, "!UnexpectedArgument"},
    {"UnknownShort", {"greet", "bob", "-x"}, "!UnexpectedArgument"},
    {"ShortNextWord",
     {"greet", "bob", "-t", "v"},
     "tool{} greet{name=bob mood=calm tag=v loud=0 quiet=0}"},
    {"ShortAttached",
     {"greet", "bob", "-tv"},
     "tool{} greet{name=bob mood=calm tag=v loud=0 quiet=0}"},
    {"ShortAfterEquals",
     {"greet", "bob", "-t=v"},
     "tool{} greet{name=bob mood=calm tag=v loud=0 quiet=0}"},
    {"SingleDashIsAValue", {"greet", "-"}, "tool{} greet{name=- mood=calm loud=0 quiet=0}"},
    {"DoubleDashEndsOptions",
     {"greet", "--", "--loud"},
     "tool{} greet{name=--loud mood=calm loud=0 quiet=0}"},
    {"OptionsAnywhere",
     {"greet", "--loud", "bob", "--tag", "v", "glum"},
     "tool{} greet{name=bob mood=glum tag=v loud=1 quiet=0}"},
    {"AliasRecordedUnderName", {"hi", "bob"}, "tool{} greet{name=bob mood=calm loud=0 quiet=0}"},
    {"HiddenParses", {"secret"}, "tool{} secret{}"},
    {"UnknownSubcommand", {"gret"}, "!UnknownSubcommand"},
    {"CaseMatters", {"Greet"}, "!UnknownSubcommand"},
    {"PrefixIsNoSubcommand", {"gre"}, "!UnknownSubcommand"},
    {"UnknownLongOnRoot", {"--bogus"}, "!UnexpectedArgument"},
    {"DoubleDashOnRootGivesNoSubcommand", {"--", "greet"}, "!UnexpectedArgument"},
    {"ListTakesLaterDashWords",
     {"collect", "a", "b", "--c", "-d", "--", "-h"},
     "tool{} collect{first=a rest=[b][--c][-d][--][-h]}"},
    {"ListEmpty", {"collect", "a"}, "tool{} collect{first=a}"},
    {"DashWordBeforeListStarts", {"collect", "a", "--c", "b"}, "!UnexpectedArgument"},
    {"NestedNoWordGivesHelp", {"nest"}, "!HelpWhenEmpty"},
    {"NestedWordButNoSubcommand", {"nest", "--"}, "!SubcommandMissing"},
    {"Nested", {"nest", "inner", "--x"}, "tool{} nest{} inner{x=1}"},
    {"HelpFlag", {"greet", "--help"}, "!HelpRequested"},
    {"HelpFlagWinsOverLaterFaults", {"greet", "-h", "--bogus"}, "!HelpRequested"},
    {"HelpSubcommand", {"help", "nest", "inner"}, "!HelpRequested"},
    {"HelpOfUnknown", {"help", "nope"}, "!UnknownSubcommand"},
    {"HelpOfHelp", {"help", "help"}, "!HelpRequested"},
    {"HelpOfNestedHelp", {"help", "nest", "help"}, "!HelpRequested"},
    {"HelpHasNoSubcommands", {"help", "help", "greet"}, "!UnknownSubcommand"},
    {"HelpIsNoSubcommandOfACommandWithNone", {"help", "greet", "help"}, "!UnknownSubcommand"},
    {"HelpWordsAreMatchedAsACommand", {"help", "--bogus"}, "!UnexpectedArgument"},
    {"HelpNamesAfterDoubleDash", {"help", "--", "greet"}, "!HelpRequested"},
    {"Version", {"-V"}, "!VersionRequested"},
    {"NoVersionOnSubcommands", {"greet", "--version"}, "!UnexpectedArgument"},
    {"InvalidUtf8Text", {"greet", "\xff"}, "!BadValue"},
    {"InvalidUtf8FirstListItem", {"collect", "a", "\xff"}, "!BadValue"},
    {"InvalidUtf8LaterListItem", {"collect", "a", "b", "\xc3"}, "!BadValue"},
    {"PathKeepsBytes",
     {"greet", "bob", "--log-file", "\xff"},
     "tool{} greet{name=bob mood=calm loud=0 quiet=0 log_file=\xff}"},
};

// Row names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Table, EngineRules, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EngineMessages, NameTheOffendingWordAndShowTheUsage) {
  // greet takes two positionals, so the third word is the one named. The usage shows the required
  // name in angle brackets and the defaulted mood in square ones.
  EXPECT_EQ(run({"greet", "bob", "glum", "extra"}).message,
            "unexpected argument 'extra' found\n\n"
            "Usage: tool greet [OPTIONS] <NAME> [MOOD]\n\n"
            "For more information, try '--help'.");
  // All eleven characters are digits, so the reason quoted is the size: the value is above the U32
  // limit of 4294967295.
  EXPECT_EQ(run({"greet", "bob", "--count", "99999999999"}).message,
            "invalid value '99999999999' for '--count <COUNT>': number too large to fit in "
            "target type\n\nUsage: tool greet [OPTIONS] <NAME> [MOOD]\n\n"
            "For more information, try '--help'.");
  // The byte 0xFF occurs in no UTF-8 text, so finding it would mean that the word was echoed
  // unrepaired.
  EXPECT_EQ(run({"greet", "\xff"}).message.find('\xff'), std::string::npos);
}

// Every message that echoes a word shows its control characters escaped: none reaches a terminal.
struct EchoRow {
  std::string_view name;
  std::vector<std::string_view> words;
  std::string_view first_lines;  // the message up to its usage
};

void PrintTo(const EchoRow& row, std::ostream* out) {
  *out << row.name;
}

class EchoedWords : public ::testing::TestWithParam<EchoRow> {};

TEST_P(EchoedWords, ShowControlCharactersEscaped) {
  const std::string message = run(GetParam().words).message;
  // The cut falls at the usage, so a tip before it is compared too. In a message without usage,
  // find gives npos and substr keeps the whole text.
  EXPECT_EQ(message.substr(0, message.find("\n\nUsage: ")), GetParam().first_lines);
}

const EchoRow kEchoRows[] = {
    {"UnknownSubcommand", {"\x1b]0;x\a"}, R"(unrecognized subcommand '\u{1b}]0;x\u{7}')"},
    {"UnknownSubcommandAfterHelp", {"help", "\x1b[2J"}, R"(unrecognized subcommand '\u{1b}[2J')"},
    {"LeftoverWord",
     {"greet", "bob", "glum", "a\tb\r\n\x7f"},
     R"(unexpected argument 'a\tb\r\n\u{7f}' found)"},
    {"UnknownOptionAndItsTip",
     {"greet", "--\x10"},
     "unexpected argument '--\\u{10}' found\n\n"
     "  tip: to pass '--\\u{10}' as a value, use '-- --\\u{10}'"},
    {"BadNumber",
     {"greet", "bob", "--count", "\x1b"},
     R"(invalid value '\u{1b}' for '--count <COUNT>': invalid digit found in string)"},
    {"ValueOfAFlag",
     {"greet", "bob", "--loud=\a"},
     R"(unexpected value '\u{7}' for '--loud' found; no more were expected)"},
    {"InvalidUtf8AndControlCharacter",
     {"\xff\x1b"},
     "unrecognized subcommand '\xEF\xBF\xBD\\u{1b}'"},
};

INSTANTIATE_TEST_SUITE_P(Table, EchoedWords, ::testing::ValuesIn(kEchoRows),
                         [](const auto& info) { return std::string(info.param.name); });

// The bad item is the second of the list, yet the message names the list's placeholder and does
// not echo the item.
TEST(EngineMessages, InvalidListItemNamesTheList) {
  EXPECT_EQ(run({"collect", "a", "b", "\xff"}).message,
            "invalid UTF-8 was found in the value of '[REST]...'\n\n"
            "Usage: tool collect <FIRST> [REST]...\n\n"
            "For more information, try '--help'.");
}

TEST(EngineMessages, MisspeltSubcommandGetsATip) {
  // "gret" is one letter short of "greet", whereas "zzzzzz" resembles no declared name and must
  // get no tip at all.
  EXPECT_NE(run({"gret"}).message.find("tip: a similar subcommand exists: 'greet'"),
            std::string::npos);
  EXPECT_EQ(run({"zzzzzz"}).message.find("tip:"), std::string::npos);
}

TEST(EngineHelp, ListsVisibleCommandsArgumentsAndOptions) {
  // secret is absent, and help follows the declared commands. Descriptions start two columns after
  // the longest name, here "collect".
  EXPECT_EQ(run({"--help"}).message,
            "A tool\n\n"
            "Usage: tool [COMMAND]\n\n"
            "Commands:\n"
            "  greet    Greet someone\n"
            "  collect  Collect words\n"
            "  nest     Nested\n"
            "  help     Print this message or the help of the given subcommand(s)\n\n"
            "Options:\n"
            "  -h, --help     Print help\n"
            "  -V, --version  Print version");
  // Descriptions start two columns after "--log-file <LOG_FILE>", the longest entry, although it
  // has no description itself. The id log_file gets a hyphen in the option's name but keeps its
  // underscore in the placeholder.
  EXPECT_EQ(run({"help", "greet"}).message,
            "Greet someone\n\n"
            "Usage: tool greet [OPTIONS] <NAME> [MOOD]\n\n"
            "Arguments:\n"
            "  <NAME>\n"
            "  [MOOD]  [default: calm]\n\n"
            "Options:\n"
            "      --count <COUNT>\n"
            "  -t, --tag <TAG>            A tag\n"
            "      --loud\n"
            "      --quiet\n"
            "      --log-file <LOG_FILE>\n"
            "  -h, --help                 Print help");
  EXPECT_EQ(run({"nest", "help", "--help"}).message,
            "Print this message or the help of the given subcommand(s)\n\n"
            "Usage: tool nest help [COMMAND]...\n\n"
            "Arguments:\n"
            "  [COMMAND]...  Print help for the subcommand(s)\n\n"
            "Options:\n"
            "  -h, --help  Print help");
  // Three routes lead to the help of nest's own help command and must give the same text, so they
  // are compared with each other rather than with another literal.
  EXPECT_EQ(run({"help", "nest", "help"}).message, run({"nest", "help", "--help"}).message);
  EXPECT_EQ(run({"nest", "help", "help"}).message, run({"nest", "help", "--help"}).message);
  // The first 40 characters end four letters into the heading of the command list. They show
  // <COMMAND> in angle brackets, as nest requires a subcommand; the root, which does not, shows
  // [COMMAND].
  EXPECT_EQ(run({"nest", "-h"}).message.substr(0, 40),
            "Nested\n\nUsage: tool nest <COMMAND>\n\nComm");
}

TEST(EngineRobustness, HugeAndManyWordsEndInAFailureValue) {
  // One word of 1048576 characters, kept in a variable because the words passed to run() are views
  // of it.
  const std::string huge(1 << 20, 'x');
  // The 20 characters compared are the 18 up to "name=" and two of the word, so a failure does not
  // print a megabyte.
  EXPECT_EQ(run({"greet", huge, "glum"}).kind_or_values.substr(0, 20), "tool{} greet{name=xx");
  std::vector<std::string_view> many(100000, "w");
  many.insert(many.begin(), {"collect", "a"});
  // Each of the 100000 items adds three characters, "[w]", so the length alone shows that none was
  // lost.
  EXPECT_EQ(run(many).kind_or_values.size(),
            std::string("tool{} collect{first=a rest=}").size() + 3 * 100000);
  // Empty words still count as words: the result is an unknown subcommand, not the help for an
  // empty command line.
  EXPECT_EQ(run({"", ""}).kind_or_values, "!UnknownSubcommand");
}

// A tree that a match cannot hold is refused when the program is compiled (CommandTree); here
// the rule itself, on trees one beyond each limit.
constexpr ArgSpec kManyArgs[kMaxArgsPerCommand + 1] = {};
// The arguments keep their default values, since their number is what exceeds the limit.
constexpr CommandSpec kTooWide[] = {command("wide").with_args(kManyArgs)};
// Declared from the innermost level outwards, because each array must exist before the command
// above it can refer to it: a holds b, b holds c and c holds d.
constexpr CommandSpec kLevel4[] = {command("d")};
constexpr CommandSpec kLevel3[] = {command("c").with_subcommands(kLevel4)};
constexpr CommandSpec kLevel2[] = {command("b").with_subcommands(kLevel3)};
constexpr CommandSpec kLevel1[] = {command("a").with_subcommands(kLevel2)};
// Another limit would make the chain from a to d no longer an exact fit, so compilation stops
// until the levels are adapted.
static_assert(kMaxCommandDepth == 4, "the deep tree below has one level more than a match holds");

TEST(EngineLimits, TreesBeyondTheMatchResultsRoomAreRefused) {
  EXPECT_TRUE(fits_match_limits(kTool));
  EXPECT_TRUE(fits_match_limits(kLevel1[0]));
  // The command itself counts as the first level: a, b, c and d make four, which just fits, and a
  // root above them makes five.
  EXPECT_EQ(depth_of(kLevel1[0]), kMaxCommandDepth);
  EXPECT_FALSE(fits_match_limits(command("root").with_subcommands(kLevel1)));
  EXPECT_FALSE(fits_match_limits(command("root").with_subcommands(kTooWide)));
  // The command with too many arguments is refused both below a root and as the root, so the check
  // covers the starting command as well as its descendants.
  EXPECT_FALSE(fits_match_limits(kTooWide[0]));
}

// A tree built while the program runs is held to the same limits, and a tree that fits matches
// as a declared one does.
TEST(EngineLimits, TreesBuiltAtRunTimeAreCheckedAgainstTheSameLimits) {
  // Only addresses and sizes of the vectors are handed to the specs, so the vectors must stay
  // alive and unchanged while the specs are in use.
  const std::vector<CommandSpec> levels(kLevel1, kLevel1 + 1);
  const CommandSpec too_deep =
      command("root").with_subcommands(Slice<CommandSpec>(levels.data(), levels.size()));
  EXPECT_FALSE(CommandTree::checked(too_deep));
  EXPECT_FALSE(CommandTree::checked(kTooWide[0]));

  const std::vector<ArgSpec> args(std::begin(kGreetArgs), std::end(kGreetArgs));
  // This greet has no alias and the root below no version; the words matched here use neither, so
  // the outcome can equal that of the declared tree.
  const std::vector<CommandSpec> subcommands = {
      command("greet").with_args(Slice<ArgSpec>(args.data(), args.size()))};
  const CommandSpec root =
      command("tool").with_subcommands(Slice<CommandSpec>(subcommands.data(), subcommands.size()));
  const auto tree = CommandTree::checked(root);
  // A refused tree tests as false, so the test must stop here before the tree is dereferenced for
  // the match.
  ASSERT_TRUE(tree);
  const std::vector<std::string_view> words = {"tool", "greet", "bob", "--count", "3"};
  MatchResult matched;
  // A failure ends the test, since `matched` is worth describing only after a match.
  ASSERT_FALSE(match(*tree, words, matched));
  // What the declared tree makes of the same words.
  EXPECT_EQ(describe(matched.root(), root), run({"greet", "bob", "--count", "3"}).kind_or_values);
}

}  // namespace
}  // namespace vesk::cli::engine
