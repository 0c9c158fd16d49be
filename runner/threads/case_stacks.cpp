#include "runner/threads/case_stacks.hpp"

#include <limits.h>  // PTHREAD_STACK_MIN
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <limits>

namespace vesk::runner {
namespace {

std::size_t page_size() {
  const long page_or_error = sysconf(_SC_PAGESIZE);
  return page_or_error > 0 ? static_cast<std::size_t>(page_or_error) : 4096;
}

}  // namespace

std::size_t thread_stack_size(std::size_t requested) {
  const std::size_t minimum = static_cast<std::size_t>(PTHREAD_STACK_MIN);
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

CaseStacks::CaseStacks(std::size_t size) : size_(size), guard_(page_size()) {}

CaseStacks::~CaseStacks() {
  for (const CaseStack& stack : free_) {
    munmap(static_cast<char*>(stack.base) - guard_, guard_ + stack.size);
  }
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
  if (size_ > std::numeric_limits<std::size_t>::max() - guard_) {
    return std::nullopt;
  }
  free_.reserve(mapped_ + 1);  // so that giving every stack back never allocates
  void* mapping = mmap(nullptr, guard_ + size_, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
  if (mapping == MAP_FAILED) {
    return std::nullopt;
  }
  // The stack grows down: an overflow runs into the guard page and faults at once instead of
  // writing over whatever is mapped below.
  if (mprotect(mapping, guard_, PROT_NONE) != 0) {
    munmap(mapping, guard_ + size_);
    return std::nullopt;
  }
  ++mapped_;
  return CaseStack{static_cast<char*>(mapping) + guard_, size_};
}

void CaseStacks::give_back(const CaseStack& stack) noexcept {
  free_.push_back(stack);
}

}  // namespace vesk::runner
