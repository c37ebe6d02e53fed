// syntax/call_shape.cpp — cutting call tokens into their parts.
#include "syntax/call_shape.h"

#include <algorithm>
#include <string>
#include <vector>

#include "syntax/splitter.h"

namespace {

// Cuts the call text (without its leading "$") at every "$" byte; a "$" at the
// very end gives no empty piece after it.
std::vector<std::string_view> split_at_dollar(std::string_view text) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        std::size_t dollar = text.find('$', start);
        if (dollar == std::string_view::npos) {
            if (start < text.size() || pieces.empty()) pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, dollar - start));
        start = dollar + 1;
        if (start == text.size()) return pieces;
    }
}

// Joins pieces with a "$" before each, then drops `head` leading bytes and the
// last byte. When the pieces stand side by side in the call token, the result
// is a stretch of it.
CallText reassemble(const std::vector<std::string_view>& pieces, std::size_t head) {
    std::size_t joined_size = 0;
    bool side_by_side = true;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        joined_size += 1 + pieces[i].size();
        if (i > 0 && pieces[i].data() != pieces[i - 1].data() + pieces[i - 1].size() + 1) side_by_side = false;
    }
    CallText text;
    if (joined_size <= head) return text;
    if (side_by_side) {
        text.stretch = std::string_view(pieces.front().data() - 1 + head, joined_size - head - 1);
        return text;
    }
    std::string joined;
    for (std::string_view piece : pieces) {
        joined += '$';
        joined += piece;
    }
    text.joined = joined.substr(head, joined_size - head - 1);
    text.is_joined = true;
    return text;
}

// A shape whose callee is the text up to its first "$" (the call's second).
Ref<CallShape> shape_with_callee(const Token& call, std::string_view text, std::size_t& callee_end) {
    auto shape = make_ref<CallShape>();
    callee_end = std::min(text.find('$'), text.size());
    shape->callee.text = text.substr(0, callee_end);
    shape->callee.source = call.source;
    return shape;
}

}  // namespace

Ref<CallShape> cut_call_at_every_dollar(const Token& call) {
    std::string_view text = call.text.substr(1);
    std::size_t callee_end = 0;
    Ref<CallShape> shape = shape_with_callee(call, text, callee_end);
    auto pieces = split_at_dollar(text);
    std::vector<std::string_view> argument_pieces;
    std::vector<std::string_view> pass_pieces;
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        bool pass = !pieces[i].empty() && pieces[i].front() == 'L';
        (pass ? pass_pieces : argument_pieces).push_back(pieces[i]);
    }
    if (!argument_pieces.empty()) {
        shape->has_arguments = true;
        shape->argument_text = reassemble(argument_pieces, 2);
    }
    if (!pass_pieces.empty()) {
        shape->has_pass_list = true;
        shape->pass_text = reassemble(pass_pieces, 3);
    }
    return shape;
}

Ref<CallShape> cut_call(const Token& call) {
    std::string_view text = call.text.substr(1);
    std::size_t callee_end = 0;
    Ref<CallShape> shape = shape_with_callee(call, text, callee_end);
    std::string_view rest = text.substr(callee_end);  // from the "$" after the callee
    if (holds_pass_mark(*call.source, rest)) return cut_call_at_every_dollar(call);
    if (!rest.empty() && rest.back() == '$') rest.remove_suffix(1);  // a "$" at the very end gives no piece
    if (rest.empty()) return shape;
    shape->has_arguments = true;
    if (rest.size() > 2) shape->argument_text.stretch = rest.substr(2, rest.size() - 3);  // without "$(" and ")"
    return shape;
}

Ref<StatementList> split_call_text(const CallShape& shape, const CallText& text) {
    if (text.is_joined) return split_source(text.joined);
    if (text.stretch.empty()) return split_source("");
    return split_region(*shape.callee.source, text.stretch);
}
