// value/view.cpp — turning a View into a table.
#include "value/view.h"

#include "value/global_table.h"

VariableTable materialise_view(const View& view) {
    VariableTable shared = view.shared ? *view.shared : VariableTable();
    if (!view.created || view.created->empty()) return shared;
    VariableTable created = view.globals ? without_global_names(*view.created) : *view.created;
    return merge_tables(created, shared);
}
