// Every text that the runner's command line and environment checks can report, in one place.
#pragma once

#include <string>
#include <string_view>

namespace vesk::runner::messages {

// Syntax of the command line; `name` is shown as typed, without dashes.
std::string unrecognized_option(std::string_view name);
std::string missing_option_argument(std::string_view name);
std::string flag_takes_no_argument(std::string_view name);
std::string option_given_twice(std::string_view name);

// Validation of the options (orderly errors).
std::string experimental_options_not_allowed();
std::string unrecognized_z_value();
std::string experimental_option_refused(std::string_view long_name);
std::string shuffle_seed_not_a_number(std::string_view reason);
std::string ignored_modes_exclusive();
std::string test_threads_not_a_number(std::string_view reason);
std::string test_threads_zero();
std::string bad_color(std::string_view value);
std::string experimental_format_refused(std::string_view format);
std::string bad_format(std::string_view value);

// Written to standard error, with no line break after it, when `--logfile` is used.
std::string_view logfile_deprecated_warning();

// Bad environment variables (internal failures).
std::string duration_without_comma(std::string_view variable, std::string_view value);
std::string duration_not_a_number(std::string_view variable, std::string_view part);
std::string warn_time_above_critical();
std::string shuffle_seed_variable_not_a_number(std::string_view variable, std::string_view value);
std::string worker_count_variable_not_positive(std::string_view variable, std::string_view value);

}  // namespace vesk::runner::messages
