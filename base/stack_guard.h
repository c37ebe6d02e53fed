// base/stack_guard.h — keeps deep recursion (nested blocks, calls, parentheses,
// nested list and object text) from running off the end of the host stack.
#pragma once

// Raises "recursion too deep" when the current thread's stack is nearly used up.
void check_stack_depth();
