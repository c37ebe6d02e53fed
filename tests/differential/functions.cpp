// tests/differential/functions.cpp — function literals, calls with arguments
// and pass-lists, parameter names, recursion and dynamic scope.
//
// A function body sees its caller's variables. The body is written against
// the names of the main program, each outer name it reads is recorded in its
// signature, and a call with a pass-list hands on exactly those names.
#include "generator.h"

namespace {

std::string arg_name(const FuncSig& sig, std::size_t i) {
    return i < sig.params.size() ? sig.params[i] : "arg" + std::to_string(i);
}

}  // namespace

// Writes a body in a fresh context: the arguments in a frame of their own,
// every frame written so far seen as the caller's names.
Block Generator::function_body(FuncSig& sig, const std::string& name, std::vector<Var> args, int count) {
    Context saved = ctx_;
    Block* saved_out = out_;
    bool saved_costly = costly_;
    std::set<std::string> saved_iterating = iterating_;
    std::set<std::string> needs;
    std::set<std::string> changes;
    ctx_ = Context{};
    ctx_.changes = &changes;
    ctx_.where = Where::Function;
    ctx_.repeats = true;
    ctx_.outer_end = frames_.size();
    ctx_.needs = &needs;
    ctx_.ret = sig.ret;
    ctx_.arity = sig.arity;
    ctx_.self_name = name;
    costly_ = false;
    iterating_.clear();
    frames_.push_back(std::move(args));
    Block body;
    out_ = &body;
    statements(count);
    if (sig.ret != Ty::Int || rng_.chance(60)) {
        Expr result = value(sig.ret, 2);
        emit(Stmt::line("end " + result.text));
    }
    frames_.pop_back();
    sig.needs = needs;
    sig.cheap = !costly_;
    sig.changes = changes;
    ctx_ = saved;
    out_ = saved_out;
    costly_ = saved_costly;
    iterating_ = saved_iterating;
    return body;
}

void Generator::define_function() {
    std::string name = fresh("fn");
    FuncSig sig;
    sig.arity = rng_.weighted({2, 4, 3, 1});
    sig.ret = rng_.pick(std::vector<Ty>{Ty::Int, Ty::Int, Ty::Float, Ty::Str});
    bool named = rng_.chance(25) && sig.arity > 0;
    std::vector<Var> args;
    for (int i = 0; i < sig.arity; ++i) {
        Ty type = rng_.pick(std::vector<Ty>{Ty::Int, Ty::Int, Ty::Float, Ty::Str, Ty::List});
        sig.arg_types.push_back(type);
        if (named) sig.params.push_back(fresh("p"));
        Var arg{arg_name(sig, static_cast<std::size_t>(i)), type};
        arg.len = 300;
        args.push_back(arg);
    }
    Block body = function_body(sig, name, args, rng_.between(1, 5));
    if (!named) {
        emit(Stmt::block(name + " = {", std::move(body)));
    } else {
        // The parameter names come from setargmap, applied to the function
        // written with them.
        std::string names = fresh("nm");
        emit(Stmt::line("list " + names));
        for (const std::string& p : sig.params) emit(Stmt::line("add " + names + " \"" + p + "\""));
        emit(Stmt::block(name + " = {", std::move(body)));
        emit(Stmt::line(name + " = $setargmap$(" + name + " " + names + ")"));
    }
    model_.funcs.push_back(sig);
    Var f{name, Ty::Func};
    f.func = static_cast<int>(model_.funcs.size()) - 1;
    declare(f);
    if (rng_.chance(85)) call_function_statement(name);
}

std::string Generator::arguments(const FuncSig& sig, int depth) {
    if (sig.max_arg >= 0) return "$(" + std::to_string(rng_.between(0, sig.max_arg)) + ")";
    if (sig.arity == 0) return "";
    ++call_args_depth_;
    std::string text = "$(";
    for (std::size_t i = 0; i < sig.arg_types.size(); ++i) {
        Expr arg;
        if (sig.arg_types[i] != Ty::List) {
            arg = value(sig.arg_types[i], depth);
        } else {
            // The body takes its list argument for a list of integers.
            const Var* ints = pick_list(Elem::Int, false);
            arg = ints ? Expr{ints->name, ints->len} : Expr{"$decodelist$('(1 2 3)')"};
        }
        if (sig.arg_types[i] == Ty::Str && arg.len > 300) arg = string_literal();
        if (sig.arg_types[i] == Ty::List && arg.len > 300) arg = Expr{"$decodelist$('(1 2 3)')"};
        text += (i ? " " : "") + arg.text;
    }
    --call_args_depth_;
    return text + ")";
}

// A pass-list names what the body reads from outside; a name listed on top
// that the body does not read changes nothing.
std::string Generator::pass_list(const std::string& callee, const FuncSig& sig) {
    if (sig.needs.empty() || !rng_.chance(35)) return "";
    std::string text = "$L(";
    bool first = true;
    for (const std::string& name : sig.needs) {
        if (const Var* v = find(name)) note_read(*v);
        text += (first ? "" : " ") + name;
        first = false;
    }
    if (rng_.chance(30)) text += " " + callee;
    return text + ")";
}

Expr Generator::call_expression(Ty type, int depth, const std::string& callee) {
    std::vector<const Var*> found;
    for (const Var* v : callable_functions(type)) {
        if (!callee.empty() && v->name != callee) continue;
        const FuncSig& sig = model_.funcs[static_cast<std::size_t>(v->func)];
        if (in_body() && !sig.cheap) continue;
        if (v->name == ctx_.self_name) continue;
        bool changes_walked = false;
        for (const std::string& name : sig.changes) changes_walked = changes_walked || iterating_.count(name);
        if (changes_walked) continue;
        found.push_back(v);
    }
    if (found.empty()) return Expr{};
    const Var* f = rng_.pick(found);
    note_read(*f);
    if (in_body()) costly_ = true;
    std::string name = f->name;
    const FuncSig sig = model_.funcs[static_cast<std::size_t>(f->func)];
    if (ctx_.changes) ctx_.changes->insert(sig.changes.begin(), sig.changes.end());
    return Expr{"$" + name + arguments(sig, depth), kUnbounded};
}

void Generator::call_function_statement(const std::string& callee) {
    Ty type = rng_.pick(std::vector<Ty>{Ty::Int, Ty::Float, Ty::Str});
    if (const Var* f = callee.empty() ? nullptr : find(callee)) type = model_.funcs[static_cast<std::size_t>(f->func)].ret;
    Expr call = call_expression(type, 1, callee);
    if (call.text.empty()) return;
    // A pass-list only where the call stands alone: inside the parentheses
    // of another call it would be cut from that call.
    std::string passed;
    if (call_args_depth_ == 0) {
        std::string name = call.text.substr(1, call.text.find('$', 1) - 1);
        if (const Var* f = find(name)) passed = pass_list(name, model_.funcs[static_cast<std::size_t>(f->func)]);
    }
    switch (rng_.between(0, 2)) {
    case 0: emit(Stmt::line("$print$(" + call.text + ")")); break;
    case 1: emit(Stmt::line(call.text + passed)); break;
    default: {
        std::string result = fresh("r");
        emit(Stmt::line(result + " = " + call.text + passed));
        emit(Stmt::line("$print$(" + result + ")"));
        Var r{result, type};
        r.len = kUnbounded;
        declare(r);
    }
    }
}

// Bounded recursion: the argument is a small literal and every path towards
// the base case lowers it.
void Generator::recursive_function() {
    if (!at_top()) return;
    std::string name = fresh("fr");
    FuncSig sig;
    sig.arity = 1;
    sig.arg_types = {Ty::Int};
    sig.cheap = false;
    Block body;
    std::string self = "$" + name + "$((arg0 - 1))";
    switch (rng_.between(0, 3)) {
    case 0:
        sig.max_arg = 9;
        body.push_back(Stmt::block("compare (arg0 < 1) {", {Stmt::line("end 0")}));
        body.push_back(Stmt::line("end (arg0 + " + self + ")"));
        break;
    case 1:
        sig.max_arg = 12;
        body.push_back(Stmt::block("compare (arg0 < 2) {", {Stmt::line("end 1")}));
        body.push_back(Stmt::line("end (arg0 * " + self + ")"));
        break;
    case 2:
        sig.max_arg = 9;
        body.push_back(Stmt::block("compare (arg0 < 2) {", {Stmt::line("end arg0")}));
        body.push_back(Stmt::line("end (" + self + " + $" + name + "$((arg0 - 2)))"));
        break;
    default:
        sig.max_arg = 8;
        sig.ret = Ty::Str;
        body.push_back(Stmt::line("$print$(arg0 \"nah\")"));
        body.push_back(Stmt::block("compare (arg0 == 0) {", {Stmt::line("end \"|\"")}));
        body.push_back(Stmt::line("end ($str$(arg0) + \",\" + " + self + ")"));
        break;
    }
    sig.needs = {name};
    emit(Stmt::block(name + " = {", std::move(body)));
    model_.funcs.push_back(sig);
    Var f{name, Ty::Func};
    f.func = static_cast<int>(model_.funcs.size()) - 1;
    f.pinned = true;
    declare(f);
    std::string result = fresh("r");
    std::string passed = rng_.chance(30) ? "$L(" + name + ")" : "";
    emit(Stmt::line(result + " = $" + name + arguments(sig, 0) + passed));
    emit(Stmt::line("$print$(" + result + ")"));
}

// A local helper changes a local of the function that calls it: the helper
// sees its caller's variables.
void Generator::caller_changing_function() {
    if (!at_top()) return;
    std::string name = fresh("fc");
    std::string local = fresh("q");
    std::string helper = fresh("hl");
    Ty type = rng_.chance(60) ? Ty::Int : Ty::Str;
    std::string start = type == Ty::Int ? int_literal() : string_literal().text;
    std::string step = type == Ty::Int ? "+= " + std::to_string(rng_.between(1, 9)) : "+= \"" + safe_word(3) + "\"";
    Block helper_body = {Stmt::line(local + " " + step)};
    if (rng_.chance(40)) helper_body.push_back(Stmt::line("end " + local));
    Block body = {Stmt::line(local + " = " + start), Stmt::block(helper + " = {", helper_body)};
    int calls = rng_.between(1, 3);
    for (int i = 0; i < calls; ++i) body.push_back(Stmt::line("$" + helper));
    body.push_back(Stmt::line("end " + local));
    emit(Stmt::block(name + " = {", std::move(body)));
    FuncSig sig;
    sig.ret = type;
    sig.cheap = false;
    model_.funcs.push_back(sig);
    Var f{name, Ty::Func};
    f.func = static_cast<int>(model_.funcs.size()) - 1;
    declare(f);
    emit(Stmt::line("$print$($" + name + ")"));
}
