#include "runner/report/xml_text.hpp"

#include <algorithm>
#include <cstdint>

#include "common/printable_bytes.hpp"
#include "common/utf8.hpp"
#include "runner/report/report_text.hpp"

namespace vesk::runner {

std::string replace_xml_forbidden(std::string_view utf8) {
  std::string text;
  text.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size(); ++at) {
    const auto byte = static_cast<std::uint8_t>(utf8[at]);
    if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') {
      text += utf8::kReplacementCharacter;
    } else if (byte == 0xEF && utf8.substr(at, 2) == "\xEF\xBF" && at + 2 < utf8.size() &&
               (utf8[at + 2] == '\xBE' || utf8[at + 2] == '\xBF')) {
      text += utf8::kReplacementCharacter;  // U+FFFE or U+FFFF
      at += 2;
    } else {
      text += static_cast<char>(byte);
    }
  }
  return text;
}

// Line feeds and carriage returns stand between sections as character references: the document
// stays on one line, and no reader folds a carriage return into a line feed. Only the empty
// sections that consecutive line breaks would leave are dropped, never text of the output
// itself (an output holding "<![CDATA[" before a line feed keeps every byte).
std::string xml_cdata(std::string_view output) {
  const std::string text = replace_xml_forbidden(utf8::replace_each_ill_formed_sequence(output));
  std::string out = "<![CDATA[";
  bool section_open = true;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if (c == '\n' || c == '\r') {
      if (section_open) out += "]]>";
      section_open = false;
      out += c == '\n' ? "&#xA;" : "&#xD;";
      continue;
    }
    if (!section_open) out += "<![CDATA[";
    section_open = true;
    if (text.compare(at, 3, "]]>") == 0) {
      out += "]]]]><![CDATA[>";
      at += 2;
    } else if (text.compare(at, 2, "<?") == 0) {
      // Well-formed either way; split so that a document holds "<?" only in its declaration, and
      // a reader that looks for processing instructions by scanning bytes never stops inside
      // the output.
      out += "<]]><![CDATA[?";
      at += 1;
    } else {
      out += c;
    }
  }
  out += section_open ? "]]>" : "<![CDATA[]]>";
  return out;
}

namespace {

// The bytes that an attribute value holds as themselves: printable ASCII other than the reserved
// ones.
constexpr auto kStaysInAttribute = printable_ascii_except("&<>\"'");

bool stays_in_attribute(char c) {
  return kStaysInAttribute[static_cast<unsigned char>(c)];
}

}  // namespace

std::string xml_attribute(std::string_view text) {
  std::string escaped;
  append_xml_attribute(escaped, text);
  return escaped;
}

void append_xml_attribute(std::string& document, std::string_view text) {
  // Names, numbers and times nearly always are such text, and need no copy on the way.
  if (std::all_of(text.begin(), text.end(), stays_in_attribute)) {
    document += text;
    return;
  }
  const std::string clean = replace_xml_forbidden(utf8::replace_each_ill_formed_sequence(text));
  for (const char c : clean) {
    switch (c) {
      case '&':
        document += "&amp;";
        break;
      case '<':
        document += "&lt;";
        break;
      case '>':
        document += "&gt;";
        break;
      case '"':
        document += "&quot;";
        break;
      case '\'':
        document += "&apos;";
        break;
      case '\t':
        document += "&#x9;";
        break;
      case '\n':
        document += "&#xA;";
        break;
      case '\r':
        document += "&#xD;";
        break;
      default:
        document += c;
    }
  }
}

}  // namespace vesk::runner
