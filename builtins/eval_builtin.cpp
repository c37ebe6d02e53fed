// builtins/eval_builtin.cpp — the eval builtin: evaluates a text as one expression,
// either with the names its call table holds (the caller's variables and the
// GlobalTable entries, or only the names of the call's pass-list) or with only
// the names of a bindings list.
#include <string>

#include "base/error.h"
#include "builtins/registry.h"
#include "interp/evaluate.h"
#include "value/convert.h"

namespace {

// Each element is a list whose first item names its second item; the table
// refers to that second item itself. A later pair replaces an earlier one.
VariableTable bindings_table(const Value& bindings) {
    VariableTable names;
    for (std::size_t i = 0; i < bindings.items().size(); ++i) {
        const Value& pair = *bindings.items()[i];
        if (pair.type() != Tag::List || pair.items().size() < 2) {
            raise_error("eval: bindings element " + std::to_string(i) + " is not a list of a name and a value: " +
                        text_of(pair));
        }
        names.set(intern_name(text_of(*pair.items()[0])), pair.items()[1]);
    }
    return names;
}

Value eval(VariableTable& table) {
    std::string code = arg_text(table, 0);
    if (const Value* bindings = optional_arg(table, 1)) {
        VariableTable names = bindings_table(*bindings);
        return evaluate_expression(code, View{&names, nullptr, false}, true);
    }
    return evaluate_expression(code, View{&table, nullptr, g_call_table_has_globals}, true);
}

const BuiltinEntry entries[] = {
    {"eval", eval, reads_whole_scope},
};

}  // namespace

std::span<const BuiltinEntry> eval_builtins() { return entries; }
