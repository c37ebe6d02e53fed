// tests/support/library_files.h — the standard library's files for the test
// runners: read once from the source tree, copied into a test's folder as its
// lib/, and the lines `also` prints while it reads one of them.
#pragma once

#include <map>
#include <string>
#include <vector>

// File name (such as "text.VELK") to content. Empty when the folder holds no
// .VELK file.
using LibraryFiles = std::map<std::string, std::string>;

LibraryFiles read_library(const std::string& folder);

// Writes every file into FOLDER/lib, byte for byte.
void copy_library(const LibraryFiles& library, const std::string& folder);

// What `also "NAME"` prints while it reads lib/NAME.VELK; empty when the
// library has no such module.
std::string module_reading(const LibraryFiles& library, const std::string& name);

// The output with every stretch that is the reading of one of the library's
// modules taken out.
std::string without_module_reading(std::string output, const LibraryFiles& library);

// Takes a leading "--library FOLDER" off the arguments and reads that folder
// into `library`. False, with a message on standard error naming `program`,
// when the folder holds no .VELK file.
bool take_library_option(std::vector<std::string>& args, LibraryFiles& library, const char* program);
