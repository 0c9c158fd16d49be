#include "runner/report/report_factory.hpp"

#include "runner/report/json_report.hpp"
#include "runner/report/junit_report.hpp"
#include "runner/report/pretty_report.hpp"
#include "runner/report/terse_report.hpp"

namespace vesk::runner {

std::unique_ptr<RunReport> make_run_report(const ReportSettings& settings, OutputDevice& out) {
  const ColorPalette palette = settings.list_mode ? ColorPalette() : settings.palette;
  const bool several_workers = settings.workers > 1;
  switch (settings.format) {
    case ReportFormat::Terse:
      return std::make_unique<TerseReport>(out, palette, settings.show_output);
    case ReportFormat::Json:
      return std::make_unique<JsonReport>(out, settings.show_output);
    case ReportFormat::Junit:
      if (settings.list_mode) break;
      return std::make_unique<JunitReport>(out, settings.show_output);
    case ReportFormat::Pretty:
      break;
  }
  return std::make_unique<PrettyReport>(out, palette, several_workers, settings.time_options,
                                        settings.show_output);
}

}  // namespace vesk::runner
