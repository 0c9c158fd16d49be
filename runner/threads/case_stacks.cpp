#include "runner/threads/case_stacks.hpp"

#include <algorithm>
#include <limits>

#include "runner/threads/stack_pages.hpp"

namespace vesk::runner {

std::size_t thread_stack_size(std::size_t requested) {
  const std::size_t minimum = minimum_thread_stack_size();
  std::size_t size = std::max(requested, minimum);
  const std::size_t page = page_size();
  const std::size_t remainder = size % page;
  if (remainder != 0) {
    const std::size_t padding = page - remainder;
    // A size next to the top of the address space is rounded down instead of wrapping; the
    // system refuses such a stack anyway.
    size = size <= std::numeric_limits<std::size_t>::max() - padding ? size + padding
                                                                     : size - remainder;
  }
  return size;
}

// The signal stack is rounded to whole pages as a stack is, so that the guard page above it lies
// on a page of its own.
CaseStacks::CaseStacks(std::size_t size, AfterRun after)
    : size_(size),
      guard_(page_size()),
      signal_size_(thread_stack_size(signal_stack_size())),
      after_(after) {}

CaseStacks::~CaseStacks() {
  if (after_ == AfterRun::kProcessEnds) {
    return;
  }
  for (const CaseStack& stack : free_) {
    unmap_stack_pages(static_cast<char*>(stack.signal_stack.base) - guard_, mapping_size());
  }
}

std::size_t CaseStacks::mapping_size() const {
  return guard_ + signal_size_ + guard_ + size_;
}

std::optional<CaseStack> CaseStacks::lend() {
  if (!lending_) {
    return std::nullopt;
  }
  if (!free_.empty()) {
    const CaseStack stack = free_.back();
    free_.pop_back();
    return stack;
  }
  if (size_ > std::numeric_limits<std::size_t>::max() - 2 * guard_ - signal_size_) {
    return std::nullopt;
  }
  free_.reserve(mapped_ + 1);  // so that giving every stack back never allocates
  // From the bottom: a guard page, the signal stack, a guard page, the stack.
  void* mapping = map_stack_pages(mapping_size());
  if (mapping == nullptr) {
    return std::nullopt;
  }
  char* const bottom = static_cast<char*>(mapping);
  char* const signal_stack = bottom + guard_;
  char* const stack_guard = signal_stack + signal_size_;
  // The stacks grow down: an overflow runs into the guard page below and faults at once instead
  // of writing over whatever is mapped there.
  if (!guard_stack_pages(bottom, guard_) || !guard_stack_pages(stack_guard, guard_)) {
    unmap_stack_pages(mapping, mapping_size());
    return std::nullopt;
  }
  ++mapped_;
  return CaseStack{stack_guard + guard_, size_, SignalStack{signal_stack, signal_size_}};
}

void CaseStacks::give_back(const CaseStack& stack) noexcept {
  free_.push_back(stack);
}

}  // namespace vesk::runner
