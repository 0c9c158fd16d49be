// Writing roff with the man macros: the escaping every manual page of the project goes through,
// so that no text of a command table can start a request, hold an escape or name a character
// that groff does not know.
#pragma once

#include <string>
#include <string_view>

namespace vesk::roff {

// Text in a line of running text or in a macro argument: backslash, minus, quotes and the grave
// accent by their escapes, line feed and tab as a blank, other control characters dropped, and
// every character outside ASCII as \[uXXXX] (four hexadecimal digits at least, no leading zero
// beyond them: U+00E9 is \[u00E9], U+10000 is \[u10000]); an invalid UTF-8 sequence as U+FFFD.
std::string text(std::string_view text);

// A line of text that no roff request can be read from: a line that begins with "." or "'" is
// preceded by \&. Ends with a line feed.
std::string text_line(std::string line);

// Running text, escaped, in lines of at most 80 bytes where its words allow.
std::string lines(std::string_view running_text);

// Escaped text in bold, back to roman after it.
std::string bold(std::string_view text);

// Escaped text in italics, back to roman after it.
std::string italic(std::string_view text);

// A tagged paragraph (.TP): the tag, written in roff already (`bold(name)`, say), then the
// running text; an empty text still gives the paragraph a body line.
std::string tagged(std::string_view tag_roff, std::string_view running_text);

// The page's title line: .TH NAME 1 "date" "program version" "User Commands", the name in
// upper case.
std::string title(std::string_view program, std::string_view version, std::string_view date);

// The start of a page of section 1: a comment line saying where the page comes from, the title
// line, NAME ("program - about") and SYNOPSIS (the program's name in bold, then `words`).
struct PageHead {
  std::string_view comment;
  std::string_view program;
  std::string_view version;
  std::string_view date;
  std::string_view about;
  std::string_view synopsis_words;
};
std::string page_head(const PageHead& head);

}  // namespace vesk::roff
