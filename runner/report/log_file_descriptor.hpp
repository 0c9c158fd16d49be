// The descriptor that the log file of `--logfile` is written through.
//
// - It is never one of the standard descriptors 0 to 2: with standard output closed, the log
//   must not become standard output, or the report would land in the log and the closed output
//   would go unnoticed.
// - A path that names the file standard output or standard error already writes to (the same
//   device and inode, as with /dev/stdout or a redirection into the log's own path) is not
//   opened again and not emptied: the log writes through a duplicate of that stream's
//   descriptor, at the stream's position and with its append mode, so that the earlier contents
//   stay and the report and the log follow each other instead of overwriting each other.
// - Any other path is created or replaced, as before. A symbolic link is followed; a FIFO blocks
//   the opening until a reader comes, as with any tool that writes into a named pipe.
// - On Windows, "close-on-exec" is a handle that child processes do not inherit, a file is known
//   by its volume's serial number and file index, and a named pipe without a server is refused
//   at once.
#pragma once

#include <optional>
#include <string>

namespace vesk::runner {

// The process's standard streams, whose files the log must not clobber.
// The standard streams' descriptors, as numbered by the C runtime everywhere.
struct StandardDescriptors {
  int out = 1;
  int err = 2;
};

// The standard stream of `streams` (standard output first) that writes to the file `path` names,
// following links: the same device and inode. None when neither does or nothing is at `path`.
std::optional<int> stream_writing_to(const std::string& path, StandardDescriptors streams);

// A close-on-exec duplicate of `fd` numbered 3 or above, or -1 with errno set.
int duplicate_above_standard_streams(int fd);

// Opens the log at `path` as described above; returns a close-on-exec descriptor numbered 3 or
// above that the caller owns. Throws OutputError when the file cannot be opened or emptied.
int open_log_descriptor(const std::string& path, StandardDescriptors streams);

}  // namespace vesk::runner
