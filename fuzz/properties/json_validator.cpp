/*
 * Checks by hand whether a text is one JSON value, without building the value. It is a recursive
 * descent reader: each method consumes its part of the text by moving a shared position, and
 * returns false once a fault is recorded. Callers pass that false straight up, so the first fault
 * ends the reading and is what the caller receives.
 */
#include "json_validator.hpp"

#include "utf8_decoding.hpp"

namespace vesk::fuzz {

namespace {

// The writer nests two levels; the limit only keeps a hostile text from exhausting the stack.
constexpr int kMaxDepth = 64;

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

bool is_hex_digit(char c) {
  return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Serves a single text: neither the position nor the error is ever reset. The text is only viewed
// and must outlive the reader.
class JsonReader {
 public:
  explicit JsonReader(std::string_view text) : text_(text) {}

  std::optional<std::string> read_document() {
    skip_white_space();
    // A false from `value` means that error_ is set, since each failing path goes through `fail`.
    if (!value(0)) return error_;
    skip_white_space();
    if (at_ != text_.size()) fail("text after the value");
    return error_;
  }

 private:
  bool fail(std::string_view what) {
    // Keeps the first fault, with the position at the time of the call. Returning false lets
    // callers record and leave in one statement.
    if (!error_) error_ = std::string(what) + " at byte " + std::to_string(at_);
    return false;
  }

  bool at_end() const { return at_ >= text_.size(); }
  // Must not be called at the end of the text; callers test at_end first.
  char peek() const { return text_[at_]; }

  void skip_white_space() {
    while (!at_end() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r')) {
      ++at_;
    }
  }

  bool literal(std::string_view word) {
    // A text that ends early gives a shorter piece and so a mismatch. What follows the word is
    // left to the caller: "trueish" passes here and then fails in read_document with "text after
    // the value at byte 4".
    if (text_.substr(at_, word.size()) != word) return fail("bad literal");
    at_ += word.size();
    return true;
  }

  bool value(int depth) {
    // The outermost value has depth 0 and depth 64 is still accepted, so 65 nested arrays pass if
    // the innermost is empty, while a value inside it is refused.
    if (depth > kMaxDepth) return fail("nesting too deep");
    if (at_end()) return fail("missing value");
    switch (peek()) {
      case '{':
        return object(depth);
      case '[':
        return array(depth);
      case '"':
        return string();
      case 't':
        return literal("true");
      case 'f':
        return literal("false");
      case 'n':
        return literal("null");
      default:
        // Any other character is tried as a number, so a stray letter is reported as "expected a
        // digit".
        return number();
    }
  }

  bool object(int depth) {
    ++at_;  // '{'
    skip_white_space();
    if (!at_end() && peek() == '}') {
      ++at_;
      return true;
    }
    while (true) {
      skip_white_space();
      // This also refuses a trailing comma, because the loop comes back here after each ',' and
      // finds '}' in place of a name.
      if (at_end() || peek() != '"') return fail("expected a member name");
      if (!string()) return false;
      skip_white_space();
      if (at_end() || peek() != ':') return fail("expected ':'");
      ++at_;
      skip_white_space();
      if (!value(depth + 1)) return false;
      skip_white_space();
      if (at_end()) return fail("unterminated object");
      if (peek() == '}') {
        ++at_;
        return true;
      }
      if (peek() != ',') return fail("expected ',' or '}'");
      ++at_;
    }
  }

  bool array(int depth) {
    ++at_;  // '['
    skip_white_space();
    if (!at_end() && peek() == ']') {
      ++at_;
      return true;
    }
    while (true) {
      skip_white_space();
      // After a comma a value is required, so "[1,]" fails at byte 3, where `number` meets the
      // ']'.
      if (!value(depth + 1)) return false;
      skip_white_space();
      if (at_end()) return fail("unterminated array");
      if (peek() == ']') {
        ++at_;
        return true;
      }
      if (peek() != ',') return fail("expected ',' or ']'");
      ++at_;
    }
  }

  bool string() {
    ++at_;  // opening quote
    while (true) {
      if (at_end()) return fail("unterminated string");
      const auto byte = static_cast<unsigned char>(peek());
      if (byte == '"') {
        ++at_;
        return true;
      }
      if (byte < 0x20) return fail("raw control character in a string");
      if (byte == '\\') {
        if (!escape()) return false;
        // `escape` has already moved past the whole sequence, so an escaped quote is not taken for
        // the closing one.
        continue;
      }
      // Nothing else in the loop moves past an ordinary character, so it relies on this call to
      // advance at_.
      if (!decode_utf8_at(text_, at_)) return fail("invalid UTF-8 in a string");
    }
  }

  bool escape() {
    ++at_;  // backslash
    if (at_end()) return fail("unterminated escape");
    const char kind = peek();
    // The position moves before the kind is judged, so an unknown escape is reported one byte
    // after its letter: in "\x" with its quotes, at byte 3.
    ++at_;
    switch (kind) {
      case '"':
      case '\\':
      case '/':
      case 'b':
      case 'f':
      case 'n':
      case 'r':
      case 't':
        return true;
      case 'u':
        // i and at_ advance together, so a fault is reported at the first character that is not a
        // hex digit.
        for (int i = 0; i < 4; ++i, ++at_) {
          if (at_end() || !is_hex_digit(peek())) return fail("bad \\u escape");
        }
        return true;
      default:
        return fail("unknown escape");
    }
  }

  bool digits() {
    if (at_end() || !is_digit(peek())) return fail("expected a digit");
    while (!at_end() && is_digit(peek())) ++at_;
    return true;
  }

  bool number() {
    if (!at_end() && peek() == '-') ++at_;
    if (at_end()) return fail("expected a digit");
    // A leading zero stands alone: for "012" only the 0 is consumed, and read_document then
    // reports the rest as text after the value.
    if (peek() == '0') {
      ++at_;
    } else if (!digits()) {
      return false;
    }
    if (!at_end() && peek() == '.') {
      ++at_;
      // At least one digit must follow the point, so "1." fails at byte 2.
      if (!digits()) return false;
    }
    if (!at_end() && (peek() == 'e' || peek() == 'E')) {
      ++at_;
      if (!at_end() && (peek() == '+' || peek() == '-')) ++at_;
      if (!digits()) return false;
    }
    return true;
  }

  std::string_view text_;
  std::size_t at_ = 0;
  std::optional<std::string> error_;
};

}  // namespace

std::optional<std::string> json_error(std::string_view text) {
  return JsonReader(text).read_document();
}

}  // namespace vesk::fuzz
