// Golden files live in the source tree, beside the tests, so that a regeneration shows as a diff.
#include "golden_file.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string_view>

namespace vesk::e2e {
namespace {

std::filesystem::path golden_path(const std::string& file_name) {
  return std::filesystem::path(VESK_E2E_GOLDEN_DIR) / file_name;
}

// Only the exact value "1" asks for a rewrite: with the variable unset, empty or set to "true",
// the golden files are just read.
bool update_requested() {
  const char* value = std::getenv("VESK_UPDATE_GOLDEN");
  return value != nullptr && std::string_view(value) == "1";
}

}  // namespace

std::string mask_run_times(const std::string& text) {
  static const std::regex summary_time(R"(finished in [0-9]+\.[0-9]+s)");
  static const std::regex json_time(R"("exec_time": [0-9][0-9.]*)");
  // The lookahead rejects a lone 0 before the closing quote, so time="0" stays, while time="0.000"
  // is still masked.
  static const std::regex junit_time(R"( time="(?!0")[0-9][0-9.]*")");
  std::string masked = std::regex_replace(text, summary_time, "finished in <TIME>s");
  masked = std::regex_replace(masked, json_time, "\"exec_time\": <TIME>");
  return std::regex_replace(masked, junit_time, " time=\"<TIME>\"");
}

std::string golden_file(const std::string& file_name, const std::string& actual) {
  const std::filesystem::path path = golden_path(file_name);
  if (update_requested()) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is opened again below; a named stream still open there could leave the read
    // short.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << actual;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return "<no golden file " + path.string() + "; run with VESK_UPDATE_GOLDEN=1 to create it>";
  }
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace vesk::e2e
