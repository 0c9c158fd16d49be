// Whether the json and junit writers' texts are documents, judged by readers from outside this
// project (nlohmann-json and libxml2), so that a fault shared by a writer and a checker written
// beside it cannot hide.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vesk::fuzz {

// Nothing when `text` is exactly one JSON value (RFC 8259, in UTF-8), with optional white space
// around it; otherwise the reader's description of the first fault.
std::optional<std::string> json_error(std::string_view text);

// Nothing when `document` is a well-formed XML 1.0 document without a document type declaration,
// a comment or a processing instruction, none of which the junit writer writes; otherwise the
// first fault.
std::optional<std::string> xml_document_error(std::string_view document);

}  // namespace vesk::fuzz
