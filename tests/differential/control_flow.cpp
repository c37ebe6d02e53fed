// tests/differential/control_flow.cpp — compare, until and each bodies, and
// blocks run inside an expression.
//
// Every until loop has a counter of its own that nothing else reads or
// changes, incremented once per pass, so each loop runs a known small number
// of times.
#include "generator.h"

// Writes a body in a new frame; names made in it die with it.
Block Generator::body(int count, std::vector<Var> extra, bool until_run) {
    Context saved = ctx_;
    Block* saved_out = out_;
    if (ctx_.where == Where::Top) ctx_.where = Where::TopBlock;
    ctx_.until_run = until_run;
    frames_.push_back(std::move(extra));
    Block block;
    out_ = &block;
    statements(count);
    frames_.pop_back();
    ctx_ = saved;
    out_ = saved_out;
    return block;
}

void Generator::compare_block() {
    std::string cond;
    switch (rng_.weighted({8, 1, 1})) {
    case 0: cond = condition(2).text; break;
    case 1: cond = numstr_value().text; break;
    default: cond = "$_exists$(\"" + rng_.pick(std::vector<std::string>{"lib", "main.VELK", "f1.txt", "d1"}) + "\")";
    }
    Block block = body(rng_.between(1, 4));
    emit(Stmt::block("compare " + cond + " {", std::move(block)));
}

void Generator::until_loop() {
    if (loop_depth_ >= 2) return;
    if (in_body()) costly_ = true;
    std::string counter = fresh("c");
    Var c{counter, Ty::Int};
    c.counter = true;
    declare(c);
    emit(Stmt::line(counter + " = 0"));
    int passes = rng_.chance(10) ? 0 : rng_.between(1, 5);
    bool repeats = ctx_.repeats;
    ctx_.repeats = true;
    ++loop_depth_;
    Block block = body(rng_.between(1, 4), {}, true);
    --loop_depth_;
    ctx_.repeats = repeats;
    Stmt step = Stmt::line(counter + " += 1");
    if (rng_.chance(50)) block.insert(block.begin(), step);
    else block.push_back(step);
    if (rng_.chance(30)) block.push_back(Stmt::line("$print$(" + counter + " \"nah\")"));
    std::string cond = rng_.chance(80) ? "(" + counter + " < " + std::to_string(passes) + ")"
                                       : "(not " + counter + " >= " + std::to_string(passes) + ")";
    emit(Stmt::block("until " + cond + " {", std::move(block)));
}

void Generator::each_loop() {
    if (loop_depth_ >= 2) return;
    if (in_body()) costly_ = true;
    Var element{"element", Ty::Str};
    element.len = 1;
    std::string collection;
    const Var* list = rng_.chance(75) ? pick_list(Elem::Int, true) : nullptr;
    if (list) {
        collection = list->name;
        switch (list->elem) {
        case Elem::Int: element.type = Ty::Int; break;
        case Elem::Num: element.type = Ty::Float; break;
        case Elem::Str: element.len = 300; break;
        case Elem::Lists: element.type = Ty::List; element.len = 300; break;
        }
    } else {
        Expr text = text_value(1);
        if (text.len > 300) text = string_literal();
        collection = text.text;
    }
    bool repeats = ctx_.repeats;
    ctx_.repeats = true;
    ++loop_depth_;
    std::set<std::string> saved_iterating = iterating_;
    std::set<std::string> walked = walked_names(collection);
    iterating_.insert(walked.begin(), walked.end());
    Block block = body(rng_.between(1, 3), {element});
    iterating_ = saved_iterating;
    --loop_depth_;
    ctx_.repeats = repeats;
    emit(Stmt::block("each " + collection + " {", std::move(block)));
}

// A braced block run at once as an operand: it returns through `end`, and
// the names it makes are dropped when it ends.
void Generator::block_operand() {
    Ty type = rng_.pick(std::vector<Ty>{Ty::Int, Ty::Float, Ty::Str});
    bool printed = rng_.chance(50);
    // Inside the parentheses of a call a pass-list would be cut from the
    // call around it.
    if (printed) ++call_args_depth_;
    Block block = body(rng_.between(1, 3));
    Context saved = ctx_;
    if (ctx_.where == Where::Top) ctx_.where = Where::TopBlock;
    Expr result = value(type, 1);
    ctx_ = saved;
    if (printed) --call_args_depth_;
    block.push_back(Stmt::line("end " + result.text));
    if (printed) {
        emit(Stmt::block("$print$({", std::move(block), "})"));
        return;
    }
    std::string name = fresh("v");
    emit(Stmt::block(name + " = (({", std::move(block), "}))"));
    Var v{name, type};
    v.len = kUnbounded;
    declare(v);
}

// A body that never runs is never split, so its text may hold what the
// splitter refuses: an open quote, or an argument text with one. It stands
// where the body of a statement whose condition fails, or of an each
// without elements, or of a function never called does.
void Generator::never_run_block() {
    // Quotes are not counted inside the braces or in any parentheses around
    // the block, so the text around it still splits.
    Block block = {Stmt::line(rng_.pick(std::vector<std::string>{
        "x = \"never closed", "y = 'open", "$print$(\"a)", "z = (1 + \"b)", "$nosuch$(1 'c)"}))};
    bool may_bind = !ctx_.until_run && ctx_.where != Where::ClassBody && ctx_.where != Where::Method;
    switch (rng_.between(0, may_bind ? 5 : 3)) {
    case 0: emit(Stmt::block("compare (0) {", std::move(block))); break;
    case 1: emit(Stmt::block("until (0) {", std::move(block))); break;
    case 2: emit(Stmt::block("each 0 {", std::move(block))); break;
    case 3: emit(Stmt::block("each \"\" {", std::move(block))); break;
    case 4: {
        std::string none = fresh("ls");
        emit(Stmt::line("list " + none));
        emit(Stmt::block("each " + none + " {", std::move(block)));
        break;
    }
    default: emit(Stmt::block(fresh("nv") + " = {", std::move(block))); break;
    }
}
