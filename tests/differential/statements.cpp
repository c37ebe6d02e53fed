// tests/differential/statements.cpp — the choice of the next statement, and
// the plain statements: assignments, compound assignments, print, the list
// statements and end.
#include "generator.h"

void Generator::statements(int count) {
    // Stops early once ended_ is set.
    for (int i = 0; i < count && !ended_; ++i) statement();
}

void Generator::statement() {
    bool top = at_top();
    bool main_level = top || ctx_.where == Where::TopBlock;
    bool fn = ctx_.where == Where::Function;
    // Loops nest at most two deep in total, and inside a function only one deep.
    bool loops = loop_depth_ < 2 && !(fn && loop_depth_ >= 1);
    // Each weight's position is the case number in the switch below, so a new kind of statement
    // needs a weight and a case at the same index; index 34 falls to default.
    std::vector<int> weights = {
        10,                       // 0 new variable
        4,                        // 1 reassign
        5,                        // 2 compound assignment
        12,                       // 3 print
        4,                        // 4 compare
        loops ? 3 : 0,            // 5 until
        loops ? 3 : 0,            // 6 each
        5,                        // 7 list statements
        3,                        // 8 index or remove
        top ? 4 : 0,              // 9 define a function
        main_level ? 3 : 1,       // 10 call a function
        top ? 1 : 0,              // 11 recursion
        top ? 1 : 0,              // 12 a function changing its caller's local
        top ? 2 : 0,              // 13 class
        main_level ? 2 : 0,       // 14 instantiate
        main_level ? 3 : 0,       // 15 use an object
        main_level ? 2 : 0,       // 16 hasattr, getattr, setattr
        top ? 1 : 0,              // 17 delete
        main_level ? 1 : 0,       // 18 object text
        top ? 2 : 0,              // 19 files
        3,                        // 20 codecs
        main_level ? 2 : 0,       // 21 eval
        main_level ? 2 : 0,       // 22 exec
        top ? 1 : 0,              // 23 also
        top && input_lines_ > 0 ? 2 : 0,  // 24 standard input
        main_level && !ctx_.until_run ? 1 : 0,  // 25 _getvars
        main_level && !ctx_.until_run ? 2 : 0,  // 26 list text
        main_level ? 1 : 0,       // 27 block operand
        fn ? 2 : 0,               // 28 end
        top ? 2 : 0,              // 29 scoping probes
        1,                        // 30 a body that never runs, holding text that does not split
        main_level && !ctx_.until_run ? 2 : 0,  // 31 a builtin called with a pass-list
        4,                        // 32 float probes
        4,                        // 33 list probes
        top ? 2 : 0,              // 34 scope stress: nests of blocks, loops and calls over a few names
    };
    switch (rng_.weighted(weights)) {
    case 0: new_variable(); break;
    case 1: reassign(); break;
    case 2: compound_assign(); break;
    case 3: print_something(); break;
    case 4: compare_block(); break;
    case 5: until_loop(); break;
    case 6: each_loop(); break;
    case 7: list_statements(); break;
    case 8: index_or_remove(); break;
    case 9: define_function(); break;
    case 10: call_function_statement(); break;
    case 11: recursive_function(); break;
    case 12: caller_changing_function(); break;
    case 13: define_class(); break;
    case 14: instantiate(); break;
    case 15: use_object(); break;
    case 16: attribute_builtins(); break;
    case 17: delete_statement(); break;
    case 18: object_text(); break;
    case 19: file_statements(); break;
    case 20: codec_statements(); break;
    case 21: eval_statements(); break;
    case 22: exec_statement(); break;
    case 23: also_statement(); break;
    case 24: read_input(); break;
    case 25: getvars_statement(); break;
    case 26: list_text(); break;
    case 27: block_operand(); break;
    case 28: end_statement(); break;
    case 29: scope_probe(); break;
    case 30: never_run_block(); break;
    case 31: builtin_with_pass_list(); break;
    case 32: float_probe(); break;
    case 33: list_probe(); break;
    default: scope_stress(); break;
    }
}

void Generator::new_variable() {
    // Int and Str are listed twice, so they come up more often than the other types.
    Ty type = rng_.pick(std::vector<Ty>{Ty::Int, Ty::Int, Ty::Float, Ty::Str, Ty::Str, Ty::NumStr, Ty::Bytes, Ty::List,
                                        Ty::Obj, Ty::Func});
    std::string name = fresh("v");
    Var v{name, type};
    if (type == Ty::List || type == Ty::Obj || type == Ty::Func) {
        // A copy of another variable: it shares list elements and members.
        const Var* source = pick_var(type);
        // With no source variable, a list falls back to list_statements, while an object or
        // function emits nothing.
        if (!source) {
            if (type == Ty::List) list_statements();
            return;
        }
        v = *source;
        v.name = name;
        // The copy shares the source's record except the name and these flags, which are cleared
        // rather than inherited.
        v.pinned = v.deletable = v.counter = false;
        emit(Stmt::line(name + " = " + source->name));
        declare(v);
        return;
    }
    Expr e = value(type, 2);
    v.len = ctx_.repeats ? kUnbounded : e.len;
    emit(Stmt::line(name + " = " + e.text));
    declare(v);
    if (rng_.chance(40)) emit(Stmt::line("$print$(" + name + ")"));
}

void Generator::reassign() {
    Ty type = rng_.pick(std::vector<Ty>{Ty::Int, Ty::Float, Ty::Str, Ty::NumStr, Ty::Bytes, Ty::List});
    const Var* target = pick_var(type, true);
    if (!target) return;
    if (!may_change(target->name)) return;
    std::string name = target->name;
    Elem elem = target->elem;
    Expr e;
    if (type == Ty::List) {
        const Var* source = pick_list(elem, false);
        // A list is reassigned only from another existing list, never from itself.
        if (!source || source->name == name) return;
        e = Expr{source->name, source->len};
    } else {
        // In a repeating context, a value that mentions the target is retried up to three times;
        // if all three attempts mention it, e is emptied and nothing is emitted.
        for (int attempt = 0; attempt < 3; ++attempt) {
            e = value(type, 2);
            if (!ctx_.repeats || !mentions(e.text, name)) break;
            e = Expr{};
        }
        if (e.text.empty()) return;
    }
    if (type == Ty::Str && ctx_.repeats && !text_ok_for(e, name)) e = string_literal();
    emit(Stmt::line(name + " = " + e.text));
    if (Var* v = find_mutable(name)) note_assigned(*v, e.len);
}

void Generator::compound_assign() {
    Ty type = rng_.pick(std::vector<Ty>{Ty::Int, Ty::Int, Ty::Float, Ty::Str});
    const Var* target = pick_var(type, true);
    if (!target) return;
    if (!may_change(target->name)) return;
    std::string name = target->name;
    int target_len = target->len;
    std::string op = rng_.pick(std::vector<std::string>{"+=", "-=", "*=", "/=", "+="});
    std::string operand;
    int len = 0;
    if (type == Ty::Str) {
        // A string is multiplied only outside a repeating context and when its recorded length is
        // at most 300; the new length is taken as three times that, e.g. 300 gives 900.
        if (op == "*=" && !ctx_.repeats && target_len <= 300) {
            operand = std::to_string(rng_.between(0, 3));
            len = target_len * 3;
        } else {
            // Any other operator on a string becomes +=.
            op = "+=";
            Expr e = text_value(1);
            if (!text_ok_for(e, name)) e = string_literal();
            operand = e.text;
            len = target_len + e.len;
        }
    } else if (op == "/=" && type == Ty::Int) {
        operand = divisor();
    } else {
        Ty right = type == Ty::Float ? rng_.pick(std::vector<Ty>{Ty::Int, Ty::Float, Ty::NumStr})
                                     : (rng_.chance(80) ? Ty::Int : Ty::NumStr);
        operand = value(right, 1).text;
    }
    emit(Stmt::line(name + " " + op + " " + operand));
    // len stays 0 for numeric targets.
    if (Var* v = find_mutable(name)) note_assigned(*v, len);
    if (rng_.chance(35)) emit(Stmt::line("$print$(" + name + ")"));
}

void Generator::print_something() {
    Expr e;
    // Three shapes, weighted 6:2:1: a plain value, a label such as "word=" joined to $str$ of a
    // value, or a condition.
    switch (rng_.weighted({6, 2, 1})) {
    case 0: e = any_value(2); break;
    case 1: {
        Ty type;
        Expr inner = any_value(1, &type);
        e = Expr{"(\"" + safe_word(4) + "=\" + $str$(" + inner.text + "))"};
        break;
    }
    default: e = condition(2); break;
    }
    std::string mode;
    // The optional mode is appended after a space inside the call.
    if (rng_.chance(15)) mode = " " + rng_.pick(std::vector<std::string>{"\"nah\"", "\"r\"", "\"n\"", "5", "'R'"});
    emit(Stmt::line("$print$(" + e.text + mode + ")"));
}

void Generator::list_statements() {
    // In an until_run context no new list is declared: it uses an existing list or emits nothing.
    const Var* existing = rng_.chance(55) || ctx_.until_run ? pick_list(Elem::Int, true) : nullptr;
    if (!existing && ctx_.until_run) return;
    if (!existing) {
        std::string name = fresh("l");
        Var l{name, Ty::List};
        l.elem = rng_.pick(std::vector<Elem>{Elem::Int, Elem::Int, Elem::Str, Elem::Num, Elem::Lists});
        emit(Stmt::line("list " + name));
        declare(l);
        existing = find(name);
    }
    std::string name = existing->name;
    Elem elem = existing->elem;
    if (!ctx_.until_run && rng_.chance(20)) {
        // where binds a new integer: the position of the first equal element
        Expr wanted = elem == Elem::Int ? int_value(1)
                      : elem == Elem::Num ? value(rng_.chance(50) ? Ty::Int : Ty::Float, 1)
                      : elem == Elem::Str ? text_value(1)
                                          : list_value(0);
        if (elem == Elem::Lists) {
            const Var* inner = pick_list(Elem::Int, false);
            wanted = inner ? Expr{inner->name} : Expr{"$decodelist$('(1 2)')"};
        }
        std::string pos = fresh("w");
        emit(Stmt::line("where " + name + " " + wanted.text + " " + pos));
        declare(Var{pos, Ty::Int});
        if (rng_.chance(70)) emit(Stmt::line("$print$(" + pos + ")"));
        return;
    }
    if (!may_change(name)) return;
    int adds = rng_.between(1, 3);
    for (int i = 0; i < adds; ++i) {
        Expr e;
        switch (elem) {
        case Elem::Int: e = int_value(1); break;
        case Elem::Num: e = value(rng_.chance(50) ? Ty::Int : Ty::Float, 1); break;
        case Elem::Str: e = text_value(1); break;
        case Elem::Lists: {
            const Var* inner = pick_list(Elem::Int, false);
            // A nested element is an existing list only if it is not this list and its length is
            // at most 300; otherwise a decoded two-element literal of length 5 is used.
            e = inner && inner->name != name && inner->len <= 300 ? Expr{inner->name, inner->len}
                                                                   : Expr{"$decodelist$('(1 2)')", 5};
            break;
        }
        }
        if (elem == Elem::Str && e.len > 300) e = string_literal();
        // In a repeating context an element that mentions the list is skipped, so fewer adds may
        // be emitted.
        if (ctx_.repeats && mentions(e.text, name)) continue;
        emit(Stmt::line("add " + name + " " + e.text));
        // The recorded length grows by the element's length plus 4 for each add.
        if (Var* v = find_mutable(name)) note_assigned(*v, v->len + e.len + 4);
    }
    if (rng_.chance(40)) emit(Stmt::line("$print$(" + name + ")"));
}

// Positions are checked against the size first: index and remove are only
// defined inside the list or string.
void Generator::index_or_remove() {
    bool on_text = rng_.chance(25);
    // Strings are used when chosen, or when no list can be picked.
    const Var* source = on_text ? nullptr : pick_list(Elem::Int, true);
    if (!source) {
        std::vector<const Var*> texts = visible(Ty::Str);
        if (texts.empty()) return;
        source = rng_.pick(texts);
        note_read(*source);
        on_text = true;
    }
    std::string name = source->name;
    Elem elem = source->elem;
    std::string pos = std::to_string(rng_.between(0, 3));
    std::string guard = "($size$(" + name + ") > " + pos + ")";
    if (const Var* p = rng_.chance(30) ? pick_var(Ty::Int) : nullptr) {
        pos = p->name;
        // A variable position may be negative, so its guard also needs > -1; a constant from 0 to
        // 3 needs only the size check.
        guard = "(($size$(" + name + ") > " + pos + ") and (" + pos + " > -1))";
    }
    if (!on_text && rng_.chance(30)) {
        emit(Stmt::block("compare " + guard + " {", {Stmt::line("remove " + name + " " + pos)}));
        return;
    }
    std::string element = fresh("e");
    Var e{element, Ty::Str};
    e.len = 1;
    if (!on_text) {
        // A list element's length is recorded as 300 and its type follows the list's element kind;
        // an element of a string is one character.
        e.len = 300;
        e.type = elem == Elem::Int ? Ty::Int : elem == Elem::Num ? Ty::Float : elem == Elem::Str ? Ty::Str : Ty::List;
    }
    Block inner = body(rng_.between(0, 2), {e});
    // index and the print are put at the front so the element is bound before any body statement
    // uses it.
    inner.insert(inner.begin(), Stmt::line("index " + name + " " + pos + " " + element));
    inner.insert(inner.begin() + 1, Stmt::line("$print$(" + element + ")"));
    emit(Stmt::block("compare " + guard + " {", std::move(inner)));
}

void Generator::end_statement() {
    // Does nothing outside a body.
    if (!in_body()) return;
    // A function returning Int sometimes ends with a bare end; otherwise end carries a value of
    // the return type.
    if (ctx_.ret == Ty::Int && rng_.chance(30)) {
        emit(Stmt::line("end"));
        return;
    }
    Expr e = value(ctx_.ret, 1);
    emit(Stmt::line("end " + e.text));
}
