// tests/differential/case_text.h — a shrunk program written as a script case
// (the format of tests/script_runner.cpp), with the reference binary's
// output as the expected one, ready to keep under tests/scripts/.
#pragma once

#include <string>

#include "program.h"
#include "run_compare.h"

std::string case_text(const std::string& name, const Program& program, const RunResult& reference);
