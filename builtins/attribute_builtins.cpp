// builtins/attribute_builtins.cpp — object member builtins: hasattr, getattr
// and setattr. They work on the call's own first argument Value and its
// `attributes` table; member Values are shared, never duplicated.
#include <string>
#include <string_view>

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

// "the object", "an integer value", "a list value"; a value emptied by
// `delete` has no type to name.
std::string value_described(const Value& value) {
    if (value.type() == Tag::Scaffold) return "the object";
    const std::string& tag = tag_name(value.type());
    if (tag.empty()) return "a value of no type";
    bool vowel = std::string_view("aeiou").find(tag.front()) != std::string_view::npos;
    return (vowel ? "an " : "a ") + tag + " value";
}

Value get_attr(VariableTable& table) {
    const Value& object = own_first_argument(table);
    std::string name = arg_text(table, 1);
    const ValueRef* member = member_ref(object, name);
    if (!member) raise_error("getattr: " + value_described(object) + " has no member '" + name + "'");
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
