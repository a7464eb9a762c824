#pragma once

// QUENLARK_ADDRESS_SANITIZER is 1 in a build under AddressSanitizer, else 0:
// GCC says so by __SANITIZE_ADDRESS__, clang by a feature.
#if defined(__SANITIZE_ADDRESS__)
#define QUENLARK_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUENLARK_ADDRESS_SANITIZER 1
#endif
#endif
#if !defined(QUENLARK_ADDRESS_SANITIZER)
#define QUENLARK_ADDRESS_SANITIZER 0
#endif
