#include "runner/report/xml_text.hpp"

#include <cstdint>

#include "runner/report/report_text.hpp"

namespace vesk::runner {

namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

void replace_all(std::string& text, std::string_view from, std::string_view to) {
  std::string result;
  result.reserve(text.size());
  std::size_t start = 0;
  for (std::size_t found = text.find(from); found != std::string::npos;
       found = text.find(from, start)) {
    result.append(text, start, found - start);
    result += to;
    start = found + from.size();
  }
  result.append(text, start, std::string::npos);
  text = std::move(result);
}

}  // namespace

std::string replace_xml_forbidden(std::string_view utf8) {
  std::string text;
  text.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size(); ++at) {
    const auto byte = static_cast<std::uint8_t>(utf8[at]);
    if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') {
      text += kReplacementCharacter;
    } else if (byte == 0xEF && utf8.substr(at, 2) == "\xEF\xBF" && at + 2 < utf8.size() &&
               (utf8[at + 2] == '\xBE' || utf8[at + 2] == '\xBF')) {
      text += kReplacementCharacter;  // U+FFFE or U+FFFF
      at += 2;
    } else {
      text += static_cast<char>(byte);
    }
  }
  return text;
}

std::string xml_cdata(std::string_view output) {
  std::string text = replace_xml_forbidden(repair_utf8(output));
  replace_all(text, "]]>", "]]]]><![CDATA[>");
  replace_all(text, "<?", "<]]><![CDATA[?");
  replace_all(text, "\n", "]]>&#xA;<![CDATA[");
  replace_all(text, "<![CDATA[]]>", "");
  return "<![CDATA[" + text + "]]>";
}

std::string xml_attribute(std::string_view text) {
  const std::string clean = replace_xml_forbidden(repair_utf8(text));
  std::string escaped;
  escaped.reserve(clean.size());
  for (const char c : clean) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      case '\'':
        escaped += "&apos;";
        break;
      case '\t':
        escaped += "&#x9;";
        break;
      case '\n':
        escaped += "&#xA;";
        break;
      case '\r':
        escaped += "&#xD;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

}  // namespace vesk::runner
