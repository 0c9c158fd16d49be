#include "runner/engine/engine_files.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "runner/report/run_report.hpp"

namespace vesk::runner {
namespace {

namespace fs = std::filesystem;

class EngineFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "engine_files.XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  static std::string contents(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // The error code of the OutputError that `action` throws; 0 when it throws none.
  template <typename Action>
  static int error_of(Action action) {
    try {
      action();
    } catch (const OutputError& error) {
      return error.error_code();
    }
    return 0;
  }

  fs::path dir_;
};

TEST_F(EngineFiles, ReplaceFileWritesTheWholeContentAndLeavesNothingBeside) {
  std::ofstream(path("test.xml")) << "an older, longer document";
  replace_file(path("test.xml"), "<doc/>");
  EXPECT_EQ(contents(path("test.xml")), "<doc/>");
  EXPECT_EQ(entries(), std::vector<std::string>{"test.xml"});
}

TEST_F(EngineFiles, ReplaceFileInAMissingDirectoryThrowsTheSystemsError) {
  EXPECT_EQ(error_of([&] { replace_file(path("missing/test.xml"), "<doc/>"); }), ENOENT);
}

TEST_F(EngineFiles, ReplaceFileThatCannotRenameRemovesItsTemporaryFile) {
  fs::create_directory(path("test.xml"));  // a directory cannot be replaced by a file
  EXPECT_EQ(error_of([&] { replace_file(path("test.xml"), "<doc/>"); }), EISDIR);
  EXPECT_EQ(entries(), std::vector<std::string>{"test.xml"});
}

// Whoever knows the runner's process id could plant something at a name made of the target's
// name and that id: the temporary is never such a name, nor anything that was there before.
TEST_F(EngineFiles, ReplaceFileNeverWritesIntoWhatWasPlantedBesideTheTarget) {
  std::ofstream(path("victim")) << "keep";
  const std::string old_temporary = path("test.xml") + "." + std::to_string(::getpid()) + ".tmp";
  struct Plant {
    const char* name;
    void (*make)(const fs::path& victim, const fs::path& at);
  };
  const Plant plants[] = {
      {"symbolic link",
       [](const fs::path& victim, const fs::path& at) { fs::create_symlink(victim, at); }},
      {"hard link",
       [](const fs::path& victim, const fs::path& at) { fs::create_hard_link(victim, at); }},
  };
  for (const Plant& plant : plants) {
    plant.make(path("victim"), old_temporary);
    replace_file(path("test.xml"), "<doc/>");
    EXPECT_EQ(contents(path("test.xml")), "<doc/>") << plant.name;
    EXPECT_EQ(contents(path("victim")), "keep") << plant.name;
    fs::remove(old_temporary);
    EXPECT_EQ(entries(), (std::vector<std::string>{"test.xml", "victim"})) << plant.name;
  }
}

TEST_F(EngineFiles, ReplaceFileTakesATargetNameOfTheLongestLength) {
  const std::string longest(NAME_MAX, 'x');
  replace_file(path(longest), "<doc/>");
  EXPECT_EQ(contents(path(longest)), "<doc/>");
  EXPECT_EQ(entries(), std::vector<std::string>{longest});
}

// The replaced file's permissions stay, however strict; a new file gets those of any new file.
TEST_F(EngineFiles, ReplaceFileKeepsTheModeOfTheFileItReplaces) {
  const mode_t previous_mask = ::umask(022);
  for (const mode_t mode : {0600, 0640, 0664}) {
    std::ofstream(path("test.xml")) << "old";
    ::chmod(path("test.xml").c_str(), mode);
    replace_file(path("test.xml"), "<doc/>");
    struct stat status {};
    ASSERT_EQ(::stat(path("test.xml").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, mode) << std::oct << mode;
  }
  replace_file(path("new.xml"), "<doc/>");
  struct stat status {};
  ASSERT_EQ(::stat(path("new.xml").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0644u);
  ::umask(previous_mask);
}

// The file that standard output writes to, named by its path or through /dev/stdout (here its
// /proc/self/fd/N): the document follows what the stream wrote, at the stream's position.
TEST_F(EngineFiles, ReplaceFileWritesAStreamsFileThroughTheStream) {
  const std::string log = path("ci.log");
  std::ofstream(log) << "earlier\n";
  const int stream = ::open(log.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  ASSERT_GE(stream, 0);
  for (const std::string& named : {log, "/proc/self/fd/" + std::to_string(stream)}) {
    replace_file(named, "<doc/>\n", {stream, -1});
  }
  ::close(stream);
  EXPECT_EQ(contents(log), "earlier\n<doc/>\n<doc/>\n");
  EXPECT_EQ(entries(), std::vector<std::string>{"ci.log"});
}

// What an engine (or a user) may name instead of a plain path: each is written through and stays
// what it was, never swapped for a regular file.
TEST_F(EngineFiles, ReplaceFileWritesThroughALinkAndLeavesItALink) {
  std::ofstream(path("target")) << "an older, longer document";
  fs::create_symlink(path("target"), path("test.xml"));
  replace_file(path("test.xml"), "<doc/>");
  EXPECT_TRUE(fs::is_symlink(path("test.xml")));
  EXPECT_EQ(contents(path("target")), "<doc/>");
  EXPECT_EQ(entries(), (std::vector<std::string>{"target", "test.xml"}));
}

TEST_F(EngineFiles, ReplaceFileWritesThroughALinkToADevice) {
  fs::create_symlink("/dev/null", path("test.xml"));
  replace_file(path("test.xml"), "<doc/>");
  EXPECT_TRUE(fs::is_symlink(path("test.xml")));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_EQ(entries(), std::vector<std::string>{"test.xml"});
}

TEST_F(EngineFiles, ReplaceFileWritesIntoAPipeWithItsReader) {
  ASSERT_EQ(::mkfifo(path("test.xml").c_str(), 0600), 0);
  std::string received;
  std::thread reader([&] { received = contents(path("test.xml")); });
  // The reader may not have opened its end yet: the write is refused until it has.
  while (error_of([&] { replace_file(path("test.xml"), "<doc/>"); }) == ENXIO) {
    std::this_thread::yield();
  }
  reader.join();
  EXPECT_EQ(received, "<doc/>");
  EXPECT_TRUE(fs::is_fifo(path("test.xml")));
}

// A reader that leaves before the document is whole: the write fails with EPIPE instead of the
// signal ending the process.
TEST_F(EngineFiles, APipeWhoseReaderLeavesEarlyIsAnErrorNotASignal) {
  ASSERT_EQ(::mkfifo(path("test.xml").c_str(), 0600), 0);
  std::thread reader([&] {
    const int fd = ::open(path("test.xml").c_str(), O_RDONLY | O_CLOEXEC);
    char first = 0;
    EXPECT_EQ(::read(fd, &first, 1), 1);
    ::close(fd);
  });
  const std::string document(1 << 20, 'x');  // far more than a pipe holds
  int error = ENXIO;
  while (error == ENXIO) {  // until the reader has opened its end
    error = error_of([&] { replace_file(path("test.xml"), document); });
    if (error == ENXIO) std::this_thread::yield();
  }
  reader.join();
  EXPECT_EQ(error, EPIPE);
}

TEST_F(EngineFiles, APipeWithoutAReaderIsRefusedNotWaitedFor) {
  ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0600), 0);
  EXPECT_EQ(error_of([&] { replace_file(path("pipe"), "<doc/>"); }), ENXIO);
  EXPECT_EQ(error_of([&] { touch_file(path("pipe")); }), ENXIO);
  EXPECT_TRUE(fs::is_fifo(path("pipe")));
  EXPECT_EQ(entries(), std::vector<std::string>{"pipe"});
}

TEST_F(EngineFiles, PresenceMarkerRefusesToTakeThePlaceOfAPipeOrALink) {
  ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0600), 0);
  std::ofstream(path("target")) << "keep";
  fs::create_symlink(path("target"), path("link"));
  EXPECT_EQ(error_of([&] { PresenceMarker marker(path("pipe")); }), EEXIST);
  EXPECT_EQ(error_of([&] { PresenceMarker marker(path("link")); }), EEXIST);
  EXPECT_TRUE(fs::is_fifo(path("pipe")));
  EXPECT_TRUE(fs::is_symlink(path("link")));
  EXPECT_EQ(contents(path("target")), "keep");
}

TEST_F(EngineFiles, PresenceMarkerTakesThePlaceOfAFileLeftByACrashedRun) {
  std::ofstream(path("running")) << "left behind";
  {
    const PresenceMarker marker(path("running"));
    EXPECT_EQ(contents(path("running")), "");
  }
  EXPECT_FALSE(fs::exists(path("running")));
}

// A name that was another file's too (a hard link) takes a new file: the other name keeps its
// content.
TEST_F(EngineFiles, PresenceMarkerLeavesTheContentOfAFileItTakesTheNameOf) {
  std::ofstream(path("precious")) << "keep";
  fs::create_hard_link(path("precious"), path("running"));
  {
    const PresenceMarker marker(path("running"));
    EXPECT_EQ(contents(path("running")), "");
    EXPECT_EQ(contents(path("precious")), "keep");
  }
  EXPECT_EQ(entries(), std::vector<std::string>{"precious"});
}

TEST_F(EngineFiles, PresenceMarkerRemovesOnlyTheFileItCreated) {
  {
    const PresenceMarker marker(path("running"));
    std::ofstream(path("other")) << "someone else's";
    fs::rename(path("other"), path("running"));
  }
  EXPECT_EQ(contents(path("running")), "someone else's");
}

TEST_F(EngineFiles, TouchCreatesAMissingFileEmpty) {
  touch_file(path("status"));
  ASSERT_TRUE(fs::exists(path("status")));
  EXPECT_EQ(fs::file_size(path("status")), 0u);
}

TEST_F(EngineFiles, TouchMovesTheModificationTimeOfAnExistingFileAndKeepsItsContent) {
  std::ofstream(path("status")) << "content";
  const auto long_ago = fs::file_time_type::clock::now() - std::chrono::hours(24);
  fs::last_write_time(path("status"), long_ago);
  touch_file(path("status"));
  EXPECT_GT(fs::last_write_time(path("status")), long_ago + std::chrono::hours(23));
  EXPECT_EQ(contents(path("status")), "content");
}

TEST_F(EngineFiles, TouchInAMissingDirectoryThrowsTheSystemsError) {
  EXPECT_EQ(error_of([&] { touch_file(path("missing/status")); }), ENOENT);
}

TEST_F(EngineFiles, PresenceMarkerExistsExactlyForItsLifetime) {
  {
    const PresenceMarker marker(path("running"));
    EXPECT_TRUE(fs::exists(path("running")));
  }
  EXPECT_FALSE(fs::exists(path("running")));
}

TEST_F(EngineFiles, PresenceMarkerInAMissingDirectoryThrowsTheSystemsError) {
  EXPECT_EQ(error_of([&] { PresenceMarker marker(path("missing/running")); }), ENOENT);
}

// Two paths are one file when they reach the same regular file, whether it exists yet or not.
TEST_F(EngineFiles, FileIdentityTellsPathsOfOneFileFromPathsOfTwo) {
  std::ofstream(path("a")) << "a";
  std::ofstream(path("b")) << "b";
  fs::create_symlink(path("a"), path("link"));
  fs::create_hard_link(path("a"), path("hard"));
  fs::create_directory(path("sub"));
  struct Row {
    const char* name;
    std::string first;
    std::string second;
    bool same;
  };
  const Row rows[] = {
      {"one path", path("a"), path("a"), true},
      {"symbolic link", path("a"), path("link"), true},
      {"hard link", path("hard"), path("a"), true},
      {"two files", path("a"), path("b"), false},
      {"missing, spelt two ways", path("new"), path("sub/../new"), true},
      {"missing, two names", path("new"), path("other"), false},
      {"missing beside existing", path("new"), path("a"), false},
  };
  for (const Row& row : rows) {
    const auto first = file_identity(row.first);
    const auto second = file_identity(row.second);
    ASSERT_TRUE(first && second) << row.name;
    EXPECT_EQ(*first == *second, row.same) << row.name;
  }
}

TEST_F(EngineFiles, FileIdentityIsNoneForWhatIsNeverReplacedNorRemoved) {
  for (const std::string& named : {std::string("/dev/null"), dir_.string(), path("missing/x")}) {
    EXPECT_FALSE(file_identity(named)) << named;
  }
}

}  // namespace
}  // namespace vesk::runner
