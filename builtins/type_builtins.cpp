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
Value to_string(const Value& value) { return convert_value(value, Tag::String); }
Value to_integer(const Value& value) { return convert_value(value, Tag::Integer); }
Value to_float(const Value& value) { return convert_value(value, Tag::Float); }
Value to_func(const Value& value) { return convert_value(value, Tag::Func); }
Value to_list(const Value& value) { return convert_value(value, Tag::List); }

Value turn(VariableTable& table) {
    const Value& value = arg(table, 0);
    return convert_value(value, arg_text(table, 1));
}

// The names of the tags, made once and shared by the results.
Value type_of(const Value& value) {
    static const auto names = [] {
        std::array<SharedText, static_cast<std::size_t>(Tag::Scaffold) + 1> texts;
        for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = SharedText(tag_name(static_cast<Tag>(i)));
        return texts;
    }();
    return make_string(names[static_cast<std::size_t>(value.type())]);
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
Value size(const Value& value) {
    return count_result(value.type() == Tag::String ? value.text().size() : value.items().size());
}

Value used_memory(const Value& value) { return count_result(text_of(value).size()); }

// A copy with its elements reversed; the element Values stay shared and the
// argument keeps its order (the copy's sequence is unshared first).
Value list_invert(const Value& value) {
    Value copy = value;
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
    of_first_argument<used_memory>("_USEDMEMORY"),
    of_first_argument<size>("size"),
    {"turn", turn, reads_in_place(2)},
    of_first_argument<to_string>("str"),
    of_first_argument<to_integer>("int"),
    of_first_argument<to_float>("float"),
    of_first_argument<to_func>("func"),
    of_first_argument<to_list>("list"),
    of_first_argument<type_of>("typeof"),
    {"setargmap", set_arg_map},  // changes its own first argument
    {"_getvars", get_vars, reads_whole_scope},
    of_first_argument<list_invert>("linvert"),
};

}  // namespace

std::span<const BuiltinEntry> type_builtins() { return entries; }
