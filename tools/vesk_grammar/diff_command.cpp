/*
 * Carries one comparison from the parsed arguments to the finished report, returning early with
 * status 2 and a message when an input is not valid. The old grammar comes from a model file, the
 * new one from a second file or from the built-in tree. The differences, their witnesses and their
 * accepted reasons are then gathered in one DiffReport, which the chosen writer formats.
 */
#include "diff_command.hpp"

#include <string>
#include <variant>
#include <vector>

#include "accept_list.hpp"
#include "cli/grammar/vesk_command.hpp"
#include "cli/path_bytes.hpp"
#include "common/control_escapes.hpp"
#include "diff_report.hpp"
#include "model_reading.hpp"
#include "witness_search.hpp"

namespace vesk::grammar_tool {

namespace engine = cli::engine;

// `vesk-grammar diff OLD.json [NEW.json]`: the report, exit 1 with a breaking difference that is
// not accepted.
Output compare_grammars(const engine::MatchedLevel& diff) {
  // Checked before any file is read, which also lets the last return take whatever is neither json
  // nor markdown as text.
  const std::string_view format = diff.find("format")->text;
  if (format != "text" && format != "json" && format != "markdown") {
    return {"", 2,
            "--format: \"" + escape_controls(format) + "\" is not one of text, json, markdown"};
  }
  const std::string_view old_file = diff.find("old")->text;
  const ModelReading old_model = read_model(cli::path_from_bytes(old_file));
  if (const auto* error = std::get_if<ModelError>(&old_model)) {
    return {"", 2, describe(*error, old_file)};
  }
  ModelReading new_model;
  DiffReport report{.old_name = std::string(old_file), .new_name = "the built-in grammar"};
  const engine::MatchedArg* new_file = diff.find("new");
  if (new_file->present) {
    new_model = read_model(cli::path_from_bytes(new_file->text));
    if (const auto* error = std::get_if<ModelError>(&new_model)) {
      return {"", 2, describe(*error, new_file->text)};
    }
    report.new_name = std::string(new_file->text);
  }
  std::vector<AcceptEntry> accepts;
  if (const engine::MatchedArg* accept = diff.find("accept"); accept->present) {
    auto entries = read_accept_list(cli::path_from_bytes(accept->text));
    if (const auto* error = std::get_if<std::string>(&entries)) {
      return {"", 2, displayable_bytes(accept->text) + ": " + *error};
    }
    accepts = std::move(std::get<0>(entries));
  }
  const LoadedGrammar& old_grammar = *std::get<0>(old_model);
  // new_model is still default-constructed when no second file was given, so it is dereferenced
  // only under `present`.
  const engine::CommandTree new_tree =
      new_file->present ? std::get<0>(new_model)->tree() : engine::CommandTree(cli::grammar::kVesk);
  report.differences = differences_between(old_grammar.root(), new_tree.root());
  const WitnessSearch search = find_witnesses(report.differences, old_grammar.tree(), new_tree);
  report.lines_run = search.lines_run;
  report.search_stopped = search.stopped_at_limit;
  // Entries are matched against the list as the witness search leaves it, and before the status,
  // which counts the breaks without a reason.
  report.stale = apply_accepts(accepts, report.differences);
  // A suspected break fails the comparison like a proven one; stale entries do not affect the
  // status.
  const int status = report.unaccepted_breaks() == 0 ? 0 : 1;
  if (format == "json") return {json_report(report), status};
  if (format == "markdown") return {markdown_report(report), status};
  return {text_report(report), status};
}

}  // namespace vesk::grammar_tool
