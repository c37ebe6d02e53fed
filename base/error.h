// base/error.h — the one exception type of the interpreter: a kind and a message.
// Raised where a failure happens, caught only by the program entry, which prints
// "velk: <kind>: <message>" on standard error and exits with status 1.
#pragma once
#include <string>

enum class ErrorKind {
    InvalidArgument,  // a number text with no number in it ("stoi", "stold")
    OutOfRange,       // a number text outside the target range
    Runtime,          // codec errors such as the Base64 messages
    Error,            // everything else the interpreter detects itself
};

struct VelkError {
    ErrorKind kind;
    std::string message;
};

// The splitter's error: unbalanced delimiters. Its message goes to standard
// output and the process ends with exit code 51.
struct ParseError {
    std::string message;
};

const char* error_kind_name(ErrorKind kind);

// Called right before throwing; only sanitized builds have work to do.
void prepare_to_unwind();

[[noreturn]] void raise_error(std::string message);
[[noreturn]] void raise_error(ErrorKind kind, std::string message);
