// tests/differential/literals.cpp — number and string literals.
//
// String literals hold only characters that survive every place a literal can
// stand: no quotes, brackets or braces (inside parentheses the splitter counts
// brackets even within quotes), no "$" (a call text is cut there), no line
// break. The same characters read back unchanged from list and object text.
#include "generator.h"

std::string Generator::int_literal() {
    switch (rng_.weighted({6, 3, 2, 1})) {
    case 0: return std::to_string(rng_.between(0, 12));
    case 1: return std::to_string(rng_.between(-50, 200));
    case 2: return std::to_string(rng_.between(-100000, 100000));
    default: return rng_.pick(std::vector<std::string>{"2147483647", "-2147483648", "65536", "-1", "1000000007"});
    }
}

std::string Generator::float_literal() {
    switch (rng_.weighted({5, 2, 2})) {
    case 0: return std::to_string(rng_.between(-20, 20)) + "." + std::to_string(rng_.between(0, 99));
    case 1:
        return rng_.pick(std::vector<std::string>{"0.5", "2.", ".25", "0.1", "1.0e3", "2.5e-3", "-0.0", "3.14159",
                                                  "1.5x", "100.001"});
    default: return std::to_string(rng_.between(0, 9)) + "." + std::to_string(rng_.between(0, 9)) + "e" +
                    std::to_string(rng_.between(-3, 6));
    }
}

std::string Generator::safe_word(int max_len) {
    static const std::string alphabet =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .,:;!?-_+*/=<>#@%&~^|";
    int length = rng_.between(0, max_len);
    std::string word;
    for (int i = 0; i < length; ++i) {
        char c = alphabet[static_cast<std::size_t>(rng_.between(0, static_cast<int>(alphabet.size()) - 1))];
        // Two spaces in a row would survive, but one at the end of a word
        // read from list text is worth keeping simple.
        if (c == ' ' && (i == 0 || word.back() == ' ')) c = 'x';
        word += c;
    }
    return word;
}

Expr Generator::string_literal(bool single_quotes_only) {
    std::string word = rng_.chance(70) ? rng_.pick(std::vector<std::string>{"a", "ab", "abc", "hello", "x y", "VELK",
                                                                           "", "42", "no", "yes", "1.5", "key"})
                                       : safe_word(12);
    char quote = single_quotes_only || rng_.chance(35) ? '\'' : '"';
    return Expr{quote + word + quote, static_cast<int>(word.size())};
}

std::string Generator::numstr_literal() {
    std::string text = rng_.pick(std::vector<std::string>{"0", "1", "42", "-7", " 12", "3.5", "100", "7abc", "2.5e1",
                                                          "-0", "65", "+9", "8"});
    return rng_.chance(30) ? "'" + text + "'" : "\"" + text + "\"";
}
