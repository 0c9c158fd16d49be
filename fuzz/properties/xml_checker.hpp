// A well-formedness checker for the XML that the junit writer emits: declaration, elements,
// attributes, character data, CDATA sections and references. Comments, processing instructions
// and document type declarations are not written by the writer and are refused here.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vesk::fuzz {

// Nothing when `document` is a well-formed XML 1.0 document of the supported constructs, in
// UTF-8, with every character one that XML 1.0 allows; otherwise the first fault and its byte
// offset.
std::optional<std::string> xml_document_error(std::string_view document);

// Whether XML 1.0 allows `c` anywhere in a document (the production Char).
bool is_xml_char(char32_t c);

}  // namespace vesk::fuzz
