// fuzz/value_data.h — Values as data, for the round-trip checks of the list
// and object text targets: whether a Value can be written as text and read
// back, and whether two Values hold the same data.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "value/convert.h"
#include "value/value.h"

// The largest buffer while list or object text is read and written: room for
// texts several times the input, yet a member such as ("ab" * 5000000) ends
// in the orderly "out of memory" well before every round trip has megabytes
// to index and compare.
inline std::size_t value_text_largest_allocation(std::size_t input_size) {
    return std::min(kFuzzLargestAllocation, (std::size_t(1) << 20) + 8 * input_size);
}

// True when list or object text can carry the Value: the text form has no
// escapes, so a string holding a double quote cannot be written back, nor one
// holding a parenthesis (inside a nested list or a member the splitter counts
// parentheses without regard to quotes), nor a function text that
// is not one plain brace block, nor a member name holding a delimiter, a
// quote or a blank; integers
// are read back through a 32-bit reader, and a float is read back as a float
// only when its text holds a "." and is finite.
// A function text that reads back wherever it is written: one brace block
// with nothing after its closing brace, and balanced parentheses (a member or
// a nested list is split by counting parentheses alone).
inline bool is_plain_block(const std::string& text) {
    if (text.empty() || text.front() != '{') return false;
    int braces = 0;
    int parens = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '{') ++braces;
        if (c == '}' && --braces == 0 && i + 1 != text.size()) return false;
        if (c == '(') ++parens;
        if (c == ')' && --parens < 0) return false;
    }
    return braces == 0 && parens == 0;
}

// A member name that reads back as itself: no delimiter, quote or blank.
inline bool is_plain_name(const std::string& name) {
    return !name.empty() && name.find_first_of("(){}\"' \t\n") == std::string::npos;
}

// The harness walks Values with a list of pending ones rather than by
// recursion: a nesting the readers take (they guard their own depth) may be
// far deeper than the harness's stack holds under the sanitizers.
inline bool text_can_carry(const Value& root) {
    std::vector<const Value*> pending{&root};
    while (!pending.empty()) {
        const Value& value = *pending.back();
        pending.pop_back();
        switch (value.type()) {
        case Tag::String:
            if (value.text().str().find_first_of("\"()") != std::string::npos) return false;
            break;
        case Tag::Integer:
            if (value.int_value() < INT32_MIN || value.int_value() > INT32_MAX) return false;
            break;
        case Tag::Float:
            if (!std::isfinite(value.real_value()) ||
                float_general_text(value.real_value()).find('.') == std::string::npos) {
                return false;
            }
            break;
        case Tag::Func:
            if (!is_plain_block(value.text().str())) return false;
            break;
        case Tag::List:
            for (const ValueRef& item : value.items()) pending.push_back(item.get());
            break;
        case Tag::Scaffold:
            for (const Binding& member : value.attributes()) {
                if (!is_plain_name(member.name->text)) return false;
                pending.push_back(member.value.get());
            }
            break;
        default: return false;
        }
    }
    return true;
}

// Whether two Values of the same tag hold the same scalar: texts, numbers
// (floats to within their written precision). Lists and objects compare as
// equal here; their parts are compared by same_data.
inline bool same_scalar(const Value& a, const Value& b, std::string& why) {
    switch (a.type()) {
    case Tag::String:
    case Tag::Func:
        if (a.text().str() == b.text().str()) return true;
        why = "texts '" + a.text().str() + "' and '" + b.text().str() + "'";
        return false;
    case Tag::Integer:
        if (a.int_value() == b.int_value()) return true;
        why = "integers " + std::to_string(a.int_value()) + " and " + std::to_string(b.int_value());
        return false;
    case Tag::Float: {
        long double x = a.real_value(), y = b.real_value();
        long double scale = std::fabs(x) > std::fabs(y) ? std::fabs(x) : std::fabs(y);
        if (std::fabs(x - y) <= scale * 1e-17L) return true;
        why = "floats " + float_general_text(x) + " and " + float_general_text(y);
        return false;
    }
    default: return true;
    }
}

// The same data: tags, texts, numbers, items and members by name.
inline bool same_data(const Value& first, const Value& second, std::string& why) {
    std::vector<std::pair<const Value*, const Value*>> pending{{&first, &second}};
    while (!pending.empty()) {
        const auto [a, b] = pending.back();
        pending.pop_back();
        if (a->type() != b->type()) {
            why.assign("tags ").append(tag_name(a->type())).append(" and ").append(tag_name(b->type()));
            return false;
        }
        if (!same_scalar(*a, *b, why)) return false;
        if (a->type() == Tag::List) {
            if (a->items().size() != b->items().size()) {
                why = "list sizes " + std::to_string(a->items().size()) + " and " + std::to_string(b->items().size());
                return false;
            }
            for (std::size_t i = 0; i < a->items().size(); ++i) pending.emplace_back(a->items()[i].get(), b->items()[i].get());
        } else if (a->type() == Tag::Scaffold) {
            if (a->attributes().size() != b->attributes().size()) {
                why = "member counts " + std::to_string(a->attributes().size()) + " and " +
                      std::to_string(b->attributes().size());
                return false;
            }
            for (const Binding& member : a->attributes()) {
                const Value* other = b->attributes().find(member.name);
                if (!other) {
                    why = "member '" + member.name->text + "' missing";
                    return false;
                }
                pending.emplace_back(member.value.get(), other);
            }
        }
    }
    return true;
}

// Runs a text writer on what a reader read. Everything that reads can be
// written, except that the writer's stack guard may stop a nesting the reader
// took (the harness runs on an 8 MB stack, the interpreter on 1 GB) and a
// largest-allocation check may refuse a huge text: false for those, a failed
// check for any other error.
template <typename Write>
bool written_or_too_deep(Write&& write, std::string_view read_text) {
    try {
        write();
        return true;
    } catch (const VelkError& error) {
        if (error.message == "recursion too deep") return false;
        check_failed(__FILE__, __LINE__, "written", "what was read cannot be written (" + error.message + "): " +
                                                         shown(read_text));
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// Object text makes bound methods whose owner is the object: a cycle. Cutting
// the owners lets the structure be freed after each input.
inline void cut_owner_cycles(Value& root) {
    std::vector<Value*> pending{&root};
    while (!pending.empty()) {
        Value& value = *pending.back();
        pending.pop_back();
        if (value.owner()) value.set_owner(nullptr);
        for (const ValueRef& item : value.items()) pending.push_back(item.get());
        for (const Binding& member : value.attributes()) pending.push_back(member.value.get());
    }
}
