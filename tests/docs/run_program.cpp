// tests/docs/run_program.cpp — one run of the velk binary in a temporary
// folder that holds the program and its files.
#include "run_program.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Creates a fresh folder: mkdtemp fills in the XXXXXX in place, and a failure aborts the whole
// run.
fs::path make_folder() {
    std::string text = (fs::temp_directory_path() / "velk-doc-XXXXXX").string();
    if (!mkdtemp(text.data())) std::abort();
    return text;
}

}  // namespace

Outcome run_program(const std::string& binary, const std::string& program,
                       const std::map<std::string, std::string>& files, const std::string& input,
                       int timeout_seconds) {
    fs::path dir = make_folder();
    std::ofstream(dir / "main.VELK", std::ios::binary) << program;
    // These are written after main.VELK, so an entry named main.VELK replaces the program.
    for (const auto& [name, text] : files) {
        fs::path target = dir / name;
        // Makes parent folders so names such as lib/m.VELK can be written.
        fs::create_directories(target.parent_path());
        std::ofstream(target, std::ios::binary) << text;
    }
    Outcome outcome = run_in_folder(binary, dir.string(), input, timeout_seconds);
    std::error_code ignored;
    // Gives the owner full rights on the folder again before removal; errors are ignored, as with
    // remove_all.
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(dir, ignored);
    return outcome;
}
