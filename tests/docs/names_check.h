// tests/docs/names_check.h — checks that the reference has a heading for every
// statement keyword, every operator and every global name of the binary.
#pragma once

#include <string>

// Prints each name that no heading of the reference shows (as `name` inside a
// line beginning with "#") and returns the number of such names, or -1 when
// the binary gave no global names.
int report_missing_names(const std::string& binary, const std::string& reference_path);
