// tests/script_runner.cpp — runs the script cases: each case is a VELK program
// (written as main.VELK of a fresh temporary directory, with optional extra
// files and standard input), run by the real binary; standard output must match
// byte for byte, the exit code must match, and standard error must contain the
// given text.
//
// Case files (*.cases) hold any number of cases:
//   === name of the case
//   --- main.VELK            the program (omit it to start without main.VELK)
//   --- shell-main           main.VELK holding the built-in shell, as a first
//                            start of the binary in an empty directory writes it
//   --- file lib/m.VELK      another file to create before the run
//   --- library              the standard library (the runner's --library
//                            folder) copied into lib/ before the run
//   --- stdin                standard input
//   --- stdout               expected output after the start-up lines (the
//                            banner and the progress lines of reading main.VELK)
//   --- raw-stdout           expected output, the whole of it
//   --- stderr               text that standard error must contain
//   --- exit 1               expected exit code (default 0)
//   --- expect-file NAME     content the file must have after the run
//   --- file-starts NAME     text the file must begin with after the run
//   --- absent NAME          the path must not exist after the run
// In expected output, @DIR@ stands for the case's directory as the program
// sees it (the shell prints it in its prompt), and a line @ALSO NAME@ for the
// lines `also "NAME"` prints while it reads the library's lib/NAME.VELK.
// Section text is its lines, each ending in a line feed; empty lines at the end
// of a case only separate it from the next. A header may add flags: -n drops
// the last line feed, -e reads \e \r \n \t \a \0 \\ \xHH.
#include "child_process.h"
#include "library_files.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Section {
    std::string kind;
    std::string argument;
    std::string text;
};

struct Case {
    std::string name;
    std::string origin;  // file:line
    std::vector<Section> sections;
};

std::string unescape(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        char c = text[++i];
        switch (c) {
        case 'e': out += '\x1b'; break;
        case 'r': out += '\r'; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'a': out += '\a'; break;
        case '0': out += '\0'; break;
        case 'x':
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
            break;
        default: out += c;
        }
    }
    return out;
}

Section parse_header(const std::string& line, bool& no_newline, bool& escapes) {
    std::istringstream words(line.substr(4));
    Section section;
    words >> section.kind;
    std::string word;
    no_newline = escapes = false;
    while (words >> word) {
        if (word == "-n") no_newline = true;
        else if (word == "-e") escapes = true;
        else section.argument = word;
    }
    return section;
}

std::vector<Case> read_cases(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<Case> cases;
    std::string line;
    int number = 0;
    bool no_newline = false, escapes = false;
    auto finish_section = [&](bool case_ends) {
        if (cases.empty() || cases.back().sections.empty()) return;
        std::string& text = cases.back().sections.back().text;
        // Empty lines before the next case only separate cases.
        while (case_ends && text.size() >= 2 && text.compare(text.size() - 2, 2, "\n\n") == 0) text.pop_back();
        if (case_ends && text == "\n") text.clear();
        if (no_newline && !text.empty()) text.pop_back();
        if (escapes) text = unescape(text);
    };
    while (std::getline(in, line)) {
        ++number;
        if (line.rfind("=== ", 0) == 0) {
            finish_section(true);
            no_newline = escapes = false;
            cases.push_back(Case{line.substr(4), file.filename().string() + ":" + std::to_string(number), {}});
        } else if (line.rfind("--- ", 0) == 0 && !cases.empty()) {
            finish_section(false);
            cases.back().sections.push_back(parse_header(line, no_newline, escapes));
        } else if (!cases.empty() && !cases.back().sections.empty()) {
            cases.back().sections.back().text += line + "\n";
        }
    }
    finish_section(true);
    return cases;
}

Outcome run_binary(const std::string& binary, const fs::path& dir, const std::string& input) {
    return run_in_folder(binary, dir.string(), input, 60);
}

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

fs::path make_case_dir() {
    std::string dir_text = (fs::temp_directory_path() / "velk-case-XXXXXX").string();
    if (!mkdtemp(dir_text.data())) std::abort();
    return dir_text;
}

// The shell text that the binary writes as main.VELK at a first start in an
// empty directory; taken once per run of the runner.
const std::string& built_in_shell(const std::string& binary) {
    static std::string shell;
    static bool taken = false;
    if (!taken) {
        taken = true;
        fs::path dir = make_case_dir();
        run_binary(binary, dir, "");
        shell = read_file(dir / "main.VELK");
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    return shell;
}

std::string replace_all(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

std::string visible(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (c == '\n') out += "\\n\n";
        else if (c < 32 || c == 127) {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02x", c);
            out += code;
        } else out += static_cast<char>(c);
    }
    return out;
}

// The expected output with each line @ALSO NAME@ replaced by the reading of
// the library's module NAME; an unknown module is a failure.
std::string with_module_readings(const std::string& text, const LibraryFiles& library,
                                 std::vector<std::string>& failures) {
    const std::string mark = "@ALSO ";
    std::string out;
    std::size_t start = 0;
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, start)) {
        std::size_t close = text.find("@\n", at + mark.size());
        if (close == std::string::npos) break;
        std::string name = text.substr(at + mark.size(), close - at - mark.size());
        std::string reading = module_reading(library, name);
        if (reading.empty()) failures.push_back("the library has no module '" + name + "'");
        out += text.substr(start, at - start) + reading;
        start = close + 2;
    }
    return out + text.substr(start);
}

// Returns the list of failures of one case (empty when it passed).
std::vector<std::string> run_case(const std::string& binary, const LibraryFiles& library, const Case& c) {
    fs::path dir = make_case_dir();
    std::string input, program;
    bool has_program = false;
    std::vector<std::string> failures;
    for (const Section& s : c.sections) {
        if (s.kind == "main.VELK" || s.kind == "file" || s.kind == "shell-main") {
            fs::path target = dir / (s.kind == "file" ? s.argument : "main.VELK");
            fs::create_directories(target.parent_path());
            std::string text = s.kind == "shell-main" ? built_in_shell(binary) : s.text;
            if (s.kind == "shell-main" && text.empty()) failures.push_back("a first start wrote no main.VELK");
            std::ofstream(target, std::ios::binary) << text;
            if (s.kind != "file") {
                program = text;
                has_program = true;
            }
        } else if (s.kind == "stdin") {
            input = s.text;
        } else if (s.kind == "library") {
            if (library.empty()) failures.push_back("the case needs the library: give the runner --library FOLDER");
            copy_library(library, dir.string());
        }
    }
    Outcome outcome = run_binary(binary, dir, input);
    std::error_code no_canonical;
    std::string seen_dir = fs::canonical(dir, no_canonical).string();
    int expected_exit = 0;
    if (outcome.timed_out) failures.push_back("timed out");
    if (outcome.err.find("Sanitizer") != std::string::npos) failures.push_back("sanitizer report: " + outcome.err);
    for (const Section& s : c.sections) {
        if (s.kind == "stdout" || s.kind == "raw-stdout") {
            std::string expected = with_module_readings(replace_all(s.text, "@DIR@", seen_dir), library, failures);
            if (s.kind == "stdout" && has_program) expected = startup_lines(program) + expected;
            if (outcome.out != expected) {
                failures.push_back("stdout differs\n--- expected:\n" + visible(expected) + "\n--- actual:\n" +
                                   visible(outcome.out));
            }
        } else if (s.kind == "stderr") {
            std::string wanted = s.text;
            if (!wanted.empty() && wanted.back() == '\n') wanted.pop_back();
            if (outcome.err.find(wanted) == std::string::npos) {
                failures.push_back("stderr lacks '" + wanted + "', got: " + visible(outcome.err));
            }
        } else if (s.kind == "exit") {
            expected_exit = std::stoi(s.argument);
        } else if (s.kind == "expect-file") {
            std::string actual = read_file(dir / s.argument);
            if (!fs::exists(dir / s.argument) || actual != s.text) {
                failures.push_back("file " + s.argument + " differs: " + visible(actual));
            }
        } else if (s.kind == "file-starts") {
            std::string actual = read_file(dir / s.argument);
            if (actual.compare(0, s.text.size(), s.text) != 0) {
                failures.push_back("file " + s.argument + " does not begin as expected: " + visible(actual));
            }
        } else if (s.kind == "absent") {
            if (fs::exists(fs::symlink_status(dir / s.argument))) failures.push_back(s.argument + " exists");
        }
    }
    if (exit_status(outcome) != expected_exit) {
        failures.push_back("exit code " + std::to_string(exit_status(outcome)) + ", expected " +
                           std::to_string(expected_exit) + "; stderr: " + visible(outcome.err));
    }
    std::error_code ignored;
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(dir, ignored);
    return failures;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    LibraryFiles library;
    if (!take_library_option(args, library, "velk_script_runner")) return 2;
    if (args.size() < 2) {
        std::cerr << "usage: velk_script_runner [--library LIB_FOLDER] VELK_BINARY CASES_DIR [NAME_FILTER]\n";
        return 2;
    }
    std::string binary = fs::absolute(args[0]).string();
    std::string filter = args.size() > 2 ? args[2] : "";
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(args[1])) {
        if (entry.path().extension() == ".cases") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    int passed = 0, failed = 0;
    for (const fs::path& file : files) {
        for (const Case& c : read_cases(file)) {
            if (!filter.empty() && c.name.find(filter) == std::string::npos) continue;
            std::vector<std::string> failures = run_case(binary, library, c);
            if (failures.empty()) {
                ++passed;
                continue;
            }
            ++failed;
            std::cout << "FAIL " << c.origin << " " << c.name << "\n";
            for (const std::string& failure : failures) std::cout << "  " << failure << "\n";
        }
    }
    std::cout << passed << " passed, " << failed << " failed\n";
    return failed == 0 && passed > 0 ? 0 : 1;
}
