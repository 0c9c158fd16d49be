/*
 * Turns plain text into roff source for manual pages: characters are escaped first, then words are
 * wrapped into lines, and the entries and the page head are built from those. Plain text must be
 * escaped just once, since a second pass would escape the backslashes of the first. Tags given to
 * tagged and the date given to title are inserted as they stand.
 */
#include "roff/roff_text.hpp"

#include <cctype>

#include "common/utf8.hpp"

namespace vesk::roff {

namespace {

// groff names a character outside ASCII by at least four hexadecimal digits and refuses a leading
// zero beyond those four ("\[u010000]" is not a character, "\[u10000]" is).
std::string code_point_name(char32_t code_point) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  std::string digits;
  // Digits go in front, lowest first, until the value is used up and there are at least four: 0xE9
  // gives \[u00E9], 0x1F600 gives \[u1F600].
  for (char32_t rest = code_point; rest != 0 || digits.size() < 4; rest >>= 4) {
    digits.insert(digits.begin(), kDigits[rest & 0xF]);
  }
  return "\\[u" + digits + "]";
}

std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

std::string text(std::string_view text) {
  std::string out;
  while (!text.empty()) {
    const utf8::Utf8Char step = utf8::decode(text);
    const char c = text.front();
    text.remove_prefix(step.length);
    if (!step.valid) {
      out += code_point_name(0xFFFD);
    } else if (step.code_point >= 0x80) {
      out += code_point_name(step.code_point);
    } else if (c == '\\') {
      out += "\\e";
    } else if (c == '-') {
      out += "\\-";
    } else if (c == '\'') {
      out += "\\(aq";
    } else if (c == '`') {
      out += "\\(ga";
    } else if (c == '"') {
      // A bare double quote would end the quoted arguments that title writes.
      out += "\\(dq";
    } else if (c == '\n' || c == '\t') {
      out += ' ';
    } else if (std::isprint(static_cast<unsigned char>(c))) {
      out += c;
    }
  }
  return out;
}

std::string text_line(std::string line) {
  // A leading dot or apostrophe would make roff read the line as a request; \& prints nothing and
  // keeps it text.
  if (!line.empty() && (line.front() == '.' || line.front() == '\'')) line.insert(0, "\\&");
  return line + "\n";
}

std::string lines(std::string_view running_text) {
  constexpr std::size_t kWidth = 80;
  std::string out;
  std::string line;
  while (!running_text.empty()) {
    const std::size_t blank = running_text.find_first_of(" \n\t");
    const std::string word = text(running_text.substr(0, blank));
    running_text.remove_prefix(blank == std::string_view::npos ? running_text.size() : blank + 1);
    // Adjacent blanks, or a word of control characters alone, leave nothing to add.
    if (word.empty()) continue;
    // The width counts source bytes, escapes included: 75 bytes, a blank and a word of 5 make 81,
    // so the word starts a new line. A word longer than 80 stays whole.
    if (!line.empty() && line.size() + 1 + word.size() > kWidth) {
      out += text_line(std::move(line));
      // A moved-from string has unspecified content, so it is emptied before reuse.
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
  }
  if (!line.empty()) out += text_line(std::move(line));
  return out;
}

std::string bold(std::string_view text) {
  return "\\fB" + roff::text(text) + "\\fR";
}

std::string italic(std::string_view text) {
  return "\\fI" + roff::text(text) + "\\fR";
}

std::string tagged(std::string_view tag_roff, std::string_view running_text) {
  const std::string body = lines(running_text);
  return ".TP\n" + std::string(tag_roff) + "\n" + (body.empty() ? "\\&\n" : body);
}

std::string title(std::string_view program, std::string_view version, std::string_view date) {
  // Uppercasing comes before escaping because the names of roff escapes are case-sensitive.
  return ".TH " + text(upper(program)) + " 1 \"" + std::string(date) + "\" \"" + text(program) +
         " " + text(version) + "\" \"User Commands\"\n";
}

std::string page_head(const PageHead& head) {
  // text turns line feeds into blanks, so the comment stays on one line.
  std::string out = ".\\\" " + text(head.comment) + "\n";
  out += title(head.program, head.version, head.date);
  out += ".SH NAME\n" + lines(std::string(head.program) + " - " + std::string(head.about));
  out += ".SH SYNOPSIS\n" + bold(head.program) + " " + text(head.synopsis_words) + "\n";
  return out;
}

}  // namespace vesk::roff
