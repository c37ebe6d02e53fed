// tests/differential/scope_stress.cpp — random nests of blocks, loops and
// calls over a few names, whose output shows which binding of each name every
// statement sees: names rebound (index, where) and created (assignment, exec)
// in compare, each and until bodies and in function bodies, seen by the blocks
// and calls inside them and by the passes after them; pass-lists; calls in
// until conditions; eval with and without bindings; a GlobalTable name rebound
// in a pass; a class body assigning to a caller's name.
//
// The names are the probe's own, so it keeps its own small account of them:
// every shared name always holds an integer (a rebinding binds it to an
// integer element or position), a local name is read only where the probe
// knows it is visible or through a function that looks it up in _getvars,
// and every loop counts with a name of its own that nothing rebinds.
#include <string>
#include <vector>

#include "generator.h"

namespace {

class ScopeStress {
public:
    ScopeStress(Rng& rng, std::string prefix) : rng_(rng), p_(std::move(prefix)) {}

    Block write() {
        Block out;
        line(out, "list " + p_ + "L");
        for (int i = 0; i < 4; ++i) line(out, "add " + p_ + "L " + std::to_string(i * 10 + 1));
        for (const std::string& name : shared_) line(out, name + " = " + std::to_string(rng_.between(1, 9)));
        // seen: the Value of the name arg0 where it is visible, else "-".
        out.push_back(Stmt::block(
            p_ + "seen = {",
            {Stmt::line(p_ + "gv = $_getvars"), Stmt::line("index " + p_ + "gv 0 " + p_ + "gn"),
             Stmt::line("index " + p_ + "gv 1 " + p_ + "gw"), Stmt::line("where " + p_ + "gn arg0 " + p_ + "at"),
             Stmt::block("compare (" + p_ + "at == -1) {", {Stmt::line("end \"-\"")}),
             Stmt::line("index " + p_ + "gw " + p_ + "at " + p_ + "it"), Stmt::line("end " + p_ + "it")}));
        for (int f = 0; f < 2; ++f) {
            std::vector<std::string> locals;
            Block body = statements(2, 3, locals, true, true);
            body.push_back(Stmt::line("end " + rng_.pick(shared_)));
            out.push_back(Stmt::block(function(f) + " = {", std::move(body)));
            defined_ = f + 1;
        }
        std::vector<std::string> locals;
        Block main = statements(3, 6, locals, false, false);
        out.insert(out.end(), main.begin(), main.end());
        line(out, rng_.pick(shared_) + " = " + call(locals, defined_));
        line(out, "$print$(" + p_ + "L)");
        for (const std::string& name : shared_) line(out, "$print$(" + name + ")");
        return out;
    }

private:
    Rng& rng_;
    std::string p_;
    std::vector<std::string> shared_{p_ + "a", p_ + "b", p_ + "c"};
    std::vector<std::string> local_pool_{p_ + "t0", p_ + "t1"};
    int counters_ = 0;
    int defined_ = 0;

    static void line(Block& block, std::string text) { block.push_back(Stmt::line(std::move(text))); }
    std::string function(int f) const { return p_ + "f" + std::to_string(f); }
    std::string small() { return std::to_string(rng_.between(0, 9)); }
    std::string position() { return std::to_string(rng_.between(0, 3)); }
    std::string quoted(const std::string& text) { return "\"" + text + "\""; }

    // A name that holds an integer wherever it is read: a shared one, or a
    // local the statements around know to be visible.
    std::string readable(const std::vector<std::string>& locals) {
        if (!locals.empty() && rng_.chance(40)) return rng_.pick(locals);
        return rng_.pick(shared_);
    }

    // `nested`: inside a block or a function body, whose bindings end with it.
    Block statements(int depth, int count, std::vector<std::string>& locals, bool in_function, bool nested) {
        Block out;
        for (int i = 0; i < count; ++i) statement(out, depth, locals, in_function, nested);
        return out;
    }

    // A call of an earlier function, with or without arguments and a
    // pass-list (which hands on the shared names, the list and the probe
    // function, and sometimes a name its arguments also give).
    std::string call(const std::vector<std::string>& locals, int limit) {
        int f = rng_.between(0, limit - 1);
        std::string text = "$";
        text.append(function(f));
        int arguments = rng_.between(0, 2);
        if (arguments > 0) {
            text.append("$(");
            for (int a = 0; a < arguments; ++a) {
                if (a) text.append(" ");
                text.append(rng_.chance(50) ? readable(locals) : small());
            }
            text.append(")");
        }
        if (rng_.chance(30)) {
            std::vector<std::string> passed{p_ + "L", p_ + "seen"};
            passed.insert(passed.end(), shared_.begin(), shared_.end());
            if (rng_.chance(50)) passed.push_back("arg0");
            for (int g = 0; g < f; ++g) passed.push_back(function(g));
            text.append("$L(");
            for (std::size_t i = 0; i < passed.size(); ++i) {
                if (i) text.append(" ");
                text.append(passed[i]);
            }
            text.append(")");
        }
        return text;
    }

    void statement(Block& out, int depth, std::vector<std::string>& locals, bool in_function, bool nested) {
        std::string target = rng_.pick(shared_);
        // Locals are made only inside a block or a function: at the top
        // level they would be visible everywhere after.
        std::string local = nested ? rng_.pick(local_pool_) : target;
        switch (rng_.between(0, depth > 0 ? 17 : 11)) {
        case 0: line(out, "$print$(" + readable(locals) + ")"); break;
        case 1: line(out, target + " += " + small()); break;
        case 2: line(out, target + " = (" + readable(locals) + " + " + small() + ")"); break;
        case 3:  // a local, made or changed
            line(out, local + " = (" + readable(locals) + " * 2)");
            line(out, "$print$(" + local + ")");
            if (nested) locals.push_back(local);
            break;
        case 4: line(out, "index " + p_ + "L " + position() + " " + (rng_.chance(50) ? target : local)); break;
        case 5: line(out, "where " + p_ + "L " + std::to_string(rng_.between(0, 4) * 10 + 1) + " " + target); break;
        case 6: {  // exec: an assignment, a rebinding or a new name
            std::string name = rng_.chance(50) ? target : local;
            std::string text = rng_.chance(50) ? name + " = " + small() : "index " + p_ + "L " + position() + " " + name;
            line(out, "exec " + quoted(text));
            break;
        }
        case 7: line(out, "$print$($" + p_ + "seen$(" + quoted(rng_.pick(local_pool_)) + "))"); break;
        case 8: line(out, "$print$(" + p_ + "L)"); break;
        case 9:
            if (defined_ > 0) {
                line(out, target + " = " + call(locals, defined_));
            } else if (!in_function) {
                // Without bindings: in a function called with two arguments
                // it would take the second as its bindings.
                line(out, target + " = $eval$(" + quoted("(" + readable(locals) + " + 1)") + ")");
            }
            break;
        case 10: {  // eval with a bindings list
            std::string pairs = p_ + "pairs";
            line(out, "list " + pairs);
            line(out, "list " + p_ + "pair");
            line(out, "add " + p_ + "pair " + quoted(p_ + "x"));
            line(out, "add " + p_ + "pair " + readable(locals));
            line(out, "add " + pairs + " " + p_ + "pair");
            line(out, target + " = $eval$(" + quoted("(" + p_ + "x * 3)") + " " + pairs + ")");
            break;
        }
        case 11:  // a GlobalTable name rebound, then used, in a block whose bindings end with it
            if (!nested) break;
            line(out, "list typeof");
            line(out, "$print$($typeof$(" + target + "))");
            break;
        case 12: {
            std::vector<std::string> inner = locals;
            Block body = statements(depth - 1, rng_.between(1, 3), inner, in_function, true);
            out.push_back(Stmt::block("compare (" + readable(locals) + " > " + small() + ") {", std::move(body)));
            break;
        }
        case 13: {
            std::vector<std::string> inner = locals;
            Block body = statements(depth - 1, rng_.between(1, 3), inner, in_function, true);
            body.push_back(Stmt::line(target + " += element"));
            out.push_back(Stmt::block("each " + p_ + "L {", std::move(body)));
            break;
        }
        case 14:
        case 15: {  // until: names made in a pass stay for the next, rebindings do not
            std::string counter = p_ + "n" + std::to_string(counters_++);
            line(out, counter + " = 0");
            std::vector<std::string> inner = locals;
            // Each pass first shows what the pass before left of a local,
            // which the pass often binds anew: the first pass creating it
            // in the loop's table, the later ones rebinding it for the pass.
            std::string shown = rng_.pick(local_pool_);
            Block body{Stmt::line("$print$($" + p_ + "seen$(" + quoted(shown) + "))")};
            if (rng_.chance(50)) {
                std::string rebinding = "index " + p_ + "L " + counter + " " + shown;
                body.push_back(Stmt::line(rng_.chance(70) ? rebinding : "exec " + quoted(rebinding)));
            }
            Block rest = statements(depth - 1, rng_.between(1, 4), inner, in_function, true);
            body.insert(body.end(), rest.begin(), rest.end());
            body.push_back(Stmt::line(counter + " += 1"));
            std::string condition = "(" + counter + " < " + std::to_string(rng_.between(1, 4)) + ")";
            if (defined_ > 0 && rng_.chance(40)) {
                // A call in the condition sees the enclosing names, not the loop's.
                condition = "((" + condition + " and (" + call(locals, defined_) + " > -1000000)))";
            }
            out.push_back(Stmt::block("until " + condition + " {", std::move(body)));
            break;
        }
        case 16: {  // a class body: a member named like a caller's name assigns to it
            std::string klass = p_ + "K" + std::to_string(counters_++);
            out.push_back(Stmt::block("class " + klass + " {", {Stmt::line(target + " = 5"), Stmt::line(p_ + "m = 6")}));
            line(out, p_ + "o = $" + klass);
            line(out, "$print$($hasattr$(" + p_ + "o " + quoted(target) + "))");
            break;
        }
        default: {  // a block operand run at once
            std::vector<std::string> inner = locals;
            Block body = statements(depth - 1, rng_.between(1, 2), inner, in_function, true);
            body.push_back(Stmt::line("end " + readable(inner)));
            // Doubled parentheses: a value's own pair would leave the block a function.
            out.push_back(Stmt::block(target + " = (({", std::move(body), "}))"));
            break;
        }
        }
    }
};

}  // namespace

void Generator::scope_stress() {
    if (!at_top()) return;
    Block block = ScopeStress(rng_, fresh("ss") + "_").write();
    for (Stmt& stmt : block) emit(std::move(stmt));
}
