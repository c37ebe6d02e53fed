// tests/differential/generator_test.cpp — the generator writes the same
// program for the same seed, and text that the splitter accepts.
#include "generator.h"

#include <gtest/gtest.h>

#include "base/error.h"
#include "syntax/splitter.h"

namespace {

TEST(Generator, SameSeedSameProgram) {
    Program a = Generator(42).generate();
    Program b = Generator(42).generate();
    EXPECT_EQ(a.main, b.main);
    EXPECT_EQ(a.files, b.files);
    EXPECT_EQ(a.input, b.input);
    EXPECT_NE(a.main, Generator(43).generate().main);
}

// Unbalanced text would end every run in a parse error before any statement
// runs, and compare nothing.
TEST(Generator, ProgramsSplitWithoutParseErrors) {
    for (std::uint64_t seed = 1; seed <= 400; ++seed) {
        Program program = Generator(seed).generate();
        EXPECT_NO_THROW(split_source(program.main)) << "seed " << seed << "\n" << program.main;
        for (const auto& [path, content] : program.files) {
            if (path.size() > 5 && path.substr(path.size() - 5) == ".VELK") {
                EXPECT_NO_THROW(split_source(content)) << "seed " << seed << " " << path;
            }
        }
    }
}

}  // namespace
