// tests/differential/float_probes.cpp — float-heavy statements: chains that
// mix floats with integers and number texts, nested chains and members,
// comparisons and logic on floats, compound assignments, division by zero
// (of both signs), and the infinities and NaN that texts read as, in
// straight lines, conditions and loops.
//
// The floats a probe makes (infinities and NaN among them) live in names of
// its own that no other statement reads: the other statements expect floats
// whose list text reads back and whose conversions stay ordinary.
#include "generator.h"

namespace {

// Texts that read as an integer and as a float, some of them differently.
const std::vector<std::string> number_texts = {"3.5", "-7", " 12", "0x10", "1e3", "+9", "-0", "7abc", "2.5e1", "0.0"};
// Texts that read only as a float: where an integer is read they raise.
const std::vector<std::string> float_only_texts = {"inf", "-Infinity", "nan", "NAN", " -nan", "1e4000", "0x1p-3"};

std::string quoted_text(const std::string& text) { return "\"" + text + "\""; }

Expr chain_text(const std::vector<std::string>& parts) {
    std::string text = "(";
    for (std::size_t i = 0; i < parts.size(); ++i) text += (i ? " " : "") + parts[i];
    return Expr{text + ")"};
}

}  // namespace

std::string Generator::special_float() {
    switch (rng_.between(0, 6)) {
    case 0: return "$float$(" + quoted_text(rng_.pick(float_only_texts)) + ")";
    case 1: return rng_.pick(std::vector<std::string>{"-0.0", "0.0", "1.0e4000", "-1.0e4000", ".5", "2.", "1.5x"});
    case 2: return "(1.0e4000 * 1.0e4000)";
    case 3: return "($float$(\"inf\") - $float$(\"inf\"))";
    case 4: return "(-0.0 * " + float_literal() + ")";
    default: return float_literal();
    }
}

// One operand of a float chain whose running result is a float (or not),
// for an operator that reads it as a float only (or as an integer too).
// Sets made_float when the operand is a float.
std::string Generator::float_operand(int depth, const std::vector<std::string>& own, bool float_read, bool& made_float) {
    made_float = false;
    std::vector<int> weights = {own.empty() ? 0 : 5, 3, 3, 3, 2, 2, float_read ? 2 : 0, depth > 0 ? 3 : 0, 1, 1};
    for (int attempt = 0; attempt < 4; ++attempt) {
        switch (rng_.weighted(weights)) {
        case 0: made_float = true; return rng_.pick(own);
        case 1:
            if (const Var* v = pick_var(Ty::Float)) {
                made_float = true;
                return v->name;
            }
            break;
        case 2:
            if (const Var* v = pick_var(Ty::Int)) return v->name;
            break;
        case 3: made_float = true; return rng_.chance(30) ? special_float() : float_literal();
        case 4: return int_literal();
        case 5: return quoted_text(rng_.pick(number_texts));
        case 6: return quoted_text(rng_.pick(float_only_texts));
        case 7: return float_chain(depth - 1, own, made_float).text;
        case 8: {
            Ty type = rng_.chance(60) ? Ty::Float : Ty::Int;
            Expr member = member_expression(type);
            if (member.text.empty()) break;
            made_float = type == Ty::Float;
            return member.text;
        }
        default:
            made_float = true;
            return "$float$(" + value(rng_.pick(std::vector<Ty>{Ty::Int, Ty::Float, Ty::NumStr}), 0).text + ")";
        }
    }
    made_float = true;
    return float_literal();
}

// A chain of numbers, strictly left to right: arithmetic keeps a float once
// one took part, comparisons, equality and logic give the integer 0 or 1.
// An integer divided by an integer gets a divisor that is never -1.
Expr Generator::float_chain(int depth, const std::vector<std::string>& own, bool& made_float) {
    static const std::vector<std::string> operators = {"+", "-", "*", "/", "+", "*", "<", ">=", "==", "!=",
                                                       "<=", ">", "and", "or", "/", "-"};
    std::vector<std::string> parts;
    bool negated = rng_.chance(8);
    if (negated) parts.push_back("not");
    bool acc_float;
    parts.push_back(float_operand(depth, own, false, acc_float));
    if (parts.back().front() == '"') {  // a number text first would join texts
        parts.back() = own.empty() ? "1.5" : rng_.pick(own);
        acc_float = true;
    }
    int count = rng_.between(1, 4);
    for (int i = 0; i < count; ++i) {
        std::string op = rng_.pick(operators);
        bool arithmetic = op == "+" || op == "-" || op == "*" || op == "/";
        bool logic = op == "and" || op == "or";
        // Arithmetic on a float, comparisons and equality read the right
        // operand as a float; logic and integer arithmetic as an integer.
        bool float_read = !logic && (!arithmetic || acc_float);
        bool right_float;
        std::string right = float_operand(depth, own, float_read, right_float);
        if (op == "/" && !acc_float && !right_float) right = divisor();
        parts.push_back(op);
        parts.push_back(right);
        acc_float = arithmetic && (acc_float || right_float);
        if (negated && i == 0) acc_float = false;
    }
    made_float = acc_float;
    return chain_text(parts);
}

// A float chain whose value is surely a float.
std::string Generator::float_valued_chain(int depth, const std::vector<std::string>& own) {
    bool made_float;
    Expr chain = float_chain(depth, own, made_float);
    return made_float ? chain.text : "(" + chain.text + " + 0.0)";
}

std::string Generator::float_condition(const std::vector<std::string>& own) {
    bool ignored;
    if (rng_.chance(60)) {
        std::string op = rng_.pick(std::vector<std::string>{"<", "<=", ">", ">=", "==", "!="});
        return "(" + rng_.pick(own) + " " + op + " " + float_operand(1, own, true, ignored) + ")";
    }
    return float_chain(1, own, ignored).text;
}

// fX op= operand on a float of the probe's own: a division by zero of
// either sign gives positive zero.
Stmt Generator::float_update(const std::vector<std::string>& own) {
    std::string op = rng_.pick(std::vector<std::string>{"+=", "-=", "*=", "/=", "+=", "*="});
    bool ignored;
    std::string operand = rng_.chance(20) ? rng_.pick(std::vector<std::string>{"0", "0.0", "-0.0", "\"0\""})
                                          : float_operand(1, own, true, ignored);
    return Stmt::line(rng_.pick(own) + " " + op + " " + operand);
}

// A loop that changes floats in every pass: by a counter, or by a float
// that steps to its bound, with a float condition joined to it by and.
void Generator::float_loop(const std::vector<std::string>& own) {
    if (loop_depth_ >= 2) return;
    if (in_body()) costly_ = true;
    std::string counter = fresh("fc");
    int passes = rng_.between(1, 5);
    bool float_counter = rng_.chance(30);
    emit(Stmt::line(counter + (float_counter ? " = 0.0" : " = 0")));
    std::string bound = "(" + counter + " < " + std::to_string(passes) + (float_counter ? ".5)" : ")");
    std::string cond = rng_.chance(50) ? bound : "(" + bound + " and " + float_condition(own) + ")";
    Block body;
    bool ignored;
    int lines = rng_.between(1, 3);
    for (int i = 0; i < lines; ++i) {
        if (rng_.chance(50)) {
            body.push_back(Stmt::line(rng_.pick(own) + " = " + float_valued_chain(1, own)));
        } else {
            body.push_back(float_update(own));
        }
    }
    if (rng_.chance(40)) body.push_back(Stmt::line("$print$(" + float_chain(1, own, ignored).text + ")"));
    body.push_back(Stmt::line(counter + (float_counter ? " += 0.5" : " += 1")));
    emit(Stmt::block("until " + cond + " {", std::move(body)));
}

void Generator::float_probe() {
    if (ctx_.where == Where::ClassBody) return;
    std::vector<std::string> own;
    bool ignored;
    for (int i = rng_.between(1, 3); i > 0; --i) {
        std::string name = fresh("f");
        std::string source = rng_.chance(40) ? special_float() : float_valued_chain(2, own);
        emit(Stmt::line(name + " = " + source));
        own.push_back(name);
    }
    for (int i = rng_.between(2, 6); i > 0; --i) {
        switch (rng_.weighted({4, 4, 2, 2})) {
        case 0: emit(Stmt::line("$print$(" + float_chain(2, own, ignored).text + ")")); break;
        case 1: emit(float_update(own)); break;
        case 2:
            emit(Stmt::block("compare " + float_condition(own) + " {",
                             {Stmt::line("$print$(" + float_chain(1, own, ignored).text + ")")}));
            break;
        default: float_loop(own); break;
        }
    }
    for (const std::string& name : own) emit(Stmt::line("$print$(" + name + ")"));
}
