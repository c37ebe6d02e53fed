// base/error.h — the one exception type of the interpreter: a kind and a message.
// Raised where a failure happens, caught only by the program entry, which prints
// "velk: <kind>: <message>" on standard error and exits with status 1.
#pragma once
#include <string>
#include <vector>

enum class ErrorKind {
    InvalidArgument,  // a number text with no number in it ("stoi", "stold")
    OutOfRange,       // a number text outside the target range
    Runtime,          // codec errors such as the Base64 messages
    Error,            // everything else the interpreter detects itself
    Interrupted,      // Ctrl-C stopped a line typed at the shell's prompt (no message)
};

// Where an error happened, added while it travels out: the failing statement
// ("at"), then one line per call it passed through ("called from"), each
// "FILE:LINE: STATEMENT". Only the first lines are kept; the rest are counted.
struct ErrorTrace {
    std::vector<std::string> lines;
    std::size_t lines_not_kept = 0;
    bool left_a_call = false;  // the next statement met is a caller's
    bool has_statement = false;
    std::string hint;          // a word on what the message may mean
};

struct VelkError {
    ErrorKind kind;
    std::string message;
    ErrorTrace trace = {};
};

// The splitter's error: unbalanced delimiters. Its message goes to standard
// output and the process ends with exit code 51; `where` says what was left
// open and where ("FILE:LINE: a parenthesis opened here is never closed").
struct ParseError {
    std::string message;
    std::string where = {};
};

// Most trace lines an error keeps.
constexpr std::size_t trace_lines_kept = 21;

const char* error_kind_name(ErrorKind kind);

// Called right before throwing; only sanitized builds have work to do.
void prepare_to_unwind();

[[noreturn]] void raise_error(std::string message);
[[noreturn]] void raise_error(ErrorKind kind, std::string message);
