// app/error_report.cpp — the error line, the lines of where it happened, and
// the exit code of each kind of error.
#include "app/error_report.h"

#include <cstdio>
#include <exception>
#include <new>
#include <string_view>

#include "base/error.h"

namespace {

// One line on standard error: the prefix, then the text with its line breaks
// turned into spaces, every other byte (zero bytes too) as it is.
void write_error_line(std::string_view prefix, std::string text) {
    for (char& c : text) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    std::fwrite(prefix.data(), 1, prefix.size(), stderr);
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
}

// The lines after the error's own line: where it happened, then a hint.
void report_trace(const ErrorTrace& trace) {
    for (const std::string& line : trace.lines) write_error_line("  ", line);
    if (trace.lines_not_kept > 0) std::fprintf(stderr, "  ... %zu more\n", trace.lines_not_kept);
    if (!trace.hint.empty()) write_error_line("  hint: ", trace.hint);
    std::fflush(stderr);
}

void report_velk_error(const VelkError& error) {
    if (error.kind == ErrorKind::Interrupted) {
        std::fflush(stdout);
        std::fprintf(stderr, "velk: %s\n", error_kind_name(error.kind));
    } else {
        report_error(error_kind_name(error.kind), error.message);
    }
    report_trace(error.trace);
}

}  // namespace

void report_error(const char* kind, std::string message) {
    std::fflush(stdout);
    write_error_line(std::string("velk: ") + kind + ": ", std::move(message));
    std::fflush(stderr);
}

int report_handled_error(bool own_lines) {
    try {
        throw;
    } catch (const ParseError& error) {
        std::fwrite(error.message.data(), 1, error.message.size(), stdout);
        if (own_lines) std::fputc('\n', stdout);
        std::fflush(stdout);
        report_error("parse error", error.where);
        return 51;
    } catch (const VelkError& error) {
        report_velk_error(error);
    } catch (const std::bad_alloc&) {
        report_error("error", "out of memory");
    } catch (const std::exception& error) {
        report_error("error", error.what());
    }
    return 1;
}
