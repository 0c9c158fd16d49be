// The case model: what a catalogue hands to the runner for each case, and the stop through which
// a case fails. It sits below both, so the runner builds without any catalogue and a catalogue
// without the runner.
//
// A catalogue is constant data that lives for the whole process: every text a descriptor holds
// (name, messages, source path) must outlive the run, as string literals do.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "vesk/case_runner/code_location.hpp"

// The library is built with hidden symbols; what this header declares is its interface.
#pragma GCC visibility push(default)
namespace vesk::runner {

enum class ExpectStopMode : std::uint8_t {
  No,           // the case must return normally
  Yes,          // the case must stop
  YesWithText,  // the case must stop with a message that contains `expect_stop_text`
};

// The kind of a case; the junit report takes its class name from it, time limits depend on it.
enum class CaseKind : std::uint8_t { Unit, Integration, Doc, Unclassified };

// A case's body: returns to pass, stops (`fail`, or any exception) to fail.
using CaseEntry = void (*)();

struct CaseDescriptor {
  std::string_view name;
  bool ignore = false;  // skipped unless the run asks for ignored cases
  std::optional<std::string_view> ignore_message;
  ExpectStopMode expect_stop = ExpectStopMode::No;
  std::string_view expect_stop_text;  // only with ExpectStopMode::YesWithText
  CaseKind case_kind = CaseKind::Integration;
  // Where the case stands in its source; listings and reports show it.
  std::string_view source_path;
  std::uint32_t start_line = 0;
  std::uint32_t start_col = 0;
  std::uint32_t end_line = 0;
  std::uint32_t end_col = 0;
  CaseEntry entry = nullptr;
};

// Where a failing check stands in the source.
struct SourceLocation {
  std::string_view file;
  std::uint32_t line = 0;
  std::uint32_t column = 0;
};

// Thrown by a case to stop with a failure. It never leaves the case's own thread: the runner
// catches it there and reports the message and the location.
class CaseStop {
 public:
  CaseStop(std::string message, SourceLocation location)
      : message_(std::move(message)), location_(location) {}
  const std::string& message() const { return message_; }
  const SourceLocation& location() const { return location_; }

 private:
  std::string message_;
  SourceLocation location_;
};

// A descriptor for the case `name` that runs `entry`, standing where it is written: the source
// fields are the caller's file, line and column, the span ending one column past the name.
// Every other field keeps its default; set them on the result (`ignore`, `expect_stop`, ...).
CaseDescriptor describe_case(std::string_view name, CaseEntry entry,
                             CodeLocation where = CodeLocation::current());

// Stops the running case with `message`, reported as failed at the caller's file and line. On a
// thread that runs no case of the runner (one that a case started with std::thread, say, or the
// program's own before the run), nothing could catch the stop: the message and location go to
// standard error with the words that it was called outside a case's own thread, and the process
// ends with status 101, as after a crash (a run in isolation fails just that case). A helper
// thread started with HelperThread carries its failure to its case instead.
[[noreturn]] void fail(std::string message, CodeLocation where = CodeLocation::current());

}  // namespace vesk::runner
#pragma GCC visibility pop
