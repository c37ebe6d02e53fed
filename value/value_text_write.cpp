// value/value_text_write.cpp — writing list text and object text. Every level
// appends to the one text being written, so nested lists and objects are
// written in time and memory in proportion to their text.
#include "value/value_text.h"

#include "base/error.h"
#include "base/run_limits.h"
#include "base/stack_guard.h"
#include "value/convert.h"
#include "value/text_cycles.h"

namespace {

// A String is written between double quotes with no escaping; a List recurses into the same `out`,
// and every other value is appended in its plain text form.
void append_element_text(std::string& out, const Value& element) {
    if (element.type() == Tag::List) {
        append_list_text(out, element.items());
    } else if (element.type() == Tag::String) {
        out += '"';
        out += element.text();
        out += '"';
    } else {
        append_text_of(out, element);
    }
}

}  // namespace

void append_list_text(std::string& out, const ItemList& items) {
    check_stack_depth();
    // The guard is keyed on the items' shared storage, so a list reached again inside itself meets
    // the same key.
    TextCycleGuard guard(items.data.get());
    out += '(';
    bool first = true;
    for (const ValueRef& item : items) {
        if (!first) out += ' ';
        first = false;
        append_element_text(out, *item);
        // The size is checked after every element, so growth is caught while the text is still
        // being built.
        check_allocation(out.size());
    }
    out += ')';
}

void append_class_text(std::string& out, const Value& value) {
    check_stack_depth();
    TextCycleGuard guard(value.attributes().data.get());
    out += "C(";
    bool first = true;
    // Each member goes out as "(name value)" in ordered_bindings order, so a member s holding the
    // string hi writes C((s "hi")).
    for (const Binding* member : ordered_bindings(value.attributes())) {
        if (!first) out += ' ';
        first = false;
        out += '(';
        out += member->name->text;
        out += ' ';
        append_element_text(out, *member->value);
        check_allocation(out.size());
        out += ')';
    }
    out += ')';
}

// A fresh text per call; nested levels then append into it.
std::string encode_list_text(const ItemList& items) {
    std::string out;
    append_list_text(out, items);
    return out;
}

std::string encode_class_text(const Value& value) {
    std::string out;
    append_class_text(out, value);
    return out;
}
