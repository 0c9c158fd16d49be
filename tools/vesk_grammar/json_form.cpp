// Walks the same field list as the conversion and the text form: a new field or record type needs
// an overload here or the build fails. A variant's command name is the name of the subcommand at
// its position in the command table, as the conversion selects it.
#include "json_form.hpp"

#include <charconv>
#include <cstdint>
#include <variant>

#include "cli/grammar/vesk_command.hpp"
#include "cli/path_bytes.hpp"
#include "json_text.hpp"

namespace vesk::grammar_tool {

namespace {

using namespace vesk::cli;

class JsonRecord {
 public:
  // The chosen variant of a command enumeration under `parent`: the subcommand at the variant's
  // position extends the path, its fields are the record's fields.
  template <class Variant>
  void add_command(const Variant& value, const engine::CommandSpec& parent) {
    const engine::CommandSpec& chosen = parent.subcommands[value.index()];
    path_.push_back(chosen.name);
    std::visit(
        [&](const auto& record) {
          for_each_field(record, [&](std::string_view id, const auto& field) {
            add_field(id, field, chosen);
          });
        },
        value);
  }

  std::string document() const {
    std::string out = "{\"command\": [";
    for (std::size_t i = 0; i < path_.size(); ++i) {
      if (i > 0) out += ", ";
      append_json_string(out, path_[i]);
    }
    return out + "], \"fields\": {" + fields_ + "}}";
  }

 private:
  void add_field(std::string_view, const LiveCommands& nested, const engine::CommandSpec& command) {
    add_command(nested, command);
  }

  template <class Field>
  void add_field(std::string_view id, const Field& field, const engine::CommandSpec&) {
    if (!fields_.empty()) fields_ += ", ";
    append_json_string(fields_, id);
    fields_ += ": ";
    append_value(field);
  }

  void append_value(const Text& text) { append_json_string(fields_, text); }
  void append_value(const OptionalText& text) {
    if (text) return append_value(*text);
    fields_ += "null";
  }
  void append_value(const OptionalPath& path) {
    if (path) return append_json_path(fields_, path_bytes(*path));
    fields_ += "null";
  }
  void append_value(bool flag) { fields_ += flag ? "true" : "false"; }
  void append_value(std::uint64_t number) {
    char digits[24];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), number).ptr;
    fields_ += '"';
    fields_.append(digits, end);
    fields_ += '"';
  }
  void append_value(std::uint32_t number) { append_value(std::uint64_t{number}); }
  void append_value(const OptionalU64& number) {
    if (number) return append_value(*number);
    fields_ += "null";
  }
  void append_value(const TextList& items) {
    fields_ += '[';
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (i > 0) fields_ += ", ";
      append_json_string(fields_, items[i]);
    }
    fields_ += ']';
  }

  std::vector<std::string_view> path_;
  std::string fields_;
};

}  // namespace

std::string json_form(const ParseOutcome& outcome) {
  if (const auto* failure = std::get_if<ParseFailure>(&outcome)) {
    std::string out = "{\"kind\": ";
    append_json_string(out, to_string(failure->kind));
    out += ", \"message\": ";
    append_json_string(out, failure->message);
    return out + "}";
  }
  JsonRecord record;
  if (const auto& command = std::get<Cli>(outcome).command)
    record.add_command(*command, grammar::kVesk);
  return record.document();
}

}  // namespace vesk::grammar_tool
