// The zsh script: one `_arguments` function per command, the subcommands through states, and a
// guard for the one rule `_arguments` cannot state: once a trailing list has started, every later
// word is one of its items, so no option is offered there.
#include <string_view>

#include "cli/engine/values.hpp"
#include "completion_scripts.hpp"
#include "grammar_view.hpp"
#include "shell_words.hpp"

namespace vesk::grammar_tool {

namespace {

// Explicit ASCII ranges keep the result a plain shell identifier: a key "a b-c" gives "_a_b_c".
std::string function_name(const CommandNode& node) {
  std::string name = "_";
  for (const char c : node.key()) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    name += plain ? c : '_';
  }
  return name;
}

// Text inside the brackets of an `_arguments` explanation, or a `_describe` description.
std::string explained(std::string_view text) {
  std::string out;
  for (const char c : one_line(text)) {
    // Unescaped, a colon would end the field and a bracket would break the explanation: "a:b [c]"
    // becomes "a\:b \[c\]".
    if (c == '[' || c == ']' || c == '\\' || c == ':') out += '\\';
    out += c;
  }
  return out;
}

// The single space tells `_arguments` to show the value's name as a message without offering any
// matches.
std::string_view value_action(ValueType type) {
  return type == ValueType::Path ? "_files" : " ";
}

// The braces build a two-character string such as "-o". The short form needs a nonzero short_name,
// which callers check first.
std::string word_of(const OptionEntry& option, bool short_form) {
  return short_form ? std::string{'-', option.short_name} : "--" + option.long_name;
}

// One spec per word that gives the option; each rules out the option's other words and the
// options it conflicts with, so that none of them is offered once it is given.
void append_option_specs(const OptionEntry& option, const std::vector<OptionEntry>& all,
                         std::vector<std::string>& specs) {
  // For a builtin the list rules out all options, the positionals and the rest arguments, so
  // nothing more is offered after it.
  std::string excluded = option.is_builtin ? "- : *" : option_words(option);
  for (std::string_view id : option.excludes) {
    for (const OptionEntry& other : all) {
      if (other.id == id) excluded += " " + option_words(other);
    }
  }
  for (const bool short_form : {true, false}) {
    if (short_form && option.short_name == 0) continue;
    std::string spec = "(" + excluded + ")" + word_of(option, short_form);
    // With "+" the value may be attached or be the next word (-oX, -o X); with "=" it follows an
    // equals sign or is the next word.
    if (option.type != ValueType::Flag) spec += short_form ? "+" : "=";
    if (!option.help.empty()) spec += "[" + explained(option.help) + "]";
    if (option.type != ValueType::Flag) {
      spec += ":" + explained(option.value_name) + ":" + std::string(value_action(option.type));
    }
    // Quoting comes last and covers the whole spec: explained() escapes for `_arguments`, this
    // step for the shell.
    specs.push_back(posix_single_quoted(spec));
  }
}

std::string positional_spec(const ArgSpec& arg, std::size_t number) {
  const std::string value_name = explained(cli::engine::value_name(arg.id));
  std::string spec = arg.form == ArgForm::List ? "*" : std::to_string(number);
  // A double colon marks an optional positional, as in '2::FILE:_files'. A list keeps the single
  // colon, because "*::" would make zsh narrow `words`.
  spec += arg.is_required || arg.form == ArgForm::List ? ":" : "::";
  spec += value_name + ":" + std::string(value_action(arg.type));
  return posix_single_quoted(spec);
}

std::string arguments_call(const std::vector<std::string>& specs, bool with_state) {
  std::string call = with_state ? "    _arguments -C -S" : "    _arguments -S";
  for (const std::string& spec : specs) call += " \\\n        " + spec;
  return call;
}

// The list guard's arguments: the positionals before the list, then the option words that take
// their value from the next word.
std::string list_guard(const CommandSpec& command, const std::vector<OptionEntry>& options) {
  std::size_t before_list = 0;
  bool has_list = false;
  for (const ArgSpec* arg : positionals_of(command)) {
    if (arg->form == ArgForm::List) {
      has_list = true;
      break;
    }
    ++before_list;
  }
  if (!has_list) return "";
  std::string guard = "    _PROGRAM_list_started " + std::to_string(before_list);
  // Only words equal to these take the next word as value; "--out=x" carries its own and matches
  // none of them.
  for (const OptionEntry& option : options) {
    if (option.type == ValueType::Flag) continue;
    if (option.short_name != 0) guard += " " + posix_single_quoted(word_of(option, true));
    guard += " " + posix_single_quoted(word_of(option, false));
  }
  // The guard succeeds once the list has started, and the function then returns before reaching
  // `_arguments`, which would offer options.
  return guard + " && return 1\n";
}

std::string command_function(const CommandNode& node, const std::vector<CommandNode>& all) {
  const CommandSpec& command = node.command();
  const std::vector<OptionEntry> options = options_of(command);
  std::vector<std::string> specs;
  for (const OptionEntry& option : options) append_option_specs(option, options, specs);

  std::string out = "\n" + function_name(node) + "() {\n";
  if (command.subcommands.empty()) {
    out += list_guard(command, options);
    std::size_t number = 0;
    for (const ArgSpec* arg : positionals_of(command))
      specs.push_back(positional_spec(*arg, ++number));
    return out + arguments_call(specs, false) + "\n}\n";
  }

  specs.push_back("': :->command'");
  // The double colon narrows `words` to the subcommand and what follows, so $words[1] below is its
  // name and the child's function can count from words[2].
  specs.push_back("'*:: :->argument'");
  // `ret` starts as failure and turns 0 when a helper adds matches; the other locals keep what
  // `_arguments -C` sets out of the calling function.
  out += "    local curcontext=$curcontext state state_descr line ret=1\n";
  out += "    typeset -A opt_args\n";
  out += arguments_call(specs, true) + " && ret=0\n";
  out += "    case $state in\n    command)\n        local -a subcommands=(\n";
  for (const ListedSubcommand& sub : listed_subcommands(command)) {
    // The colon between the two parts stays unescaped, since `_describe` splits name from
    // description there.
    out += "            " + posix_single_quoted(explained(sub.name) + ":" + explained(sub.about)) +
           "\n";
  }
  out += "        )\n        _describe -t commands " +
         posix_single_quoted(node.key() + " command") +
         " subcommands && ret=0\n        ;;\n    argument)\n";
  // The last two context fields are replaced: for function "_vesk" and subcommand "sub",
  // ":complete:vesk:" becomes ":complete:vesk-sub:".
  out += "        curcontext=${curcontext%:*:*}:" + function_name(node).substr(1) + "-$words[1]:\n";
  out += "        case $words[1] in\n";
  for (const CommandNode& child : all) {
    // A direct child's path is one entry longer and holds this very command, compared by address,
    // just before its end. The size test must come first to keep the index in range.
    if (child.path.size() != node.path.size() + 1 || child.path[node.path.size() - 1] != &command) {
      continue;
    }
    std::string patterns;
    for (std::string_view name : selecting_names(child.command())) {
      if (!patterns.empty()) patterns += " | ";
      patterns += posix_single_quoted(name);
    }
    out += "        " + patterns + ") " + function_name(child) + " && ret=0 ;;\n";
  }
  out += "        esac\n        ;;\n    esac\n    return ret\n}\n";
  return out;
}

// `before` drops by one per positional, and the first word that finds it at 0 is a list item. With
// before=1 and -o taking a value, "x -o f y" counts x, skips f and succeeds at y. A lone "-"
// counts as a positional, as does every word after "--". The word under the cursor is not
// examined.
constexpr std::string_view kListStarted = R"ZSH(
# Whether the words before the cursor have started the current command's trailing list: $1 is the
# number of positionals before the list, the other arguments are the option words that take
# their value from the next word.
_PROGRAM_list_started() {
    local before=$1 ended=0 expect=0 word
    shift
    for word in "${(@)words[2,CURRENT-1]}"; do
        if ((expect)); then
            expect=0
            continue
        fi
        if ((!ended)); then
            if [[ $word == -- ]]; then
                ended=1
                continue
            fi
            if [[ $word == -?* ]]; then
                ((${@[(Ie)$word]})) && expect=1
                continue
            fi
        fi
        ((before-- <= 0)) && return 0
    done
    return 1
}
)ZSH";

}  // namespace

std::string zsh_completion(const CommandSpec& root) {
  const std::vector<CommandNode> commands = commands_of(root, true);
  std::string script =
      "#compdef " + std::string(root.name) + "\n" + generated_header("zsh", root.name);
  script += kListStarted;
  // This runs before any command function is appended, so help texts containing "PROGRAM" stay
  // intact; the loop replaces only the guard's full name.
  replace_all(script, "PROGRAM", root.name);
  for (const CommandNode& node : commands) {
    std::string function = command_function(node, commands);
    replace_all(function, "_PROGRAM_list_started", "_" + std::string(root.name) + "_list_started");
    script += function;
  }
  // zsh runs the whole file on the first completion, so after defining the functions it must also
  // call the first command's.
  script += "\n" + function_name(commands.front()) + " \"$@\"\n";
  return script;
}

}  // namespace vesk::grammar_tool
