// base/error.cpp — raising interpreter errors and naming their kinds.
#include "base/error.h"

#include "base/sanitizers.h"

#if defined(VELK_ASAN)
#include <sanitizer/asan_interface.h>

#include "base/stack_guard.h"
#endif

const char* error_kind_name(ErrorKind kind) {
    switch (kind) {
    case ErrorKind::InvalidArgument: return "invalid argument";
    case ErrorKind::OutOfRange: return "out of range";
    case ErrorKind::Runtime: return "runtime error";
    case ErrorKind::Interrupted: return "interrupted";
    case ErrorKind::Error: break;
    }
    return "error";
}

void prepare_to_unwind() {
#if defined(VELK_ASAN)
    // AddressSanitizer leaves the frames of an exception thrown from deep
    // recursion poisoned (it gives up on stacks over 64 MB); clear them here
    // so the catching code does not trip over them.
    char* base = nullptr;
    std::size_t size = 0;
    if (!thread_stack_extent(base, size)) return;
    char* from = static_cast<char*>(__builtin_frame_address(0)) - 4096;
    char* top = base + size;
    if (from > base && from < top) __asan_unpoison_memory_region(from, top - from);
#endif
}

#if defined(VELK_ASAN)
// Past 64 MB of stack AddressSanitizer no longer clears the poison of frames an
// exception unwinds, and its own handler for such throws then trips over that
// stale poison when it asks sigaltstack for the signal stack. That check of
// the sanitizer's own local variable is switched off; every other check stays.
extern "C" const char* __asan_default_suppressions() { return "interceptor_name:sigaltstack\n"; }
#endif

void raise_error(std::string message) {
    prepare_to_unwind();
    throw VelkError{ErrorKind::Error, std::move(message)};
}

void raise_error(ErrorKind kind, std::string message) {
    prepare_to_unwind();
    throw VelkError{kind, std::move(message)};
}
