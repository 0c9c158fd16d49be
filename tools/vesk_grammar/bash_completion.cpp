// The bash script: a table of the commands as two functions, and one generic function that walks
// the words before the cursor through that table.
#include <string_view>

#include "completion_scripts.hpp"
#include "grammar_view.hpp"
#include "shell_words.hpp"

namespace vesk::grammar_tool {

namespace {

// The walk and the offers; "PROGRAM" stands for the program's name.
constexpr std::string_view kWalker = R"BASH(
# Where the words before the cursor leave the command line, then what is offered there.
_PROGRAM() {
    local cur words cword
    if declare -F _get_comp_words_by_ref >/dev/null 2>&1; then
        _get_comp_words_by_ref -n =: cur words cword
    else
        _PROGRAM_words_without_package
    fi

    local key=PROGRAM next version entry id names type excludes name
    local -a subcommands options positionals
    local filled=0 ended=0 finished=0 list=0 expect='' blocked=' ' i word
    _PROGRAM_command "$key"
    for ((i = 1; i < cword; i++)); do
        word=${words[i]}
        if [[ -n $expect ]]; then
            expect=''
            continue
        fi
        ((list || finished)) && break
        if ((!ended)); then
            case $word in
            --) ended=1; continue ;;
            -h | --help) finished=1; continue ;;
            -V | --version) if ((version)); then finished=1; continue; fi ;;
            esac
            if [[ $word == -?* ]]; then
                _PROGRAM_take_named "$word"
                continue
            fi
            if ((${#subcommands[@]})); then
                _PROGRAM_subcommand "$key" "$word"
                if [[ -z $next ]]; then
                    finished=1
                    continue
                fi
                key=$next filled=0 blocked=' '
                _PROGRAM_command "$key"
                continue
            fi
        fi
        if ((filled < ${#positionals[@]})); then
            [[ ${positionals[filled]} == *'|list' ]] && list=1
            filled=$((filled + 1))
        fi
    done

    COMPREPLY=()
    ((list || finished)) && return 0
    if [[ -n $expect ]]; then
        [[ $expect == path ]] && _PROGRAM_files
        return 0
    fi
    if ((!ended)) && [[ $cur == --*=* ]]; then
        # A value joined to its option: "=" breaks the word for readline, so the offers replace
        # only what follows it.
        _PROGRAM_take_named "${cur%%=*}"
        if [[ $expect == path ]]; then
            cur=${cur#*=}
            _PROGRAM_files
        fi
        return 0
    fi
    if ((!ended)) && [[ $cur == -* ]]; then
        local -a offers=()
        for entry in "${options[@]}"; do
            IFS='|' read -r id names type excludes <<<"$entry"
            [[ $blocked == *" $id "* ]] || offers+=($names)
        done
        offers+=(-h --help)
        ((version)) && offers+=(-V --version)
        mapfile -t COMPREPLY < <(compgen -W "${offers[*]}" -- "$cur")
    elif ((!ended && ${#subcommands[@]})); then
        mapfile -t COMPREPLY < <(compgen -W "${subcommands[*]}" -- "$cur")
    elif ((filled < ${#positionals[@]})) && [[ ${positionals[filled]} == path'|'* ]]; then
        _PROGRAM_files
    fi
    return 0
}

# An option word: rules out its identifier and those it conflicts with, and expects a value in
# the next word unless the value is joined to it.
_PROGRAM_take_named() {
    for entry in "${options[@]}"; do
        IFS='|' read -r id names type excludes <<<"$entry"
        for name in $names; do
            if [[ $1 == "$name" ]]; then
                [[ $type == flag ]] || expect=$type
            elif [[ $type == flag ]] ||
                { [[ $name == --* ]] && [[ $1 != "$name="* ]]; } ||
                { [[ $name != --* ]] && [[ $1 != "$name"?* ]]; }; then
                continue
            fi
            blocked+="$id $excludes "
            return 0
        done
    done
}

# Without the bash-completion package: the words as bash split them, with a value that bash cut
# off at "=" joined to its option again.
_PROGRAM_words_without_package() {
    words=() cword=0
    local i last
    for ((i = 0; i < ${#COMP_WORDS[@]}; i++)); do
        last=''
        ((${#words[@]})) && last=${words[${#words[@]} - 1]}
        if [[ $last == --* && (${COMP_WORDS[i]} == = || $last == *=) ]]; then
            words[${#words[@]} - 1]+=${COMP_WORDS[i]}
        else
            words+=("${COMP_WORDS[i]}")
        fi
        ((i == COMP_CWORD)) && cword=$((${#words[@]} - 1))
    done
    cur=${words[cword]}
}

_PROGRAM_files() {
    if declare -F _filedir >/dev/null 2>&1; then
        _filedir
    else
        compopt -o filenames 2>/dev/null
        mapfile -t COMPREPLY < <(compgen -f -- "$cur")
    fi
    # Readline replaces only what follows the last "=" or ":" of the word (both break words for
    # it): the offers lose what comes before that too, or it would stand there twice.
    local kept=${cur%"${cur##*[=:]}"}
    if [[ -n $kept ]] && ((${#COMPREPLY[@]})); then
        COMPREPLY=("${COMPREPLY[@]#"$kept"}")
    fi
}

complete -F _PROGRAM PROGRAM
)BASH";

// Quoting each item keeps its blanks and bars inside one array element. The opening parenthesis is
// already in `out`, so a size above 1 means that an item has been written and a blank must come
// before the next.
std::string bash_array(const std::vector<std::string>& items) {
  std::string out = "(";
  for (const std::string& item : items) {
    if (out.size() > 1) out += ' ';
    out += posix_single_quoted(item);
  }
  return out + ")";
}

// The walker takes a row apart with IFS='|' and read, so the order of the four fields is fixed and
// neither the identifier nor the words may hold a bar. An option `json` given by --json that
// excludes `quiet` and `table` gives "json|--json|flag|quiet table ". The excluded identifiers are
// separated by blanks because the walker appends them to `blocked` and looks there for an
// identifier with a blank on either side.
std::string option_row(const OptionEntry& option) {
  std::string row = std::string(option.id) + '|' + option_words(option) + '|';
  row += value_kind(option.type);
  row += '|';
  for (std::string_view excluded : option.excludes) {
    row += excluded;
    row += ' ';
  }
  return row;
}

// PROGRAM_command: what each command lists and accepts.
std::string command_table(const std::vector<CommandNode>& commands) {
  // The generated function assigns variables that the walker declares local: a bash function sees
  // the locals of its caller, so the results come back without touching the user's shell. It
  // clears all four before the case, because the walker calls it again for each subcommand it
  // enters and must not keep the options of the parent.
  std::string out = R"(
# Sets, for the command $1 (its names from the root, joined by blanks):
#   subcommands  the names offered in subcommand position
#   options      "ID|WORDS|KIND|EXCLUDES" per declared option: the words that give it, the kind
#                of its value (flag, text, path, number) and the identifiers it rules out
#   positionals  "KIND|FORM" per positional, in the order they are filled; FORM is one or list
#   version      1 when -V/--version is accepted
_PROGRAM_command() {
    subcommands=() options=() positionals=() version=0
    case $1 in
)";
  for (const CommandNode& node : commands) {
    const CommandSpec& command = node.command();
    // This key has to match, byte for byte, what selection_table assigns to `next`, since the
    // walker passes that value back here. For the root it has to match the program's name, with
    // which the walker starts.
    out += "    " + posix_single_quoted(node.key()) + ")\n";
    std::vector<std::string> subcommands;
    // Besides being the offers, a non-empty array tells the walker that a plain word selects a
    // subcommand instead of filling a positional.
    for (const ListedSubcommand& sub : listed_subcommands(command)) {
      subcommands.emplace_back(sub.name);
    }
    std::vector<std::string> options;
    for (const OptionEntry& option : options_of(command)) {
      // The walker offers -h/--help by itself, and -V/--version when `version` is 1, so a row for
      // a built-in option would offer it twice.
      if (!option.is_builtin) options.push_back(option_row(option));
    }
    std::vector<std::string> positionals;
    for (const ArgSpec* arg : positionals_of(command)) {
      // The walker tests both halves: "path|" at the start makes it offer file names, and "|list"
      // at the end makes it stop offering anything once a word has gone into that positional.
      positionals.push_back(std::string(value_kind(arg->type)) +
                            (arg->form == ArgForm::List ? "|list" : "|one"));
    }
    // Empty arrays need no line, as the function has cleared them before the case.
    if (!subcommands.empty()) out += "        subcommands=" + bash_array(subcommands) + "\n";
    if (!options.empty()) out += "        options=" + bash_array(options) + "\n";
    if (!positionals.empty()) out += "        positionals=" + bash_array(positionals) + "\n";
    if (!command.version.empty()) out += "        version=1\n";
    out += "        ;;\n";
  }
  out += "    esac\n}\n";
  return out;
}

// PROGRAM_subcommand: the command that a word selects, hidden names and aliases included.
std::string selection_table(const std::vector<CommandNode>& commands) {
  // The generated case matches the current key and the typed word joined by a slash: with the key
  // `vesk live`, the word `start` is looked up as `vesk live/start` and sets next to `vesk live
  // start`.
  std::string out = R"(
# Sets next to the command that the word $2 selects under the command $1, or to nothing.
_PROGRAM_subcommand() {
    case $1/$2 in
)";
  for (const CommandNode& node : commands) {
    // The root has no parent, and no word selects it.
    if (node.is_root()) continue;
    // A node made of the path without its last command gives the parent's key by the same key()
    // that command_table uses, so the two tables cannot disagree on its spelling.
    const CommandNode parent{{node.path.begin(), node.path.end() - 1}};
    std::string patterns;
    // All names of a command become alternatives of one arm and lead to the same key, so an alias
    // needs no arm of its own in command_table.
    for (std::string_view name : selecting_names(node.command())) {
      if (!patterns.empty()) patterns += " | ";
      patterns += posix_single_quoted(parent.key() + "/" + std::string(name));
    }
    out += "    " + patterns + ") next=" + posix_single_quoted(node.key()) + " ;;\n";
  }
  // `next` still holds the command selected before, so without this arm an unknown word would
  // enter that command again. Emptied, it makes the walker finish and offer nothing.
  out += "    *) next='' ;;\n    esac\n}\n";
  return out;
}

}  // namespace

std::string bash_completion(const CommandSpec& root) {
  const std::vector<CommandNode> commands = commands_of(root, true);
  std::string script = generated_header("bash", root.name);
  script += command_table(commands);
  script += selection_table(commands);
  script += kWalker;
  // Runs once over the joined script, because the function names in both tables carry the
  // placeholder as well as the walker: for `vesk`, _PROGRAM_command becomes _vesk_command in its
  // definition and in its calls. The replacement does not tell code from data, so no name in the
  // command tree may contain the placeholder.
  replace_all(script, "PROGRAM", root.name);
  return script;
}

}  // namespace vesk::grammar_tool
