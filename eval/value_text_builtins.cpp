// eval/value_text_builtins.cpp — encodelist, decodelist, saveclass, reconstructclass.
#include "builtins/registry.h"

std::span<const BuiltinEntry> value_text_builtins() { return {}; }
