/*
 * Judges JSON and XML texts with nlohmann-json and libxml2, returning nothing for an accepted text
 * and a description of the fault otherwise. JSON is settled by the parser's exception alone. XML
 * takes two steps: the parser first decides whether the text is well-formed, then a walk over the
 * tree looks for kinds of node that are well-formed but not expected.
 */
#include "document_oracles.hpp"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <climits>
#include <memory>
#include <nlohmann/json.hpp>

namespace vesk::fuzz {

namespace {

// libxml2 objects must go back through the library's own free functions; these two deleters let
// unique_ptr do so on each return path.
struct ContextFree {
  void operator()(xmlParserCtxt* context) const { xmlFreeParserCtxt(context); }
};
struct DocumentFree {
  void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};

// The first node below `node`, itself included, of a kind the writer never writes.
std::optional<std::string> unwritten_node(const xmlNode* node) {
  // The loop covers siblings and the recursion covers children, each node being tested before what
  // lies below it, so the result is the first match in document order.
  for (; node != nullptr; node = node->next) {
    switch (node->type) {
      case XML_PI_NODE:
        return "a processing instruction";
      case XML_COMMENT_NODE:
        return "a comment";
      case XML_DTD_NODE:
      case XML_DOCUMENT_TYPE_NODE:
        return "a document type declaration";
      default:
        break;
    }
    if (auto found = unwritten_node(node->children)) return found;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> json_error(std::string_view text) {
  try {
    // The iterator pair covers the whole text, so anything but white space after the first value
    // is a parse error too.
    const nlohmann::json value = nlohmann::json::parse(text.begin(), text.end());
    static_cast<void>(value);
  } catch (const nlohmann::json::parse_error& error) {
    return std::string(error.what());
  }
  return std::nullopt;
}

std::optional<std::string> xml_document_error(std::string_view document) {
  // libxml2 takes the length as an int, so the cast below is only valid up to INT_MAX.
  if (document.size() > static_cast<std::size_t>(INT_MAX)) return "a document too large to read";
  const std::unique_ptr<xmlParserCtxt, ContextFree> context(xmlNewParserCtxt());
  if (context == nullptr) return "no memory for the XML reader";
  // No network, no messages on standard error, no entity of a document type declaration.
  const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
  // Freeing the parser context does not free the document it produced, hence a second owner.
  const std::unique_ptr<xmlDoc, DocumentFree> parsed(
      xmlCtxtReadMemory(context.get(), document.data(), static_cast<int>(document.size()),
                        "junit.xml", nullptr, options));
  if (parsed == nullptr || context->wellFormed == 0) {
    const xmlError* error = xmlCtxtGetLastError(context.get());
    std::string message = error != nullptr && error->message != nullptr
                              ? std::string(error->message)
                              : std::string("not well-formed\n");
    // libxml2 ends its messages with a newline, which has to go before the position is appended to
    // the same line.
    if (!message.empty() && message.back() == '\n') message.pop_back();
    if (error != nullptr) {
      // For parser errors libxml2 keeps the column in int2.
      message +=
          " (line " + std::to_string(error->line) + ", column " + std::to_string(error->int2) + ")";
    }
    return message;
  }
  // Starting from the document's children and not from the root element also catches comments and
  // instructions that stand before or after the root.
  if (auto found = unwritten_node(parsed->children))
    return *found + ", which the writer never writes";
  return std::nullopt;
}

}  // namespace vesk::fuzz
