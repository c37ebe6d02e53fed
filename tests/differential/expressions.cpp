// tests/differential/expressions.cpp — expressions built for a wanted type.
//
// Every expression is one token: a literal, a name, a call or a chain in
// parentheses. Chains are evaluated strictly left to right, so the type of
// the running result is followed operator by operator and each right operand
// is chosen to keep the step defined.
#include <algorithm>

#include "generator.h"

namespace {

constexpr int kBuildLimit = 300;  // text longer than this is printed, not built upon

// Joins the parts with single spaces inside one pair of parentheses, so {"1", "+", "2"} gives "(1
// + 2)". The length defaults to 0, so callers that track text length pass their own.
Expr paren(const std::vector<std::string>& parts, int len = 0) {
    std::string text = "(";
    for (std::size_t i = 0; i < parts.size(); ++i) text += (i ? " " : "") + parts[i];
    return Expr{text + ")", len};
}

// Adds two text lengths but caps the sum at kUnbounded, so a length stays unbounded once either
// side is (for non-negative lengths); 250 and 100 give 350 unless that reaches the cap.
int add_len(int a, int b) { return std::min(a + b, kUnbounded); }

}  // namespace

// Dispatches on the wanted type. The builders use depth > 0 to allow nesting and pass depth - 1 to
// their parts.
Expr Generator::value(Ty type, int depth) {
    switch (type) {
    case Ty::Int: return int_value(depth);
    case Ty::Float: return float_value(depth);
    case Ty::Str: return text_value(depth);
    case Ty::NumStr: return numstr_value();
    case Ty::List: return list_value(depth);
    case Ty::Func: return func_value();
    case Ty::Obj: return obj_value(depth);
    case Ty::Bytes: return bytes_value();
    }
    // Reached only for a Ty value outside the listed cases.
    return Expr{int_literal()};
}

// A divisor that is never -1, so no integer quotient overflows.
std::string Generator::divisor() {
    // A quarter of the time squares an integer name and adds one.
    if (const Var* v = rng_.chance(25) ? pick_var(Ty::Int) : nullptr) return "(" + v->name + " * " + v->name + " + 1)";
    // The literal divisors include 0 and 1 but no -1.
    return rng_.pick(std::vector<std::string>{"2", "3", "4", "5", "7", "10", "-2", "-3", "0", "1"});
}

Expr Generator::int_value(int depth) {
    bool deep = depth > 0;
    bool top = ctx_.where == Where::Top || ctx_.where == Where::TopBlock;
    // Each weight belongs to the case with the same index. Nested shapes need depth > 0, and the
    // $eval$ case also needs top level or a top block; at depth 0 only a literal, a name or a
    // member can be drawn, in the ratio 4:5:1.
    std::vector<int> weights = {4, 5, deep ? 4 : 0, deep ? 2 : 0, deep ? 1 : 0, deep ? 3 : 0,
                                deep ? 2 : 0, 1, deep && top ? 1 : 0};
    // Cases that find no name, call or member fall through to another draw; after four misses a
    // literal is used.
    for (int attempt = 0; attempt < 4; ++attempt) {
        switch (rng_.weighted(weights)) {
        case 0: return Expr{int_literal()};
        case 1:
            if (const Var* v = pick_var(Ty::Int)) return Expr{v->name};
            break;
        case 2: return numeric_chain(false, depth - 1);
        case 3: return comparison(depth - 1);
        case 4: return condition(depth - 1);
        case 5: {
            Expr call = int_builtin(depth - 1);
            if (!call.text.empty()) return call;
            break;
        }
        case 6: {
            Expr call = call_expression(Ty::Int, depth - 1);
            if (!call.text.empty()) return call;
            break;
        }
        case 7: {
            Expr member = member_expression(Ty::Int);
            if (!member.text.empty()) return member;
            break;
        }
        default: {
            // quoted can give an empty text, which counts as a miss; the chain inside is built at
            // depth 0.
            std::string literal = quoted(numeric_chain(false, 0).text);
            if (!literal.empty()) return Expr{"$eval$(" + literal + ")"};
            break;
        }
        }
    }
    return Expr{int_literal()};
}

Expr Generator::float_value(int depth) {
    bool deep = depth > 0;
    // Same scheme as int_value: the weight order matches the cases, nesting needs depth > 0, and
    // four misses end in a literal.
    std::vector<int> weights = {4, 4, deep ? 4 : 0, deep ? 2 : 0, deep ? 1 : 0, 1, deep ? 1 : 0};
    for (int attempt = 0; attempt < 4; ++attempt) {
        switch (rng_.weighted(weights)) {
        case 0: return Expr{float_literal()};
        case 1:
            if (const Var* v = pick_var(Ty::Float)) return Expr{v->name};
            break;
        case 2: return numeric_chain(true, depth - 1);
        // Converts an integer, number string or float through $float$, so the result is a float
        // whatever the operand.
        case 3: return Expr{"$float$(" + value(rng_.pick(std::vector<Ty>{Ty::Int, Ty::NumStr, Ty::Float}), depth - 1).text + ")"};
        case 4: {
            Expr call = call_expression(Ty::Float, depth - 1);
            if (!call.text.empty()) return call;
            break;
        }
        case 5: {
            Expr member = member_expression(Ty::Float);
            if (!member.text.empty()) return member;
            break;
        }
        // Uses $turn$ with "float" on an integer or number string, an even choice between the two.
        default: return Expr{"$turn$(" + value(rng_.chance(50) ? Ty::Int : Ty::NumStr, depth - 1).text + " \"float\")"};
        }
    }
    return Expr{float_literal()};
}

// Reuses a number-string name 40% of the time, keeping its recorded length.
Expr Generator::numstr_value() {
    if (rng_.chance(40)) {
        if (const Var* v = pick_var(Ty::NumStr)) return Expr{v->name, v->len};
    }
    std::string text = numstr_literal();
    // The length is the literal's text size minus 2; a 4-character literal gives 2.
    return Expr{text, static_cast<int>(text.size()) - 2};
}

// Left to right: after each step the running result is an integer unless a
// float took part.
Expr Generator::numeric_chain(bool want_float, int depth) {
    // Between 2 and 4 operands. The running result starts as a float only when a float is wanted,
    // and then half the time.
    int count = rng_.between(2, 4);
    bool acc_float = want_float && rng_.chance(50);
    std::vector<std::string> parts = {value(acc_float ? Ty::Float : Ty::Int, depth).text};
    for (int i = 1; i < count; ++i) {
        std::string op = rng_.pick(std::vector<std::string>{"+", "-", "*", "/", "+", "-"});
        bool last = i + 1 == count;
        Ty right = Ty::Int;
        // When a float is wanted and none has taken part by the last operand, that operand is
        // forced to Float. For example, with count 2, an integer start and want_float, the only
        // right operand is a float.
        if (want_float && (rng_.chance(40) || (last && !acc_float))) right = Ty::Float;
        else if (rng_.chance(20)) right = Ty::NumStr;
        std::string operand;
        // Only integer-by-integer division takes divisor(); a float running result or a
        // number-string operand takes any value.
        if (op == "/" && right == Ty::Int && !acc_float) operand = divisor();
        else operand = value(right, depth).text;
        parts.push_back(op);
        parts.push_back(operand);
        // Once a float has taken part, the running result stays a float.
        acc_float = acc_float || right == Ty::Float;
    }
    return paren(parts);
}

Expr Generator::comparison(int depth) {
    static const std::vector<std::string> ordering = {"==", "!=", ">", ">=", "<", "<="};
    // 70% of comparisons order two numeric operands with any of the six operators. The rest use
    // only == or != between texts, lists, a list and a text, objects, functions or bytes.
    if (rng_.chance(70)) {
        Ty a = rng_.pick(std::vector<Ty>{Ty::Int, Ty::Int, Ty::Float, Ty::NumStr});
        Ty b = rng_.pick(std::vector<Ty>{Ty::Int, Ty::Int, Ty::Float, Ty::NumStr});
        return paren({value(a, depth).text, rng_.pick(ordering), value(b, depth).text});
    }
    std::string op = rng_.chance(60) ? "==" : "!=";
    switch (rng_.between(0, 5)) {
    case 0: return paren({text_value(depth).text, op, text_value(depth).text});
    case 1: return paren({list_value(depth).text, op, list_value(depth).text});
    case 2: return paren({list_value(depth).text, op, text_value(depth).text});
    case 3: return paren({obj_value(depth).text, op, obj_value(depth).text});
    case 4: return paren({func_value().text, op, func_value().text});
    // Half the time bytes are compared with the empty text literal.
    default: return paren({bytes_value().text, op, rng_.chance(50) ? "\"\"" : bytes_value().text});
    }
}

// An integer that is used as a truth value: comparisons joined by and/or,
// and `not` in its defined places (first token of the chain).
Expr Generator::condition(int depth) {
    // The five shapes are drawn 4:2:2:1:1: a bare comparison, a comparison joined to an integer by
    // and/or, a not-led chain, not of an integer, and an integer-versus-float test joined to a
    // comparison.
    switch (rng_.weighted({4, 2, 2, 1, 1})) {
    case 0: return comparison(depth);
    case 1: {
        std::string op = rng_.chance(50) ? "and" : "or";
        return paren({comparison(depth).text, op, int_value(depth).text});
    }
    case 2: {
        Ty a = rng_.pick(std::vector<Ty>{Ty::Int, Ty::Float, Ty::NumStr});
        // After an arithmetic step `not` tests the integer slot of the result,
        // which a float result leaves at 0. A number string times an integer
        // would repeat the text, so it only meets the other operators.
        std::string op = rng_.pick(std::vector<std::string>{"==", "!=", ">", "<", ">=", "<=", "and", "or", "+", "-", "*"});
        if (a == Ty::NumStr && op == "*") op = "-";
        std::vector<std::string> parts = {"not", value(a, depth).text, op, value(Ty::Int, depth).text};
        // 30% of not-led chains get one more and/or step on an integer.
        if (rng_.chance(30)) {
            parts.push_back(rng_.chance(50) ? "and" : "or");
            parts.push_back(int_value(depth).text);
        }
        return paren(parts);
    }
    case 3: return paren({"not", int_value(depth).text});
    default: {
        std::vector<std::string> parts = {value(Ty::Int, depth).text, rng_.pick(std::vector<std::string>{">", "<", "=="}),
                                          value(Ty::Float, depth).text, rng_.chance(50) ? "and" : "or",
                                          comparison(depth).text};
        return paren(parts);
    }
    }
}

Expr Generator::text_value(int depth) {
    bool deep = depth > 0;
    bool top = ctx_.where == Where::Top || ctx_.where == Where::TopBlock;
    // As in int_value, nesting cases need depth > 0 and the $eval$ case also needs top level or a
    // top block; weight index equals case number.
    std::vector<int> weights = {5, 5, deep ? 3 : 0, deep ? 3 : 0, 1, deep ? 2 : 0, 1, deep ? 1 : 0, 1,
                                1, 1, deep ? 1 : 0, deep ? 1 : 0, deep && top ? 1 : 0};
    for (int attempt = 0; attempt < 4; ++attempt) {
        switch (rng_.weighted(weights)) {
        case 0: return string_literal();
        case 1: {
            std::vector<const Var*> found = visible(Ty::Str);
            for (const Var* v : visible(Ty::NumStr)) found.push_back(v);
            // Names from both text types are pooled, and any whose length exceeds kBuildLimit is
            // dropped, so reads never build on long text.
            found.erase(std::remove_if(found.begin(), found.end(), [](const Var* v) { return v->len > kBuildLimit; }),
                        found.end());
            if (found.empty()) break;
            const Var* v = rng_.pick(found);
            // The read is recorded before the name is handed out.
            note_read(*v);
            return Expr{v->name, v->len};
        }
        case 2: return text_chain(depth - 1);
        case 3: {
            Ty from = rng_.pick(std::vector<Ty>{Ty::Int, Ty::Float, Ty::Str, Ty::List, Ty::Obj, Ty::Func, Ty::Bytes});
            Expr inner = value(from, depth - 1);
            // The length estimate is 20 for an integer, 30 for a float and the inner length for a
            // text; lists, objects, functions and bytes are treated as unbounded.
            int len = from == Ty::Int ? 20 : from == Ty::Float ? 30 : from == Ty::Str ? inner.len : kUnbounded;
            return Expr{"$str$(" + inner.text + ")", len};
        }
        case 4: {
            Ty ignored;
            // The type picked by any_value is discarded; the result length is taken as 11.
            return Expr{"$typeof$(" + any_value(depth - 1, &ignored).text + ")", 11};
        }
        case 5: return codec_text(depth - 1);
        case 6: return Expr{"$chr$(" + int_value(0).text + ")", 1};
        case 7: {
            Expr call = call_expression(Ty::Str, depth - 1);
            if (!call.text.empty()) return call;
            break;
        }
        case 8: {
            Expr member = member_expression(Ty::Str);
            if (!member.text.empty()) return member;
            break;
        }
        case 9: {
            Ty from = rng_.pick(std::vector<Ty>{Ty::Int, Ty::Float, Ty::List, Ty::Str});
            // Drawn at any depth; at depth 0 the operand is built at depth 0 instead of -1.
            return Expr{"$func$(" + value(from, depth > 0 ? depth - 1 : 0).text + ")", kUnbounded};
        }
        case 10: {
            // The inverted text keeps the length of its depth-0 operand.
            Expr inner = text_value(0);
            return Expr{"$linvert$(" + inner.text + ")", inner.len};
        }
        case 11: return Expr{"$encodelist$(" + list_value(depth - 1).text + ")", kUnbounded};
        case 12: return Expr{"$saveclass$(" + obj_value(depth - 1).text + ")", kUnbounded};
        default: {
            Expr inner = text_chain(0);
            std::string literal = quoted(inner.text);
            if (!literal.empty()) return Expr{"$eval$(" + literal + ")", inner.len};
            break;
        }
        }
    }
    return string_literal();
}

// Starts from a text, then adds one to three steps. Each step repeats the text with * (25%) or
// appends another text with +. An operand longer than kBuildLimit is swapped for a literal.
Expr Generator::text_chain(int depth) {
    Expr first = text_value(depth);
    if (first.len > kBuildLimit) first = string_literal();
    std::vector<std::string> parts = {first.text};
    int len = first.len;
    int count = rng_.between(1, 3);
    for (int i = 0; i < count; ++i) {
        if (rng_.chance(25)) {
            // The repeat count runs from -1 to 3.
            int times = rng_.between(-1, 3);
            parts.push_back("*");
            parts.push_back(std::to_string(times));
            // The length is multiplied by the count clamped at 0, so 10 repeated 3 times gives 30,
            // and a count of 0 or -1 gives 0.
            len = std::min(len * std::max(times, 0), kUnbounded);
            continue;
        }
        Expr next = text_value(depth);
        if (next.len > kBuildLimit) next = string_literal();
        parts.push_back("+");
        parts.push_back(next.text);
        len = add_len(len, next.len);
    }
    return paren(parts, len);
}

Expr Generator::list_value(int depth) {
    // Tries a list name 75% of the time. When nested, 15% of names are wrapped in $linvert$, which
    // keeps the name's length.
    if (rng_.chance(75)) {
        if (const Var* v = pick_list(Elem::Int, true)) {
            if (depth > 0 && rng_.chance(15)) return Expr{"$linvert$(" + v->name + ")", v->len};
            return Expr{v->name, v->len};
        }
    }
    // Otherwise one of three decoded list literals, each with a fixed length estimate.
    switch (rng_.between(0, 2)) {
    case 0: return Expr{"$decodelist$('(1 2 3)')", 10};
    case 1: return Expr{"$decodelist$('(\"a\" \"b c\")')", 12};
    default: return Expr{"$decodelist$('(1 2.5 \"7\" (4 5))')", 20};
    }
}

Expr Generator::func_value() {
    // Falls back to a decoded list text when no function name is found.
    if (const Var* v = pick_var(Ty::Func)) return Expr{v->name, kUnbounded};
    return Expr{"$decodelist$('({end 1})')", kUnbounded};
}

Expr Generator::obj_value(int depth) {
    // Tries an object name 80% of the time. When nested, it is sometimes round-tripped through
    // $saveclass$ and $reconstructclass$.
    if (rng_.chance(80)) {
        if (const Var* v = pick_var(Ty::Obj)) {
            if (depth > 0 && rng_.chance(15)) return Expr{"$reconstructclass$($saveclass$(" + v->name + "))", kUnbounded};
            return Expr{v->name, kUnbounded};
        }
    }
    // Otherwise a call of C with one of three argument lists.
    return Expr{rng_.pick(std::vector<std::string>{"C((mz 1))", "C()", "C((ma 'x y') (mb 2.5))"}), kUnbounded};
}

Expr Generator::bytes_value() {
    // Half the time tries a bytes name; otherwise one of three builders.
    if (rng_.chance(50)) {
        if (const Var* v = pick_var(Ty::Bytes)) return Expr{v->name};
    }
    switch (rng_.between(0, 2)) {
    // Puts a number from 100 to 255 before a fixed digit suffix.
    case 0: return Expr{"$decodebytes$(\"" + std::to_string(rng_.between(100, 255)) + "065000" + "\")"};
    case 1: return Expr{"$bytes$(" + text_value(0).text + ")"};
    default: return Expr{"$decodebytes$($encodebytes$($decodebytes$(\"0010020" + std::to_string(rng_.between(10, 99)) + "\")))"};
    }
}

// A value of any type, for printing, typeof and equality with itself.
Expr Generator::any_value(int depth, Ty* chosen) {
    // Int and Str are listed twice, so each is drawn 2 times in 10 and every other type once.
    Ty type = rng_.pick(std::vector<Ty>{Ty::Int, Ty::Int, Ty::Float, Ty::Str, Ty::Str, Ty::NumStr, Ty::List, Ty::Func,
                                        Ty::Obj, Ty::Bytes});
    // chosen may be null, and then the type is not reported.
    if (chosen) *chosen = type;
    return value(type, depth);
}

// Builtins that give an integer: sizes, conversions, tests of members and paths.
Expr Generator::int_builtin(int depth) {
    // Eight cases share one draw. Only case 4 can come back empty, when no object name is found,
    // and int_value treats that as a miss.
    switch (rng_.between(0, 7)) {
    case 0: return Expr{"$size$(" + text_value(depth).text + ")"};
    case 1: return Expr{"$size$(" + list_value(depth).text + ")"};
    case 2: return Expr{"$int$(" + value(rng_.pick(std::vector<Ty>{Ty::Float, Ty::NumStr, Ty::Int}), depth).text + ")"};
    case 3: return Expr{"$turn$(" + value(rng_.chance(50) ? Ty::Float : Ty::NumStr, depth).text + " \"integer\")"};
    case 4: {
        const Var* o = pick_var(Ty::Obj);
        if (!o) return Expr{};
        // The member name uses a number from 1 to next_name_.
        std::string member = "m" + std::to_string(rng_.between(1, next_name_));
        return Expr{"$hasattr$(" + o->name + " \"" + member + "\")"};
    }
    case 5: {
        std::vector<std::string> paths = {"main.VELK", "lib", "nothing", "d1", "f1.txt", "lib/m1.VELK"};
        return Expr{"$_exists$(\"" + rng_.pick(paths) + "\")"};
    }
    case 6: return Expr{"$_isdir$(\"" + rng_.pick(std::vector<std::string>{"main.VELK", "lib", "nothing", "d1", "."}) + "\")"};
    // Counts the entries of the current directory.
    default: return Expr{"$size$($_listdir$(\".\"))"};
    }
}

// Text through the codecs and back, or encoded.
Expr Generator::codec_text(int depth) {
    // An operand longer than 200 is swapped for a literal before encoding.
    Expr inner = text_value(depth);
    if (inner.len > 200) inner = string_literal();
    switch (rng_.between(0, 3)) {
    // The base64 length estimate is len * 4 / 3 + 4, so 30 gives 44. Round trips through a codec
    // keep the inner length.
    case 0: return Expr{"$_base64encode$(" + inner.text + ")", inner.len * 4 / 3 + 4};
    case 1: return Expr{"$_base64decode$($_base64encode$(" + inner.text + "))", inner.len};
    case 2: return Expr{"$_lz77decompress$($_lz77compress$(" + inner.text + "))", inner.len};
    // Compression followed by encoding is estimated at len * 13 + 12, so 10 gives 142.
    default: return Expr{"$_base64encode$($_lz77compress$(" + inner.text + "))", inner.len * 13 + 12};
    }
}
