/*
 * Turns settings into a writer through the format table; a listing works on a copy with a default
 * palette, so a junit listing comes from the pretty row.
 */
#include "runner/report/report_factory.hpp"

#include "runner/report/report_formats.hpp"

namespace vesk::runner {

std::unique_ptr<RunReport> make_run_report(const ReportSettings& settings, OutputDevice& out) {
  if (!settings.list_mode) return format_row(settings.format).make(settings, out);
  ReportSettings listing = settings;
  listing.palette = ColorPalette();
  const bool own = format_row(settings.format).listing == ListingWriter::Own;
  return (own ? format_row(settings.format) : kReportFormats.front()).make(listing, out);
}

}  // namespace vesk::runner
