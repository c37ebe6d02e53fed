// tests/differential/generator.cpp — one whole program: main.VELK, the files
// it reads and its standard input.
#include "generator.h"

Generator::Generator(std::uint64_t seed) : rng_(seed) {}

Program Generator::generate() {
    frames_.assign(1, {});
    Block main;
    out_ = &main;
    if (rng_.chance(12)) {
        input_lines_ = rng_.between(1, 4);
        for (int i = 0; i < input_lines_; ++i) program_.input += safe_word(12) + (rng_.chance(10) ? "\r\n" : "\n");
    }
    if (rng_.chance(20)) {
        std::string data;
        for (int i = rng_.between(0, 3); i > 0; --i) data += safe_word(10) + "\n";
        program_.files.push_back({"data.txt", data + (rng_.chance(50) ? "last" : "")});
    }
    if (rng_.chance(8)) {
        // A name that looks like a number hides the literal from here on.
        // Only literals that no loop counter or recursion relies on, bound
        // to small positive integers, so every use stays defined.
        std::string literal = rng_.pick(std::vector<std::string>{"7", "11", "12"});
        emit(Stmt::line(literal + " = " + std::to_string(rng_.between(2, 9))));
        emit(Stmt::line("$print$((" + literal + " + 1))"));
    }
    if (rng_.chance(5)) {
        // The target is made before the value is read: an unbound name
        // assigned to itself is an unspecified value.
        emit(Stmt::line("self0 = self0"));
        emit(Stmt::line("$print$($typeof$(self0))"));
    }
    statements(rng_.between(8, 30));
    if (!ended_) {
        switch (rng_.weighted({88, 9, 3})) {
        case 0: break;
        case 1: deliberate_error(); break;
        default: emit(Stmt::line(rng_.chance(50) ? "end" : "end " + int_literal())); break;
        }
    }
    if (ended_ && rng_.chance(50)) emit(Stmt::line("$print$(\"not reached\")"));
    program_.main = render_block(main);
    return program_;
}
