// base/sanitizers.h — whether AddressSanitizer is in the build. g++ defines
// __SANITIZE_ADDRESS__; clang tells it through __has_feature. Code that pools
// or maps memory itself, or clears the stack for unwinding, asks VELK_ASAN.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define VELK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELK_ASAN 1
#endif
#endif
