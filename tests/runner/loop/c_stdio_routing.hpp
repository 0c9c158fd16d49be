// Whether this build routes a case's C stdio into its capture, for the tests that need it.
#pragma once

#include <string_view>

namespace vesk::runner {

// Why C stdio is not routed in this build; empty where it is.
inline constexpr std::string_view kCStdioNotRouted =
#ifdef _WIN32
    "C stdio is routed through fopencookie's streams, which Windows lacks: there it writes to the "
    "process's streams uncaptured (runner_services_windows_test)";
#elif VESK_PORTABLE_POSIX_BUILD
    "the POSIX build without Linux's interfaces routes no C stdio into a case's capture (POSIX "
    "has no stream whose writes the program handles, as fopencookie makes)";
#else
    "";
#endif

}  // namespace vesk::runner
