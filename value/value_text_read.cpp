// value/value_text_read.cpp — reading list text and object text back into Values.
// Reading is data only: a brace block becomes a "func", nothing is called or
// run and no name is looked up.
#include <string>

#include "base/error.h"
#include "base/stack_guard.h"
#include "syntax/splitter.h"
#include "value/literal.h"
#include "value/value_text.h"
#include "value/value_text_member.h"

namespace {

ValueRef element_from_token(const std::string& token) {
    LiteralForm form = literal_form(token);
    switch (form) {
    case LiteralForm::Empty: raise_error("list text holds an empty element");
    case LiteralForm::Parenthesised: return new_ref(make_list(parse_list_text(token)));
    case LiteralForm::ObjectText: return new_ref(read_class_text(token));
    case LiteralForm::Call: raise_error("list text holds a call, which is not data: " + token);
    default: return new_ref(literal_scalar(token, form));
    }
}

}  // namespace

std::vector<ValueRef> parse_list_text(std::string_view text) {
    check_stack_depth();
    std::string_view inner = strip_ends(text);
    std::vector<ValueRef> items;
    if (inner.empty()) return items;
    Ref<StatementList> list = split_source(inner);
    for (const Token& token : list->statements.front().tokens) items.push_back(element_from_token(token.text));
    return items;
}

Value read_class_text(std::string_view text) {
    check_stack_depth();
    if (text.size() < 3 || text[1] != '(' || text.back() != ')') {
        std::string message(1, '\'');
        message += text;
        message += "' is neither a visible name nor object text C(...)";
        raise_error(std::move(message));
    }
    ValueRef object = make_ref<Value>();
    object->type = Tag::Scaffold;
    object->cache_holder = make_ref<ParseCache>();
    std::string_view inner = text.substr(2, text.size() - 3);
    if (inner.empty()) return *object;
    Ref<StatementList> list = split_source(inner);
    for (const Token& member : list->statements.front().tokens) {
        const StatementList& parts = split_inner(member);
        const auto& tokens = parts.statements.front().tokens;
        if (tokens.size() < 2 || tokens[1].text.empty()) {
            raise_error("object text member '" + member.text + "' has no value");
        }
        ValueRef value = new_ref(read_member_value(tokens[1]));
        if (value->type == Tag::Func) {
            value->is_method = true;
            value->owner = object;
        }
        object->attributes.set(intern_name(tokens[0].text), std::move(value));
    }
    return *object;
}
