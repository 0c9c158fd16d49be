// Whether the executables, built with the same flags as the test that includes this, run under a
// sanitizer whose shadow memory and allocator rule out a small address-space limit.
#pragma once

namespace vesk::e2e {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kSanitizerReservesMemory = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
inline constexpr bool kSanitizerReservesMemory = true;
#else
inline constexpr bool kSanitizerReservesMemory = false;
#endif
#else
inline constexpr bool kSanitizerReservesMemory = false;
#endif

}  // namespace vesk::e2e
