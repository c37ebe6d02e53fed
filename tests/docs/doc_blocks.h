// tests/docs/doc_blocks.h — reads the runnable examples out of a markdown file.
//
// An example is a fenced block whose info string is `velk` (the program),
// together with the fenced blocks that follow it up to the next `velk` block
// or the first fenced block of another kind. Prose may stand between them.
// `file` and `stdin` blocks come before `output` and `stderr`.
//   ```file NAME      a file the program finds in its folder (more allowed)
//   ```stdin          standard input
//   ```output [OPT]   expected standard output after the start-up lines
//                     ("Starting VELK 3", "reading file...", the "line N\r"
//                     lines and "OK.")
//   ```stderr [OPT]   a line that standard error must contain (the first
//                     line of an error); the exit code then defaults to 1
// Options: `exit=N` on `output` or `stderr` (the expected exit code); on any of
// these blocks `escapes` (the block reads \e \r \a \t \0 \\ as bytes) and
// `no-newline` (its text ends without a line end). A `velk` block with
// neither `output` nor `stderr` is shown only and not run. Blocks meant only
// to be read (a data file, a terminal session) take another info string,
// such as `text`. Fences are three or more backticks or tildes; a block
// closes at a fence of the same character and at least the same length.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

struct DocExample {
    std::string origin;  // file:line of the `velk` fence
    std::string program;
    std::string input;
    std::map<std::string, std::string> files;
    std::optional<std::string> expected_out;
    std::optional<std::string> expected_err;  // a text standard error must contain
    int expected_exit = 0;
};

// All examples of the file that are to be run, in file order. Malformed
// markup (an unknown option, a block left open, an `output` block with no
// program before it) is reported in `problems` as "file:line: message".
std::vector<DocExample> read_doc_examples(const std::string& path, std::vector<std::string>& problems);
