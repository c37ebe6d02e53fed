// tests/docs/names_check.cpp — the reference's coverage check. The global
// names come from the binary itself (a program prints what _getvars sees in a
// call with an empty pass-list), so a builtin added later without a reference
// entry makes the check fail. Keywords and operators are the fixed sets of
// the language.
#include "names_check.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

#include "run_program.h"

namespace {

const char* const kKeywords[] = {"compare", "each", "until", "end",  "add",   "remove", "list",
                                 "where",   "index", "exec", "also", "class", "delete"};
const char* const kOperators[] = {"and", "or", "==", "!=", ">", ">=", "<", "<=", "+", "-", "*", "/", "->"};

const char* const kListGlobals =
    "g = { end $_getvars }\n"
    "all = $g$L()\n"
    "index all 0 names\n"
    "each names { $print$(element) }\n";

std::vector<std::string> global_names(const std::string& binary) {
    Outcome outcome = run_program(binary, kListGlobals, {}, "", 30);
    std::string prefix = startup_lines(kListGlobals);
    std::vector<std::string> names;
    if (exit_status(outcome) != 0 || outcome.out.compare(0, prefix.size(), prefix) != 0) return names;
    std::istringstream lines(outcome.out.substr(prefix.size()));
    for (std::string line; std::getline(lines, line);) names.push_back(line);
    return names;
}

std::string heading_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string all;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("#", 0) == 0) all += line + "\n";
    }
    return all;
}

}  // namespace

int report_missing_names(const std::string& binary, const std::string& reference_path) {
    std::vector<std::string> names = global_names(binary);
    if (names.empty()) {
        std::cout << "the binary listed no global names\n";
        return -1;
    }
    std::string headings = heading_text(reference_path);
    int missing = 0;
    auto check = [&](const std::string& what, const std::string& name) {
        if (headings.find("`" + name + "`") != std::string::npos) return;
        std::cout << "the reference has no heading for the " << what << " `" << name << "`\n";
        ++missing;
    };
    for (const char* keyword : kKeywords) check("keyword", keyword);
    for (const char* op : kOperators) check("operator", op);
    for (const std::string& name : names) check("global name", name);
    std::cout << names.size() << " global names, " << std::size(kKeywords) << " keywords and "
              << std::size(kOperators) << " operators looked up; " << missing << " missing\n";
    return missing;
}
