// vesk-parse(1) from its usage declarations, vesk-grammar(1) from its command table.
#include "cli/engine/failure.hpp"
#include "executable_pages.hpp"
#include "reference_model.hpp"
#include "reference_pages.hpp"
#include "roff/roff_text.hpp"
#include "tool_command.hpp"
#include "vesk_parse_usage.hpp"

namespace vesk::man_pages {

namespace {

// " Failure kinds: A, B." for the grammar's kinds that are (or are not) help or the version.
std::string failure_kinds(bool informational) {
  std::string text;
  for (const cli::detail::FailureKindRow& row : cli::detail::kFailureKinds) {
    if (row.informational != informational) continue;
    text += (text.empty() ? " Failure kinds: " : ", ") + std::string(row.name);
  }
  return text + ".";
}

}  // namespace

std::string vesk_parse_page(std::string_view version, std::string_view date) {
  std::string out = roff::page_head({.comment = "The manual of vesk-parse, generated from its "
                                                "usage declarations.",
                                     .program = parse_tool::kName,
                                     .version = version,
                                     .date = date,
                                     .about = parse_tool::kAbout,
                                     .synopsis_words = parse_tool::kSynopsisWords});
  out += ".SH DESCRIPTION\n" + roff::lines(parse_tool::kDescription);
  out += ".SH EXIT STATUS\n";
  for (const parse_tool::ExitStatusRow& row : parse_tool::kExitStatuses) {
    std::string meaning(row.meaning);
    if (row.status == parse_tool::kStatusShown) meaning += failure_kinds(true);
    if (row.status == parse_tool::kStatusRejected) meaning += failure_kinds(false);
    out += roff::tagged(roff::bold(std::to_string(row.status)), meaning);
  }
  return out;
}

std::string vesk_grammar_page(std::string_view version, std::string_view date) {
  grammar_tool::Reference reference = grammar_tool::reference_of(grammar_tool::kVeskGrammar);
  reference.version = version;
  // The tool's help texts say all there is to say of its arguments: the notes derived for vesk's
  // commands (a type's reading, a trailing list's rule) would only restate them, or misread them
  // (its words are taken as bytes, not as file paths). The page shows what --help shows.
  for (grammar_tool::ArgumentEntry& option : reference.options) option.notes.clear();
  for (grammar_tool::CommandEntry& command : reference.commands) {
    for (grammar_tool::ArgumentEntry& argument : command.arguments) argument.notes.clear();
    for (grammar_tool::ArgumentEntry& option : command.options) option.notes.clear();
  }
  // The reference's statuses are those of vesk's grammar; the tool's own are these, with the
  // failure kinds of its command line (and of the words that `parse` hands to vesk's grammar).
  auto informational = std::move(reference.exit_statuses[1].kinds);
  auto rejections = std::move(reference.exit_statuses[2].kinds);
  reference.exit_statuses = {
      {0, std::move(informational),
       "The output was printed: a completion script, the manual page, the reference, the model, "
       "a parse that is a record, help or the version, or a comparison without a breaking "
       "difference that the accept list leaves open."},
      {1,
       {},
       "The output could not be written, or (for man) SOURCE_DATE_EPOCH is set to a value that "
       "is not a date, the reason on standard error; or, for diff, the report shows a breaking "
       "difference that the accept list does not name."},
      {2, std::move(rejections),
       "The command line was rejected, the error and the usage are on standard error; or, for "
       "parse, vesk's grammar rejected the words, and the failure is printed; or a model, the "
       "value of --format or an accept list is not valid, and one line on standard error says "
       "what is wrong and where."},
  };
  return grammar_tool::man_page(reference, date);
}

std::optional<std::string> page_of(std::string_view name, std::string_view version,
                                   std::string_view date) {
  if (name == "cli_parse") return cli_parse_page(version, date);
  if (name == parse_tool::kName) return vesk_parse_page(version, date);
  if (name == grammar_tool::kVeskGrammar.name) return vesk_grammar_page(version, date);
  return std::nullopt;
}

}  // namespace vesk::man_pages
