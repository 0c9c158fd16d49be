// The calling thread as the system names it.
#pragma once

#include <cstdint>
#include <string_view>

namespace vesk::runner {

// The system's id of the calling thread, as tools that list the process's threads show it.
std::uint64_t current_thread_id();

// Gives the calling thread `name` where the system keeps thread names (debuggers and process
// listings show it); cosmetic: a refusal changes nothing.
void name_current_thread(std::string_view name);

}  // namespace vesk::runner
