// The report formats, one row each. Parsing --format, its refusals and its error, the help text,
// the manual page and the writer that a listing or a run gets all read this table, so that
// adding a format is its writer and its row.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "runner/report/json_report.hpp"
#include "runner/report/junit_report.hpp"
#include "runner/report/output_device.hpp"
#include "runner/report/pretty_report.hpp"
#include "runner/report/report_factory.hpp"
#include "runner/report/run_report.hpp"
#include "runner/report/terse_report.hpp"
#include "runner/run_options.hpp"

namespace vesk::runner {

// Who writes a listing in a format.
enum class ListingWriter : std::uint8_t {
  Own,            // the format's own writer
  DefaultFormat,  // the writer of the first row, the default format
};

struct ReportFormatRow {
  std::string_view name;      // the value of --format
  bool experimental = false;  // refused unless `-Z unstable-options` is given
  std::string_view help;      // its line in the help of --format
  ListingWriter listing = ListingWriter::Own;
  // The writer over `out`, which outlives it; in list mode it gets no colours.
  std::unique_ptr<RunReport> (*make)(const ReportSettings& settings, OutputDevice& out);
};

// The first row is the format of a run that names none.
inline constexpr std::array kReportFormats{
    ReportFormatRow{.name = "pretty",
                    .help = "Print verbose output",
                    .make = [](const ReportSettings& settings,
                               OutputDevice& out) -> std::unique_ptr<RunReport> {
                      return std::make_unique<PrettyReport>(
                          out, settings.palette, settings.workers > 1, settings.time_options,
                          settings.show_output);
                    }},
    ReportFormatRow{.name = "terse",
                    .help = "Display one character per test",
                    .make = [](const ReportSettings& settings,
                               OutputDevice& out) -> std::unique_ptr<RunReport> {
                      return std::make_unique<TerseReport>(out, settings.palette,
                                                           settings.show_output);
                    }},
    ReportFormatRow{.name = "json",
                    .experimental = true,
                    .help = "Output a json document",
                    .make = [](const ReportSettings& settings,
                               OutputDevice& out) -> std::unique_ptr<RunReport> {
                      return std::make_unique<JsonReport>(out, settings.show_output);
                    }},
    ReportFormatRow{.name = "junit",
                    .experimental = true,
                    .help = "Output a JUnit document",
                    .listing = ListingWriter::DefaultFormat,
                    .make = [](const ReportSettings& settings,
                               OutputDevice& out) -> std::unique_ptr<RunReport> {
                      return std::make_unique<JunitReport>(out, settings.show_output);
                    }},
};
static_assert(kReportFormats.size() <= ReportFormat::kMostRows);

// --format finds a format by its name, so each has one of its own.
constexpr bool report_format_names_distinct() {
  for (std::size_t row = 0; row < kReportFormats.size(); ++row) {
    if (kReportFormats[row].name.empty()) return false;
    for (std::size_t other = 0; other < row; ++other) {
      if (kReportFormats[other].name == kReportFormats[row].name) return false;
    }
  }
  return true;
}
static_assert(report_format_names_distinct(), "each report format needs a name of its own");

constexpr const ReportFormatRow& format_row(ReportFormat format) {
  return kReportFormats.at(format.row);
}

// The format called `name`, if there is one.
constexpr std::optional<ReportFormat> find_report_format(std::string_view name) {
  for (std::size_t row = 0; row < kReportFormats.size(); ++row) {
    if (kReportFormats[row].name == name) {
      return ReportFormat{static_cast<decltype(ReportFormat::row)>(row)};
    }
  }
  return std::nullopt;
}

// The format called `name`, for code that names one; a name without a row does not compile.
consteval ReportFormat report_format_named(std::string_view name) {
  const std::optional<ReportFormat> format = find_report_format(name);
  if (!format) throw "no report format has that name";
  return *format;
}

// Calls `put` with the names of the formats in table order and the words between them:
// `between` after each name but the last two, `before_last` between those.
template <class Put>
constexpr void put_report_format_names(std::string_view between, std::string_view before_last,
                                       Put&& put) {
  for (std::size_t row = 0; row < kReportFormats.size(); ++row) {
    if (row > 0) put(row + 1 == kReportFormats.size() ? before_last : between);
    put(kReportFormats[row].name);
  }
}

// "pretty, terse, json or junit".
inline std::string report_format_list() {
  std::string list;
  put_report_format_names(", ", " or ", [&list](std::string_view part) { list += part; });
  return list;
}

}  // namespace vesk::runner
