// value/value_text_write.cpp — writing list text and object text.
#include "value/value_text.h"

#include "base/error.h"
#include "base/run_limits.h"
#include "base/stack_guard.h"
#include "value/convert.h"
#include "value/text_cycles.h"

namespace {

void append_element_text(std::string& out, const Value& element) {
    if (element.type() == Tag::List) {
        out += encode_list_text(element.items());
    } else if (element.type() == Tag::String) {
        out += '"';
        out += element.text();
        out += '"';
    } else {
        out += text_of(element);
    }
}

}  // namespace

std::string encode_list_text(const ItemList& items) {
    check_stack_depth();
    TextCycleGuard guard(items.data.get());
    std::string out = "(";
    for (const ValueRef& item : items) {
        append_element_text(out, *item);
        check_allocation(out.size());
        out += ' ';
    }
    if (!items.empty()) out.pop_back();
    out += ')';
    return out;
}

std::string encode_class_text(const Value& value) {
    check_stack_depth();
    TextCycleGuard guard(value.attributes().data.get());
    std::string out = "C(";
    auto members = ordered_bindings(value.attributes());
    for (const Binding* member : members) {
        out += '(';
        out += member->name->text;
        out += ' ';
        append_element_text(out, *member->value);
        check_allocation(out.size());
        out += ") ";
    }
    if (!members.empty()) out.pop_back();
    out += ')';
    return out;
}
