// core/error.cpp — raising interpreter errors and naming their kinds.
#include "core/error.h"

// Gives the wording for an error kind; Error falls out of the switch, and so does any value not
// listed, both ending as the generic "error".
const char* error_kind_name(ErrorKind kind) {
    switch (kind) {
    case ErrorKind::InvalidArgument: return "invalid argument";
    case ErrorKind::OutOfRange: return "out of range";
    case ErrorKind::Runtime: return "runtime error";
    case ErrorKind::Error: break;
    }
    return "error";
}

// Throws with the generic Error kind; the message is moved into the thrown VelkError.
void raise_error(std::string message) {
    throw VelkError{ErrorKind::Error, std::move(message)};
}

void raise_error(ErrorKind kind, std::string message) {
    throw VelkError{kind, std::move(message)};
}
