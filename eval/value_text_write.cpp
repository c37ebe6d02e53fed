// eval/value_text_write.cpp — writing list text and object text.
#include "eval/value_text.h"

#include "core/error.h"
#include "value/convert.h"

namespace {

// Values can reach themselves (a list holding a Value that holds the list, an
// object member sharing the object's members). Such a walk never ends, so
// nesting deeper than this ends it with an error long before the stack runs out.
constexpr int max_nesting = 100000;
int nesting = 0;

struct NestingGuard {
    NestingGuard() {
        if (++nesting > max_nesting) {
            --nesting;
            raise_error("value text nested more than " + std::to_string(max_nesting) +
                        " levels deep: a list or object that holds itself?");
        }
    }
    ~NestingGuard() { --nesting; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;
};

void append_element_text(std::string& out, const Value& element) {
    if (element.type == Tag::List) {
        out += encode_list_text(element.items);
    } else if (element.type == Tag::String) {
        out += '"';
        out += element.text;
        out += '"';
    } else {
        out += text_of(element);
    }
}

}  // namespace

std::string encode_list_text(const ItemList& items) {
    NestingGuard guard;
    std::string out = "(";
    for (const ValueRef& item : items) {
        append_element_text(out, *item);
        out += ' ';
    }
    if (!items.empty()) out.pop_back();
    out += ')';
    return out;
}

std::string encode_class_text(const Value& value) {
    NestingGuard guard;
    std::string out = "C(";
    auto members = ordered_bindings(value.attributes);
    for (const Binding* member : members) {
        out += '(';
        out += member->name->text;
        out += ' ';
        append_element_text(out, *member->value);
        out += ") ";
    }
    if (!members.empty()) out.pop_back();
    out += ')';
    return out;
}
