// builtins/arg_view.cpp — argument views for the host builtins.
#include "builtins/arg_view.h"

#include "builtins/registry.h"
#include "value/convert.h"

// A string argument is viewed in place inside the table's Value. Any other tag is converted into
// holder, so the view is valid only while holder lives unchanged.
std::string_view arg_text_view(VariableTable& table, int index, std::string& holder) {
    const Value& value = arg(table, index);
    if (value.type() == Tag::String) return value.text();
    holder = text_of(value);
    return holder;
}

// The view points into the argument Value's own storage and is valid only while that Value is
// unchanged.
std::string_view arg_bytes_view(VariableTable& table, int index) {
    const Value& value = arg(table, index);
    if (value.type() == Tag::Bytes) return value.byte_data();
    return {};
}
