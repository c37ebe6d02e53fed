// tests/differential/scope_probes.cpp — small fixed shapes of code whose
// result depends on exactly which table a name lands in: names made in an
// until pass seen by the next pass, rebindings undone at the end of a pass or
// a call, names that die with a block or a call, a class body writing into
// its caller's variable, end leaving only the text that exec runs.
#include "generator.h"

namespace {

std::string exists_test(const std::string& all, const std::string& name, const std::string& names,
                        const std::string& pos) {
    return all + " = $_getvars\nindex " + all + " 0 " + names + "\nwhere " + names + " \"" + name + "\" " + pos +
           "\n$print$(" + pos + ")";
}

void add_lines(Block& block, const std::string& text) {
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        block.push_back(Stmt::line(text.substr(start, end - start)));
        start = end + 1;
    }
}

}  // namespace

void Generator::scope_probe() {
    if (!at_top()) return;
    std::string c = fresh("c");
    std::string made = fresh("q");
    std::string outer = fresh("q");
    int passes = rng_.between(2, 4);
    switch (rng_.between(0, 5)) {
    case 0: {
        // A name first made in one pass is there in the next.
        Block body = {Stmt::block("compare (" + c + " > 0) {", {Stmt::line("$print$(" + made + ")")}),
                      Stmt::line(made + " = (" + c + " * 10)"), Stmt::line(c + " += 1")};
        emit(Stmt::line(c + " = 0"));
        emit(Stmt::block("until (" + c + " < " + std::to_string(passes) + ") {", std::move(body)));
        add_lines(*out_, exists_test(fresh("gv"), made, fresh("gn"), fresh("w")));
        break;
    }
    case 1: {
        // A rebinding in a pass is undone at its end; an assignment is not.
        emit(Stmt::line("list " + outer));
        emit(Stmt::line("add " + outer + " 1"));
        emit(Stmt::line(made + " = 1"));
        emit(Stmt::line(c + " = 0"));
        Block body = {Stmt::line("list " + outer), Stmt::line("add " + outer + " " + c), Stmt::line("$print$(" + outer + ")"),
                      Stmt::line(made + " += 5"), Stmt::line(c + " += 1")};
        emit(Stmt::block("until (" + c + " < " + std::to_string(passes) + ") {", std::move(body)));
        emit(Stmt::line("$print$(" + outer + ")"));
        emit(Stmt::line("$print$(" + made + ")"));
        break;
    }
    case 2: {
        // A function's rebindings and new names stay in its own table.
        std::string f = fresh("fs");
        emit(Stmt::line("list " + outer));
        emit(Stmt::line("add " + outer + " 5"));
        emit(Stmt::line(made + " = \"keep\""));
        Block body = {Stmt::line("where " + outer + " 5 " + made), Stmt::line("index " + outer + " 0 " + made),
                      Stmt::line("list " + outer), Stmt::line(fresh("z") + " = 7"), Stmt::line("end " + made)};
        emit(Stmt::block(f + " = {", std::move(body)));
        emit(Stmt::line("$print$($" + f + ")"));
        emit(Stmt::line("$print$(" + made + ")"));
        emit(Stmt::line("$print$(" + outer + ")"));
        break;
    }
    case 3: {
        // A class body assigns to a caller's variable of a member's name
        // instead of making the member.
        std::string k = fresh("Kl");
        std::string member = fresh("m");
        std::string other = fresh("m");
        emit(Stmt::block("class " + k + " {", {Stmt::line(member + " = 1"), Stmt::line(other + " = 'x'")}));
        Block body = {Stmt::line(member + " = 7"), Stmt::line(made + " = $" + k), Stmt::line("$print$(" + member + ")"),
                      Stmt::line("$print$(" + made + ")"),
                      Stmt::line("$print$($hasattr$(" + made + " \"" + member + "\"))")};
        emit(Stmt::block("compare 1 {", std::move(body)));
        emit(Stmt::line("$print$($" + k + ")"));
        break;
    }
    case 4: {
        // end inside a loop of exec'd text ends only that text.
        std::string text = "(\"" + c + " = 0\" + $chr$(10) + \"until (" + c + " < 9) {\" + $chr$(10) + \"" + c +
                           " += 1\" + $chr$(10) + \"compare (" + c + " == " + std::to_string(passes) +
                           ") {\" + $chr$(10) + \"end " + c + "\" + $chr$(10) + \"}\" + $chr$(10) + \"}\")";
        emit(Stmt::line("exec " + text));
        emit(Stmt::line("$print$(" + c + ")"));
        break;
    }
    default: {
        // Names made in a compare body or an each pass die with it; an
        // outer name assigned there keeps the new value.
        emit(Stmt::line(outer + " = 0"));
        Block body = {Stmt::line(made + " = 3"), Stmt::line(outer + " += " + made)};
        emit(Stmt::block("each \"" + safe_word(3) + "x\" {", std::move(body)));
        emit(Stmt::line("$print$(" + outer + ")"));
        add_lines(*out_, exists_test(fresh("gv"), made, fresh("gn"), fresh("w")));
        break;
    }
    }
}
