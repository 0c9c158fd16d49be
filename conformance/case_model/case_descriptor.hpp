// The case model: what a catalogue hands to the runner for each case (constant data that lives
// for the whole process) and the failure type through which a case stops. It sits below both, so
// the runner builds without any catalogue and a catalogue without the runner.
//
// The runner honours every field, and its tests use them all; in the cli_parse catalogue most
// are the same for every case, as noted at each. Only the name, the lines, `end_col` and the
// entry differ from case to case.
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
  bool ignore = false;                              // false for every case of the catalogue
  std::optional<std::string_view> ignore_message;   // absent for every case of the catalogue
  ExpectStopMode expect_stop = ExpectStopMode::No;  // No for every case of the catalogue
  std::string_view expect_stop_text;                // only with ExpectStopMode::YesWithText
  // Expected not to build, and built but not run: false for every case of the catalogue, and
  // read by nobody, since every case here is built and run.
  bool compile_fail = false;
  bool no_run = false;
  CaseKind case_kind = CaseKind::Integration;  // Integration for every case of the catalogue
  // Where the case stands: for the catalogue "tests\\cli_parse", `start_col` 4 and `end_line`
  // equal to `start_line` (kCaseSourceFile in case_checks.hpp explains the numbers).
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
