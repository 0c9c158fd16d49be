// The memory that lent case stacks are made of: whole pages, some of them made inaccessible as
// guards.
#pragma once

#include <cstddef>

namespace vesk::runner {

// The size of a page of memory.
std::size_t page_size();

// The smallest stack that the thread library accepts.
std::size_t minimum_thread_stack_size();

// The largest stack that the thread library can ask the system for.
std::size_t maximum_thread_stack_size();

// `bytes` (whole pages) of readable, writable memory for a stack that a thread is created on;
// null when the system refuses, or when its threads cannot run on memory their creator gives.
void* map_stack_pages(std::size_t bytes);

// Makes `bytes` (whole pages) at `pages` inaccessible; false when the system refuses.
bool guard_stack_pages(void* pages, std::size_t bytes);

// Gives back a mapping that map_stack_pages made, of the same `bytes`.
void unmap_stack_pages(void* mapping, std::size_t bytes);

}  // namespace vesk::runner
