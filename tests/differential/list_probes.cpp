// tests/differential/list_probes.cpp — small shapes of code made of the list
// statements: index, add, where and remove on lists, copies that share their
// elements, texts and values that are no lists; positions given as literals,
// variables, chains and operands that run code changing the list; each over
// texts and lists with the element assigned, rebound and kept; an until
// walking a list with index as a merge does; and, rarely, a position out of
// range or another error that ends the program.
//
// The names a probe makes are its own (no other statement reads them), so a
// probe may give its lists elements of every kind.
#include "generator.h"

namespace {

std::string print(const std::string& what) { return "$print$(" + what + ")"; }

}  // namespace

// A position inside a list of `size` elements (at least one), in one of the
// forms a program writes it; `one` names an integer variable holding 1.
std::string Generator::probe_position(int size, const std::string& one) {
    int at = rng_.between(0, size - 1);
    const std::string number = std::to_string(at);
    const std::string next = std::to_string(at + 1);
    switch (rng_.between(0, 4)) {
    case 0: return number;
    case 1: return "(" + next + " - " + one + ")";
    case 2: return "(" + one + " * " + number + ")";
    case 3: return "\"" + number + "\"";
    default: return "(" + number + " + 0.5)";
    }
}

// An element for a probe's list, with its text as `add` takes it: a number,
// a number text or a list (only where no number is compared with it, which
// the language leaves open).
std::string Generator::probe_element(bool lists) {
    switch (rng_.between(lists ? 0 : 1, 7)) {
    case 0: return "$decodelist$('(1 2)')";
    case 1:
    case 2: return int_literal();
    case 3: return float_literal();
    case 4: return numstr_literal();
    case 5: {
        const std::string left = int_literal();
        const std::string right = std::to_string(rng_.between(0, 9));
        return "(" + left + " + " + right + ")";
    }
    case 6: {
        const std::string number = std::to_string(rng_.between(0, 99));
        return "$str$(" + number + ")";
    }
    default: {
        const std::string number = float_literal();
        return "(" + number + " * 2)";
    }
    }
}

void Generator::list_probe() {
    if (ctx_.until_run || ctx_.where == Where::ClassBody || ctx_.where == Where::Method) return;
    std::string l = fresh("lq");
    std::string m = fresh("lq");
    std::string e = fresh("eq");
    std::string w = fresh("wq");
    std::string one = fresh("oq");
    int size = rng_.between(1, 5);
    std::size_t shape = rng_.weighted({5, 4, 4, 3, 3, 3, 2, at_top() ? 1 : 0});
    bool lists = shape == 2 || shape == 3 || shape == 5 || shape == 6;
    emit(Stmt::line(one + " = 1"));
    emit(Stmt::line("list " + l));
    for (int i = 0; i < size; ++i) emit(Stmt::line("add " + l + " " + probe_element(lists)));
    switch (shape) {
    case 0: {
        // Copies share elements: an element changed through one is seen by
        // both, a sequence changed through one is the one's own.
        emit(Stmt::line(m + " = " + l));
        emit(Stmt::line("index " + m + " " + probe_position(size, one) + " " + e));
        emit(Stmt::line(print(e)));
        emit(Stmt::line(e + " = " + probe_element(false)));
        emit(Stmt::line("add " + m + " " + e));
        emit(Stmt::line("remove " + l + " " + probe_position(size, one)));
        emit(Stmt::line("where " + m + " " + e + " " + w));
        emit(Stmt::line(print(w)));
        emit(Stmt::line(print(l)));
        emit(Stmt::line(print(m)));
        break;
    }
    case 1: {
        // where against every kind of wanted value: numbers compare as
        // numbers (a number text too), lists by their text.
        std::string wanted = rng_.pick(std::vector<std::string>{int_literal(), float_literal(), numstr_literal(),
                                                                "(1 - 1)", "$decodelist$('(1 2)')", "\"[1, 2]\"", e});
        emit(Stmt::line("index " + l + " " + probe_position(size, one) + " " + e));
        emit(Stmt::line("where " + l + " " + wanted + " " + w));
        emit(Stmt::line(print(w)));
        emit(Stmt::line("where " + w + " " + wanted + " " + w));
        emit(Stmt::line(print(w)));
        break;
    }
    case 2: {
        // A text's bytes: index gives a new string each time, each a new
        // one per pass, whatever the pass does with it.
        std::string s = fresh("sq");
        std::string k = fresh("kq");
        emit(Stmt::line(s + " = " + quoted("ab" + safe_word(4))));
        emit(Stmt::line("index " + s + " " + probe_position(2, one) + " " + e));
        emit(Stmt::line(e + " += " + quoted(safe_word(2))));
        emit(Stmt::line("index " + s + " " + probe_position(2, one) + " " + w));
        emit(Stmt::line(print("(" + e + " + " + w + ")")));
        emit(Stmt::line("list " + k));
        Block body;
        switch (rng_.between(0, 3)) {
        case 0: body = {Stmt::line("element += \"!\""), Stmt::line("add " + k + " element")}; break;
        case 1: body = {Stmt::line("add " + k + " element"), Stmt::line("list element"), Stmt::line("add element 1"),
                        Stmt::line("add " + k + " element")};
            break;
        case 2: body = {Stmt::block("each element {", {Stmt::line("add " + k + " element")}),
                        Stmt::line("element = " + std::to_string(rng_.between(0, 9)))};
            break;
        default: body = {Stmt::line("index " + l + " 0 element"), Stmt::line("add " + k + " element")}; break;
        }
        emit(Stmt::block("each " + s + " {", std::move(body)));
        emit(Stmt::line(print(k)));
        emit(Stmt::line(print(s)));
        break;
    }
    case 3: {
        // each over a list: assigning element changes the list's element,
        // rebinding it does not; adds and removes in a pass do not change
        // which elements are visited.
        Block body = {Stmt::line("add " + m + " element")};
        switch (rng_.between(0, 2)) {
        case 0: body.push_back(Stmt::line("element = $str$(element)")); break;
        case 1: body.push_back(Stmt::line("list element")); break;
        default: body.push_back(Stmt::line("add " + l + " 0")); break;
        }
        if (rng_.chance(50)) body.push_back(Stmt::line("remove " + l + " 0"));
        emit(Stmt::line("list " + m));
        emit(Stmt::block("each " + l + " {", std::move(body)));
        emit(Stmt::line(print(l)));
        emit(Stmt::line(print(m)));
        break;
    }
    case 4: {
        // Operands that run code see the list as it is, and may change it.
        std::string g = fresh("gq");
        emit(Stmt::block(g + " = {", {Stmt::line("add " + l + " " + probe_element(false)), Stmt::line("end 0")}));
        emit(Stmt::line("index " + l + " $" + g + " " + e));
        emit(Stmt::line(print(e)));
        emit(Stmt::line("where " + l + " $" + g + " " + w));
        emit(Stmt::line(print(w)));
        emit(Stmt::line("add " + l + " $" + g));
        emit(Stmt::line("remove " + l + " { add " + l + " 5 }"));
        emit(Stmt::line(print(l)));
        break;
    }
    case 5: {
        // An until walking the list with index, rebinding a name every pass,
        // read by a block nested in the pass.
        std::string j = fresh("jq");
        emit(Stmt::line("list " + m));
        emit(Stmt::line(j + " = 0"));
        emit(Stmt::line(e + " = 0"));
        Block body = {Stmt::line("index " + l + " " + j + " " + e), Stmt::line("add " + m + " " + e),
                      Stmt::block("compare (" + j + " > 0) {", {Stmt::line("add " + m + " " + e)}),
                      Stmt::line(j + " += 1")};
        emit(Stmt::block("until (" + j + " < $size$(" + l + ")) {", std::move(body)));
        emit(Stmt::line(print(m)));
        emit(Stmt::line(print(e)));
        break;
    }
    case 6: {
        // Values that are no lists: add leaves nothing by the next statement,
        // where finds nothing, each runs no pass.
        std::string x = fresh("xq");
        emit(Stmt::line(x + " = " + rng_.pick(std::vector<std::string>{int_literal(), float_literal(), "\"text\""})));
        emit(Stmt::line("add " + x + " 1"));
        emit(Stmt::line("where " + x + " 1 " + w));
        emit(Stmt::line(print(w)));
        emit(Stmt::line(print("$size$(" + x + ")")));
        emit(Stmt::block("each " + x + " {", {Stmt::line(print("element"))}));
        break;
    }
    default: {
        // An error ends the program: a position out of range, a text where
        // a number is compared, a value that is no list, a name bound nowhere.
        switch (rng_.between(0, 4)) {
        case 0: emit(Stmt::line("index " + l + " " + std::to_string(size + rng_.between(0, 2)) + " " + e)); break;
        case 1: emit(Stmt::line("remove " + l + " -1")); break;
        case 2: emit(Stmt::line("where " + l + " \"no number\" " + w)); break;
        case 3: emit(Stmt::line("index " + one + " 0 " + e)); break;
        default: emit(Stmt::line("add " + fresh("nowhere") + " 1")); break;
        }
        emit(Stmt::line(print("\"not reached\"")));
        ended_ = true;
        program_.ends_in_error = true;
        break;
    }
    }
}
