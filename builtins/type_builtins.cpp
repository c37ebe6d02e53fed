// builtins/type_builtins.cpp — conversion, type, size and list builtins:
// str, int, float, func, list, turn, typeof, size, _USEDMEMORY, linvert,
// setargmap and _getvars.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "base/error.h"
#include "builtins/own_argument.h"
#include "builtins/registry.h"
#include "value/convert.h"

namespace {

// The conversions work on a copy of the first argument; the caller's Value
// never changes.
Value to_string(VariableTable& table) { return convert_value(arg(table, 0), Tag::String); }
Value to_integer(VariableTable& table) { return convert_value(arg(table, 0), Tag::Integer); }
Value to_float(VariableTable& table) { return convert_value(arg(table, 0), Tag::Float); }
Value to_func(VariableTable& table) { return convert_value(arg(table, 0), Tag::Func); }
Value to_list(VariableTable& table) { return convert_value(arg(table, 0), Tag::List); }

Value turn(VariableTable& table) {
    const Value& value = arg(table, 0);
    return convert_value(value, arg_text(table, 1));
}

// The names of the tags, made once and shared by the results.
Value type_of(VariableTable& table) {
    static const auto names = [] {
        std::array<SharedText, static_cast<std::size_t>(Tag::Scaffold) + 1> texts;
        for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = SharedText(tag_name(static_cast<Tag>(i)));
        return texts;
    }();
    return make_string(names[static_cast<std::size_t>(arg(table, 0).type())]);
}

// Counts are signed 32-bit numbers; a count that does not fit is an error
// rather than a wrapped number.
Value count_result(std::size_t count) {
    if (count > static_cast<std::size_t>(INT32_MAX)) {
        raise_error(std::string(builtin_name(g_running_native)) + ": count " + std::to_string(count) +
                    " is outside the 32-bit range");
    }
    return make_integer(static_cast<std::int64_t>(count));
}

// Bytes of a string, otherwise the elements its list conversion yields (the
// items slot, empty for everything but a list).
Value size(VariableTable& table) {
    const Value& value = arg(table, 0);
    return count_result(value.type() == Tag::String ? value.text().size() : value.items().size());
}

Value used_memory(VariableTable& table) { return count_result(arg_text(table, 0).size()); }

// A copy with its elements reversed; the element Values stay shared and the
// argument keeps its order (the copy's sequence is unshared first).
Value list_invert(VariableTable& table) {
    Value copy = arg(table, 0);
    if (copy.items().size() > 1) {
        auto& refs = copy.items_to_change();
        std::reverse(refs.begin(), refs.end());
    }
    return copy;
}

// Names the parameters of the call's own first argument Value and returns a
// copy of it; an empty or non-list second argument clears the names.
Value set_arg_map(VariableTable& table) {
    Value& function = own_first_argument(table);
    const Value& names = arg(table, 1);
    std::vector<std::string> arg_names;
    arg_names.reserve(names.items().size());
    for (const ValueRef& name : names.items()) arg_names.push_back(text_of(*name));
    NameList list;
    list = std::move(arg_names);
    function.set_arg_names(std::move(list));
    return function;
}

// Two lists: the visible names as new strings and their Values themselves, in
// ascending byte order. The call table leaves the GlobalTable entries implicit,
// so they are merged in under it, unless the call passed only the names of
// its pass-list.
Value get_vars(VariableTable& table) {
    VariableTable visible = g_call_table_has_globals ? merge_tables(global_table(), table) : table;
    auto order = ordered_bindings(visible);
    RefVector names;
    RefVector values;
    names.reserve(order.size());
    values.reserve(order.size());
    for (const Binding* binding : order) {
        names.push_back(new_ref(make_string(binding->name->text)));
        values.push_back(binding->value);
    }
    return make_list({new_ref(make_list(std::move(names))), new_ref(make_list(std::move(values)))});
}

const BuiltinEntry entries[] = {
    {"_USEDMEMORY", used_memory, reads_in_place(1)},
    {"size", size, reads_in_place(1)},
    {"turn", turn, reads_in_place(2)},
    {"str", to_string, reads_in_place(1)},
    {"int", to_integer, reads_in_place(1)},
    {"float", to_float, reads_in_place(1)},
    {"func", to_func, reads_in_place(1)},
    {"list", to_list, reads_in_place(1)},
    {"typeof", type_of, reads_in_place(1)},
    {"setargmap", set_arg_map},  // changes its own first argument
    {"_getvars", get_vars, reads_whole_scope},
    {"linvert", list_invert, reads_in_place(1)},
};

}  // namespace

std::span<const BuiltinEntry> type_builtins() { return entries; }
