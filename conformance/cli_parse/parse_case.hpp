// One conformance case as constant data: its name, the line it is declared on, its argument
// vector and the checks it makes on the parse outcome; and the descriptors built from such rows.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <span>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "cli_parse/case_checks.hpp"
#include "vesk/case_runner/case_model.hpp"
#include "vesk/grammar.hpp"

namespace vesk::conformance {

using runner::CaseDescriptor;
using runner::CaseEntry;
using runner::CaseKind;

// A case's argument vector, held in place so that a case row is a constant.
class ArgumentVector {
 public:
  static constexpr std::size_t kCapacity = 8;

  constexpr ArgumentVector(std::initializer_list<std::string_view> items)  // NOLINT: implicit
      : size_(items.size()) {
    // Outside a constant evaluation nobody builds rows, so this only ever breaks the build.
    if (items.size() > kCapacity) throw std::length_error("argument vector too long");
    std::size_t i = 0;
    for (std::string_view item : items) items_[i++] = item;
  }

  constexpr std::span<const std::string_view> items() const { return {items_.data(), size_}; }

 private:
  std::array<std::string_view, kCapacity> items_{};
  std::size_t size_;
};

struct ParseCase {
  std::string_view name;
  std::uint32_t line;  // where the case is declared (see kCaseSourceFile)
  ArgumentVector arguments;
  void (*checks)(CaseChecks&);
};

// A case row: the name, the line it is declared on (see kCaseSourceFile for where a new case's
// line comes from), the argument vector and the checks in order.
constexpr ParseCase declare_case(std::string_view name, std::uint32_t line,
                                 ArgumentVector arguments, void (*checks)(CaseChecks&)) {
  return ParseCase{name, line, arguments, checks};
}

// Makes the case's checks on an outcome given from outside: returns normally when they all hold,
// throws `CaseStop` at the first that does not.
void check_outcome(const ParseCase& parse_case, const cli::ParseOutcome& outcome);

// What a case's entry does: parses the case's vector once, then checks the outcome.
void run_parse_case(const ParseCase& parse_case);

// The runner's descriptor of a case row: its place comes from the row, not from where this is
// called (as with the case runner's describe_case).
constexpr CaseDescriptor descriptor_of(const ParseCase& parse_case, CaseEntry entry) {
  CaseDescriptor descriptor;
  descriptor.name = parse_case.name;
  descriptor.case_kind = CaseKind::Integration;
  descriptor.source_path = kCaseSourceFile;
  descriptor.start_line = parse_case.line;
  descriptor.start_col = kNameColumn;
  descriptor.end_line = parse_case.line;
  // One column past the name's last character.
  descriptor.end_col = kNameColumn + static_cast<std::uint32_t>(parse_case.name.size());
  descriptor.entry = entry;
  return descriptor;
}

namespace detail {

template <const auto& Cases, std::size_t I>
void run_case_entry() {
  run_parse_case(Cases[I]);
}

template <const auto& Cases, std::size_t... I>
constexpr auto describe_cases(std::index_sequence<I...>) {
  return std::array<CaseDescriptor, sizeof...(I)>{
      descriptor_of(Cases[I], &run_case_entry<Cases, I>)...};
}

}  // namespace detail

// The descriptors of a constant array of cases, in the array's order. A descriptor's entry takes
// no arguments, so each case gets an entry function of its own that knows its row.
template <const auto& Cases>
constexpr auto describe_cases() {
  return detail::describe_cases<Cases>(std::make_index_sequence<std::size(Cases)>{});
}

// The descriptors in ascending byte order of their names, sorted while compiling, so that the
// catalogue merges its groups at start instead of sorting them.
template <std::size_t kCount>
constexpr std::array<CaseDescriptor, kCount> in_name_order(
    std::array<CaseDescriptor, kCount> descriptors) {
  std::sort(descriptors.begin(), descriptors.end(),
            [](const CaseDescriptor& a, const CaseDescriptor& b) { return a.name < b.name; });
  return descriptors;
}

}  // namespace vesk::conformance
