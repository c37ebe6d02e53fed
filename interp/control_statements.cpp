// interp/control_statements.cpp — compare, until and each: their block tables,
// their body runs and how an `end` inside a body leaves the enclosing block.
#include <new>
#include <optional>

#include "base/error.h"
#include "base/stack_guard.h"
#include "interp/evaluate.h"
#include "interp/compiled_expression.h"
#include "interp/error_context.h"
#include "interp/executor.h"
#include "interp/path_switch.h"
#include "syntax/splitter.h"
#include "value/convert.h"

namespace {

// Whether the run's created names add nothing to its shared names: there are
// none, or they are the shared names themselves.
bool created_adds_nothing(const Run& run) {
    return run.created()->empty() || run.created()->data == run.shared()->data;
}

// Every binding the run's statements see: the created names, with the shared
// names entered on top, as the run's own lookups prefer them. The two differ
// only in an until pass that rebound a name the loop table already held; the
// nested block then sees the new binding, as the statements around it do.
// (On the compiled form a block sees what the run sees, in a frame of its
// own above the run's.)
VariableTable block_table(const Run& run) {
    // A table merged with nothing, or with itself, is itself.
    if (created_adds_nothing(run)) return *run.shared();
    return merge_tables(without_global_names(*run.created()), *run.shared());
}

const Name element_name = intern_name("element");  // the name table is made on first use

// A condition of the plain path (the compiled form tests its own).
bool holds(const Token& condition, const Run& run) {
    return integer_of(evaluate_token(condition, run.view(), true)) != 0;
}

// Passes an `end` of a body on to the enclosing run; true when it happened.
bool propagate_end(Run& run, bool ended, std::optional<Value>& returned) {
    if (!ended) return false;
    run.ended = true;
    run.result = std::move(returned);
    return true;
}
bool propagate_end(Run& run, BlockResult& body) { return propagate_end(run, body.ended, body.returned); }
bool propagate_end(Run& run, Run& pass) { return propagate_end(run, pass.ended, pass.result); }

// The one statement of a body that only ends its block with a value (`end
// value`, with nothing else but empty statements), or nullptr.
const Statement* lone_end_with_value(const StatementList& body) {
    if (body.worded.size() != 1) return nullptr;
    const Statement& statement = *body.worded.front().statement;
    if (statement.words.size() != 2 || keyword_of(*statement.words.front()) != Keyword::End) return nullptr;
    return &statement;
}

// Whether a block entered from the run would see exactly what the run sees:
// the run rebound no GlobalTable name, which the block would not see.
bool block_sees_run_view(const Run& run) {
    if (g_global_cells == 0) return true;
    bool sees = true;
    run.scope.shared->for_each_cell([&](const NameCell* cell) {
        if (cell->frame != 0 && cell->name->global_slot >= 0) sees = false;
    });
    return sees;
}

// The lone statement's run: the checks before it, then its value evaluated in
// the view given straight into the enclosing run's result.
[[gnu::always_inline]] inline void end_in_view(Run& run, const View& view, Run& checked, const Statement& statement,
                                               const CompiledExpression*& value) {
    check_before_statement(checked);
    try {
        if (!value) value = &compiled_expression(*statement.words[1]);
        end_with_compiled(run, view, *value);
    } catch (VelkError& error) {
        note_statement(error.trace, statement);
        throw;
    } catch (const std::bad_alloc&) {
        raise_out_of_memory(statement);
    }
}

// A compare body that is one `end value`: the block run's steps, with the
// value evaluated straight into the enclosing run's result. When the block
// would see what the run sees, the run itself serves as the block: that
// usual case is inline, the block of its own out of line.
[[gnu::noinline]] void run_lone_end_in_block(Run& run, const Statement& statement, const CompiledExpression*& value) {
    check_stack_depth();
    Frame block;
    Run inner(run.view(), block, false);
    run_pass_with(inner, [&] { end_in_view(run, inner.view(), inner, statement, value); });
}
// `value` is the lone end's compiled value, once compiled.
[[gnu::always_inline]] inline void run_lone_end(Run& run, const Statement& statement, const CompiledExpression*& value) {
    if (!block_sees_run_view(run)) return run_lone_end_in_block(run, statement, value);
    check_stack_depth();
    count_block_run();
    BlockDepth depth;
    end_in_view(run, run.view(), run, statement, value);  // no GlobalTable name to drop
}

// The compiled compare: the body's block run in a frame of its own (out of
// line), or the lone `end` above.
[[gnu::noinline]] void run_compiled_block_body(Run& run, const StatementList& body) {
    check_stack_depth();
    Frame block;
    Run inner(run.view(), block, false);
    run_compiled_pass(inner, body);
    propagate_end(run, inner);
}

}  // namespace

void run_planned_compare(Run& run, const Statement& statement, const StatementPlan& plan) {
    if (!compiled_truth(*plan.value, run.view())) return;
    if (!plan.body) {
        plan.body = &split_inner(*statement.words[2]);
        plan.lone_end = lone_end_with_value(*plan.body);
    }
    if (plan.lone_end) return run_lone_end(run, *plan.lone_end, plan.lone_value);
    run_compiled_block_body(run, *plan.body);
}

// The compiled form runs a complete compare through its own plan.
void run_compare(Run& run, const Statement& statement) {
    require_operands(statement, 2, "compare (condition) { block }");
    if (!holds(*statement.words[1], run)) return;
    VariableTable table = block_table(run);
    BlockResult body = run_block(split_inner(*statement.words[2]), &table, nullptr);
    propagate_end(run, body);
}

namespace {

// The operands of an until's condition that is one variable or constant, or
// two of them, held from its first reading. Nothing a pass runs can change
// the tables of the run the loop is in (the passes work on the loop's own
// tables, calls and blocks on copies of theirs), so every later reading would
// find the same bindings, whose Values may have changed in place, and the
// same constants.
struct HeldCondition {
    const Value* left = nullptr;
    const Value* right = nullptr;  // null for a condition of one operand
    Op op = Op::Unknown;
};

// Reads the condition's operands in place; false when it has others.
bool hold_condition(const CompiledExpression& condition, const View& view, HeldCondition& held) {
    if (condition.single) {
        held.left = single_in_place(condition, view);
        return held.left != nullptr;
    }
    if (!condition.pair) return false;
    held.op = condition.passes.front().op;
    return pair_in_place(condition.passes.front(), view, held.left, held.right);
}

inline bool held_truth(const HeldCondition& held) {
    if (!held.right) return integer_of(*held.left) != 0;
    return operands_truth(*held.left, *held.right, held.op);
}

// The compiled until: the loop's frame is the loop table, which keeps the
// names the passes create; each pass rebinds in a frame of its own, whose
// bindings end with the pass, so its shared side is the snapshot of the loop
// table taken as it began. Every pass is that one frame, emptied as a pass
// ends (the condition, read in the enclosing run, sees neither); a pass that
// does not end leaves no result, so one Run serves them all.
struct UntilPasses {
    Run& run;
    Frame loop;
    Frame pass_frame;
    Run pass;

    explicit UntilPasses(Run& enclosing)
        : run(enclosing),
          pass(frame_view(frame_view(enclosing.view(), loop, false), pass_frame, false), Scope{&pass_frame, &loop, 0}) {}
    // One pass of the body; true when an `end` in it ended the loop.
    [[gnu::always_inline]] bool run_one(const StatementList& body) {
        pass.scope.pass_start = g_cells_made;
        count_block_run();
        BlockDepth depth;
        run_worded_statements(pass, body);
        pass_frame.clear();
        return propagate_end(run, pass);
    }
};

// The passes while the condition holds, once it held: the body is split
// then, and the loop's frames are made. The first reading comes before
// them, which changes nothing it can see (they hold nothing yet, and a
// call in the condition sees no frame above the enclosing run's anyway), so
// a loop that never runs costs its condition alone.
template <typename Holds>
[[gnu::always_inline]] inline void run_until_passes(Run& run, const Token& block, Holds holds) {
    const StatementList& body = split_inner(block);
    UntilPasses loop(run);
    do {
        if (loop.run_one(body)) return;
    } while (holds());
}

void run_compiled_until(Run& run, const CompiledExpression& condition, const Token& block) {
    check_stack_depth();
    HeldCondition held;
    if (hold_condition(condition, run.view(), held)) {
        if (!held_truth(held)) return;
        return run_until_passes(run, block, [held] { return held_truth(held); });
    }
    if (!compiled_truth(condition, run.view())) return;
    run_until_passes(run, block, [&] { return compiled_truth(condition, run.view()); });
}

}  // namespace

void run_planned_until(Run& run, const Statement& statement, const StatementPlan& plan) {
    run_compiled_until(run, *plan.value, *statement.words[2]);
}

void run_until(Run& run, const Statement& statement) {
    require_operands(statement, 2, "until (condition) { block }");
    const Token& condition = *statement.words[1];
    const Token& block = *statement.words[2];
    if (g_compiled_form) return run_compiled_until(run, compiled_expression(condition), block);
    VariableTable table = block_table(run);
    while (holds(condition, run)) {
        BlockResult body = run_block(split_inner(block), &table, &table);
        if (propagate_end(run, body)) return;
    }
}

namespace {

// The passes of a compiled each. The loop's frame is the loop table
// (`element` and the passes' rebindings stay in it for the next pass); each
// pass creates names in a frame of its own, every pass the same frame,
// emptied as a pass ends, seen alike. A GlobalTable name a pass rebinds is
// bound in the loop table. A pass that does not end leaves no result, so one
// Run serves them all.
struct EachPasses {
    Run& run;
    const StatementList& body;
    Frame loop;
    Frame pass_frame;
    Run pass;
    NameCell* element = nullptr;  // the loop's binding of `element`, once made; a pass rebinds it in place

    EachPasses(Run& enclosing, const StatementList& statements)
        : run(enclosing), body(statements), pass(pass_view(enclosing.view(), loop, pass_frame), Scope{&loop, &pass_frame, 0}) {}
    static View pass_view(const View& from, Frame& loop, Frame& pass_frame) {
        View view = frame_view(frame_view(from, loop, false), pass_frame, false);
        view.own_frame = loop.number;
        return view;
    }
    void bind(ValueRef value) {
        if (element) {
            element->value = std::move(value);
        } else {
            element = loop.push(element_name, std::move(value), CellSide::Shared);
        }
    }
    // One pass of the body; true when an `end` in it ended the loop.
    bool run_one() {
        loop.drop_global_names();  // the loop table's, rebound by the pass before
        run_compiled_pass(pass, body);
        pass_frame.clear();
        return propagate_end(run, pass);
    }
};

// The passes over a text's bytes, each bound to a one-byte string of its own.
// The string made for a byte is made again for the next when nothing but
// this loop holds it any more: it is then a new Value to everything there is.
void each_byte(EachPasses& passes, const SharedText& text) {
    ValueRef last;  // the string made for the byte before
    for (char byte : text.str()) {
        std::uint32_t holders = 1 + (passes.element && passes.element->value == last);
        if (last && last->ref_count == holders) {
            Value& string = *last;
            if (string.type() == Tag::String && string.is_plain()) {
                string.text_to_change() = SharedText::of_byte(static_cast<unsigned char>(byte));
            } else {
                string = make_byte_string(static_cast<unsigned char>(byte));
            }
            if (holders == 1) passes.bind(last);
        } else {
            last = new_ref(make_byte_string(static_cast<unsigned char>(byte)));
            passes.bind(last);
        }
        if (passes.run_one()) return;
    }
}

// The compiled each: the sequence is held as it stands (copy-on-write keeps
// it so when the body changes the list), not copied, and a string's one-byte
// elements are made as they are reached. The body is split when there is a
// first element.
void run_compiled_each(Run& run, const Statement& statement, const CompiledExpression& collection_expression) {
    Value scratch;
    const Value& collection = evaluate_compiled(collection_expression, run.view(), true, scratch);
    bool is_string = collection.type() == Tag::String;
    SharedText text = is_string ? collection.text() : SharedText();
    ItemList items = is_string ? ItemList() : collection.items();
    check_stack_depth();
    if (is_string ? text.empty() : items.empty()) return;
    EachPasses passes(run, split_inner(*statement.words[2]));
    if (is_string) return each_byte(passes, text);
    for (const ValueRef& item : items) {
        passes.bind(item);
        if (passes.run_one()) return;
    }
}

}  // namespace

void run_planned_each(Run& run, const Statement& statement, const StatementPlan& plan) {
    run_compiled_each(run, statement, *plan.value);
}

void run_each(Run& run, const Statement& statement) {
    require_operands(statement, 2, "each (collection) { block }");
    if (g_compiled_form) return run_compiled_each(run, statement, compiled_expression(*statement.words[1]));
    Value collection = evaluate_token(*statement.words[1], run.view(), true);
    RefVector elements;
    if (collection.type() == Tag::String) {
        elements.reserve(collection.text().size());
        for (char c : collection.text()) elements.push_back(new_ref(make_string(std::string(1, c))));
    } else {
        elements.assign(collection.items().begin(), collection.items().end());
    }
    VariableTable table = block_table(run);
    for (ValueRef& element : elements) {
        table.set(element_name, element);
        BlockResult body = run_block(split_inner(*statement.words[2]), &table, nullptr);
        if (propagate_end(run, body)) return;
    }
}
