// Golden files of whole runs: the one normalisation of run times, reading and regenerating.
#pragma once

#include <string>

namespace vesk::e2e {

// The only parts of a report that differ from run to run are measured times. Each is replaced by
// "<TIME>", and nothing else is touched:
//   "finished in 0.05s"     -> "finished in <TIME>s"      (pretty and terse summary)
//   "\"exec_time\": 0.0123" -> "\"exec_time\": <TIME>"    (json events)
//   " time=\"0.0123\""      -> " time=\"<TIME>\""         (junit testcase)
// A junit time of exactly 0 means "not measured" and is kept, so a run without time reporting is
// still checked for it.
std::string mask_run_times(const std::string& text);

// The reviewed content of golden/<file_name>. With VESK_UPDATE_GOLDEN=1 in the environment the
// file is first rewritten with `actual`; a missing file yields a text that names it, so that the
// comparison fails and says how to create it.
std::string golden_file(const std::string& file_name, const std::string& actual);

}  // namespace vesk::e2e
