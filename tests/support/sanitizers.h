// Whether this build runs under AddressSanitizer, which makes the long randomized comparisons
// several times slower: they then take fewer cases, and time bounds are not checked. GCC says so
// with a macro, clang through __has_feature.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define ORLINDE_UNDER_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORLINDE_UNDER_SANITIZER 1
#endif
#endif

namespace orlinde {

#if defined(ORLINDE_UNDER_SANITIZER)
inline constexpr bool kUnderSanitizer = true;
#else
inline constexpr bool kUnderSanitizer = false;
#endif

}  // namespace orlinde
