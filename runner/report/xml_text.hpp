// Text inside the one-line junit document: captured output as CDATA, values of attributes.
#pragma once

#include <string>
#include <string_view>

namespace vesk::runner {

// Valid UTF-8 in, the same text with every character that XML 1.0 forbids (C0 controls other
// than tab, line feed and carriage return; U+FFFE; U+FFFF) replaced by U+FFFD.
std::string replace_xml_forbidden(std::string_view utf8);

// Captured bytes as one CDATA run on a single line: invalid UTF-8 and forbidden characters
// replaced, "]]>" split across sections, line feeds written as character references between
// sections.
std::string xml_cdata(std::string_view output);

// A text as an attribute value (without quotes): reserved characters and white space other than
// the space written as references, so the value survives attribute normalisation on one line.
std::string xml_attribute(std::string_view text);
// The same, appended to `document`.
void append_xml_attribute(std::string& document, std::string_view text);

}  // namespace vesk::runner
