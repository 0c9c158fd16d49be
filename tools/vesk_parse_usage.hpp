// What vesk-parse declares about itself: its synopsis, what it does and its exit statuses. The
// program uses the statuses; its manual page is generated from all of it.
#pragma once

#include <string_view>

namespace vesk::parse_tool {

inline constexpr std::string_view kName = "vesk-parse";
inline constexpr std::string_view kAbout = "show what vesk's grammar makes of a command line";
inline constexpr std::string_view kSynopsisWords = "[WORD]...";
inline constexpr std::string_view kDescription =
    "vesk-parse hands \"vesk\" and the WORDs, byte for byte, to the grammar of vesk's command "
    "line, for the people who maintain it. Every word is a WORD, also one that begins with \"-\": "
    "vesk-parse has no options of its own, so \"vesk-parse --help\" shows vesk's help. A command "
    "line that the grammar reads as a record prints the record's text form on one line, \"None\" "
    "for a record without command (the words \"--\" alone). A failure prints the failure's kind "
    "(MissingRequired, UnknownSubcommand, ...) on the first line, then the grammar's message; "
    "help and the version are failures too, of the kinds listed under status 0.";

// The exit statuses, as the program returns them.
inline constexpr int kStatusShown = 0;
inline constexpr int kStatusNotWritten = 1;
inline constexpr int kStatusRejected = 2;

struct ExitStatusRow {
  int status;
  std::string_view meaning;
};

inline constexpr ExitStatusRow kExitStatuses[] = {
    {kStatusShown, "A record, help or the version was printed."},
    {kStatusNotWritten,
     "Standard output could not be written, or memory ran out; the reason is on standard error."},
    {kStatusRejected, "The grammar rejected the command line; its kind and message were printed."},
};

}  // namespace vesk::parse_tool
