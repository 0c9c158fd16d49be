/*
 * Writes a grammar as an indented JSON document and gives the words by which forms and types are
 * called. model_document opens the outer object, and write_command fills in the root and calls
 * itself for each subcommand through write_array. All writers append to one string, so a nested
 * value has to be complete before the next member of the object around it begins, and each object
 * needs its close() after its last member.
 */
#include "grammar_model.hpp"

#include <limits>

#include "cli/engine/values.hpp"
#include "decimal_text.hpp"
#include "json_text.hpp"

namespace vesk::grammar_tool {

namespace {

using cli::engine::ArgForm;
using cli::engine::ArgSpec;
using cli::engine::CommandSpec;
using cli::engine::ValueType;

// Writes members of one object, each on a line of its own at one indentation.
class ObjectWriter {
 public:
  // The opening brace is written at once, so the object must be created exactly where its value
  // belongs. indent is that of the line holding the brace: members stand two columns further in,
  // and close() returns to it.
  ObjectWriter(std::string& out, std::size_t indent) : out_(out), indent_(indent) { out_ += "{"; }

  void text(std::string_view key, std::string_view value) {
    std::string json;
    append_json_string(json, value);
    raw(key, json);
  }
  // An absent value is written as null, so the key is there either way. Presence is passed apart
  // from the value because an empty text can be a real value, such as an empty default.
  void optional_text(std::string_view key, bool present, std::string_view value) {
    if (present) return text(key, value);
    raw(key, "null");
  }
  void boolean(std::string_view key, bool value) { raw(key, value ? "true" : "false"); }
  // The value goes in unescaped and has to be valid JSON already.
  void raw(std::string_view key, std::string_view value) {
    begin_member(key);
    out_ += value;
  }
  // Starts a member whose value the caller writes next.
  void begin_member(std::string_view key) {
    out_ += first_ ? "\n" : ",\n";
    first_ = false;
    out_.append(indent_ + 2, ' ');
    append_json_string(out_, key);
    out_ += ": ";
  }
  void close() {
    out_ += '\n';
    out_.append(indent_, ' ');
    out_ += '}';
  }

 private:
  std::string& out_;
  std::size_t indent_;
  bool first_ = true;
};

// An array of items, each written by `write_item(out, indent)` on lines of its own.
template <class Items, class WriteItem>
void write_array(std::string& out, std::size_t indent, const Items& items, WriteItem write_item) {
  if (items.empty()) {
    out += "[]";
    return;
  }
  out += "[";
  bool first = true;
  for (const auto& item : items) {
    out += first ? "\n" : ",\n";
    first = false;
    out.append(indent + 2, ' ');
    // The item's first line is already indented; write_item gets the column for the lines after
    // it.
    write_item(out, indent + 2, item);
  }
  out += '\n';
  out.append(indent, ' ');
  out += ']';
}

void write_range(ObjectWriter& object, ValueType type) {
  if (type != ValueType::U64 && type != ValueType::U32) return object.raw("range", "null");
  // The bounds are strings because 18446744073709551615 lies above 2^53, where a reader that keeps
  // numbers as doubles loses digits.
  object.raw("range", "{\"min\": \"0\", \"max\": \"" + decimal(largest_value(type)) + "\"}");
}

void write_argument(std::string& out, std::size_t indent, const ArgSpec& arg,
                    std::size_t position) {
  ObjectWriter object(out, indent);
  object.text("id", arg.id);
  object.text("form", form_name(arg.form));
  object.optional_text("long", arg.is_named(), cli::engine::long_name(arg.id));
  object.optional_text("short", arg.short_name != 0, std::string_view(&arg.short_name, 1));
  const std::string value_name = arg.declared_value_name.empty()
                                     ? cli::engine::value_name(arg.id)
                                     : std::string(arg.declared_value_name);
  object.optional_text("value_name", arg.takes_value(), value_name);
  object.text("type", type_name(arg.type));
  write_range(object, arg.type);
  object.optional_text("default", arg.default_value.has_value(), arg.default_value.value_or(""));
  object.boolean("required", arg.is_required);
  object.optional_text("conflicts_with", !arg.conflicts_with.empty(), arg.conflicts_with);
  object.text("help", arg.help_text);
  object.raw("position", arg.is_named() ? "null" : decimal(position));
  object.close();
}

void write_command(std::string& out, std::size_t indent, const CommandSpec& command) {
  ObjectWriter object(out, indent);
  object.text("name", command.name);
  object.begin_member("aliases");
  write_array(out, indent + 2, command.aliases,
              [](std::string& o, std::size_t, std::string_view a) { append_json_string(o, a); });
  object.text("about", command.about_text);
  object.optional_text("version", !command.version.empty(), command.version);
  object.boolean("hidden", command.hidden);
  object.boolean("help_when_empty", command.help_when_empty);
  object.boolean("subcommand_required", command.subcommand_required);
  object.begin_member("arguments");
  std::size_t positionals = 0;
  write_array(out, indent + 2, command.args,
              [&](std::string& o, std::size_t at, const ArgSpec& arg) {
                // The count is passed before it is raised, so places start at 0: --all, src and
                // dst get null, 0 and 1. Named arguments do not advance it.
                write_argument(o, at, arg, positionals);
                if (!arg.is_named()) ++positionals;
              });
  object.begin_member("subcommands");
  write_array(
      out, indent + 2, command.subcommands,
      [](std::string& o, std::size_t at, const CommandSpec& sub) { write_command(o, at, sub); });
  object.close();
}

}  // namespace

std::string_view form_name(ArgForm form) {
  switch (form) {
    case ArgForm::Positional:
      return "positional";
    case ArgForm::Option:
      return "option";
    case ArgForm::Flag:
      return "flag";
    case ArgForm::List:
      return "list";
  }
  return "";
}

std::string_view type_name(ValueType type) {
  switch (type) {
    case ValueType::Text:
      return "text";
    case ValueType::Path:
      return "path";
    case ValueType::U64:
      return "u64";
    case ValueType::U32:
      return "u32";
    case ValueType::Flag:
      return "flag";
  }
  return "";
}

// Any type but U32 gets the 64-bit limit, even one that is no number, so write_range checks the
// type before it asks.
std::uint64_t largest_value(ValueType type) {
  return type == ValueType::U32 ? std::numeric_limits<std::uint32_t>::max()
                                : std::numeric_limits<std::uint64_t>::max();
}

std::string model_document(const CommandSpec& root) {
  std::string out;
  ObjectWriter document(out, 0);
  document.text("schema", kModelSchemaName);
  document.raw("schema_version", decimal(kModelSchemaVersion));
  // A root without a version gives an empty string here, while the version member inside root is
  // null.
  document.text("vesk_version", root.version);
  document.begin_member("root");
  // The indent of 2 matches the column of the "root" member, so the command's closing brace lines
  // up with its key.
  write_command(out, 2, root);
  document.close();
  return out + "\n";
}

}  // namespace vesk::grammar_tool
