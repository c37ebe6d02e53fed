// value/operators.cpp — apply_operator and values_equal: logic, comparison,
// arithmetic (64-bit wrap-around, division shortcuts) and member access.
#include <cmath>
#include <cstdint>
#include <string>

#include "base/error.h"
#include "base/run_limits.h"
#include "value/convert.h"
#include "value/operators.h"

// A zero dividend or divisor gives 0 rather than a division by zero. The most negative integer
// divided by -1 has no 64-bit result, so it raises instead.
std::int64_t integer_quotient(std::int64_t a, std::int64_t b) {
    if (a == 0 || b == 0) return 0;
    if (a == INT64_MIN && b == -1) raise_error("integer division overflow: the most negative integer divided by -1");
    return a / b;
}

std::string_view operator_name(Op op) {
    // The array is indexed by the Op's numeric value, so its order must follow the enumeration's;
    // the last entry, "", names Unknown.
    static constexpr std::string_view names[] = {"and", "or", "==", "!=", ">", ">=", "<", "<=", "+", "-", "*", "/", "->", ""};
    return names[static_cast<int>(op)];
}

// Switches on the name's length first, so a one-character operator costs a single character
// comparison.
Op operator_of(std::string_view name) {
    switch (name.size()) {
    case 1:
        switch (name[0]) {
        case '>': return Op::Greater;
        case '<': return Op::Less;
        case '+': return Op::Plus;
        case '-': return Op::Minus;
        case '*': return Op::Times;
        case '/': return Op::Divide;
        }
        break;
    case 2:
        if (name == "==") return Op::Equal;
        if (name == "!=") return Op::NotEqual;
        if (name == ">=") return Op::GreaterEqual;
        if (name == "<=") return Op::LessEqual;
        if (name == "->") return Op::Member;
        if (name == "or") return Op::Or;
        break;
    case 3:
        if (name == "and") return Op::And;
        break;
    }
    return Op::Unknown;
}

namespace {

Value truth(bool holds) { return make_integer(holds ? 1 : 0); }

Value logic(const Value& left, const Value& right, bool is_and) {
    bool left_true = integer_of(left) != 0;
    // Short-circuits on the left side's truth: a false left for "and" gives 0, and a true left for
    // "or" gives 1, without converting the right side.
    if (is_and ? !left_true : left_true) return truth(!is_and);
    return truth(integer_of(right) != 0);
}

// Both sides are compared as long double. Any op other than the three named ones is treated as
// "<=".
Value compare(const Value& left, const Value& right, Op op) {
    long double a = float_of(left);
    long double b = float_of(right);
    switch (op) {
    case Op::Greater: return truth(a > b);
    case Op::GreaterEqual: return truth(a >= b);
    case Op::Less: return truth(a < b);
    default: return truth(a <= b);
    }
}

// Writes the text count times by doubling what is already written.
Value repeat(const Value& left, const Value& right) {
    const std::string& unit = left.text();
    // A zero or negative count, or an empty unit, gives the empty string.
    if (right.int_value() <= 0 || unit.empty()) return make_string(std::string());
    // The size is worked out in long double, so a huge count cannot overflow before it is checked
    // against the limit.
    long double total = static_cast<long double>(unit.size()) * static_cast<long double>(right.int_value());
    if (total > 1e12L) raise_error("string repetition too large");
    std::size_t size = static_cast<std::size_t>(total);
    check_allocation(size);
    std::string out;
    out.reserve(size);
    out = unit;
    while (out.size() * 2 <= size) out.append(out.data(), out.size());
    out.append(out.data(), size - out.size());
    return make_string(std::move(out));
}

Value divide(const Value& left, const Value& right) {
    // With any float operand the division is done in long double. A zero numerator or a zero
    // divisor gives 0.0 instead of an infinity or NaN.
    if (left.type() == Tag::Float || right.type() == Tag::Float) {
        long double a = float_of(left);
        if (a == 0.0L) return make_float(0.0L);
        long double b = float_of(right);
        if (b == 0.0L) return make_float(0.0L);
        return make_float(a / b);
    }
    std::int64_t a = integer_of(left);
    // A zero dividend returns before the right side is converted at all.
    if (a == 0) return make_integer(0);
    return make_integer(integer_quotient(a, integer_of(right)));
}

Value arithmetic(const Value& left, const Value& right, Op op) {
    // "+" joins text only when both sides are strings; a string with a number is added as numbers.
    bool any_float = left.type() == Tag::Float || right.type() == Tag::Float;
    switch (op) {
    case Op::Plus:
        if (left.type() == Tag::String && right.type() == Tag::String) {
            check_allocation(left.text().size(), right.text().size());
            return make_string(left.text() + right.text());
        }
        if (any_float) return make_float(float_of(left) + float_of(right));
        return make_integer(wrap_add(integer_of(left), integer_of(right)));
    case Op::Minus:
        if (any_float) return make_float(float_of(left) - float_of(right));
        return make_integer(wrap_sub(integer_of(left), integer_of(right)));
    case Op::Times:
        // Only a string on the left times an integer on the right repeats text; the reverse order
        // multiplies numbers.
        if (left.type() == Tag::String && right.type() == Tag::Integer) return repeat(left, right);
        if (any_float) return make_float(float_of(left) * float_of(right));
        return make_integer(wrap_mul(integer_of(left), integer_of(right)));
    default: return divide(left, right);
    }
}

Value member_access(const Value& left, const Value& right) {
    // A string on the right is turned into a name directly; any other Value goes through its text
    // first.
    Name interned = right.type() == Tag::String ? name_of_text(right.text()) : find_name(text_of(right));
    const ValueRef* member = left.attributes().find_ref(interned);
    if (!member) {
        std::string name = text_of(right);
        // A left side that is not an object gets its own error, naming its type, before the
        // missing-member error.
        if (left.type() != Tag::Scaffold) raise_error("'->' needs an object on its left, got " + tag_name(left.type()));
        raise_error("the object has no member '" + name + "'");
    }
    return **member;
}

// Objects are equal only when they have the same names, in the same order, bound to the very same
// Value objects. Two objects whose members look alike but are separate Values differ.
bool same_members(const Value& a, const Value& b) {
    if (a.attributes().size() != b.attributes().size()) return false;
    const Binding* x = a.attributes().begin();
    for (const Binding* y = b.attributes().begin(); y != b.attributes().end(); ++x, ++y) {
        if (x->name != y->name || x->value.get() != y->value.get()) return false;
    }
    return true;
}

}  // namespace

bool values_equal(const Value& a, const Value& b) {
    if (a.type() == Tag::Scaffold && b.type() == Tag::Scaffold) return same_members(a, b);
    // If either side is a number, both are compared as long double, so 1 equals 1.0.
    if (is_number(a) || is_number(b)) {
        long double fb = float_of(b);
        long double fa = float_of(a);
        return fa == fb;
    }
    if (a.type() == Tag::String && b.type() == Tag::String) return a.text() == b.text();
    return text_of(a) == text_of(b);
}

// The name is resolved on every call. An unknown name gives a default Value.
Value apply_operator(const Value& left, const Value& right, std::string_view name) {
    return apply_operator(left, right, operator_of(name));
}

Value apply_operator(const Value& left, const Value& right, Op op) {
    switch (op) {
    case Op::And: return logic(left, right, true);
    case Op::Or: return logic(left, right, false);
    case Op::Equal: return truth(values_equal(left, right));
    case Op::NotEqual: return truth(!values_equal(right, left));
    case Op::Greater:
    case Op::GreaterEqual:
    case Op::Less:
    case Op::LessEqual: return compare(left, right, op);
    case Op::Plus:
    case Op::Minus:
    case Op::Times:
    case Op::Divide: return arithmetic(left, right, op);
    case Op::Member: return member_access(left, right);
    case Op::Unknown: break;
    }
    return Value();
}
