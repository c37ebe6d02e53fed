// value/cycle_collector.h — frees Values that refer to each other in cycles
// once nothing else refers to them: an object and its bound methods, a list
// that holds itself. Reference counts free everything else at once.
//
// A collection looks at every Value in the heap that can refer to other
// Values, and at the lists and member tables they hold. It subtracts from
// each one's count the references that come from the others; what keeps a
// count above zero is referred to from outside the heap — a variable table of
// a running block or call, the GlobalTable, a Value the interpreter is working
// on. Everything reachable from those stays; the rest can only be reached from
// itself, and is freed.
#pragma once
#include "value/table.h"
#include "value/value_heap.h"

// Collects now; gives the number of Values freed.
std::size_t collect_cycles();

// Releases an object's hold on its member table (the object's Value is being
// emptied). When that leaves the table held only by the scaffold its methods
// name as their owner, and that scaffold held only by those methods, which
// only the table holds, the three are a cycle that nothing else reaches: they
// are freed at once, as the next collection would free them.
void release_object_table(VariableTable& table);

// Collects when the Values alive have grown enough since the last
// collection. Called where no Value is half made: between statements.
inline void collect_cycles_when_due() {
    if (g_values_live > g_values_allowed) collect_cycles();
}
