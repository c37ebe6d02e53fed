// base/stack_guard.cpp — finding the stack reserve behind check_stack_depth.
#include "base/stack_guard.h"

#include <pthread.h>

#include <cstddef>
#include <cstdint>

#include "base/error.h"

char* g_stack_limit = reinterpret_cast<char*>(UINTPTR_MAX);

namespace {

bool g_stack_limit_found = false;

// The stack's base plus a reserve for the frames of one statement and for the
// clean-up that follows the error.
void find_stack_limit() {
    char here;
    pthread_attr_t attributes;
    void* base = nullptr;
    std::size_t size = 0;
    if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
        pthread_attr_getstack(&attributes, &base, &size);
        pthread_attr_destroy(&attributes);
    }
    std::size_t reserve = size / 8 > (1u << 20) ? size / 8 : (1u << 20);
    if (reserve > size / 2) reserve = size / 2;
    g_stack_limit = base ? static_cast<char*>(base) + reserve : &here - (1 << 20);
    g_stack_limit_found = true;
}

}  // namespace

void check_stack_limit(std::uintptr_t here) {
    if (!g_stack_limit_found) {
        find_stack_limit();
        if (here >= reinterpret_cast<std::uintptr_t>(g_stack_limit)) return;
    }
    raise_error("recursion too deep");
}
