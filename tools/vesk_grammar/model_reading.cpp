// The model is parsed by nlohmann::json with a callback that refuses what the library would
// silently accept (a member given twice, nesting deeper than any model) and then walked member by
// member, each refusal naming the member's path. Members that a model derives from others (the
// long name, the range, the position) are checked against what the engine derives, so that a model
// cannot claim what the engine would not do.
#include "model_reading.hpp"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>

#include "cli/engine/values.hpp"
#include "common/control_escapes.hpp"
#include "common/decimal_number.hpp"
#include "grammar_model.hpp"
#include "grammar_view.hpp"
#include "process/tool_process.hpp"

namespace vesk::grammar_tool {

namespace {

using cli::engine::ArgForm;
using cli::engine::ArgSpec;
using cli::engine::CommandSpec;
using cli::engine::ValueType;
using Json = nlohmann::json;

// Deeper than any model: the root, three levels of subcommands, their arrays and objects.
constexpr int kMaxNesting = 32;

// Carries an error out of nested readers. It is not derived from the library's exceptions, so the
// handlers in parse_document let it pass and model_from_text turns it into a result.
struct Refusal {
  ModelError error;
};

// Since this never returns, callers go on after a check as if its condition held, without an else
// branch.
[[noreturn]] void refuse(std::string where, std::string what) {
  throw Refusal{{std::move(where), std::move(what)}};
}

// The line and column of byte `offset` of `text`, both counted from 1.
std::string line_and_column(std::string_view text, std::size_t offset) {
  // An error at the end of the input may point past the last byte; it is placed just behind that
  // byte.
  offset = std::min(offset, text.size());
  std::size_t line = 1;
  std::size_t line_start = 0;
  for (std::size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++line;
      line_start = i + 1;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(offset - line_start + 1);
}

// The library's reason without its prefix ("[json.exception.parse_error.101] parse error at line
// 1, column 2: ").
std::string reason_of(const Json::parse_error& error) {
  std::string reason = error.what();
  const std::size_t colon = reason.find(": ");
  // Cuts at the first ": " only, so later colons in the reason stay. A message without one is kept
  // whole.
  if (colon != std::string::npos) reason.erase(0, colon + 2);
  return reason;
}

// Parses `text`, refusing a member that stands twice in one object and nesting beyond
// kMaxNesting.
Json parse_document(std::string_view text) {
  // A stack with one set of names for each object that is still open. Arrays push nothing, so at a
  // key event the top set belongs to the object that holds the key.
  std::vector<std::set<std::string>> keys_per_object;
  std::size_t key_count = 0;
  // The callback returns true throughout and so filters nothing out of the document; it stops the
  // parse by throwing.
  const Json::parser_callback_t check = [&](int depth, Json::parse_event_t event, Json& parsed) {
    switch (event) {
      case Json::parse_event_t::object_start:
        keys_per_object.emplace_back();
        [[fallthrough]];
      case Json::parse_event_t::array_start:
        // The outermost value has depth 0, so 32 nested arrays and objects pass and the 33rd is
        // refused. Testing during the parse keeps the recursive code that follows from meeting a
        // deeper document.
        if (depth >= kMaxNesting) {
          refuse("the document",
                 "nested deeper than " + std::to_string(kMaxNesting) + " levels; no model is");
        }
        break;
      case Json::parse_event_t::object_end:
        keys_per_object.pop_back();
        break;
      case Json::parse_event_t::key: {
        // Counted over the whole document, because the callback is given no byte position: the
        // number is what helps to find the second copy.
        ++key_count;
        const std::string& key = parsed.get_ref<const std::string&>();
        if (!keys_per_object.back().insert(key).second) {
          refuse("the document", "the member \"" + key + "\" stands twice in one object (member " +
                                     std::to_string(key_count) + " of the document)");
        }
        break;
      }
      default:
        break;
    }
    return true;
  };
  try {
    return Json::parse(text.begin(), text.end(), check);
  } catch (const Json::parse_error& error) {
    refuse(line_and_column(text, error.byte == 0 ? 0 : error.byte - 1),
           "not JSON: " + reason_of(error));
  } catch (const Json::exception& error) {
    // A number beyond what a double holds, say.
    std::string reason = error.what();
    // Drops the bracketed exception name and the blank after it.
    reason.erase(0, reason.find(']') + 2);
    refuse("the document", "not read: " + reason);
  }
}

std::string_view kind_of(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "a boolean";
    case Json::value_t::string:
      return "a string";
    case Json::value_t::array:
      return "an array";
    case Json::value_t::object:
      return "an object";
    case Json::value_t::binary:
      return "binary data";
    default:
      return "a number";
  }
}

// A name that words can give: not empty, without blanks or control characters.
bool is_word_name(std::string_view name) {
  if (name.empty()) return false;
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    // The unsigned comparison covers the blank and the control characters below it. Bytes from
    // 0x80 up pass, so names outside ASCII are possible.
    if (byte <= 0x20 || byte == 0x7F) return false;
  }
  // A name that escaping would change holds something that must not be shown raw, so only an
  // unchanged one is accepted.
  return escape_controls(name) == name;
}

// An identifier: a letter, then letters, digits and "_".
bool is_identifier(std::string_view id) {
  // The ranges are spelled out so that the current locale has no say in what a letter is.
  const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (id.empty() || !letter(id.front())) return false;
  for (const char c : id) {
    if (!letter(c) && !digit(c) && c != '_') return false;
  }
  return true;
}

// One object of the document and its path, read member by member. Every member it declares must
// be read, and no other may stand in it.
class ObjectReader {
 public:
  // Only a reference to the value is kept, so the document must outlive the reader. The object
  // check stands here because the lookups in the other methods rely on it.
  ObjectReader(const Json& value, std::string path) : value_(value), path_(std::move(path)) {
    if (!value.is_object())
      refuse(path_, std::string("is ") + std::string(kind_of(value)) + ", not an object");
  }

  const std::string& path() const { return path_; }
  std::string path_of(std::string_view key) const { return path_ + "." + std::string(key); }

  const Json& member(std::string_view key) {
    // The name is noted on every lookup, and finish() later compares the object's members with
    // these notes. Reading a member twice does no harm.
    read_.insert(std::string(key));
    const auto found = value_.find(key);
    if (found == value_.end()) refuse(path_, "the member \"" + std::string(key) + "\" is missing");
    return *found;
  }

  // `is` is one of the library's own predicates, such as is_string, so one check and one message
  // wording serve the text, boolean and array getters.
  const Json& typed(std::string_view key, bool (Json::*is)() const noexcept,
                    std::string_view wanted) {
    const Json& value = member(key);
    if (!(value.*is)()) {
      refuse(path_of(key), "is " + std::string(kind_of(value)) + ", not " + std::string(wanted));
    }
    return value;
  }

  std::string text(std::string_view key) {
    return typed(key, &Json::is_string, "a string").get<std::string>();
  }
  bool boolean(std::string_view key) {
    return typed(key, &Json::is_boolean, "a boolean").get<bool>();
  }
  std::optional<std::string> optional_text(std::string_view key) {
    // member() has already refused an absent member, so an empty result means that the document
    // says null explicitly.
    const Json& value = member(key);
    if (value.is_null()) return std::nullopt;
    if (!value.is_string()) {
      refuse(path_of(key), "is " + std::string(kind_of(value)) + ", not a string or null");
    }
    return value.get<std::string>();
  }
  const Json& array(std::string_view key) { return typed(key, &Json::is_array, "an array"); }

  // Refuses a member that was not read.
  void finish() const {
    // Call this last: a legitimate member that has not been read yet would be reported as unknown.
    for (const auto& [key, value] : value_.items()) {
      if (!read_.contains(key)) refuse(path_, "has the unknown member \"" + key + "\"");
    }
  }

 private:
  const Json& value_;
  std::string path_;
  std::set<std::string> read_;
};

std::optional<ArgForm> form_of(std::string_view name) {
  // Names are compared with what form_name gives, so reading cannot drift from writing. A new form
  // has to join this list, or its name is refused; type_of below works the same way.
  for (const ArgForm form : {ArgForm::Positional, ArgForm::Option, ArgForm::Flag, ArgForm::List}) {
    if (form_name(form) == name) return form;
  }
  return std::nullopt;
}

std::optional<ValueType> type_of(std::string_view name) {
  for (const ValueType type :
       {ValueType::Text, ValueType::Path, ValueType::U64, ValueType::U32, ValueType::Flag}) {
    if (type_name(type) == name) return type;
  }
  return std::nullopt;
}

bool is_number(ValueType type) {
  return type == ValueType::U64 || type == ValueType::U32;
}

std::string in_quotes(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

}  // namespace

// Builds a LoadedGrammar from the parsed document, command by command, keeping every text in
// the grammar's own storage.
class ModelReader {
 public:
  // The reader only fills the grammar it is given, which must outlive it.
  explicit ModelReader(LoadedGrammar& grammar) : grammar_(grammar) {}

  void read(const Json& document) {
    ObjectReader top(document, "the document");
    // Schema and version are checked before anything else, so that a foreign or newer document is
    // refused for what it is and not for some member that this reader does not know.
    const std::string schema = top.text("schema");
    if (schema != kModelSchemaName) {
      refuse(top.path_of("schema"),
             "is " + in_quotes(schema) + ", not " + in_quotes(kModelSchemaName));
    }
    const Json& version = top.member("schema_version");
    // The type test comes first, since only an unsigned integer may be converted. 0, -1, 1.0 and
    // "1" all stop here, while 2 passes and is refused below as too new.
    if (!version.is_number_unsigned() || version.get<std::uint64_t>() == 0) {
      refuse(top.path_of("schema_version"), "is not a schema version (a positive integer)");
    }
    if (version.get<std::uint64_t>() > kModelSchemaVersion) {
      refuse(top.path_of("schema_version"), "is " + std::to_string(version.get<std::uint64_t>()) +
                                                ", newer than this vesk-grammar reads (" +
                                                std::to_string(kModelSchemaVersion) + ")");
    }
    grammar_.vesk_version_ = keep(shown_text(top, "vesk_version"));
    // The root counts as level 1, and read_subcommands adds one for each step down.
    grammar_.root_ = read_command(top.member("root"), "root", 1);
    top.finish();
    if (!grammar_.root_.args.empty()) {
      refuse("root.arguments",
             "the root command takes no arguments: a parse's record is the "
             "subcommand it chooses");
    }
    // A root without a version is accepted beside whatever vesk_version says; a version that is
    // given must repeat it exactly.
    if (!grammar_.root_.version.empty() && grammar_.root_.version != grammar_.vesk_version_) {
      refuse("root.version", "differs from vesk_version");
    }
  }

 private:
  // The returned view is good only while texts_ leaves its elements in place as it grows, because
  // a short string may keep its characters inside the string object itself.
  std::string_view keep(std::string text) { return grammar_.texts_.emplace_back(std::move(text)); }

  // A text that help, messages and reports show as it is: no control character may reach a
  // terminal through it.
  static std::optional<std::string> shown_optional_text(ObjectReader& object,
                                                        std::string_view key) {
    auto text = object.optional_text(key);
    // The text is refused, not repaired: if escaping would change it, it cannot be shown as it
    // stands.
    if (text && escape_controls(*text) != *text) {
      refuse(object.path_of(key), "holds a control character");
    }
    return text;
  }
  static std::string shown_text(ObjectReader& object, std::string_view key) {
    // Refuses null before the shared check, so the optional dereferenced on the next line always
    // holds a text.
    object.typed(key, &Json::is_string, "a string");
    return *shown_optional_text(object, key);
  }

  std::string_view name_member(ObjectReader& object, std::string_view key) {
    std::string name = object.text(key);
    if (!is_word_name(name)) {
      refuse(object.path_of(key),
             "is not a command name: empty, or with a blank or a control "
             "character");
    }
    // is_word_name has refused the empty name, so there is a first character to look at.
    if (name.front() == '-')
      refuse(object.path_of(key), "begins with \"-\", which words read as an option");
    return keep(std::move(name));
  }

  CommandSpec read_command(const Json& value, const std::string& path, std::size_t level) {
    // Tested before the object is looked at, which also bounds the recursion between this method
    // and read_subcommands.
    if (level > cli::engine::kMaxCommandDepth) {
      refuse(path, "lies deeper than the " + std::to_string(cli::engine::kMaxCommandDepth) +
                       " levels of commands that a match holds");
    }
    // This first reader knows the command only by position. Once the name is known, `named` reads
    // the rest, so that refusals show paths such as: root "vesk".subcommands[0] "live".about
    ObjectReader object(value, path);
    CommandSpec command;
    command.name = name_member(object, "name");
    const std::string here = path + " " + in_quotes(command.name);
    ObjectReader named(value, here);
    std::vector<std::string_view> aliases;
    const Json& alias_values = named.array("aliases");
    for (std::size_t i = 0; i < alias_values.size(); ++i) {
      const std::string alias_path = named.path_of("aliases") + "[" + std::to_string(i) + "]";
      if (!alias_values[i].is_string()) refuse(alias_path, "is not a string");
      std::string alias = alias_values[i].get<std::string>();
      // Aliases obey the same rules as names, because the user types them in the same place. The
      // empty alias is refused by the first test, before front() is called.
      if (!is_word_name(alias) || alias.front() == '-') refuse(alias_path, "is not a command name");
      aliases.push_back(keep(std::move(alias)));
    }
    command.aliases = keep_list(grammar_.alias_lists_, std::move(aliases));
    command.about_text = keep(shown_text(named, "about"));
    if (const auto version = shown_optional_text(named, "version")) {
      // In a CommandSpec an empty version means that there is none, so an empty string in the
      // document would be indistinguishable from null.
      if (version->empty())
        refuse(named.path_of("version"),
               "is empty: a command without a "
               "version has null");
      command.version = keep(*version);
    }
    command.hidden = named.boolean("hidden");
    command.help_when_empty = named.boolean("help_when_empty");
    command.subcommand_required = named.boolean("subcommand_required");
    // Must come after the version has been read: read_names looks at it in `command` to decide
    // whether --version and -V are taken.
    command.args = read_arguments(named, command);
    command.subcommands = read_subcommands(named, level);
    // Such a command could never be matched, since no word would satisfy it.
    if (command.subcommand_required && command.subcommands.empty()) {
      refuse(named.path_of("subcommand_required"), "is true, but the command has no subcommands");
    }
    // `named` keeps its own notes of what was read and has not seen the name yet; without this
    // lookup, finish() would call it unknown.
    named.member("name");
    named.finish();
    return command;
  }

  cli::engine::Slice<CommandSpec> read_subcommands(ObjectReader& command, std::size_t level) {
    const Json& values = command.array("subcommands");
    std::vector<CommandSpec> subcommands;
    // Holds names and aliases of all the siblings together, since they share one position on the
    // command line. If "live" has the alias "l", a later "list" with the alias "l" is refused. The
    // views point into the grammar's storage, so they outlast `sub`.
    std::set<std::string_view> names;
    for (std::size_t i = 0; i < values.size(); ++i) {
      const std::string path = command.path_of("subcommands") + "[" + std::to_string(i) + "]";
      CommandSpec sub = read_command(values[i], path, level + 1);
      const std::string here = path + " " + in_quotes(sub.name);
      if (sub.name == "help") {
        refuse(here + ".name",
               "is \"help\", which the engine gives every command with "
               "subcommands");
      }
      // read_command accepts a version at every level, so the rule for nested commands is enforced
      // here.
      if (!sub.version.empty()) refuse(here + ".version", "only the root has a version");
      for (const std::string_view name : selecting_names(sub)) {
        if (name == "help")
          refuse(here + ".aliases", "holds \"help\", the engine's own subcommand");
        if (!names.insert(name).second) {
          refuse(here, "is named by " + in_quotes(name) + ", as an earlier subcommand is");
        }
      }
      // Copying is cheap and sound because a spec holds views and slices. The lists of the
      // subcommand were stored in the grammar before its parent's list is.
      subcommands.push_back(sub);
    }
    return keep_list(grammar_.command_lists_, std::move(subcommands));
  }

  cli::engine::Slice<ArgSpec> read_arguments(ObjectReader& command, const CommandSpec& owner) {
    const Json& values = command.array("arguments");
    if (values.size() > cli::engine::kMaxArgsPerCommand) {
      refuse(command.path_of("arguments"),
             "holds " + std::to_string(values.size()) + " arguments, more than the " +
                 std::to_string(cli::engine::kMaxArgsPerCommand) + " a command may have");
    }
    std::vector<ArgSpec> args;
    std::vector<std::string> paths;
    std::size_t positionals = 0;
    bool after_list = false;
    for (std::size_t i = 0; i < values.size(); ++i) {
      const std::string path = command.path_of("arguments") + "[" + std::to_string(i) + "]";
      // This reader serves only to get the identifier for the messages. A second one on the same
      // object reads every member, the identifier included, and does the final check.
      ObjectReader first(values[i], path);
      const std::string id = first.text("id");
      if (!is_identifier(id)) {
        refuse(first.path_of("id"),
               "is not an identifier (a letter, then letters, digits and "
               "\"_\")");
      }
      ObjectReader object(values[i], path + " " + in_quotes(id));
      // `positionals` is the number of positionals before this argument, and so the position that
      // the document must state for it.
      ArgSpec arg = read_argument(object, owner, positionals);
      if (!arg.is_named()) {
        // Only positionals are affected: options and flags may still be declared after a list.
        // Once the flag is set, the next positional is refused, so a command has at most one list,
        // as its last positional.
        if (after_list) refuse(object.path(), "follows a list, which takes every later word");
        after_list = arg.form == ArgForm::List;
        ++positionals;
      }
      for (std::size_t j = 0; j < args.size(); ++j) {
        if (args[j].id == arg.id) {
          refuse(object.path_of("id"), "is also the identifier of " + paths[j]);
        }
        // A short name of 0 means none, so two arguments without one do not clash.
        if (arg.short_name != 0 && args[j].short_name == arg.short_name) {
          refuse(object.path_of("short"), "is also the short name of " + paths[j]);
        }
      }
      args.push_back(arg);
      paths.push_back(object.path());
    }
    // Needs a pass of its own after all arguments are known, since an argument may conflict with
    // one declared after it. Naming itself is refused too.
    for (std::size_t i = 0; i < args.size(); ++i) {
      if (args[i].conflicts_with.empty()) continue;
      bool found = false;
      for (const ArgSpec& other : args) found = found || other.id == args[i].conflicts_with;
      if (!found || args[i].conflicts_with == args[i].id) {
        refuse(paths[i] + ".conflicts_with", "names no other argument of the command");
      }
    }
    return keep_list(grammar_.argument_lists_, std::move(args));
  }

  ArgSpec read_argument(ObjectReader& object, const CommandSpec& owner, std::size_t position) {
    ArgSpec arg;
    arg.id = keep(object.text("id"));
    const std::string form = object.text("form");
    const auto parsed_form = form_of(form);
    if (!parsed_form) {
      refuse(object.path_of("form"),
             "is " + in_quotes(form) + ", not one of positional, option, flag, list");
    }
    arg.form = *parsed_form;
    const std::string type = object.text("type");
    const auto parsed_type = type_of(type);
    if (!parsed_type) {
      refuse(object.path_of("type"), "is " + in_quotes(type) +
                                         ", not one of text, path, u64, u32, "
                                         "flag");
    }
    arg.type = *parsed_type;
    // The two comparisons must agree: flag with flag passes, as does option with text. An option
    // of type flag or a flag of type text is refused.
    if ((arg.form == ArgForm::Flag) != (arg.type == ValueType::Flag)) {
      refuse(object.path_of("type"), "is " + in_quotes(type) +
                                         ": a flag, and only a flag, has the "
                                         "type flag");
    }
    if (arg.form == ArgForm::List && is_number(arg.type)) {
      refuse(object.path_of("type"), "is a number type: a list holds texts or paths");
    }
    // The helpers ask the argument whether it is named, takes a value or is a number, so form and
    // type must be set before they are called.
    read_names(object, arg, owner);
    read_range(object, arg.type);
    read_default(object, arg);
    arg.is_required = object.boolean("required");
    if (const auto other = object.optional_text("conflicts_with")) {
      arg.conflicts_with = keep(*other);
    }
    arg.help_text = keep(shown_text(object, "help"));
    const Json& at = object.member("position");
    // Named arguments do not count: in a command with a positional, an option and another
    // positional, the three positions must be 0, null and 1.
    if (arg.is_named() ? !at.is_null()
                       : !(at.is_number_unsigned() && at.get<std::uint64_t>() == position)) {
      refuse(object.path_of("position"),
             arg.is_named() ? "is not null, but the argument is named"
                            : "is not " + std::to_string(position) +
                                  ", the argument's place among the command's positionals");
    }
    object.finish();
    return arg;
  }

  void read_names(ObjectReader& object, ArgSpec& arg, const CommandSpec& owner) {
    const auto long_name = object.optional_text("long");
    // An empty optional differs from every string, so null is refused for a named argument. The
    // identifier dry_run needs the long name "dry-run".
    if (arg.is_named() ? long_name != cli::engine::long_name(arg.id) : long_name.has_value()) {
      refuse(object.path_of("long"), arg.is_named()
                                         ? "is not " + in_quotes(cli::engine::long_name(arg.id)) +
                                               ", the identifier with \"-\" for \"_\""
                                         : "is not null, but the argument is positional");
    }
    // "version" is reserved only where the command has a version, because only there does the
    // engine add its own flag. "help" is reserved for named arguments in every command.
    if (arg.is_named() && (arg.id == "help" || (arg.id == "version" && !owner.version.empty()))) {
      refuse(object.path_of("long"),
             "is --" + std::string(arg.id) + ", which the engine takes itself");
    }
    if (const auto short_name = object.optional_text("short")) {
      // The length is tested first, so front() is not reached for an empty text. The cast is
      // needed because isalnum is undefined for negative values.
      const bool letter_or_digit =
          short_name->size() == 1 && std::isalnum(static_cast<unsigned char>(short_name->front()));
      if (!arg.is_named() || !letter_or_digit) {
        refuse(object.path_of("short"), "is not null or one letter or digit of a named argument");
      }
      // Case matters: "H" and "v" stay free, while "h" is always taken and "V" only beside a
      // version.
      if (*short_name == "h" || (*short_name == "V" && !owner.version.empty())) {
        refuse(object.path_of("short"), "is -" + *short_name + ", which the engine takes itself");
      }
      arg.short_name = short_name->front();
    }
    const auto value_name = object.optional_text("value_name");
    // Both directions are errors: a value name must be present exactly when the argument takes a
    // value.
    if (value_name.has_value() != arg.takes_value()) {
      refuse(object.path_of("value_name"), arg.takes_value()
                                               ? "is null, but the argument takes a value"
                                               : "is not null for a flag");
    }
    if (value_name) {
      if (!is_word_name(*value_name)) refuse(object.path_of("value_name"), "is not a name");
      // Only a name that differs from the derived one is stored. An empty declared_value_name
      // stands for the derived name, which options_of then fills in.
      if (*value_name != cli::engine::value_name(arg.id))
        arg.declared_value_name = keep(*value_name);
    }
  }

  static void read_range(ObjectReader& object, ValueType type) {
    const Json& range = object.member("range");
    if (!is_number(type)) {
      if (!range.is_null()) refuse(object.path_of("range"), "is not null for a type without one");
      return;
    }
    // The bounds are decimal strings. Comparing whole objects refuses a missing or additional
    // member as well as a bound written as a JSON number.
    const Json expected = {{"min", "0"}, {"max", std::to_string(largest_value(type))}};
    if (range != expected) {
      refuse(object.path_of("range"), "is not {\"min\": \"0\", \"max\": \"" +
                                          std::to_string(largest_value(type)) +
                                          "\"}, the range of " + std::string(type_name(type)));
    }
  }

  void read_default(ObjectReader& object, ArgSpec& arg) {
    const auto value = shown_optional_text(object, "default");
    // Null means that there is no default. An empty string is a default and goes through the
    // checks below.
    if (!value) return;
    const std::string where = object.path_of("default");
    if (arg.form == ArgForm::Flag || arg.form == ArgForm::List) {
      refuse(where, "is given for a " + std::string(form_name(arg.form)) + ", which takes none");
    }
    if (is_number(arg.type)) {
      // Uses the same upper bound that read_range demands, so a default outside the stated range
      // is refused. The result holds either the number or the fault.
      const auto number = parse_decimal_u64(*value, largest_value(arg.type));
      if (const auto* fault = std::get_if<NumberFault>(&number)) {
        refuse(where, "is " + in_quotes(*value) + ", which " + std::string(type_name(arg.type)) +
                          " refuses: " + std::string(number_fault_reason(*fault)));
      }
    }
    // The text is kept and not the number, since the spec stores defaults as the words a user
    // would give.
    arg.default_value = keep(*value);
  }

  template <class T>
  static cli::engine::Slice<T> keep_list(std::deque<std::vector<T>>& lists, std::vector<T> items) {
    // Appending to a deque leaves references to its other elements valid, so slices handed out
    // earlier still point at their items. The stored vector must not be changed afterwards.
    const std::vector<T>& kept = lists.emplace_back(std::move(items));
    return cli::engine::Slice<T>(kept.data(), kept.size());
  }

  LoadedGrammar& grammar_;
};

ModelReading model_from_text(std::string_view text) {
  // The grammar lives on the heap, so handing over the pointer moves none of the storage that its
  // views point into.
  auto grammar = std::make_unique<LoadedGrammar>();
  try {
    // The parsed document is a temporary that lasts until read() returns, which is enough because
    // the grammar keeps its own copies of the texts.
    ModelReader(*grammar).read(parse_document(text));
  } catch (const Refusal& refusal) {
    // The half-filled grammar is destroyed on this path, and the caller gets the error alone.
    return refusal.error;
  }
  return grammar;
}

ModelReading read_model(const std::filesystem::path& file) {
  std::FILE* stream = vesk::tool_process::open_to_read(file);
  if (stream == nullptr)
    return ModelError{"", std::string("cannot be opened: ") + std::strerror(errno)};
  std::string text;
  char buffer[1 << 16];
  while (true) {
    const std::size_t got = std::fread(buffer, 1, sizeof buffer, stream);
    text.append(buffer, got);
    // Checked after every block, so at most one buffer beyond the limit is held in memory. A file
    // of exactly kMaxModelBytes is still accepted.
    if (text.size() > kMaxModelBytes) {
      std::fclose(stream);
      return ModelError{
          "", "is larger than " + std::to_string(kMaxModelBytes >> 20) + " MiB; no model is"};
    }
    // fread returns less than it was asked for only at the end of the file or on an error; ferror
    // tells which after the loop.
    if (got < sizeof buffer) break;
  }
  const bool failed = std::ferror(stream) != 0;
  // Saved before fclose, which may set errno itself.
  const int reason = errno;
  std::fclose(stream);
  if (failed) return ModelError{"", std::string("cannot be read: ") + std::strerror(reason)};
  return model_from_text(text);
}

std::string describe(const ModelError& error, std::string_view file) {
  std::string line = displayable_bytes(file) + ": ";
  // An error about the file as a whole has no path, so this part drops out. With one, the line
  // reads like: model.json: root.version: differs from vesk_version
  if (!error.where.empty()) line += displayable_bytes(error.where) + ": ";
  // Messages can quote member names from the document that were never checked, so they are made
  // displayable here as well.
  return line + displayable_bytes(error.what);
}

}  // namespace vesk::grammar_tool
