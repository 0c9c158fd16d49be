/*
 * Replaces the program's global operator new and operator delete with versions built on malloc and
 * free, so that one thread's allocations can be made to fail after a chosen count. The replaced
 * forms of new go through allocate, which spends the calling thread's count; the nothrow forms
 * turn its exception into null. fail_allocations_after sets the count and clears the refusal flag,
 * and allow_allocations lifts the limit and reports that flag.
 */
#include "allocation_failure.hpp"

#include <cstdint>
#include <cstdlib>
#include <new>

namespace vesk::testing {
namespace {

// Constant-initialised, so that reading them never needs an allocation itself.
thread_local std::int64_t allocations_left = -1;  // negative: no limit
thread_local bool allocation_refused = false;

void* allocate(std::size_t size) {
  // The count stays at zero once spent, so later calls fail too: with 2, two allocations succeed
  // and the third throws.
  if (allocations_left == 0) {
    allocation_refused = true;
    throw std::bad_alloc();
  }
  if (allocations_left > 0) --allocations_left;
  // malloc may return null for zero bytes, which would pass for a failure here.
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}

void* allocate_or_null(std::size_t size) noexcept {
  try {
    return allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace

void fail_allocations_after(std::size_t count) {
  allocations_left = static_cast<std::int64_t>(count);
  allocation_refused = false;
}

bool allow_allocations() {
  allocations_left = -1;
  return allocation_refused;
}

}  // namespace vesk::testing

void* operator new(std::size_t size) {
  return vesk::testing::allocate(size);
}
void* operator new[](std::size_t size) {
  return vesk::testing::allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return vesk::testing::allocate_or_null(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return vesk::testing::allocate_or_null(size);
}
void operator delete(void* memory) noexcept {
  std::free(memory);
}
void operator delete[](void* memory) noexcept {
  std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
  std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
  std::free(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
  std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
  std::free(memory);
}
