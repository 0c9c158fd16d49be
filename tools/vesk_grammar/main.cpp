// vesk-grammar: completions, manual page, Markdown reference, JSON parses and the model of vesk,
// all from vesk's command table, and comparisons of models. Its own command line is matched by
// the same engine as vesk's.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "cli/engine/matcher.hpp"
#include "cli/path_bytes.hpp"
#include "cli/text_form.hpp"
#include "completion_scripts.hpp"
#include "diff_command.hpp"
#include "grammar_model.hpp"
#include "json_form.hpp"
#include "model_reading.hpp"
#include "parse_outcome.hpp"
#include "process/tool_process.hpp"
#include "reference_pages.hpp"
#include "roff/page_date.hpp"
#include "standard_output.hpp"
#include "tool_command.hpp"
#include "tree_parse.hpp"
#include "vesk/grammar.hpp"

namespace {

namespace engine = vesk::cli::engine;
namespace tool = vesk::grammar_tool;
using vesk::cli::grammar::kVesk;

using tool::Output;

// The words after `parse`, behind the program name `program`.
std::vector<std::string_view> words_of(const engine::MatchedLevel& parse,
                                       std::string_view program) {
  std::vector<std::string_view> args{program};
  const engine::MatchedArg* words = parse.find("word");
  // Without any words the result is the program name alone, which the parser reads as an empty
  // command line.
  if (words != nullptr && words->present) {
    const auto items = parse.list_items(*words);
    args.insert(args.end(), items.begin(), items.end());
  }
  return args;
}

// `vesk-grammar parse --model FILE`: the same forms, from the grammar that the model declares.
Output parse_with_model(const engine::MatchedLevel& parse, std::string_view file) {
  const tool::ModelReading reading = tool::read_model(vesk::cli::path_from_bytes(file));
  if (const auto* error = std::get_if<tool::ModelError>(&reading)) {
    return {"", 2, tool::describe(*error, file)};
  }
  // Borrowed from `reading`, which owns the grammar. The program name in `args` is a view into it
  // as well, so both are used only before this function returns.
  const tool::LoadedGrammar& grammar = *std::get<0>(reading);
  const auto args = words_of(parse, grammar.root().name);
  const tool::TreeOutcome outcome = tool::parse_with(grammar.tree(), args);
  const int status = outcome.failure ? tool::exit_status_of(outcome.failure->kind) : 0;
  // The flag is read without a null test, so the tool's command table has to declare "json" for
  // `parse`.
  if (parse.find("json")->flag) return {tool::json_of(outcome) + "\n", status};
  return {tool::text_of(outcome) + "\n", status};
}

// `vesk-grammar parse`: what vesk-parse shows, or the JSON form.
Output parse_words(const engine::MatchedLevel& parse) {
  // find() must give an entry for a declared argument even when it was not given; `present` tells
  // the two cases apart.
  if (const engine::MatchedArg* model = parse.find("model"); model->present) {
    return parse_with_model(parse, model->text);
  }
  const auto args = words_of(parse, kVesk.name);
  const auto outcome = vesk::cli::parse_cli(args);
  const auto* failure = std::get_if<vesk::cli::ParseFailure>(&outcome);
  const int status = failure != nullptr ? tool::exit_status_of(failure->kind) : 0;
  if (parse.find("json")->flag) return {tool::json_form(outcome) + "\n", status};
  // A failed parse is this command's regular result: it goes into the text, and only the status
  // marks it as a failure.
  if (failure != nullptr) {
    return {std::string(vesk::cli::to_string(failure->kind)) + "\n" + failure->message + "\n",
            status};
  }
  const auto& command = std::get<vesk::cli::Cli>(outcome).command;
  return {(command ? vesk::cli::text_form(*command) : "None") + "\n", status};
}

// Picks the generator by the name of the matched subcommand. Whatever is not named here ends in
// parse_words, so a new subcommand needs its branch before the last line.
Output run(const engine::MatchedLevel& chosen) {
  const std::string_view name = chosen.name();
  if (name == "completion") {
    // Reads the nested level without a null test, so the table must make the shell a required
    // subcommand. A shell other than bash and zsh gets the fish script.
    const std::string_view shell = chosen.subcommand()->name();
    if (shell == "bash") return {tool::bash_completion(kVesk)};
    if (shell == "zsh") return {tool::zsh_completion(kVesk)};
    return {tool::fish_completion(kVesk)};
  }
  if (name == "man") {
    const char* source_date_epoch = std::getenv("SOURCE_DATE_EPOCH");
    const auto date = vesk::roff::page_date(source_date_epoch, std::time(nullptr));
    // Without a date no page is written at all: the error text and status 1 are returned instead.
    if (!date) return {"", 1, vesk::roff::page_date_refusal(source_date_epoch)};
    return {tool::man_page(tool::reference_of(kVesk), *date)};
  }
  if (name == "markdown") return {tool::markdown_reference(tool::reference_of(kVesk))};
  if (name == "model") return {tool::model_document(kVesk)};
  if (name == "diff") return tool::compare_grammars(chosen);
  return parse_words(chosen);
}

// Exit statuses: 2 when the tool's own words do not match, 1 when standard output cannot be
// written in full, and otherwise the status that the chosen command returns.
int match_and_run(int argc, char** argv) {
  const std::vector<std::string_view> args(argv, argv + argc);
  const std::string_view program = engine::program_name(tool::kVeskGrammar, args);
  engine::MatchResult matched;
  // Requests for help or the version also arrive as a "failure"; they are told apart by kind, go
  // to standard output and count as success.
  if (auto failure = engine::match(tool::kVeskGrammar, args, matched)) {
    if (engine::is_informational(failure->kind)) {
      return tool::write_whole(stdout, failure->message + "\n", program) ? 0 : 1;
    }
    tool::write_whole(stderr, "error: " + failure->message + "\n", program);
    return 2;
  }
  const Output output = run(*matched.root().subcommand());
  // A non-empty error takes the place of the text, which is then not written. A failed parse
  // leaves the error empty, so its report still reaches standard output.
  if (!output.error.empty()) {
    tool::write_whole(stderr, std::string(program) + ": " + output.error + "\n", program);
    return output.status;
  }
  // A failed write wins over the command's own status, so that cut-off output is not taken for a
  // complete result.
  return tool::write_whole(stdout, output.text, program) ? output.status : 1;
}

}  // namespace

// The process-wide settings come first, before anything can be written. The words are built inside
// the try block, so running out of memory there is handled too.
int main(int argc, char** argv) {
  vesk::tool_process::ignore_file_size_signal();
  vesk::tool_process::ignore_broken_pipe_signal();
  vesk::tool_process::write_standard_streams_unchanged();
  try {
    vesk::tool_process::ProcessWords words(argc, argv);
    return match_and_run(words.count(), words.vector());
  } catch (const std::bad_alloc&) {
    // `words` no longer exists in the handler, so the name comes from the raw argv. A plain array
    // is used because a vector would have to allocate again.
    const std::string_view first[] = {argc > 0 ? argv[0] : ""};
    return tool::out_of_memory(engine::program_name(tool::kVeskGrammar, first));
  }
}
