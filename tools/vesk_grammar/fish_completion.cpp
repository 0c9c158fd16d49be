// The fish script: `complete -c` lines for every subcommand, option and file position, each with a
// condition that asks one walk of the words before the cursor where the line stands.
#include <string_view>

#include "completion_scripts.hpp"
#include "grammar_view.hpp"
#include "shell_words.hpp"

namespace vesk::grammar_tool {

namespace {

// A raw string, so fish's $ and backslashes stand as written; PROGRAM is a placeholder that
// fish_completion replaces. The offers functions read the walk's output by place: $state[1] is the
// command's key, [2] the mode, [3] the count and [4..-1] the blocked identifiers, so the order in
// the final printf must not change. "value path" stays one item because the output is split at
// line ends, not at spaces. Selecting a subcommand clears the count and the blocked list, so an
// option given before it rules out nothing after it.
constexpr std::string_view kWalker = R"FISH(
# Walks the words before the cursor and prints: the current command; where the line stands
# ("free", "ended" after "--", "value KIND" when the word is an option's value, "list" once a
# trailing list has started, "finished" after help, version or a word that selects nothing); the
# number of positionals filled; then the identifiers of the options given or ruled out.
function __PROGRAM_state
    set -l key PROGRAM
    set -l mode free
    set -l filled 0
    set -l blocked
    set -l positionals (__PROGRAM_positionals $key)
    set -l tokens (commandline -opc)
    for word in $tokens[2..-1]
        switch $mode
            case 'value *'
                set mode free
                continue
            case list finished
                break
        end
        if test $mode = free
            switch $word
                case --
                    set mode ended
                    continue
                case -h --help
                    set mode finished
                    continue
                case -V --version
                    if __PROGRAM_has_version $key
                        set mode finished
                        continue
                    end
            end
            if string match -q -- '-?*' $word
                set -l found (string split ' ' -- (__PROGRAM_option $key $word))
                if set -q found[2]
                    set -a blocked $found[1] $found[3..-1]
                    test $found[2] = none; or set mode "value $found[2]"
                end
                continue
            end
            if __PROGRAM_has_subcommands $key
                set -l next (__PROGRAM_subcommand $key $word)
                if test -z "$next"
                    set mode finished
                    continue
                end
                set key $next
                set filled 0
                set blocked
                set positionals (__PROGRAM_positionals $key)
                continue
            end
        end
        set filled (math $filled + 1)
        if test $filled -le (count $positionals)
            and string match -q -- '* list' $positionals[$filled]
            set mode list
        end
    end
    printf '%s\n' $key $mode $filled $blocked
end

# Whether the line stands where the command $argv[1] takes a subcommand.
function __PROGRAM_offers_subcommand
    set -l state (__PROGRAM_state)
    test "$state[1]" = "$argv[1]"; and test "$state[2]" = free
end

# Whether the option $argv[2] of the command $argv[1] may be given here.
function __PROGRAM_offers_option
    set -l state (__PROGRAM_state)
    test "$state[1]" = "$argv[1]"; and test "$state[2]" = free
    and not contains -- $argv[2] $state[4..-1]
end

# Whether the word here names a file: the value of a path option, or a path positional.
function __PROGRAM_offers_files
    set -l state (__PROGRAM_state)
    test "$state[2]" = 'value path'; and return 0
    switch $state[2]
        case free
            __PROGRAM_has_subcommands $state[1]; and return 1
        case ended
        case '*'
            return 1
    end
    set -l positionals (__PROGRAM_positionals $state[1])
    set -l next (math $state[3] + 1)
    test $next -le (count $positionals); and string match -q -- 'path *' $positionals[$next]
end
)FISH";

// Quoting the pattern keeps fish from expanding it against file names, while case still reads a *
// inside the quotes as a wildcard, which the patterns for joined values in tables() depend on.
std::string case_line(std::string_view pattern, std::string_view output) {
  return "        case " + fish_single_quoted(pattern) + "\n            echo " +
         fish_single_quoted(output) + "\n";
}

// The function prints the output of the first case that matches and nothing when none does. The
// walker relies on that: an empty answer from __PROGRAM_subcommand finishes the walk, and an
// option word without an answer is passed over.
std::string switch_function(std::string_view name, std::string_view comment,
                            std::string_view subject, const std::string& cases) {
  std::string out = "\n# " + std::string(comment) + "\nfunction " + std::string(name) + "\n";
  out += "    switch " + std::string(subject) + "\n" + cases + "    end\n";
  return out + "end\n";
}

// Whether each command has subcommands, a version, which positionals it fills, and which
// commands and options its words select.
std::string tables(const std::vector<CommandNode>& commands) {
  std::string with_subcommands;
  std::string with_version;
  std::string positional_cases;
  std::string selection_cases;
  std::string option_cases;
  for (const CommandNode& node : commands) {
    const CommandSpec& command = node.command();
    const std::string key = node.key();
    if (!command.subcommands.empty()) with_subcommands += " " + fish_single_quoted(key);
    if (!command.version.empty()) with_version += " " + fish_single_quoted(key);
    std::string kinds;
    // Each positional becomes one argument of the printf below and so one line of output: a path
    // followed by a list of paths gives 'path one' 'path list'. The walker looks for the ending "
    // list", and __PROGRAM_offers_files for the beginning "path ".
    for (const ArgSpec* arg : positionals_of(command)) {
      kinds += " " + fish_single_quoted(std::string(value_kind(arg->type)) +
                                        (arg->form == ArgForm::List ? " list" : " one"));
    }
    if (!kinds.empty()) {
      positional_cases +=
          "        case " + fish_single_quoted(key) + "\n            printf '%s\\n'" + kinds + "\n";
    }
    // The walk starts at the root, so no word selects it, and its path has no parent to look up.
    if (!node.is_root()) {
      const CommandNode parent{{node.path.begin(), node.path.end() - 1}};
      // Each selecting name leads to the same key, so the walk goes on alike whichever one was
      // typed.
      for (std::string_view name : selecting_names(command)) {
        selection_cases += case_line(parent.key() + "/" + std::string(name), key);
      }
    }
    for (const OptionEntry& option : options_of(command)) {
      // The walker tests for -h, --help, -V and --version before it asks this table, so built-in
      // options get no case.
      if (option.is_builtin) continue;
      std::string excluded;
      // The leading space lets the text follow the kind directly and leaves it empty when nothing
      // is ruled out. The walker splits at spaces, so an identifier must not contain one.
      for (std::string_view id : option.excludes) excluded += " " + std::string(id);
      const std::string kind(value_kind(option.type));
      const bool takes_value = option.type != ValueType::Flag;
      // The word alone first: a value joined to the word matches the later pattern.
      const auto add = [&](const std::string& word, std::string_view joined) {
        // The walker reads this by place: identifier, kind, then the identifiers ruled out. A path
        // option out that excludes quiet gives "out path quiet" for --out and "out none quiet" for
        // --out=x, so only the first turns the next word into a value.
        option_cases += case_line(key + "/" + word, std::string(option.id) + " " +
                                                        (takes_value ? kind : "none") + excluded);
        if (takes_value) {
          option_cases += case_line(key + "/" + word + std::string(joined),
                                    std::string(option.id) + " none" + excluded);
        }
      };
      // A short name's value follows with nothing between, so -ofile matches -o*. The long form
      // needs the equals sign, which keeps --output from matching the case of --out.
      if (option.short_name != 0) add(std::string{'-', option.short_name}, "*");
      add("--" + option.long_name, "=*");
    }
  }
  std::string out;
  out += "\nfunction __PROGRAM_has_subcommands\n    contains -- $argv[1]" + with_subcommands +
         "\nend\n";
  out += "\nfunction __PROGRAM_has_version\n    contains -- $argv[1]" + with_version + "\nend\n";
  out += switch_function("__PROGRAM_positionals",
                         "The kinds of the positionals of the command $argv[1], in the order they "
                         "are filled.",
                         "$argv[1]", positional_cases);
  // The double quotes in the subject join command and word into one string, so a word that is
  // empty or holds spaces still gives switch exactly one subject.
  out += switch_function("__PROGRAM_subcommand",
                         "The command that the word $argv[2] selects under the command $argv[1].",
                         "\"$argv[1]/$argv[2]\"", selection_cases);
  out += switch_function("__PROGRAM_option",
                         "For the option word $argv[2] of the command $argv[1]: its identifier, "
                         "the kind of value the next word gives\n# (none when it gives none) and "
                         "the identifiers that it rules out.",
                         "\"$argv[1]/$argv[2]\"", option_cases);
  return out;
}

// The text is quoted twice: the key inside the command, then the whole command as the single
// argument of -n. Fish removes the outer quotes when it loads the script and the inner ones when
// it runs the condition.
std::string condition(std::string_view function, const std::string& key, std::string_view id) {
  std::string text = "__PROGRAM_" + std::string(function) + " " + fish_single_quoted(key);
  if (!id.empty()) text += " " + std::string(id);
  return fish_single_quoted(text);
}

std::string complete_lines(const std::vector<CommandNode>& commands) {
  std::string out = "\n# Files only where a path is expected.\ncomplete -c PROGRAM -f\n";
  out += "complete -c PROGRAM -n '__PROGRAM_offers_files' -F\n";
  for (const CommandNode& node : commands) {
    const std::string key = node.key();
    out += "\n# " + key + "\n";
    for (const ListedSubcommand& sub : listed_subcommands(node.command())) {
      out += "complete -c PROGRAM -n " + condition("offers_subcommand", key, "") + " -a " +
             fish_single_quoted(sub.name) + " -d " + fish_single_quoted(one_line(sub.about)) + "\n";
    }
    for (const OptionEntry& option : options_of(node.command())) {
      // The walk blocks a given option's own identifier too, so the condition fails once the
      // option, or one that rules it out, has been given to this command.
      out += "complete -c PROGRAM -n " + condition("offers_option", key, option.id);
      if (option.short_name != 0) out += " -s " + std::string{option.short_name};
      out += " -l " + option.long_name;
      // -r alone lets fish offer file names for the value, also joined with "="; every value but
      // a path's takes -x, which offers none.
      if (option.type == ValueType::Path) out += " -r";
      if (option.type != ValueType::Flag && option.type != ValueType::Path) out += " -x";
      if (!option.help.empty()) out += " -d " + fish_single_quoted(one_line(option.help));
      out += "\n";
    }
  }
  return out;
}

}  // namespace

std::string fish_completion(const CommandSpec& root) {
  // Hidden commands are walked like any other; only visible ones get lines that offer them.
  const std::vector<CommandNode> accepted = commands_of(root, true);
  std::string script = generated_header("fish", root.name);
  script += kWalker;
  script += tables(accepted);
  // The bare word can be replaced throughout here, but the complete lines are built apart because
  // they carry about and help texts: only the function prefix and the -c argument change there,
  // and a plain PROGRAM in a description stays. The walk takes this name as its first key, so the
  // root's key() has to equal it.
  replace_all(script, "PROGRAM", root.name);
  std::string lines = complete_lines(accepted);
  replace_all(lines, "__PROGRAM_", "__" + std::string(root.name) + "_");
  replace_all(lines, "-c PROGRAM ", "-c " + std::string(root.name) + " ");
  return script + lines;
}

}  // namespace vesk::grammar_tool
