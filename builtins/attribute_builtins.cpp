// builtins/attribute_builtins.cpp — object member builtins: hasattr, getattr
// and setattr. They work on the call's own first argument Value and its
// `attributes` table; member Values are shared, never duplicated.
#include <string>

#include "base/error.h"
#include "builtins/own_argument.h"
#include "builtins/registry.h"
#include "value/convert.h"

namespace {

// find_name gives nullptr for a text no table has ever bound, which no table
// can hold either.
const ValueRef* member_ref(const Value& object, const std::string& name) {
    return object.attributes().find_ref(find_name(name));
}

Value has_attr(VariableTable& table) {
    const Value& object = own_first_argument(table);
    return make_integer(member_ref(object, arg_text(table, 1)) ? 1 : 0);
}

Value get_attr(VariableTable& table) {
    const Value& object = own_first_argument(table);
    std::string name = arg_text(table, 1);
    const ValueRef* member = member_ref(object, name);
    if (!member) {
        std::string what = object.type() == Tag::Scaffold ? "the object" : "a " + tag_name(object.type()) + " value";
        raise_error("getattr: " + what + " has no member '" + name + "'");
    }
    return **member;
}

// The member refers to the call's third argument Value itself; the result is a
// copy of the first argument whose table refers to the same member Values.
Value set_attr(VariableTable& table) {
    Value& object = own_first_argument(table);
    std::string name = arg_text(table, 1);
    arg(table, 2);  // raises when the value is missing
    object.attributes_to_change().set(intern_name(name), *table.find_ref(argument_name(2)));
    return object;
}

const BuiltinEntry entries[] = {
    {"hasattr", has_attr, reads_in_place(2)},
    {"getattr", get_attr, reads_in_place(2)},
    {"setattr", set_attr},
};

}  // namespace

std::span<const BuiltinEntry> attribute_builtins() { return entries; }
