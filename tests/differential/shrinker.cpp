// tests/differential/shrinker.cpp — line removal in halving chunks, removal
// and unwrapping of braced blocks, and token simplification, repeated until
// nothing more can go.
#include "shrinker.h"

#include <algorithm>
#include <cctype>

namespace {

// Net count of opening minus closing braces on the line, with no regard for quotes: "f = {" gives
// 1, "} else {" gives 0 and "}}" gives -2.
int brace_balance(const std::string& line) {
    int balance = 0;
    for (char c : line) balance += c == '{' ? 1 : c == '}' ? -1 : 0;
    return balance;
}

// Copy of the lines with the half-open range [from, to) left out; the iterator arithmetic needs
// from <= to <= lines.size().
Lines without(const Lines& lines, std::size_t from, std::size_t to) {
    Lines out(lines.begin(), lines.begin() + static_cast<long>(from));
    out.insert(out.end(), lines.begin() + static_cast<long>(to), lines.end());
    return out;
}

// Delta debugging over runs of lines: tries dropping each run of chunk lines in turn and keeps any
// drop for which still_fails holds, then halves chunk and passes again until a pass with chunk 1
// is done.
bool remove_chunks(Lines& lines, const std::function<bool(const Lines&)>& still_fails, ShrinkBudget& budget) {
    bool changed = false;
    // The sizes come from the length at entry and halve by integer division: 40 lines give chunks
    // of 20, 10, 5, 2 and 1, and 0 or 1 lines start straight at 1.
    for (std::size_t chunk = std::max<std::size_t>(lines.size() / 2, 1);; chunk /= 2) {
        for (std::size_t start = 0; start < lines.size();) {
            Lines candidate = without(lines, start, std::min(start + chunk, lines.size()));
            // take() is asked first, so a spent budget makes no probe and start just moves on,
            // which still lets both loops end.
            if (budget.take() && still_fails(candidate)) {
                // start stays put on success, because the lines after the dropped run have moved
                // down to start.
                lines = candidate;
                changed = true;
            } else {
                start += chunk;
            }
        }
        // Needed to stop: halving 1 would give chunk 0, and start += 0 would never move.
        if (chunk == 1) break;
    }
    return changed;
}

// The line that closes the block opened on line i, or lines.size().
std::size_t block_end(const Lines& lines, std::size_t i) {
    // Depth counts line i itself, so the result is the first line where the running balance falls
    // to zero or below: "f = {", "y", "}" gives 1, 1, 0 and returns index 2.
    int depth = 0;
    for (std::size_t j = i; j < lines.size(); ++j) {
        depth += brace_balance(lines[j]);
        if (depth <= 0) return j;
    }
    return lines.size();
}

// For each line that opens more braces than it closes, first tries dropping the whole block
// through its closing line, and if the failure is lost, tries dropping only the opening and
// closing lines so the body stays.
bool remove_blocks(Lines& lines, const std::function<bool(const Lines&)>& still_fails, ShrinkBudget& budget) {
    bool changed = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (brace_balance(lines[i]) <= 0) continue;
        std::size_t end = block_end(lines, i);
        // A block that never closes is left alone.
        if (end >= lines.size() || end == i) continue;
        Lines dropped = without(lines, i, end + 1);
        if (budget.take() && still_fails(dropped)) {
            lines = dropped;
            changed = true;
            // Makes the loop's ++i land on i again, now holding the line that followed the dropped
            // block; at i == 0 the unsigned value wraps and ++i brings it back to 0.
            --i;
            continue;
        }
        // Keep the body, drop the lines around it.
        if (brace_balance(lines[end]) != -1) continue;
        // The closing line goes first so that i still points at the opener; dropping line i first
        // would move the closer to end - 1.
        Lines unwrapped = without(without(lines, end, end + 1), i, i + 1);
        if (budget.take() && still_fails(unwrapped)) {
            lines = unwrapped;
            changed = true;
        }
    }
    return changed;
}

// Returns the index of the ')' that brings the count back to zero, counting from open, or npos if
// the line ends first; callers pass the index of a '('. Quotes are not skipped.
std::size_t matching_paren(const std::string& line, std::size_t open) {
    int depth = 0;
    for (std::size_t i = open; i < line.size(); ++i) {
        depth += line[i] == '(' ? 1 : line[i] == ')' ? -1 : 0;
        if (depth == 0) return i;
    }
    return std::string::npos;
}

// The tokens of a chain at its own level.
std::vector<std::string> chain_tokens(const std::string& inner) {
    // Splits at spaces that are at depth 0 and outside quotes: "12 + (boom * 3) - 4" gives "12",
    // "+", "(boom * 3)", "-", "4". A run of spaces yields no empty tokens.
    std::vector<std::string> tokens;
    std::string token;
    int depth = 0;
    char quote = 0;
    for (char c : inner) {
        // Inside a quote only the same quote character ends it, so brackets within a string do not
        // change depth.
        if (quote) quote = c == quote ? 0 : quote;
        else if (c == '"' || c == '\'') quote = c;
        else if (c == '(' || c == '{') ++depth;
        else if (c == ')' || c == '}') --depth;
        if (c == ' ' && depth == 0 && !quote) {
            if (!token.empty()) tokens.push_back(token);
            token.clear();
        } else {
            token += c;
        }
    }
    if (!token.empty()) tokens.push_back(token);
    return tokens;
}

// Simpler versions of one line: a chain replaced by one of its operands, a
// string literal emptied, a number made 1.
std::vector<std::string> simpler_lines(const std::string& line) {
    std::vector<std::string> out;
    for (std::size_t open = line.find('('); open != std::string::npos; open = line.find('(', open + 1)) {
        // A '(' right after '$' opens the arguments of a call such as $print$(, which are not a
        // chain.
        if (open > 0 && line[open - 1] == '$') continue;
        std::size_t close = matching_paren(line, open);
        if (close == std::string::npos) continue;
        std::vector<std::string> tokens = chain_tokens(line.substr(open + 1, close - open - 1));
        // Fewer than three tokens cannot be operand, operator, operand.
        if (tokens.size() < 3) continue;
        // Operands sit at even positions, or odd ones after a leading "not". For "$print$((12 +
        // (boom * 3) - 4))" the outer chain yields "$print$(12)", "$print$((boom * 3))" and
        // "$print$(4)".
        for (std::size_t t = tokens.front() == "not" ? 1 : 0; t < tokens.size(); t += 2) {
            out.push_back(line.substr(0, open) + tokens[t] + line.substr(close + 1));
        }
    }
    // Each quoted run ends at the next copy of its own quote character; a non-empty one is emptied
    // with both quotes kept, so "s = \"a long text\"" gives "s = \"\"". An unclosed quote ends the
    // scan.
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '"' && line[i] != '\'') continue;
        std::size_t end = line.find(line[i], i + 1);
        if (end == std::string::npos) break;
        if (end > i + 1) out.push_back(line.substr(0, i + 1) + line.substr(end));
        i = end;
    }
    for (std::size_t i = 0; i < line.size(); ++i) {
        // A digit right after a letter or digit belongs to a name such as v12 and is skipped; a
        // whole run of digits becomes 1, so "n = 250" gives "n = 1". A lone 1 is not offered
        // again.
        if (!std::isdigit(static_cast<unsigned char>(line[i])) || (i > 0 && std::isalnum(static_cast<unsigned char>(line[i - 1])))) continue;
        std::size_t end = i;
        while (end < line.size() && std::isdigit(static_cast<unsigned char>(line[end]))) ++end;
        if (end - i > 1 || line[i] != '1') out.push_back(line.substr(0, i) + "1" + line.substr(end));
        i = end;
    }
    return out;
}

// For each line, takes the first simpler version that still fails and then asks again from that
// version, until none is accepted. Each accepted version is shorter or has a number turned into 1,
// and 1 is never offered again, so the loop ends.
bool simplify_tokens(Lines& lines, const std::function<bool(const Lines&)>& still_fails, ShrinkBudget& budget) {
    bool changed = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        for (bool again = true; again;) {
            again = false;
            for (const std::string& simpler : simpler_lines(lines[i])) {
                Lines candidate = lines;
                candidate[i] = simpler;
                if (budget.take() && still_fails(candidate)) {
                    lines = candidate;
                    changed = again = true;
                    break;
                }
            }
        }
    }
    return changed;
}

}  // namespace

// Splits at '\n' with no empty last line for a trailing line feed: "a\n\nb\n" gives "a", "", "b",
// and "" gives no lines.
Lines split_lines(const std::string& text) {
    Lines lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Puts a line feed after every line, so text that had no final line feed gains one on a round
// trip.
std::string join_lines(const Lines& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// Each round runs all three passes, and the round repeats until none of them changes anything or
// the budget is gone.
Lines shrink_lines(Lines lines, const std::function<bool(const Lines&)>& still_fails, ShrinkBudget& budget) {
    for (bool progress = true; progress && budget.probes > 0;) {
        progress = remove_chunks(lines, still_fails, budget);
        // The pass call comes before || so that progress from an earlier pass cannot skip it.
        progress = remove_blocks(lines, still_fails, budget) || progress;
        progress = simplify_tokens(lines, still_fails, budget) || progress;
    }
    return lines;
}

// Up to three rounds. Each round shrinks main, then for each file either drops it whole or shrinks
// its lines, then tries clearing the input.
Program shrink_program(Program program, const std::function<bool(const Program&)>& still_fails, ShrinkBudget& budget) {
    for (int round = 0; round < 3 && budget.probes > 0; ++round) {
        Lines before = split_lines(program.main);
        // program is captured by reference, so each candidate main is tested together with the
        // current files and input.
        Lines main = shrink_lines(before, [&](const Lines& lines) {
            Program candidate = program;
            candidate.main = join_lines(lines);
            return still_fails(candidate);
        }, budget);
        // main is written back before the files are worked on, so file probes run against the
        // shrunk main.
        program.main = join_lines(main);
        for (std::size_t f = 0; f < program.files.size();) {
            Program dropped = program;
            dropped.files.erase(dropped.files.begin() + static_cast<long>(f));
            if (budget.take() && still_fails(dropped)) {
                program = dropped;
                // No ++f here, since the next file has moved into index f.
                continue;
            }
            Lines file = shrink_lines(split_lines(program.files[f].second), [&](const Lines& lines) {
                Program candidate = program;
                candidate.files[f].second = join_lines(lines);
                return still_fails(candidate);
            }, budget);
            program.files[f].second = join_lines(file);
            ++f;
        }
        if (!program.input.empty()) {
            Program no_input = program;
            no_input.input.clear();
            if (budget.take() && still_fails(no_input)) program = no_input;
        }
        // A round that leaves main's lines as they were ends the loop, even if files or input
        // changed in that round.
        if (main == before) break;
    }
    return program;
}
