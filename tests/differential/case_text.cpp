// tests/differential/case_text.cpp — sections of a script case. Text with
// control characters or backslashes is written with the -e escapes, text
// without a final line feed with -n.
#include "case_text.h"

#include "child_process.h"

#include <cstdio>

namespace {

bool needs_escapes(const std::string& text) {
    for (unsigned char c : text) {
        if ((c < 32 && c != '\n') || c == 127 || c == '\\') return true;
    }
    return false;
}

std::string escaped(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (c == '\\') out += "\\\\";
        else if (c == '\n') out += '\n';
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else if (c == 27) out += "\\e";
        else if (c < 32 || c == 127) {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02x", c);
            out += code;
        } else out += static_cast<char>(c);
    }
    return out;
}

// A section header and its text, which then ends with a line feed.
std::string section(const std::string& header, const std::string& text) {
    std::string flags;
    std::string body = text;
    if (needs_escapes(body)) {
        flags += " -e";
        body = escaped(body);
    }
    std::size_t last = body.find_last_not_of('\n');
    std::size_t final_feeds = last == std::string::npos ? body.size() : body.size() - last - 1;
    if (final_feeds >= 2) {
        // Empty lines at the end of a case only separate cases: keep them as escapes.
        if (flags.find("-e") == std::string::npos) {
            flags += " -e";
            body = escaped(body);
        }
        body = body.substr(0, body.size() - final_feeds);
        for (std::size_t i = 0; i < final_feeds; ++i) body += "\\n";
    }
    if (!body.empty() && body.back() != '\n') {
        flags += " -n";
        body += '\n';
    }
    return "--- " + header + flags + "\n" + body;
}

}  // namespace

std::string case_text(const std::string& name, const Program& program, const RunResult& reference) {
    std::string text = "=== " + name + "\n" + section("main.VELK", program.main);
    for (const auto& [path, content] : program.files) text += section("file " + path, content);
    if (!program.input.empty()) text += section("stdin", program.input);
    const std::string& out = reference.outcome.out;
    std::string start = startup_lines(program.main);
    if (out.compare(0, start.size(), start) == 0) text += section("stdout", out.substr(start.size()));
    else text += section("raw-stdout", out);
    std::string err = reference.outcome.err.substr(0, reference.outcome.err.find('\n'));
    if (!err.empty()) text += "--- stderr\n" + err + "\n";
    if (reference.outcome.exit_code != 0) text += "--- exit " + std::to_string(reference.outcome.exit_code) + "\n";
    return text;
}
