// base/stack_guard.h — keeps deep recursion (nested blocks, calls, parentheses,
// nested list and object text) from running off the end of the host stack.
#pragma once
#include <cstddef>
#include <cstdint>

// The lowest address recursion may reach on the interpreter's thread. Until
// the limit is found (on first use) it lies above every address, so the first
// check takes the out-of-line path, which finds it.
extern char* g_stack_limit;
// Finds the limit when it is not known yet and the address is then above it;
// otherwise raises "recursion too deep".
void check_stack_limit(std::uintptr_t here);

// Recursion on this thread may use the `size` bytes above `base`, less a
// reserve for the frames of one statement and the clean-up after an error.
// For a stack whose extent the host reports wrongly (the main thread's, which
// grows only while the host can give it memory); others are found on first use.
void set_stack_extent(char* base, std::size_t size);

// The current thread's stack as the host reports it: its lowest address and
// its size; false when the host does not tell.
bool thread_stack_extent(char*& base, std::size_t& size);

// Raises "recursion too deep" when the current thread's stack is nearly used up.
inline void check_stack_depth() {
    char here;
    if (&here < g_stack_limit) check_stack_limit(reinterpret_cast<std::uintptr_t>(&here));
}
