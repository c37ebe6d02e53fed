// base/stack_guard.cpp — finding the stack reserve behind check_stack_depth.
#include "base/stack_guard.h"

#include <pthread.h>

#include <cstddef>
#include <cstdint>

#include "base/error.h"

char* g_stack_limit = reinterpret_cast<char*>(UINTPTR_MAX);

namespace {

bool g_stack_limit_found = false;

// The stack's extent as the host reports it.
void find_stack_limit() {
    char* base = nullptr;
    std::size_t size = 0;
    if (thread_stack_extent(base, size)) return set_stack_extent(base, size);
    // Unknown: a megabyte below this frame.
    auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    g_stack_limit = reinterpret_cast<char*>(here - (1u << 20));
    g_stack_limit_found = true;
}

}  // namespace

// Asked once per thread: for the main thread the host reads its memory map
// to answer, and sanitized builds ask at every error raised.
bool thread_stack_extent(char*& base, std::size_t& size) {
    struct Extent {
        bool asked = false;
        char* base = nullptr;
        std::size_t size = 0;
    };
    thread_local Extent extent;
    if (!extent.asked) {
        extent.asked = true;
        pthread_attr_t attributes;
        if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
            void* lowest = nullptr;
            pthread_attr_getstack(&attributes, &lowest, &extent.size);
            pthread_attr_destroy(&attributes);
            extent.base = static_cast<char*>(lowest);
        }
    }
    base = extent.base;
    size = extent.size;
    return base != nullptr;
}

void set_stack_extent(char* base, std::size_t size) {
    std::size_t reserve = size / 8 > (1u << 20) ? size / 8 : (1u << 20);
    if (reserve > size / 2) reserve = size / 2;
    g_stack_limit = base + reserve;
    g_stack_limit_found = true;
}

void check_stack_limit(std::uintptr_t here) {
    if (!g_stack_limit_found) {
        find_stack_limit();
        if (here >= reinterpret_cast<std::uintptr_t>(g_stack_limit)) return;
    }
    raise_error("recursion too deep");
}
