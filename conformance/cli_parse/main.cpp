// cli_parse: runs the conformance cases of vesk's command line.
#include "cli_parse/catalogue.hpp"
#include "vesk/case_runner.hpp"

int main(int argc, char** argv) {
  vesk::runner::run_main_and_exit(argc, argv, vesk::conformance::cli_parse_catalogue());
}
