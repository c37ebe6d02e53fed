// eval/eval_builtin.cpp — the eval builtin.
#include "builtins/registry.h"

std::span<const BuiltinEntry> eval_builtins() { return {}; }
