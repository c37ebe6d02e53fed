// tests/differential/shrinker_test.cpp — the shrinker on synthetic failures:
// it must keep exactly what the failure needs.
#include "shrinker.h"

#include <gtest/gtest.h>

namespace {

// Exact match, leading spaces included.
bool has(const Lines& lines, const std::string& wanted) {
    for (const std::string& line : lines) {
        if (line == wanted) return true;
    }
    return false;
}

// False as soon as a '}' comes before the '{' it would close, and also when braces remain open at
// the end.
bool balanced(const Lines& lines) {
    int depth = 0;
    for (const std::string& line : lines) {
        for (char c : line) {
            depth += c == '{' ? 1 : c == '}' ? -1 : 0;
            if (depth < 0) return false;
        }
    }
    return depth == 0;
}

TEST(Shrinker, KeepsOnlyTheLinesTheFailureNeeds) {
    Lines lines;
    // Lines "x0 = 0" through "x39 = 39", with two of them replaced so the lines the failure needs
    // sit far apart.
    for (int i = 0; i < 40; ++i) lines.push_back(std::string("x").append(std::to_string(i)).append(" = ").append(std::to_string(i)));
    lines[7] = "a = 1";
    lines[31] = "b = 2";
    ShrinkBudget budget;
    Lines shrunk = shrink_lines(lines, [](const Lines& l) { return has(l, "a = 1") && has(l, "b = 2"); }, budget);
    EXPECT_EQ(shrunk, (Lines{"a = 1", "b = 2"}));
}

TEST(Shrinker, RemovesAndUnwrapsBracedBlocks) {
    Lines lines = {"f = {", "    y = 2", "    compare (y > 1) {", "        boom", "    }", "}", "g = {", "    z = 3", "}"};
    ShrinkBudget budget;
    // Requiring balance means braces can only go in pairs, so the result shows that whole blocks
    // were dropped or unwrapped around "boom".
    Lines shrunk = shrink_lines(lines, [](const Lines& l) { return balanced(l) && has(l, "        boom"); }, budget);
    EXPECT_EQ(shrunk, (Lines{"        boom"}));
}

TEST(Shrinker, SimplifiesChainsStringsAndNumbers) {
    Lines lines = {"$print$((12 + (boom * 3) - 4))", "s = \"a long text\"", "n = 250"};
    ShrinkBudget budget;
    auto fails = [](const Lines& l) {
        // The size check keeps all three lines, so only token simplification can act: the chain
        // shrinks to "(boom * 3)" and then to "boom", the string empties and 250 becomes 1.
        return l.size() == 3 && l[0].find("boom") != std::string::npos && l[1].rfind("s = ", 0) == 0 &&
               l[2].rfind("n = ", 0) == 0;
    };
    EXPECT_EQ(shrink_lines(lines, fails, budget), (Lines{"$print$(boom)", "s = \"\"", "n = 1"}));
}

TEST(Shrinker, DropsFilesAndInputTheFailureDoesNotNeed) {
    Program program;
    program.main = "also \"m\"\n$print$(1)\n";
    // Only the first file holds "boom"; "data.txt" and the input play no part in the failure.
    program.files = {{"lib/m.VELK", "x = 1\nboom\ny = 2\n"}, {"data.txt", "unused\n"}};
    program.input = "line\n";
    ShrinkBudget budget;
    Program shrunk = shrink_program(program, [](const Program& p) {
        for (const auto& file : p.files) {
            if (file.second.find("boom") != std::string::npos && p.main.find("also \"m\"") != std::string::npos) return true;
        }
        return false;
    }, budget);
    EXPECT_EQ(shrunk.main, "also \"m\"\n");
    ASSERT_EQ(shrunk.files.size(), 1u);
    EXPECT_EQ(shrunk.files[0].second, "boom\n");
    EXPECT_EQ(shrunk.input, "");
}

TEST(Shrinker, StopsWhenTheBudgetIsSpent) {
    Lines lines(50, "line");
    int probes = 0;
    // With a predicate that never holds and 10 probes, exactly 10 calls are made: once take()
    // fails, still_fails is no longer called.
    ShrinkBudget budget{10};
    shrink_lines(lines, [&](const Lines&) { ++probes; return false; }, budget);
    EXPECT_EQ(probes, 10);
}

}  // namespace
