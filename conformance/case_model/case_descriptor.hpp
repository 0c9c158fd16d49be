// The case model: what a catalogue hands to the runner for each case (constant data that lives
// for the whole process) and the failure type through which a case stops. It sits below both, so
// the runner builds without any catalogue and a catalogue without the runner.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace vesk::conformance {

enum class ExpectStopMode : std::uint8_t {
  No,           // the case must return normally
  Yes,          // the case must stop
  YesWithText,  // the case must stop with a message that contains `expect_stop_text`
};

// The kind of a case; the junit report takes its class name from it, time limits depend on it.
enum class CaseKind : std::uint8_t { Unit, Integration, Doc, Unclassified };

using CaseEntry = void (*)();

struct CaseDescriptor {
  std::string_view name;
  bool ignore = false;
  std::optional<std::string_view> ignore_message;
  ExpectStopMode expect_stop = ExpectStopMode::No;
  std::string_view expect_stop_text;  // only with ExpectStopMode::YesWithText
  bool compile_fail = false;          // expected not to build
  bool no_run = false;                // built but not run
  CaseKind case_kind = CaseKind::Integration;
  std::string_view source_path;
  std::uint32_t start_line = 0;
  std::uint32_t start_col = 0;
  std::uint32_t end_line = 0;
  std::uint32_t end_col = 0;
  CaseEntry entry = nullptr;
};

// Where a failing check stands in the catalogue source.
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

}  // namespace vesk::conformance
