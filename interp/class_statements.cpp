// interp/class_statements.cpp — `class` (build a scaffold from a body run in empty
// tables) and `delete` (clear a Value in place).
#include "base/error.h"
#include "interp/evaluate.h"
#include "interp/executor.h"
#include "syntax/splitter.h"
#include "value/convert.h"
#include "value/scaffold.h"

// Needs at least `class name body`; the body token is evaluated without running blocks, its ends
// stripped, and it is run in two fresh empty tables.
void run_class(Run& run, const Statement& statement) {
    if (statement.words.size() < 3) raise_error("incomplete statement, expected: class name { body }");
    const Token& name_token = *statement.words[1];
    std::string class_text = text_of(evaluate_token(*statement.words[2], run.view(), false));
    Ref<StatementList> body = split_source(strip_ends(class_text));
    VariableTable shared;
    VariableTable members;
    // Only `members` outlives the run, becoming the scaffold's attributes along with the class
    // text; `shared` is dropped on return.
    run_block(*body, &shared, &members);
    ValueRef scaffold = make_scaffold(std::move(members), new_ref(make_string(std::move(class_text))), true);
    Name name = token_name(name_token);
    rebind(run, name ? name : intern_name(name_token.text), std::move(scaffold));
}

// Clears the bound Value in place and leaves the name bound.
void run_delete(Run& run, const Statement& statement) {
    require_operands(statement, 1, "delete name");
    ValueRef target = bound_operand(run, *statement.words[1], "delete");
    target->clear();
}
