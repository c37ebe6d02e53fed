// tests/differential/generator.h — writes random VELK programs that use only
// behaviour the language fully defines, deterministically from a seed.
//
// The generator keeps a model of every name it has made (model.h) and builds
// each expression for a wanted type, so operands always convert as intended:
// no list in arithmetic, no position out of range, no member that is missing,
// no loop without a counter that ends it. A small share of programs ends on
// purpose in an error or a parse error, so error paths are compared too.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "block.h"
#include "model.h"
#include "program.h"
#include "rng.h"

// Where the statements being written will run.
enum class Where {
    Top,        // the main program, outside every block
    TopBlock,   // a compare, each or until body of the main program
    Function,   // a function body (may run many times, from many places)
    Method,     // a method body: sees self, its arguments and its locals
    ClassBody,  // a class body: sees only the builtins and its own members
};

struct Context {
    Where where = Where::Top;
    bool repeats = false;        // the statements may run more than once
    std::size_t first_frame = 0; // frames below are invisible
    std::size_t outer_end = 0;   // frames below are the caller's names (recorded in needs)
    std::set<std::string>* needs = nullptr;
    std::set<std::string>* changes = nullptr;
    Ty ret = Ty::Int;            // function and method bodies: the type `end` gives
    int self_shape = -1;         // methods: the members of self
    int arity = 0;               // function and method bodies: the arguments
    std::vector<std::string> params;
    std::string self_name;       // the function being written, for recursion
    // The statements of an until body itself: its run has one table as both
    // its shared and its created table, so from the second pass on a
    // rebinding (list, where, index) splits a name between what the body
    // reads and what its nested blocks see. No rebinding is written there.
    bool until_run = false;
};

struct Expr {
    std::string text;
    int len = 0;  // text values: bound on the length
};

class Generator {
public:
    explicit Generator(std::uint64_t seed);
    Program generate();

private:
    // statements.cpp
    void statements(int count);
    void statement();
    void emit(Stmt stmt) { out_->push_back(std::move(stmt)); }
    void new_variable();
    void reassign();
    void compound_assign();
    void print_something();
    void list_statements();
    void index_or_remove();
    void end_statement();

    // control_flow.cpp
    Block body(int count, std::vector<Var> extra = {}, bool until_run = false);
    void compare_block();
    void until_loop();
    void each_loop();
    void block_operand();
    void never_run_block();

    // scope_probes.cpp
    void scope_probe();
    // scope_stress.cpp
    void scope_stress();

    // list_probes.cpp
    void list_probe();
    std::string probe_position(int size, const std::string& one);
    std::string probe_element(bool lists);

    // functions.cpp
    void define_function();
    void call_function_statement(const std::string& callee = "");
    void recursive_function();
    void caller_changing_function();
    Expr call_expression(Ty type, int depth, const std::string& callee = "");
    std::string arguments(const FuncSig& sig, int depth);
    std::string pass_list(const std::string& callee, const FuncSig& sig);
    Block function_body(FuncSig& sig, const std::string& name, std::vector<Var> args, int count);

    // classes.cpp
    void define_class();
    void instantiate();
    void use_object();
    void attribute_builtins();
    void delete_statement();
    void object_text();
    Expr member_expression(Ty type);

    // host_features.cpp
    void file_statements();
    void codec_statements();
    void eval_statements();
    void exec_statement();
    void also_statement();
    void read_input();
    void getvars_statement();
    void builtin_with_pass_list();
    void list_text();
    void deliberate_error();

    // expressions.cpp
    Expr value(Ty type, int depth);
    Expr int_value(int depth);
    Expr int_builtin(int depth);
    Expr codec_text(int depth);
    Expr float_value(int depth);
    Expr text_value(int depth);
    Expr numstr_value();
    Expr list_value(int depth);
    Expr func_value();
    Expr obj_value(int depth);
    Expr bytes_value();
    Expr numeric_chain(bool want_float, int depth);
    Expr comparison(int depth);
    Expr condition(int depth);
    Expr text_chain(int depth);
    Expr any_value(int depth, Ty* chosen = nullptr);
    std::string divisor();

    // float_probes.cpp
    void float_probe();
    std::string special_float();
    std::string float_operand(int depth, const std::vector<std::string>& own, bool float_read, bool& made_float);
    Expr float_chain(int depth, const std::vector<std::string>& own, bool& made_float);
    std::string float_valued_chain(int depth, const std::vector<std::string>& own);
    std::string float_condition(const std::vector<std::string>& own);
    Stmt float_update(const std::vector<std::string>& own);
    void float_loop(const std::vector<std::string>& own);

    // literals.cpp
    std::string int_literal();
    std::string float_literal();
    Expr string_literal(bool single_quotes_only = false);
    std::string safe_word(int max_len);
    std::string numstr_literal();
    static std::string quoted(const std::string& inner);

    // scope.cpp
    std::string fresh(const char* prefix);
    std::vector<const Var*> visible(Ty type, bool for_change = false);
    const Var* pick_var(Ty type, bool for_change = false);
    const Var* pick_list(Elem elem, bool any_kind);
    const Var* find(const std::string& name);
    Var* find_mutable(const std::string& name);
    void declare(Var var);
    void note_read(const Var& var);
    void note_assigned(Var& var, int len);
    std::vector<const Var*> callable_functions(Ty ret);
    bool mentions(const std::string& text, const std::string& name);
    bool text_ok_for(const Expr& e, const std::string& target);
    bool may_change(const std::string& name);
    std::set<std::string> walked_names(const std::string& collection);
    bool at_top() const { return ctx_.where == Where::Top; }
    bool in_body() const { return ctx_.where == Where::Function || ctx_.where == Where::Method; }

    Rng rng_;
    Model model_;
    std::vector<std::vector<Var>> frames_;
    Context ctx_;
    Block* out_ = nullptr;
    int next_name_ = 1;
    int call_args_depth_ = 0;  // inside the arguments of a call: no pass-lists
    int loop_depth_ = 0;       // enclosing until and each loops
    bool costly_ = false;      // the function body being written loops or calls
    std::set<std::string> iterating_;  // lists an enclosing each walks: nothing is added to them
    Program program_;
    std::set<std::string> dirs_;   // directories that exist (main program level)
    std::set<std::string> files_;  // files written (main program level)
    int lib_files_ = 0;
    int input_lines_ = 0;
    bool ended_ = false;           // the program ends here (an error or end)
};
