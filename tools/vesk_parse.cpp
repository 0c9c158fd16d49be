// vesk-parse [WORD ...]: shows what vesk's grammar makes of a command line.
//
// A record: its command's text form on standard output ("None" when it has none), exit 0. A
// failure: the kind's name on the first line, then the message; exit 0 for help and version, 2 for
// every other kind (vesk_parse_usage.hpp declares this for the manual page). Output that cannot
// be written (a full disk, a file-size limit) and memory that runs out: one line on standard
// error, exit 1.
#include <cstdio>
#include <new>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cli/text_form.hpp"
#include "process/tool_process.hpp"
#include "vesk/grammar.hpp"
#include "vesk_parse_usage.hpp"

namespace {

namespace usage = vesk::parse_tool;

bool write_all(std::string_view text) {
  return std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
}

int parse_and_show(int argc, char** argv) {
  std::vector<std::string_view> args{"vesk"};
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);

  const auto outcome = vesk::cli::parse_cli(args);
  std::string out;
  int status = usage::kStatusShown;
  if (const auto* cli = std::get_if<vesk::cli::Cli>(&outcome)) {
    // "vesk --" is a record without a command: shown as the absent value it is.
    out = cli->command ? vesk::cli::text_form(*cli->command) : "None";
  } else {
    const auto& failure = std::get<vesk::cli::ParseFailure>(outcome);
    out = std::string(vesk::cli::to_string(failure.kind)) + "\n" + failure.message;
    status =
        vesk::cli::is_informational(failure.kind) ? usage::kStatusShown : usage::kStatusRejected;
  }
  out += '\n';
  if (!write_all(out) || std::fflush(stdout) != 0) {
    std::perror("vesk-parse: cannot write to standard output");
    return usage::kStatusNotWritten;
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // A file-size limit makes the write fail with EFBIG, an output error like any other, instead of
  // ending the process.
  vesk::tool_process::ignore_file_size_signal();
  vesk::tool_process::write_standard_streams_unchanged();
  try {
    vesk::tool_process::ProcessWords words(argc, argv);
    return parse_and_show(words.count(), words.vector());
  } catch (const std::bad_alloc&) {
    std::fputs("vesk-parse: out of memory\n", stderr);  // unbuffered: takes no memory
    return usage::kStatusNotWritten;
  }
}
