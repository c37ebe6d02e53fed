// tests/support/library_files.cpp — the standard library's files for the test
// runners (see library_files.h).
#include "library_files.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include "child_process.h"

namespace fs = std::filesystem;

// Collects only entries whose extension is exactly ".VELK" (so "a.velk" is skipped), keyed by bare
// file name. The error_code form of directory_iterator makes a missing or unreadable folder give
// an empty map instead of throwing, which take_library_option then reports.
LibraryFiles read_library(const std::string& folder) {
    LibraryFiles library;
    std::error_code no_folder;
    for (const auto& entry : fs::directory_iterator(folder, no_folder)) {
        if (entry.path().extension() != ".VELK") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        library[entry.path().filename().string()] =
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return library;
}

void copy_library(const LibraryFiles& library, const std::string& folder) {
    // create_directories without an error_code throws filesystem_error on failure; an existing lib
    // folder is fine, and files of the same name in it are overwritten.
    fs::path lib = fs::path(folder) / "lib";
    fs::create_directories(lib);
    for (const auto& [name, text] : library) std::ofstream(lib / name, std::ios::binary) << text;
}

std::string module_reading(const LibraryFiles& library, const std::string& name) {
    // Callers pass the module name without its extension, so "text" finds "text.VELK".
    auto found = library.find(name + ".VELK");
    return found == library.end() ? std::string() : inclusion_lines(found->second);
}

std::string without_module_reading(std::string output, const LibraryFiles& library) {
    for (const auto& [name, text] : library) {
        std::string reading = inclusion_lines(text);
        // The search resumes at the erase point rather than at 0, so each copy of a reading is
        // removed without rescanning the text already passed.
        for (std::size_t at = output.find(reading); at != std::string::npos; at = output.find(reading, at)) {
            output.erase(at, reading.size());
        }
    }
    return output;
}

bool take_library_option(std::vector<std::string>& args, LibraryFiles& library, const char* program) {
    // Only a leading option with its folder is taken; otherwise the arguments are left as they are
    // and the run goes on, so a lone trailing "--library" stays in args.
    if (args.size() < 2 || args[0] != "--library") return true;
    library = read_library(args[1]);
    if (library.empty()) {
        std::cerr << program << ": no .VELK files in the library folder " << args[1] << "\n";
        return false;
    }
    // The two arguments are dropped only after a successful read, so on failure the caller still
    // sees them.
    args.erase(args.begin(), args.begin() + 2);
    return true;
}
