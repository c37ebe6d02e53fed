// value/value_text_read.cpp — reading list text and object text back into Values.
// Reading is data only: a brace block becomes a "func", nothing is called or
// run and no name is looked up. The text is copied once; every nested list and
// object is read from a view into that copy, so deep nesting costs no more
// than its length.
#include <string>
#include <vector>

#include "base/error.h"
#include "base/stack_guard.h"
#include "syntax/splitter.h"
#include "value/literal.h"
#include "value/value_text.h"
#include "value/value_text_member.h"

namespace {

RefVector list_items(const StatementList& split);

RefVector nested_list(const Token& token) {
    check_stack_depth();
    if (strip_ends(token.text).empty()) return {};
    return list_items(split_inner(token));
}

ValueRef element_from_token(const Token& token) {
    LiteralForm form = literal_form(token.text);
    switch (form) {
    case LiteralForm::Empty: raise_error("list text holds an empty element");
    case LiteralForm::Parenthesised: return new_ref(make_list(nested_list(token)));
    case LiteralForm::ObjectText: return new_ref(read_class_token(token));
    case LiteralForm::Call: raise_error("list text holds a call, which is not data: " + std::string(token.text));
    default: return new_ref(literal_scalar(token.text, form));
    }
}

RefVector list_items(const StatementList& split) {
    RefVector items;
    for (const Token& token : split.statements.front().tokens) items.push_back(element_from_token(token));
    return items;
}

[[noreturn]] void raise_not_object_text(std::string_view text) {
    std::string message(1, '\'');
    message += text;
    message += "' is neither a visible name nor object text C(...)";
    raise_error(std::move(message));
}

// One member's binding, its value read from the member's text; a method is
// bound to `object`.
Binding read_member(const ValueRef& object, const Token& member) {
    const StatementList& parts = split_inner(member);
    const auto& tokens = parts.statements.front().tokens;
    if (tokens.size() < 2 || tokens[1].text.empty()) {
        raise_error("object text member '" + std::string(member.text) + "' has no value");
    }
    ValueRef value = new_ref(read_member_value(tokens[1]));
    if (value->type() == Tag::Func) {
        value->set_is_method(true);
        value->set_owner(object);
    }
    return Binding{intern_name(tokens[0].text), std::move(value)};
}

// Object text that is a view into `source`: "C(", the members, ")".
Value read_class_view(SourceText& source, std::string_view text) {
    check_stack_depth();
    if (text.size() < 3 || text[1] != '(' || text.back() != ')') raise_not_object_text(text);
    ValueRef object = make_ref<Value>();
    object->retag(Tag::Scaffold);
    object->set_cache_holder(make_ref<ParseCache>());
    std::string_view inner = text.substr(2, text.size() - 3);
    if (inner.empty()) return *object;
    Ref<StatementList> members = split_region(source, inner);
    // The members are read in order and entered at once (a later member of a
    // name replaces an earlier one), so many members cost no sorted inserts.
    std::vector<Binding> bindings;
    bindings.reserve(members->statements.front().tokens.size());
    for (const Token& member : members->statements.front().tokens) bindings.push_back(read_member(object, member));
    object->set_attributes(table_of_bindings(std::move(bindings)));
    return *object;
}

}  // namespace

RefVector parse_list_text(std::string_view text) {
    std::string_view inner = strip_ends(text);
    if (inner.empty()) return {};
    return list_items(*split_fresh(inner));
}

Value read_class_text(std::string_view text) {
    if (text.size() < 3) raise_not_object_text(text);
    auto source = make_ref<SourceText>(std::string(text));
    return read_class_view(*source, source->bytes);
}

Value read_class_token(const Token& token) { return read_class_view(*token.source, token.text); }
