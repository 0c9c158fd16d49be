/*
 * Checks the runner's output layer against Windows descriptors: error codes and untranslated bytes
 * on a pipe, a log sharing a file with the report, the terminfo search path, and the capture of
 * iostreams. Results are read back from the pipe or from scratch files, which the tests remove at
 * their end.
 */
#include <windows.h>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "output_error_of.hpp"
#include "runner/loop/output_capture.hpp"
#include "runner/report/log_file_descriptor.hpp"
#include "runner/report/output_device.hpp"
#include "runner/report/run_report.hpp"
#include "runner/report/terminfo_database.hpp"
#include "scratch_files.hpp"

namespace vesk::runner {
namespace {

namespace fs = std::filesystem;

fs::path scratch(const std::string& name) {
  return scratch_path("output_windows", name);
}

TEST(WindowsOutput, APipeWithoutReaderIsEpipeAndBytesAreNotTranslated) {
  HANDLE read_end = nullptr;
  HANDLE write_end = nullptr;
  ASSERT_NE(::CreatePipe(&read_end, &write_end, nullptr, 0), 0);
  // The descriptor takes over write_end, so _close releases it and only read_end needs
  // CloseHandle. In _O_TEXT mode the C runtime's own write would turn the 3 bytes of "a\nb" into 4
  // by adding a carriage return; the device must not.
  const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(write_end), _O_WRONLY | _O_TEXT);
  ASSERT_GE(fd, 0);
  FdOutputDevice(fd).write("a\nb");
  char got[8] = {};
  DWORD count = 0;
  ASSERT_NE(::ReadFile(read_end, got, sizeof got, &count, nullptr), 0);
  EXPECT_EQ(std::string(got, count), "a\nb");
  ::CloseHandle(read_end);
  EXPECT_EQ(error_of([&] { FdOutputDevice(fd).write("x"); }), EPIPE);
  ::_close(fd);
  EXPECT_EQ(error_of([] { FdOutputDevice(1234).write("x"); }), EBADF);
}

TEST(WindowsOutput, TheLogOfTheFileStandardOutputWritesToFollowsIt) {
  const fs::path file = scratch("log");
  const int out = ::_wopen(file.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY, 0666);
  ASSERT_GT(out, 2);
  FdOutputDevice(out).write("report 1;");
  const std::string name = file.string();
  EXPECT_EQ(stream_writing_to(name, {out, 2}), out);
  // The log gets a descriptor of its own but must continue at the report's position. Opened
  // separately at offset 0, "log;" would land on top of "repo".
  const int log = open_log_descriptor(name, {out, 2});
  EXPECT_GT(log, 2);
  EXPECT_NE(log, out);
  FdOutputDevice(log).write("log;");
  FdOutputDevice(out).write("report 2");
  ::_close(log);
  ::_close(out);
  EXPECT_EQ(read(file), "report 1;log;report 2");
  // Any other file is emptied.
  const int fresh = open_log_descriptor(name, {});
  FdOutputDevice(fresh).write("fresh");
  ::_close(fresh);
  EXPECT_EQ(read(file), "fresh");
  fs::remove(file);
}

TEST(WindowsOutput, TerminfoDirsIsSeparatedBySemicolons) {
  const fs::path root = scratch("terminfo");
  fs::create_directories(root / "x");
  std::ofstream(root / "x" / "xterm", std::ios::binary) << "description";
  TerminalVariables terminal{};
  // Splitting at colons would cut "C:\\nowhere" after the drive letter. The empty entry between
  // the two semicolons is dropped, which leaves two directories.
  terminal.terminfo_dirs = "C:\\nowhere;;" + root.string();
  EXPECT_EQ(terminfo_directories(terminal),
            (std::vector<std::string>{"C:\\nowhere", root.string()}));
  const std::optional<TerminfoFile> found = find_terminfo_file("xterm", terminal);
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->bytes, "description");
  fs::remove_all(root);
}

// On Windows only the iostreams are captured per thread; C stdio goes to the process's own
// standard output, captured or not.
TEST(WindowsOutput, IostreamsAreCapturedAndCStdioIsNot) {
  const fs::path file = scratch("stdout");
  // Text already buffered belongs to the old standard output, so it is flushed before descriptor 1
  // is redirected.
  std::fflush(stdout);
  const int saved = ::_dup(1);
  const int into = ::_wopen(file.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY, 0666);
  ASSERT_EQ(::_dup2(into, 1), 0);
  ::_close(into);
  std::string captured;
  install_output_routing();
  {
    const ScopedCapture capture(captured);
    std::cout << "iostream" << std::flush;
    std::printf("stdio");
    // Without this flush "stdio" could stay in the buffer until descriptor 1 is restored, and miss
    // the file.
    std::fflush(stdout);
  }
  remove_output_routing();
  ::_dup2(saved, 1);
  ::_close(saved);
  EXPECT_EQ(captured, "iostream");
  EXPECT_EQ(read(file), "stdio");
  fs::remove(file);
}

}  // namespace
}  // namespace vesk::runner
