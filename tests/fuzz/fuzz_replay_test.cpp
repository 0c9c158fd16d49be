// Every seed and every saved finding of every fuzz target, run through that target's property
// check: a finding stays fixed, and the seeds stay meaningful inputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_targets.hpp"

namespace vesk::fuzz {
namespace {

namespace fs = std::filesystem;

const fs::path kFuzzDir = VESK_FUZZ_DIR;

struct ReplayFile {
  FuzzTarget target;
  fs::path path;
  std::string test_name;
};

void PrintTo(const ReplayFile& file, std::ostream* out) {
  *out << file.path;
}

// A name gtest accepts: letters, digits and underscores.
std::string identifier(std::string text) {
  std::replace_if(
      text.begin(), text.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); },
      '_');
  return text;
}

std::vector<fs::path> files_in(const fs::path& directory) {
  std::vector<fs::path> files;
  if (!fs::is_directory(directory)) return files;
  for (const auto& entry : fs::directory_iterator(directory)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<ReplayFile> replay_files() {
  std::vector<ReplayFile> all;
  for (const FuzzTarget& target : fuzz_targets()) {
    for (const std::string_view kind : {"corpus", "regressions"}) {
      for (const fs::path& path : files_in(kFuzzDir / kind / target.name)) {
        all.push_back({target, path,
                       identifier(std::string(target.name) + "_" + std::string(kind) + "_" +
                                  path.filename().string())});
      }
    }
  }
  return all;
}

// The file in a heap block of exactly its size, as libFuzzer hands an input over, so that a read
// past the end is caught by the address sanitizer here too.
struct ExactBytes {
  std::unique_ptr<char[]> data;
  std::size_t size = 0;
  std::string_view view() const { return {data.get(), size}; }
};

ExactBytes read_exact(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  ExactBytes exact{std::make_unique<char[]>(bytes.size()), bytes.size()};
  std::copy(bytes.begin(), bytes.end(), exact.data.get());
  return exact;
}

class FuzzReplay : public ::testing::TestWithParam<ReplayFile> {};

TEST_P(FuzzReplay, KeepsEveryProperty) {
  const ReplayFile& file = GetParam();
  const ExactBytes input = read_exact(file.path);
  const auto violation = file.target.check(input.view());
  EXPECT_FALSE(violation) << file.path << "\n" << violation->kind << "\n" << violation->detail;
}

INSTANTIATE_TEST_SUITE_P(Files, FuzzReplay, ::testing::ValuesIn(replay_files()),
                         [](const auto& info) { return info.param.test_name; });

TEST(FuzzSeeds, EveryTargetHasSeeds) {
  for (const FuzzTarget& target : fuzz_targets()) {
    EXPECT_FALSE(files_in(kFuzzDir / "corpus" / target.name).empty()) << target.name;
  }
}

}  // namespace
}  // namespace vesk::fuzz
