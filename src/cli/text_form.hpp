// The single-line text form of command records and of every field type, used in failure
// messages: `Live { command: Start { id: "waffle", period: Some(600) } }`.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "vesk/grammar.hpp"

namespace vesk::cli {

// Where a text form is written, piece by piece. `append` returns false when the destination
// refuses further text; rendering then stops and reports the refusal to its caller.
class TextDestination {
 public:
  virtual ~TextDestination() = default;
  virtual bool append(std::string_view piece) = 0;
};

// Appends to a caller-owned string; never refuses.
class StringDestination final : public TextDestination {
 public:
  explicit StringDestination(std::string& out) : out_(out) {}
  bool append(std::string_view piece) override {
    out_.append(piece);
    return true;
  }

 private:
  std::string& out_;
};

// Each returns false when the destination refused text; what was written before stays written.
bool write_text_form(const Commands& value, TextDestination& out);
bool write_text_form(const LiveCommands& value, TextDestination& out);
bool write_text_form(std::string_view text, TextDestination& out);
// A text field exactly; without it a std::string would be ambiguous between the text, the
// optional text and the optional path.
bool write_text_form(const Text& text, TextDestination& out);
// A literal is a text, never a flag.
bool write_text_form(const char* text, TextDestination& out) = delete;
bool write_text_form(const OptionalText& value, TextDestination& out);
bool write_text_form(const OptionalPath& value, TextDestination& out);
bool write_text_form(bool value, TextDestination& out);
bool write_text_form(std::uint64_t value, TextDestination& out);
bool write_text_form(std::uint32_t value, TextDestination& out);
bool write_text_form(const OptionalU64& value, TextDestination& out);
bool write_text_form(const TextList& value, TextDestination& out);

// The text form of any record or field value as a new string.
template <class T>
std::string text_form(const T& value) {
  std::string out;
  StringDestination destination(out);
  write_text_form(value, destination);
  return out;
}

}  // namespace vesk::cli
