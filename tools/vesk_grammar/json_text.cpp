#include "json_text.hpp"

#include "common/utf8.hpp"

namespace vesk::grammar_tool {

namespace {

constexpr std::string_view kHexDigits = "0123456789abcdef";

void append_unicode_escape(std::string& out, char32_t code_point) {
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += kHexDigits[(code_point >> shift) & 0xF];
}

}  // namespace

void append_json_string(std::string& out, std::string_view text) {
  out += '"';
  while (!text.empty()) {
    const utf8::Utf8Char step = utf8::decode(text);
    const std::string_view bytes = text.substr(0, step.length);
    text.remove_prefix(step.length);
    if (!step.valid) {
      out += "\uFFFD";
      continue;
    }
    switch (step.code_point) {
      case U'"':
        out += "\\\"";
        continue;
      case U'\\':
        out += "\\\\";
        continue;
      case U'\n':
        out += "\\n";
        continue;
      case U'\r':
        out += "\\r";
        continue;
      case U'\t':
        out += "\\t";
        continue;
      case U'\b':
        out += "\\b";
        continue;
      case U'\f':
        out += "\\f";
        continue;
      default:
        break;
    }
    if (step.code_point < 0x20 || step.code_point == 0x7F || step.code_point == 0x2028 ||
        step.code_point == 0x2029) {
      append_unicode_escape(out, step.code_point);
    } else {
      out += bytes;
    }
  }
  out += '"';
}

void append_json_path(std::string& out, std::string_view bytes) {
  if (utf8::is_valid(bytes)) {
    append_json_string(out, bytes);
    return;
  }
  out += "{\"text\": ";
  append_json_string(out, bytes);
  out += ", \"hex\": \"";
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    out += kHexDigits[byte >> 4];
    out += kHexDigits[byte & 0xF];
  }
  out += "\"}";
}

}  // namespace vesk::grammar_tool
