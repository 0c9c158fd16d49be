// The text form of records: every variant is rendered through its own field list, so a new variant
// or field needs no change here; texts are quoted so that the form is valid UTF-8 on one line.
#include "cli/text_form.hpp"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <iterator>
#include <limits>
#include <type_traits>
#include <variant>

#include "cli/path_bytes.hpp"
#include "cli/unicode_escapes.hpp"
#include "common/utf8.hpp"

namespace vesk::cli {
namespace {

// One step through a UTF-8 text: a whole character, or a single byte that begins none (its value
// in `code_point`), so that every stray byte gets an escape of its own.
utf8::Utf8Char step_at(std::string_view bytes) {
  utf8::Utf8Char step = utf8::decode(bytes);
  if (!step.valid) step = {false, static_cast<unsigned char>(bytes.front()), 1};
  return step;
}

// Room for "\u{10ffff}", the longest escape.
class EscapeBuffer {
 public:
  // `prefix` followed by `value` in lower-case hexadecimal without leading zeros, then "}".
  std::string_view hex_escape(std::string_view prefix, std::uint32_t value) {
    char* end = std::copy(prefix.begin(), prefix.end(), std::begin(chars_));
    end = std::to_chars(end, std::end(chars_), value, 16).ptr;
    *end++ = '}';
    return {chars_, static_cast<std::size_t>(end - chars_)};
  }

 private:
  char chars_[16];
};

// The escape that stands for one step of a text, or an empty view when the step is written as it
// is. A byte that begins no character is written as "\x{..}" with its value: the form stays valid
// UTF-8, and since a backslash in the text is always doubled, the escape cannot be mistaken for
// text.
std::string_view escape_for(const utf8::Utf8Char& step, EscapeBuffer& buffer) {
  if (!step.valid) {
    return buffer.hex_escape("\\x{", static_cast<std::uint32_t>(step.code_point));
  }
  switch (step.code_point) {
    case U'\0':
      return "\\0";
    case U'\t':
      return "\\t";
    case U'\n':
      return "\\n";
    case U'\r':
      return "\\r";
    case U'\\':
      return "\\\\";
    case U'"':
      return "\\\"";
    default:
      break;
  }
  const bool printable_ascii = step.code_point >= 0x20 && step.code_point <= 0x7E;
  if (!printable_ascii && needs_unicode_escape(step.code_point)) {
    return buffer.hex_escape("\\u{", static_cast<std::uint32_t>(step.code_point));
  }
  return {};
}

// Writes a run of unchanged bytes; an empty run is no piece at all.
bool append_run(std::string_view run, TextDestination& out) {
  return run.empty() || out.append(run);
}

// Writes runs of unchanged bytes as single pieces, and each escape as a piece of its own.
bool write_quoted(std::string_view text, TextDestination& out) {
  if (!out.append("\"")) {
    return false;
  }
  std::size_t unchanged_from = 0;
  std::size_t at = 0;
  EscapeBuffer buffer;
  while (at < text.size()) {
    const utf8::Utf8Char step = step_at(text.substr(at));
    const std::string_view escape = escape_for(step, buffer);
    if (!escape.empty()) {
      if (!append_run(text.substr(unchanged_from, at - unchanged_from), out) ||
          !out.append(escape)) {
        return false;
      }
      unchanged_from = at + step.length;
    }
    at += step.length;
  }
  return append_run(text.substr(unchanged_from), out) && out.append("\"");
}

template <class Unsigned>
bool write_decimal(Unsigned value, TextDestination& out) {
  char digits[std::numeric_limits<Unsigned>::digits10 + 1];
  const char* end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
  return out.append({digits, static_cast<std::size_t>(end - digits)});
}

template <class Value>
bool write_optional(const std::optional<Value>& value, TextDestination& out) {
  if (!value) {
    return out.append("None");
  }
  return out.append("Some(") && write_text_form(*value, out) && out.append(")");
}

// `Name` alone for a variant without fields, otherwise `Name { field: value, field: value }`.
template <class Record>
bool write_record(const Record& record, TextDestination& out) {
  if (!out.append(Record::variant_name)) {
    return false;
  }
  bool written = true;
  bool has_fields = false;
  for_each_field(record, [&](std::string_view name, const auto& value) {
    if (written) {
      written = out.append(has_fields ? ", " : " { ") && out.append(name) && out.append(": ") &&
                write_text_form(value, out);
    }
    has_fields = true;
  });
  if (!written) {
    return false;
  }
  return !has_fields || out.append(" }");
}

}  // namespace

bool write_text_form(const Commands& value, TextDestination& out) {
  return std::visit([&](const auto& record) { return write_record(record, out); }, value);
}

bool write_text_form(const LiveCommands& value, TextDestination& out) {
  return std::visit([&](const auto& record) { return write_record(record, out); }, value);
}

bool write_text_form(std::string_view text, TextDestination& out) {
  return write_quoted(text, out);
}

bool write_text_form(const Text& text, TextDestination& out) {
  return write_quoted(text, out);
}

bool write_text_form(const OptionalText& value, TextDestination& out) {
  return write_optional(value, out);
}

bool write_text_form(const OptionalPath& value, TextDestination& out) {
  if (!value) {
    return out.append("None");
  }
  // A path keeps the bytes it was given, valid UTF-8 or not; they are quoted like a text.
  return out.append("Some(") && write_quoted(path_bytes(*value), out) && out.append(")");
}

bool write_text_form(bool value, TextDestination& out) {
  return out.append(value ? "true" : "false");
}

bool write_text_form(std::uint64_t value, TextDestination& out) {
  return write_decimal(value, out);
}

bool write_text_form(std::uint32_t value, TextDestination& out) {
  return write_decimal(value, out);
}

bool write_text_form(const OptionalU64& value, TextDestination& out) {
  return write_optional(value, out);
}

bool write_text_form(const TextList& value, TextDestination& out) {
  if (!out.append("[")) {
    return false;
  }
  bool first = true;
  for (const Text& item : value) {
    if (!(first || out.append(", ")) || !write_quoted(item, out)) {
      return false;
    }
    first = false;
  }
  return out.append("]");
}

std::string text_form(const Commands& command) {
  return text_form<Commands>(command);
}

std::string text_form(const LiveCommands& command) {
  return text_form<LiveCommands>(command);
}

}  // namespace vesk::cli
