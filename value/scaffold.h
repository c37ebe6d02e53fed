// value/scaffold.h — making a scaffold (object or class) from its members.
#pragma once
#include "value/value.h"

// A new "scaffold" whose members are `members`, with "origin" bound to
// `origin`; every "func" member becomes a method bound to the new scaffold.
// A class gets a parse cache of its own (it is what instantiation splits);
// objects, which are rarely called, go without one.
ValueRef make_scaffold(VariableTable members, ValueRef origin, bool with_parse_cache);
