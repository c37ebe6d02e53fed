// tests/differential/shrinker.h — makes a failing program small while it
// keeps failing the same way: delta debugging over lines, whole braced
// blocks, and simpler tokens, then the other files and the input.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "program.h"

using Lines = std::vector<std::string>;

// Probes left; shrinking stops when none are left.
struct ShrinkBudget {
    int probes = 1500;
    bool take() { return probes-- > 0; }
};

Lines split_lines(const std::string& text);
std::string join_lines(const Lines& lines);

// The smallest lines found for which still_fails holds (it holds for the
// lines given).
Lines shrink_lines(Lines lines, const std::function<bool(const Lines&)>& still_fails, ShrinkBudget& budget);

Program shrink_program(Program program, const std::function<bool(const Program&)>& still_fails, ShrinkBudget& budget);
