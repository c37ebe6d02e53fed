// tests/docs/run_program.h — runs the velk binary on one program in a fresh
// temporary folder, as a user would: the program is that folder's main.VELK.
#pragma once

#include <map>
#include <string>

#include "child_process.h"

// Writes main.VELK and the extra files (names relative to the folder, parent
// folders made as needed), runs `binary` there with `input` on standard
// input, collects standard output and standard error, and removes the folder.
// The process is killed after `timeout_seconds`.
Outcome run_program(const std::string& binary, const std::string& program,
                       const std::map<std::string, std::string>& files, const std::string& input,
                       int timeout_seconds);
