// tests/unit/syntax/call_shape_test.cpp — the two ways of cutting a call token
// agree, and the quick one does not look at the calls nested in the text.
#include <gtest/gtest.h>

#include <string>

#include "../test_allocator.h"
#include "syntax/call_shape.h"
#include "syntax/splitter.h"

namespace {

const Token& first_token(const Ref<StatementList>& list) { return list->statements.front().tokens.front(); }

// Renders a shape as one string so that both cuts compare in a single EXPECT_EQ. Arguments and
// pass-list appear only when their flags are set, so a missing part differs from an empty one.
std::string describe(const CallShape& shape) {
    std::string text = "callee [" + std::string(shape.callee.text) + "]";
    if (shape.has_arguments) text += " arguments [" + std::string(shape.argument_text.text()) + "]";
    if (shape.has_pass_list) text += " pass-list [" + std::string(shape.pass_text.text()) + "]";
    return text;
}

TEST(CallShape, BothCutsAgree) {
    const char* calls[] = {
        "$f",          "$f$",           "$f$$",         "$f$()",           "$f$(a b)",           "$f$(a)$",
        "$f$(a)$$",    "$$f",             "$",                  "$f$(a)$L(x y)",
        "$f$L(x)",     "$f$L()",        "$f$(a)$L(x)$(b)", "$print$(\"$L\")", "$print$($Len$(x))", "$print$($str$(5))",
        "$(obj -> \"area\")$(2)", "$print$(($_whereami + \" $ \") \"nah\")", "$f$($g$(1)$L(z))", "$f$(\"a$\")",
    };
    // Each text is a single token. The list covers empty and missing parts, a bare $, dollars
    // inside quotes and calls nested in the arguments.
    for (const char* call : calls) {
        Ref<StatementList> list = split_source(call);
        const Token& token = first_token(list);
        EXPECT_EQ(describe(*cut_call(token)), describe(*cut_call_at_every_dollar(token))) << call;
    }
    Ref<StatementList> list = split_source("$f$(a \"b c\")$L(x)");
    EXPECT_EQ(describe(*cut_call(first_token(list))), "callee [f] arguments [a \"b c\"] pass-list [x]");
}

// A copy of the pieces would grow with every call nested inside.
TEST(CallShape, QuickCutAsksForMemoryIndependentOfTheNesting) {
    constexpr int kLevels = 20000;
    std::string text;
    for (int i = 0; i < kLevels; ++i) text += "$str$(";
    text += "1";
    text += std::string(kLevels, ')');
    Ref<StatementList> list = split_source(text);
    const Token& call = first_token(list);
    Ref<CallShape> shape;
    // bytes_allocated_by counts only what the cut asks of operator new, here for a text of 20000 *
    // 6 + 1 + 20000 = 140,001 characters.
    EXPECT_LT(bytes_allocated_by([&] { shape = cut_call(call); }), 4096u);
    // The argument text runs from after the outer $str$( (six characters) to before the last ), so
    // its size is the text's size less seven.
    EXPECT_EQ(shape->argument_text.text().size(), text.size() - 7);
}

}  // namespace
