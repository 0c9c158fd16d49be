// Four cases on the case runner: one passes, one fails, one is ignored, one must stop.
// `own_cases --help` lists what the runner offers; `own_cases --list` names the cases.
#include <array>
#include <stdexcept>
#include <string>

#include <vesk/case_runner.hpp>

namespace {

int add(int a, int b) {
  return a + b;
}

int parse_count(const std::string& text) {
  const int count = std::stoi(text);
  if (count < 0) throw std::invalid_argument("a count is never negative: " + text);
  return count;
}

void adds_small_numbers() {
  if (add(2, 2) != 4) vesk::runner::fail("2 + 2 is not 4");
}

void adds_large_numbers() {
  // Fails on purpose: the report names this line.
  if (add(2, 2) != 5) vesk::runner::fail("2 + 2 is not 5");
}

void reads_counts_from_the_network() {}

void refuses_a_negative_count() {
  parse_count("-1");
}

const std::array kCases = [] {
  using vesk::runner::describe_case;
  std::array cases{
      describe_case("adds_small_numbers", adds_small_numbers),
      describe_case("adds_large_numbers", adds_large_numbers),
      describe_case("reads_counts_from_the_network", reads_counts_from_the_network),
      describe_case("refuses_a_negative_count", refuses_a_negative_count),
  };
  cases[2].ignore = true;
  cases[2].ignore_message = "needs a network";
  cases[3].expect_stop = vesk::runner::ExpectStopMode::YesWithText;
  cases[3].expect_stop_text = "never negative";
  return cases;
}();

}  // namespace

int main(int argc, char** argv) {
  return vesk::runner::run_main(argc, argv, kCases);
}
