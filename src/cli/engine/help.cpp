/*
 * Builds each text as a string for the caller and prints nothing. help_text puts the usage line
 * under the about text, then turns subcommands and arguments into two-column rows, which
 * append_section aligns within each section. usage_line also stands alone, since the matcher
 * closes its failure messages with it. The functions keep no state, so a text depends only on the
 * command path passed in.
 */
#include "cli/engine/help.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "cli/engine/help_command.hpp"
#include "cli/engine/values.hpp"
#include "common/concat.hpp"

namespace vesk::cli::engine {

namespace {

using Row = std::pair<std::string, std::string>;  // left column, description

bool has_named_args(const CommandSpec& command) {
  return std::any_of(command.args.begin(), command.args.end(),
                     [](const ArgSpec& arg) { return arg.is_named(); });
}

// Rows under a heading, the descriptions aligned two columns after the widest left column.
void append_section(std::string& out, std::string_view heading, const std::vector<Row>& rows) {
  // A section without rows loses its heading too, so help_text can pass rows that may be empty.
  if (rows.empty()) return;
  std::size_t width = 0;
  // Widths count bytes. With "-h, --help" (10) and "-V, --version" (13) the width is 13, so the
  // gaps below are 5 and 2 spaces.
  for (const auto& [left, description] : rows) width = std::max(width, left.size());
  out += "\n\n";
  out += heading;
  out += ':';
  for (const auto& [left, description] : rows) {
    out += "\n  ";
    out += left;
    if (!description.empty()) {
      out.append(width - left.size() + 2, ' ');
      out += description;
    }
  }
}

std::string described(const ArgSpec& arg) {
  std::string description(arg.help_text);
  if (arg.default_value) {
    if (!description.empty()) description += ' ';
    description += "[default: ";
    description += *arg.default_value;
    description += ']';
  }
  return description;
}

// The placeholder of an argument's value in usage and help: "ID", "COMMAND".
std::string placeholder(const ArgSpec& arg) {
  return arg.declared_value_name.empty() ? value_name(arg.id)
                                         : std::string(arg.declared_value_name);
}

std::string named_display(const ArgSpec& arg) {
  // "-m, " takes four columns, as the four spaces do, so the long names line up whether or not
  // there is a short one. The closing NUL is needed because the array is read as a C string.
  const char short_name[] = {'-', arg.short_name, ',', ' ', '\0'};
  std::string left = arg.short_name != 0 ? short_name : "    ";
  left += "--";
  left += long_name(arg.id);
  if (arg.takes_value()) left += concat({" <", placeholder(arg), ">"});
  return left;
}

}  // namespace

std::string argument_display(const ArgSpec& arg) {
  switch (arg.form) {
    case ArgForm::Option:
      return concat({"--", long_name(arg.id), " <", placeholder(arg), ">"});
    case ArgForm::Flag:
      return concat({"--", long_name(arg.id)});
    case ArgForm::List:
      return concat(
          {arg.is_required ? "<" : "[", placeholder(arg), arg.is_required ? ">..." : "]..."});
    case ArgForm::Positional:
      break;
  }
  return concat({arg.is_required ? "<" : "[", placeholder(arg), arg.is_required ? ">" : "]"});
}

std::string usage_line(const CommandPath& path) {
  std::string line(path.program);
  // Starts at 1 because the program name already stands for the root at index 0.
  for (std::size_t i = 1; i < path.commands.size(); ++i) {
    line += ' ';
    line += path.commands[i]->name;
  }
  const CommandSpec& command = path.command();
  // Named arguments, required ones included, are folded into this one marker. A command that
  // declares none shows no marker, although it still accepts -h.
  if (has_named_args(command)) line += " [OPTIONS]";
  for (const ArgSpec& arg : command.args) {
    if (!arg.is_named()) line += concat({" ", argument_display(arg)});
  }
  if (!command.subcommands.empty()) {
    line += command.subcommand_required ? " <COMMAND>" : " [COMMAND]";
  }
  return line;
}

std::string help_text(const CommandPath& path) {
  const CommandSpec& command = path.command();
  std::string out(command.about_text);
  if (!out.empty()) out += "\n\n";
  out += concat({"Usage: ", usage_line(path)});

  if (!command.subcommands.empty()) {
    std::vector<Row> rows;
    for (const CommandSpec& sub : command.subcommands) {
      if (!sub.hidden) rows.emplace_back(std::string(sub.name), std::string(sub.about_text));
    }
    // The built-in help command is in no declared table, so its row is added by hand, after the
    // visible subcommands.
    rows.emplace_back(std::string(kHelpCommand.name), std::string(kHelpCommand.about_text));
    append_section(out, "Commands", rows);
  }

  std::vector<Row> positionals;
  std::vector<Row> options;
  for (const ArgSpec& arg : command.args) {
    if (arg.is_named()) {
      options.emplace_back(named_display(arg), described(arg));
    } else {
      positionals.emplace_back(argument_display(arg), described(arg));
    }
  }
  // This row makes the Options section appear for every command, after the arguments it declares
  // itself.
  options.emplace_back("-h, --help", kHelpFlagHelp);
  if (!command.version.empty()) options.emplace_back("-V, --version", kVersionFlagHelp);
  append_section(out, "Arguments", positionals);
  append_section(out, "Options", options);
  return out;
}

std::string version_text(const CommandSpec& root) {
  return concat({root.name, " ", root.version});
}

}  // namespace vesk::cli::engine
