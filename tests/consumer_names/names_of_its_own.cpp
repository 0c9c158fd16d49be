// A program whose own functions carry the names of the libraries' internal helpers, each doing
// something else than the helper does. Were a helper's name exported, the link would fail with a
// second definition, or the library would call this program's function instead of its own.
//   consumer_names parse WORD...  what vesk's grammar makes of the words, as vesk-parse shows it
//   consumer_names [ARG...]       the runner over two cases of its own
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <vesk/case_runner.hpp>
#include <vesk/grammar.hpp>

namespace vesk {

std::string concat(std::initializer_list<std::string_view> pieces) {
  std::string joined;
  for (std::string_view piece : pieces) (joined += piece) += '+';
  return joined;
}

namespace utf8 {
bool is_valid(std::string_view) {
  return false;
}
}  // namespace utf8

namespace cli::engine {
bool is_dash_word(std::string_view) {
  return true;
}
}  // namespace cli::engine

namespace runner {
std::optional<std::string> catalogue_fault(std::span<const CaseDescriptor>) {
  return "refused";
}
}  // namespace runner

}  // namespace vesk

extern "C" {
void* case_thread_main(void*) {
  std::abort();
}
void on_fatal_signal(int) {
  std::abort();
}
void on_quick_exit_called() {
  std::abort();
}
}

namespace {

int show_parse(std::span<char*> words) {
  std::vector<std::string_view> args{"vesk"};
  for (char* word : words) args.emplace_back(word);
  const vesk::cli::ParseOutcome outcome = vesk::cli::parse_cli(args);
  if (const auto* cli = std::get_if<vesk::cli::Cli>(&outcome)) {
    std::printf("%s\n", cli->command ? vesk::cli::text_form(*cli->command).c_str() : "None");
    return 0;
  }
  const auto& failure = std::get<vesk::cli::ParseFailure>(outcome);
  std::printf("%s\n%s\n", std::string(vesk::cli::to_string(failure.kind)).c_str(),
              failure.message.c_str());
  return vesk::cli::is_informational(failure.kind) ? 0 : 2;
}

void passes() {}
void fails() {
  vesk::runner::fail("as it should");
}

const vesk::runner::CaseDescriptor kCases[] = {
    vesk::runner::describe_case("passes", passes),
    vesk::runner::describe_case("fails", fails),
};

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string_view(argv[1]) == "parse")
    return show_parse(std::span(argv + 2, argv + argc));
  return vesk::runner::run_main(argc, argv, kCases);
}
