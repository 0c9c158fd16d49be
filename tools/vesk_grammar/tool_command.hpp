// The command line of vesk-grammar itself, declared with the same engine as vesk's: its help,
// errors and exit statuses work like vesk's.
#pragma once

#include "cli/engine/command_spec.hpp"
#include "cli/grammar/vesk_command.hpp"

namespace vesk::grammar_tool {

namespace engine = cli::engine;

// Each shell is a subcommand of `completion`, not a value of an argument, so it carries its own
// about text; kToolCommands refers to this array, which therefore stands before it.
inline constexpr engine::CommandSpec kShells[] = {
    engine::command("bash").about(
        "A completion function for bash, with or without the bash-completion package"),
    engine::command("zsh").about("A #compdef function for a directory in $fpath, named _vesk"),
    engine::command("fish").about("complete lines for fish's completions directory, vesk.fish"),
};

// The list takes everything from its first word on, so both options have to come before it: `parse
// --json live start` sets json and hands over live and start, while `parse live --json` hands over
// live and --json.
inline constexpr engine::ArgSpec kParseArgs[] = {
    engine::flag("json").help("Print the parse as one JSON document on one line"),
    engine::option("model", engine::ValueType::Path)
        .value_name("FILE")
        .help("Parse with the grammar of the model in FILE (as vesk-grammar model prints it) "
              "instead of the built-in one; a model that is not valid is refused with exit "
              "status 2"),
    // Words are handed to vesk's grammar byte for byte: it decides what is valid text.
    engine::trailing_list("word", engine::ValueType::Path)
        .help(
            "The words after \"vesk\". The first WORD and every word after it are all WORDs, also "
            "those that begin with \"-\"; a first WORD that begins with \"-\" needs \"--\" before "
            "it, and --json must stand before the first WORD"),
};

// Only `old` is required: `diff a.json` compares that model with the built-in grammar, `diff
// a.json b.json` compares the two files. This table names the three formats only in the help text,
// so a new one has to be added there too.
inline constexpr engine::ArgSpec kDiffArgs[] = {
    engine::positional("old", engine::ValueType::Path)
        .required()
        .value_name("OLD.json")
        .help("The model of the earlier grammar"),
    engine::positional("new", engine::ValueType::Path)
        .value_name("NEW.json")
        .help("The model of the later grammar; the built-in grammar when not given"),
    engine::option("format").defaults_to("text").help(
        "text, json (one document) or markdown (for a pull request's comment)"),
    engine::option("accept", engine::ValueType::Path)
        .value_name("FILE")
        .help("Differences accepted for this release, one a line as RULE | PATH | REASON; an "
              "entry that matches no difference is reported as stale"),
};

// The exit statuses in these about texts are written by hand; those of `parse` repeat what
// exit_status_of returns, so the two have to change together. `completion` needs a shell after it,
// while man, markdown and model declare no arguments.
inline constexpr engine::CommandSpec kToolCommands[] = {
    engine::command("completion")
        .about("Print the completion script of vesk for a shell")
        .require_subcommand()
        .with_subcommands(kShells),
    engine::command("man").about("Print the manual page vesk(1) in roff"),
    engine::command("markdown").about("Print the reference of vesk in Markdown"),
    engine::command("model").about(
        "Print vesk's whole grammar as one JSON document with a versioned schema, in a stable "
        "order"),
    engine::command("parse")
        .about("Print what vesk's grammar makes of a command line: the text form of the record, "
               "or the failure's kind and message; exit 0 for a record, help or version, 2 for "
               "any other failure")
        .with_args(kParseArgs),
    engine::command("diff")
        .about("Compare two grammars: every difference as breaking, compatible or cosmetic, each "
               "breaking one with a command line that the old grammar accepts and the new one "
               "refuses or reads otherwise; exit 0 without a breaking difference that is not "
               "accepted, 1 with one, 2 for a model or accept file that is not valid")
        .with_args(kDiffArgs),
};

// Root of the tool's own tree, over kToolCommands and, below `completion`, kShells. It takes its
// version from kVesk, so the tool and the built-in grammar carry the same one, and it requires a
// subcommand, so the bare program name is not a complete command line.
inline constexpr engine::CommandSpec kVeskGrammar =
    engine::command("vesk-grammar")
        .about(
            "Completions, manual, machine-readable parses and the grammar model of vesk, from its "
            "command table, and compatibility reports between two grammars")
        .with_version(cli::grammar::kVesk.version)
        .require_subcommand()
        .with_subcommands(kToolCommands);

}  // namespace vesk::grammar_tool
