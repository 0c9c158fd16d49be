/*
 * Checks that a text is one well-formed XML document in the subset the reader supports, by
 * recursive descent over the bytes. xml_document_error runs a fresh XmlReader, which first decodes
 * the whole text for forbidden characters, then reads an optional declaration, the root element
 * and trailing white space. element reads a start tag and hands over to content, which calls
 * element again for children. The methods share the position at_ and the first error: one that
 * fails records it and returns false, and its caller passes that up to read_document.
 */
#include "xml_checker.hpp"

#include <cctype>
#include <iterator>
#include <set>

#include "utf8_decoding.hpp"

namespace vesk::fuzz {

namespace {

// The writer nests four levels; the limit only keeps a hostile text from exhausting the stack.
constexpr int kMaxDepth = 256;

bool is_white_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Names are checked on bytes: every non-ASCII byte is taken as a letter, which is wider than XML
// but enough to find a broken tag.
bool is_name_start(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || byte >= 0x80;
}

bool is_name_char(char c) {
  return is_name_start(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

class XmlReader {
 public:
  explicit XmlReader(std::string_view text) : text_(text) {}

  std::optional<std::string> read_document() {
    // Later steps go byte by byte and do not decode, so this pass is the one that finds bad UTF-8
    // and raw forbidden characters.
    if (!characters_allowed()) return error_;
    if (starts_with("<?xml") && !declaration()) return error_;
    skip_white_space();
    if (!starts_with("<")) {
      fail("expected the root element");
      return error_;
    }
    if (!element(0)) return error_;
    skip_white_space();
    if (at_ != text_.size()) fail("content after the root element");
    return error_;
  }

 private:
  bool fail(std::string_view what) {
    // Only the first error is kept, and it carries the current at_, so a caller that wants another
    // offset has to move at_ before calling.
    if (!error_) error_ = std::string(what) + " at byte " + std::to_string(at_);
    return false;
  }

  bool at_end() const { return at_ >= text_.size(); }
  // Callers must rule out at_end() first.
  char peek() const { return text_[at_]; }
  bool starts_with(std::string_view prefix) const {
    return text_.substr(at_, prefix.size()) == prefix;
  }

  bool characters_allowed() {
    while (!at_end()) {
      const std::size_t start = at_;
      const auto c = decode_utf8_at(text_, at_);
      if (!c) return fail("invalid UTF-8");
      if (!is_xml_char(*c)) {
        // Decoding has already moved past the character, so at_ goes back to report where it
        // starts.
        at_ = start;
        return fail("character that XML forbids (U+" + hex(*c) + ")");
      }
    }
    at_ = 0;
    return true;
  }

  static std::string hex(char32_t c) {
    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    std::string digits;
    // The body runs at least once, so U+0 gives "0" and not an empty string.
    do {
      digits.insert(digits.begin(), kHexDigits[c % 16]);
      c /= 16;
    } while (c != 0);
    return digits;
  }

  bool skip_white_space() {
    const std::size_t start = at_;
    while (!at_end() && is_white_space(peek())) ++at_;
    // The result tells whether anything was skipped; tag and declaration reading use it to demand
    // a separator.
    return at_ != start;
  }

  bool name(std::string_view& out) {
    const std::size_t start = at_;
    if (at_end() || !is_name_start(peek())) return fail("expected a name");
    while (!at_end() && is_name_char(peek())) ++at_;
    out = text_.substr(start, at_ - start);
    return true;
  }

  bool equals_sign() {
    skip_white_space();
    if (at_end() || peek() != '=') return fail("expected '='");
    ++at_;
    skip_white_space();
    return true;
  }

  // "<?xml" version, optional encoding and standalone, "?>".
  bool declaration() {
    at_ += 5;
    const std::string_view order[] = {"version", "encoding", "standalone"};
    // next only moves forward through order: after encoding it is 2, so standalone may follow, but
    // a later version or a second encoding runs off the end and fails.
    std::size_t next = 0;
    bool has_version = false;
    while (true) {
      const bool white_space = skip_white_space();
      if (starts_with("?>")) {
        at_ += 2;
        return has_version || fail("declaration without a version");
      }
      if (!white_space) return fail("expected white space in the declaration");
      std::string_view key;
      if (!name(key) || !equals_sign()) return false;
      while (next < std::size(order) && order[next] != key) ++next;
      if (next == std::size(order)) return fail("unknown or misplaced declaration item");
      std::string_view value;
      if (!pseudo_attribute_value(value)) return false;
      if (key == "version") {
        has_version = true;
        // "1.0" passes; "1." is too short and "1.x" has a non-digit after the prefix.
        if (value.size() < 3 || value.substr(0, 2) != "1." ||
            value.find_first_not_of("0123456789", 2) != std::string_view::npos) {
          return fail("bad version");
        }
      } else if (key == "standalone" && value != "yes" && value != "no") {
        return fail("bad standalone value");
      } else if (key == "encoding" &&
                 (value.empty() || !std::isalpha(static_cast<unsigned char>(value.front())))) {
        return fail("bad encoding name");
      }
      ++next;
    }
  }

  bool pseudo_attribute_value(std::string_view& out) {
    if (at_end() || (peek() != '"' && peek() != '\'')) return fail("expected a quoted value");
    const char quote = peek();
    const std::size_t end = text_.find(quote, at_ + 1);
    if (end == std::string_view::npos) return fail("unterminated value");
    out = text_.substr(at_ + 1, end - at_ - 1);
    at_ = end + 1;
    return true;
  }

  bool element(int depth) {
    // The root is at depth 0, so 257 nested levels pass and the next one fails.
    if (depth > kMaxDepth) return fail("nesting too deep");
    ++at_;  // '<'
    std::string_view tag;
    if (!name(tag)) return false;
    std::set<std::string_view> attribute_names;
    while (true) {
      // White space is optional before ">" and "/>" but required before an attribute, so it is
      // remembered until the ending is known.
      const bool white_space = skip_white_space();
      if (starts_with("/>")) {
        at_ += 2;
        return true;
      }
      if (starts_with(">")) {
        ++at_;
        return content(tag, depth);
      }
      if (!white_space) return fail("expected white space before an attribute");
      std::string_view attribute;
      if (!name(attribute)) return false;
      if (!attribute_names.insert(attribute).second) return fail("attribute given twice");
      if (!equals_sign() || !attribute_value()) return false;
    }
  }

  bool attribute_value() {
    if (at_end() || (peek() != '"' && peek() != '\'')) return fail("expected a quoted value");
    const char quote = peek();
    ++at_;
    while (true) {
      if (at_end()) return fail("unterminated attribute value");
      const char c = peek();
      // The other kind of quote is ordinary text inside the value.
      if (c == quote) {
        ++at_;
        return true;
      }
      if (c == '<') return fail("'<' in an attribute value");
      if (c == '&') {
        if (!reference()) return false;
      } else {
        ++at_;
      }
    }
  }

  // "&name;" for the five predefined entities, "&#digits;" or "&#xhex;" naming an allowed
  // character.
  bool reference() {
    ++at_;  // '&'
    if (starts_with("#")) {
      ++at_;
      const bool hexadecimal = starts_with("x");
      if (hexadecimal) ++at_;
      char32_t value = 0;
      // Tells "&#;" from "&#0;": both leave value at 0, but the first has no digits and the second
      // is refused by is_xml_char.
      std::size_t digit_count = 0;
      while (!at_end() && peek() != ';') {
        const char c = peek();
        int digit = -1;
        if (c >= '0' && c <= '9') {
          digit = c - '0';
        } else if (hexadecimal && c >= 'a' && c <= 'f') {
          digit = c - 'a' + 10;
        } else if (hexadecimal && c >= 'A' && c <= 'F') {
          digit = c - 'A' + 10;
        }
        if (digit < 0) return fail("bad character reference");
        value = value * (hexadecimal ? 16 : 10) + static_cast<char32_t>(digit);
        // Checking after each digit also prevents overflow: value was at most 0x10FFFF, so one
        // more hexadecimal digit gives at most 0x10FFFFF, which fits char32_t.
        if (value > 0x10FFFF) return fail("character reference out of range");
        ++digit_count;
        ++at_;
      }
      if (at_end() || digit_count == 0) return fail("bad character reference");
      ++at_;  // ';'
      if (!is_xml_char(value)) return fail("reference to a character that XML forbids");
      return true;
    }
    std::string_view entity;
    if (!name(entity)) return false;
    if (at_end() || peek() != ';') return fail("unterminated entity reference");
    ++at_;
    if (entity != "amp" && entity != "lt" && entity != "gt" && entity != "quot" &&
        entity != "apos") {
      return fail("undeclared entity");
    }
    return true;
  }

  bool content(std::string_view tag, int depth) {
    while (true) {
      if (at_end()) return fail("element '" + std::string(tag) + "' is not closed");
      // The tests run from specific to general: CDATA would otherwise be caught by "<!", and an
      // end tag by "<".
      if (starts_with("<![CDATA[")) {
        // The search starts after the nine bytes of the opener; nothing inside the section is read
        // as markup or references.
        const std::size_t end = text_.find("]]>", at_ + 9);
        if (end == std::string_view::npos) return fail("unterminated CDATA section");
        at_ = end + 3;
      } else if (starts_with("</")) {
        at_ += 2;
        std::string_view closing;
        if (!name(closing)) return false;
        if (closing != tag) return fail("end tag does not match '" + std::string(tag) + "'");
        skip_white_space();
        if (at_end() || peek() != '>') return fail("expected '>'");
        ++at_;
        return true;
      } else if (starts_with("<!") || starts_with("<?")) {
        return fail("unsupported markup");
      } else if (starts_with("<")) {
        // The call returns with the child's end tag consumed, so the loop goes on with this
        // element's content.
        if (!element(depth + 1)) return false;
      } else if (starts_with("&")) {
        if (!reference()) return false;
      } else if (starts_with("]]>")) {
        return fail("']]>' in character data");
      } else {
        ++at_;
      }
    }
  }

  std::string_view text_;
  std::size_t at_ = 0;
  std::optional<std::string> error_;
};

}  // namespace

// Leaves out the surrogates, U+FFFE, U+FFFF and the control characters below U+0020 other than
// tab, line feed and carriage return. characters_allowed applies it to raw characters and
// reference to numeric references.
bool is_xml_char(char32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

std::optional<std::string> xml_document_error(std::string_view document) {
  return XmlReader(document).read_document();
}

}  // namespace vesk::fuzz
