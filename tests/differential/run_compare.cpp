// tests/differential/run_compare.cpp — the two runs of one program and what
// counts as a failure: a timeout, a signal, a sanitizer report in either, or
// any difference in exit code, standard output, the first line of standard
// error, or the files left behind.
#include "run_compare.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Reads the file as raw bytes. A file that cannot be opened gives an empty string, the same as an
// empty file.
std::string read_whole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string replace_all(std::string text, const std::string& from, const std::string& to) {
    // An empty `from` is returned unchanged, because find of an empty string would match at every
    // position.
    if (from.empty()) return text;
    // Each search resumes just past the inserted text, so a replacement that itself contains
    // `from` is not scanned again. For example, "/tmp/a/x" with from "/tmp/a" becomes "@DIR@/x".
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

fs::path make_folder() {
    std::string pattern = (fs::temp_directory_path() / "velk-diff-XXXXXX").string();
    // mkdtemp overwrites the six X's in place and creates a new folder with a unique name. If it
    // fails, the whole process aborts.
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
}

void write_program(const fs::path& folder, const Program& program) {
    // main.VELK sits at the folder root, and each extra file goes at its own relative path once
    // its parent folders exist.
    std::ofstream(folder / "main.VELK", std::ios::binary) << program.main;
    for (const auto& [path, content] : program.files) {
        fs::path target = folder / path;
        fs::create_directories(target.parent_path());
        std::ofstream(target, std::ios::binary) << content;
    }
}

// Keys are relative paths with '/' separators. Folders get a trailing "/" and empty content, so an
// empty folder left by only one run still counts as a difference. An iteration error stops the
// walk and keeps what was gathered so far.
std::map<std::string, std::string> collect_files(const fs::path& folder, const std::string& shown_as) {
    std::map<std::string, std::string> files;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        std::string relative = fs::relative(it->path(), folder).generic_string();
        if (it->is_directory()) files[relative + "/"] = "";
        else files[relative] = replace_all(read_whole(it->path()), shown_as, kFolderPlaceholder);
    }
    return files;
}

void remove_folder(const fs::path& folder) {
    std::error_code ignored;
    for (auto it = fs::recursive_directory_iterator(folder, ignored); !ignored && it != fs::recursive_directory_iterator();
         it.increment(ignored)) {
        // Adds owner read, write and execute to every entry first, so entries a program made
        // read-only or unlistable do not block remove_all. Every error is ignored.
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::remove_all(folder, ignored);
}

// With no newline, this returns the whole text.
std::string first_line(const std::string& text) { return text.substr(0, text.find('\n')); }

// ASan and UBSan reports; the interpreter's own "velk: runtime error:" lines
// are ordinary errors of the language.
bool sanitizer_report(const std::string& err) {
    if (err.find("AddressSanitizer") != std::string::npos) return true;
    if (err.find("UndefinedBehaviorSanitizer") != std::string::npos) return true;
    std::size_t at = 0;
    while ((at = err.find("runtime error:", at)) != std::string::npos) {
        std::size_t line_start = err.rfind('\n', at);
        line_start = line_start == std::string::npos ? 0 : line_start + 1;
        // A "runtime error:" line counts as a report unless the line begins with "velk: ". So
        // "velk: runtime error: ..." is passed over, while "a.cpp:5:3: runtime error: ..." returns
        // true.
        if (err.compare(line_start, 6, "velk: ") != 0) return true;
        // Steps past the 14 characters of "runtime error:".
        at += 14;
    }
    return false;
}

std::string first_difference(const std::string& a, const std::string& b) {
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    // i is the first differing byte, or the shorter length when one text is a prefix of the other.
    // Each side shows up to 200 bytes starting at most 80 before it. For example, i = 100 shows
    // bytes 20 to 219.
    std::size_t from = i > 80 ? i - 80 : 0;
    return "at byte " + std::to_string(i) + "\n  velk:       " + visible_text(a.substr(from, 200), 300) +
           "\n  velk_plain: " + visible_text(b.substr(from, 200), 300);
}

// Reports only the first difference in path order: a path only in a, differing content, then a
// path only in b. An empty string means the two match.
std::string file_difference(const std::map<std::string, std::string>& a, const std::map<std::string, std::string>& b) {
    for (const auto& [path, content] : a) {
        auto other = b.find(path);
        if (other == b.end()) return path + " left only by velk";
        if (other->second != content) return path + " differs " + first_difference(content, other->second);
    }
    for (const auto& entry : b) {
        if (!a.count(entry.first)) return entry.first + " left only by velk_plain";
    }
    return "";
}

Verdict fail(std::string kind, std::string detail) { return Verdict{true, std::move(kind), std::move(detail)}; }

}  // namespace

std::string visible_text(const std::string& text, std::size_t limit) {
    std::string out;
    for (unsigned char c : text.substr(0, limit)) {
        if (c == '\n') out += "\\n";
        else if (c == '\\') out += "\\\\";
        else if (c < 32 || c >= 127) {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02x", c);
            out += code;
        } else out += static_cast<char>(c);
    }
    return text.size() > limit ? out + "..." : out;
}

RunResult run_program(const std::string& binary, const Program& program, double timeout) {
    fs::path folder = make_folder();
    write_program(folder, program);
    RunResult result;
    result.outcome = run_in_folder(binary, folder.string(), program.input, timeout);
    std::error_code error;
    // Uses the canonical form because that is the path a program sees. If canonical fails,
    // shown_as is empty and replace_all changes nothing.
    std::string shown_as = fs::canonical(folder, error).string();
    result.outcome.out = replace_all(result.outcome.out, shown_as, kFolderPlaceholder);
    result.outcome.err = replace_all(result.outcome.err, shown_as, kFolderPlaceholder);
    // Files are collected before the folder is removed.
    result.files = collect_files(folder, shown_as);
    remove_folder(folder);
    return result;
}

Verdict compare_runs(const RunResult& tested, const RunResult& reference) {
    const Outcome& a = tested.outcome;
    const Outcome& b = reference.outcome;
    // Checks run in a fixed order, and the first that applies gives the verdict. Output after a
    // timeout, a signal or a sanitizer report is not compared.
    if (a.timed_out || b.timed_out) {
        // Names whichever runs timed out. When both did, the text is "velk and velk_plain did not
        // finish in time".
        return fail("timeout", std::string(a.timed_out ? "velk" : "") + (a.timed_out && b.timed_out ? " and " : "") +
                                   (b.timed_out ? "velk_plain" : "") + " did not finish in time");
    }
    if (a.signal || b.signal) {
        return fail("signal", "velk ended by signal " + std::to_string(a.signal) + ", velk_plain by signal " +
                                  std::to_string(b.signal) + "\n  stderr: " + visible_text(a.err + b.err, 600));
    }
    if (sanitizer_report(a.err) || sanitizer_report(b.err)) {
        return fail("sanitizer", visible_text(sanitizer_report(a.err) ? a.err : b.err, 1500));
    }
    if (a.exit_code != b.exit_code) {
        return fail("exit code", "velk exited " + std::to_string(a.exit_code) + ", velk_plain " +
                                     std::to_string(b.exit_code) + "\n  stderr: " + visible_text(a.err + b.err, 600));
    }
    if (a.out != b.out) return fail("stdout", first_difference(a.out, b.out));
    // Only the first line of stderr is compared, so later lines may differ freely.
    if (first_line(a.err) != first_line(b.err)) return fail("stderr", first_difference(first_line(a.err), first_line(b.err)));
    std::string files = file_difference(tested.files, reference.files);
    if (!files.empty()) return fail("files", files);
    return Verdict{};
}

Verdict check_program(const Binaries& binaries, const Program& program, RunResult* reference) {
    RunResult tested = run_program(binaries.tested, program, binaries.timeout);
    // The tested binary runs first, then the reference, each in its own folder.
    RunResult plain = run_program(binaries.reference, program, binaries.timeout);
    Verdict verdict = compare_runs(tested, plain);
    // The reference result is moved out only after compare_runs has finished reading it.
    if (reference) *reference = std::move(plain);
    return verdict;
}
