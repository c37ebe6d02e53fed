// base/stack_guard.h — keeps deep recursion (nested blocks, calls, parentheses,
// nested list and object text) from running off the end of the host stack.
#pragma once

// The lowest address recursion may reach on the interpreter's thread (found
// on first use) and the error raised below it.
extern char* g_stack_limit;
void find_stack_limit();
[[noreturn]] void raise_stack_exhausted();

// Raises "recursion too deep" when the current thread's stack is nearly used up.
inline void check_stack_depth() {
    char here;
    if (!g_stack_limit) find_stack_limit();
    if (&here < g_stack_limit) raise_stack_exhausted();
}
