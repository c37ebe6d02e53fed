// base/output.cpp — the error of a failed write to standard output.
#include "base/output.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "base/error.h"

void raise_output_failure() {
    int reason = errno;
    std::clearerr(stdout);
    raise_error(std::string("cannot write to standard output: ") + std::strerror(reason));
}
