// Description files as a hostile environment leaves them: unreadable, lying about their size,
// swapped for a FIFO while the runner looks. Each means "no colour", never a crash or a hang.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "report_fixture.hpp"
#include "runner/report/color_palette.hpp"
#include "runner/report/terminfo_database.hpp"

namespace vesk::runner::testing {
namespace {

namespace fs = std::filesystem;
using Variables = std::map<std::string, std::string, std::less<>>;

// A real description to copy: the installed xterm-256color.
std::string installed_description() {
  const auto file = find_terminfo_file("xterm-256color", terminal_variables(Variables{}));
  return file ? file->path : std::string();
}

ColorPalette palette_of(const std::string& term, const std::string& database) {
  // MSYSCON would supply a built-in palette if the description were not found at all.
  return palette_for_terminal(
      terminal_variables(
          Variables{{"TERM", term}, {"TERMINFO", database}, {"MSYSCON", "mintty.exe"}}),
      std::nullopt);
}

// A file that is found but cannot be read is a description that is not usable: no colour, and
// no fallback either.
TEST(TerminfoFile, UnreadableDescriptionsGiveNoColour) {
  const TempDir directory;
  const std::string database = directory.path() + "/db";
  fs::create_directories(database + "/x");
  struct Row {
    const char* name;
    const char* term;
    void (*make)(const std::string& path);
  };
  const Row rows[] = {
      {"read error (EIO at offset 0)", "xterm-mem",
       [](const std::string& path) { fs::create_symlink("/proc/self/mem", path); }},
      {"larger than a description can be", "xterm-huge",
       [](const std::string& path) {
         std::ofstream(path).put('\x1e');
         fs::resize_file(path, kLargestTerminfoFile + 1);
       }},
  };
  for (const Row& row : rows) {
    const std::string path = database + "/x/" + row.term;
    row.make(path);
    EXPECT_EQ(find_terminfo_file(row.term, terminal_variables(Variables{{"TERMINFO", database}})),
              (TerminfoFile{path, std::nullopt}))
        << row.name;
    EXPECT_EQ(palette_of(row.term, database), ColorPalette()) << row.name;
  }
}

// A description of exactly the largest size is read whole: the cap is the last size allowed.
TEST(TerminfoFile, FileOfExactlyTheCapIsRead) {
  const TempDir directory;
  const std::string database = directory.path() + "/db";
  fs::create_directories(database + "/x");
  const std::string path = database + "/x/xterm-full";
  const std::string bytes = std::string("\x1e\x02") + std::string(kLargestTerminfoFile - 2, 'z');
  std::ofstream(path, std::ios::binary) << bytes;
  EXPECT_EQ(find_terminfo_file("xterm-full", terminal_variables(Variables{{"TERMINFO", database}})),
            (TerminfoFile{path, bytes}));
}

// Files under /proc report size 0 whatever they hold; the cap is counted on the bytes read.
TEST(TerminfoFile, ReadsNoMoreThanTheCapWhateverSizeIsClaimed) {
  const std::string path = "/proc/self/cmdline";
  const std::string content = file_content(path);
  ASSERT_GT(content.size(), 8u);
  ASSERT_EQ(fs::file_size(path), 0u);
  struct Row {
    const char* name;
    std::size_t cap;
    std::optional<std::string> expected;
  };
  const Row rows[] = {
      {"within the cap: read whole", kLargestTerminfoFile, content},
      {"exactly the cap: read whole", content.size(), content},
      {"beyond the cap: not usable", 8, std::nullopt},
  };
  for (const Row& row : rows) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(read_terminfo_file(fd, path, row.cap), (TerminfoFile{path, row.expected}))
        << row.name;
    EXPECT_LE(::lseek(fd, 0, SEEK_CUR), static_cast<off_t>(row.cap + 1)) << row.name;
    ::close(fd);
  }
}

// The terminal's file is swapped for a FIFO just before it is opened, as a rename by someone
// else can do at any moment. A lookup that checked the path before would open the FIFO and
// wait for a writer for ever; opened without waiting, the FIFO is passed over on the evidence of
// the opened file itself, and the search goes on to the next directory.
TEST(TerminfoFile, SwappedForAFifoJustBeforeItIsOpened) {
  const std::string installed = installed_description();
  ASSERT_FALSE(installed.empty()) << "no xterm-256color description installed";
  const TempDir directory;
  const std::string first = directory.path() + "/first";
  const std::string second = directory.path() + "/second";
  for (const std::string& database : {first, second}) {
    fs::create_directories(database + "/x");
    fs::copy_file(installed, database + "/x/xterm-swapped");
  }
  const std::string swapped = first + "/x/xterm-swapped";
  const std::string fifo = directory.path() + "/fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  bool opened_waiting = false;
  const FileOpener swapping_open = [&](const char* path, int flags) {
    if (path == swapped) {
      EXPECT_EQ(std::rename(fifo.c_str(), swapped.c_str()), 0);
      if ((flags & O_NONBLOCK) == 0) {
        opened_waiting = true;  // the real open would block: no writer will ever come
        errno = EINTR;
        return -1;
      }
    }
    return ::open(path, flags);
  };
  const auto found = find_terminfo_file(
      "xterm-swapped", terminal_variables(Variables{{"TERMINFO_DIRS", first + ":" + second}}),
      swapping_open);
  EXPECT_FALSE(opened_waiting);
  ASSERT_TRUE(fs::is_fifo(swapped)) << "the swap did not happen";
  EXPECT_EQ(found, (TerminfoFile{second + "/x/xterm-swapped", file_content(installed)}));
}

}  // namespace
}  // namespace vesk::runner::testing
