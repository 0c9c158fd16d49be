/*
 * Exercises replacing, identifying, marking and touching files on a real Windows file system. The
 * fixture gives each test a directory of its own; the tests pass UTF-8 paths inside it to the
 * runner's functions and check the outcome through std::filesystem, Win32 calls or a fresh read of
 * the bytes. The marker and touch tests prepare files with replace_file, so a failure there can
 * also come from replace_file.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "output_error_of.hpp"
#include "runner/engine/engine_files.hpp"
#include "runner/report/run_report.hpp"

namespace vesk::runner {
namespace {

namespace fs = std::filesystem;

// A directory of its own under the temporary directory, removed at the end.
class WindowsFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("engine_files_windows." + std::to_string(::GetCurrentProcessId()) + "." +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids are reused, so a directory left by an earlier run is cleared before this one is
    // made.
    fs::remove_all(dir_);
    fs::create_directory(dir_);
  }
  void TearDown() override {
    for (const auto& entry : fs::recursive_directory_iterator(dir_)) {
      // The read-only test leaves a file whose attribute can block deletion, so write permission
      // is given back before remove_all.
      fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add);
    }
    fs::remove_all(dir_);
  }
  // UTF-8 bytes, as the runner gets its paths.
  std::string path(const std::string& name) const {
    // An empty name yields the directory itself with a trailing slash, which some tests use to
    // pass a directory where a file is expected.
    const std::u8string bytes = dir_.u8string();
    return std::string(bytes.begin(), bytes.end()) + "/" + name;
  }
  static std::string read(const std::string& utf8_path) {
    // The char8_t string makes fs::path decode the bytes as UTF-8 instead of the narrow encoding.
    std::ifstream in(fs::path(std::u8string(utf8_path.begin(), utf8_path.end())), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  int left_temporaries() const {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      count += entry.path().filename().string().rfind(".tmp-", 0) == 0 ? 1 : 0;
    }
    return count;
  }
  fs::path dir_;
};

TEST_F(WindowsFiles, ReplacementKeepsOtherNamesOfTheOldFileAndLeavesNoTemporary) {
  const std::string first = path("first");
  const std::string second = path("second");
  replace_file(first, "old");
  ASSERT_NE(::CreateHardLinkW(fs::path(second).c_str(), fs::path(first).c_str(), nullptr), 0);
  EXPECT_EQ(file_identity(first), file_identity(second));
  // Both names share one file here. Writing into it would change the text under both, so "old"
  // under `first` shows that only `second` was pointed at a new file.
  replace_file(second, "new");
  EXPECT_EQ(read(second), "new");
  EXPECT_EQ(read(first), "old");
  EXPECT_NE(file_identity(first), file_identity(second));
  EXPECT_EQ(left_temporaries(), 0);
}

TEST_F(WindowsFiles, AReadOnlyFileIsReplacedAndStaysReadOnly) {
  const std::string file = path("read-only");
  replace_file(file, "old");
  fs::permissions(fs::path(file), fs::perms::owner_write, fs::perm_options::remove);
  replace_file(file, "new");
  EXPECT_EQ(read(file), "new");
  EXPECT_NE(::GetFileAttributesW(fs::path(file).c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
}

TEST_F(WindowsFiles, NamesAreUtf8) {
  const std::string name = "\xc3\xa9t\xc3\xa9 \xe2\x9c\x93";  // "été ✓"
  replace_file(path(name), "text");
  EXPECT_TRUE(fs::exists(dir_ / fs::path(u8"\u00e9t\u00e9 \u2713")));
  // A file that does not exist yet still has an identity, and its name must come back as the same
  // UTF-8 bytes.
  const std::optional<FileIdentity> identity = file_identity(path("absent " + name));
  ASSERT_TRUE(identity.has_value());
  EXPECT_EQ(identity->name, "absent " + name);
}

TEST_F(WindowsFiles, WhatIsNoRegularFileHasNoIdentityAndIsWrittenThrough) {
  EXPECT_FALSE(file_identity(path("")).has_value());
  EXPECT_FALSE(file_identity("NUL").has_value());
  EXPECT_FALSE(file_identity(path("no directory/file")).has_value());
  EXPECT_TRUE(names_a_directory(path("")));
  EXPECT_EQ(error_of([] { replace_file("NUL", "into the null device"); }), 0);
  EXPECT_EQ(error_of([&] { replace_file(path("no directory/file"), "x"); }), ENOENT);
  EXPECT_EQ(left_temporaries(), 0);
}

TEST_F(WindowsFiles, PresenceMarkerRemovesOnlyTheFileItCreated) {
  const std::string marker = path("marker");
  {
    const PresenceMarker present(marker);
    EXPECT_TRUE(fs::exists(fs::path(marker)));
  }
  EXPECT_FALSE(fs::exists(fs::path(marker)));
  replace_file(marker, "left by a crash");
  {
    const PresenceMarker present(marker);
    EXPECT_EQ(read(marker), "");
    // This puts a different file under the marker's name while the marker is alive, so its
    // destructor must leave that file in place.
    replace_file(marker, "someone else's");
  }
  EXPECT_EQ(read(marker), "someone else's");
  EXPECT_EQ(error_of([&] { const PresenceMarker present(path("")); }), EISDIR);
  EXPECT_EQ(error_of([] { const PresenceMarker present("NUL"); }), EEXIST);
}

TEST_F(WindowsFiles, TouchCreatesAndKeepsContent) {
  const std::string file = path("touched");
  touch_file(file);
  EXPECT_EQ(read(file), "");
  replace_file(file, "content");
  touch_file(file);
  EXPECT_EQ(read(file), "content");
}

}  // namespace
}  // namespace vesk::runner
