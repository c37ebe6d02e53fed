// tests/docs/doc_blocks.cpp — the markdown reader of the doc-test runner:
// finds fenced blocks and groups them into examples (format in doc_blocks.h).
#include "doc_blocks.h"

#include <fstream>
#include <sstream>

namespace {

struct Fence {
    // 1-based line number of the opening fence.
    int line = 0;
    std::string kind;                // first word of the info string
    std::vector<std::string> words;  // the rest of it
    std::string text;                // the lines inside, each with its line feed
};

// The length of the fence that opens or closes at this line, or 0.
std::size_t fence_length(const std::string& line, char& mark) {
    // Counts the leading run of backticks or tildes; a run shorter than 3 gives 0, so "````velk"
    // gives 4 and "``" gives 0. mark is set whenever the first character is a fence character,
    // even when the result is 0.
    if (line.empty() || (line[0] != '`' && line[0] != '~')) return 0;
    mark = line[0];
    std::size_t n = line.find_first_not_of(mark);
    if (n == std::string::npos) n = line.size();
    return n >= 3 ? n : 0;
}

std::vector<Fence> read_fences(const std::string& path, std::vector<std::string>& problems) {
    std::ifstream in(path, std::ios::binary);
    // An unreadable file is reported, and the loop below then reads nothing and no fences come
    // back.
    if (!in) problems.push_back(path + ": cannot be read");
    std::vector<Fence> fences;
    std::string line;
    int number = 0;
    bool open = false;
    char open_mark = 0;
    std::size_t open_length = 0;
    while (std::getline(in, line)) {
        ++number;
        // Drops a carriage return so CRLF files read like LF files.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        char mark = 0;
        std::size_t length = fence_length(line, mark);
        if (!open) {
            if (length == 0) continue;
            open = true;
            open_mark = mark;
            open_length = length;
            Fence fence;
            fence.line = number;
            // The info string is everything after the fence run, split on whitespace.
            std::istringstream info(line.substr(length));
            info >> fence.kind;
            for (std::string word; info >> word;) fence.words.push_back(word);
            fences.push_back(fence);
        } else if (length >= open_length && mark == open_mark &&
                   line.find_first_not_of(" \t", length) == std::string::npos) {
            open = false;
        } else {
            fences.back().text += line + "\n";
        }
    }
    // The unclosed block is still returned with the text gathered so far.
    if (open) problems.push_back(path + ":" + std::to_string(fences.back().line) + ": block is never closed");
    return fences;
}

std::string unescape(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A backslash at the very end is kept as it is.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        switch (text[++i]) {
        case 'e': out += '\x1b'; break;
        case 'r': out += '\r'; break;
        case 'a': out += '\a'; break;
        case 't': out += '\t'; break;
        case '0': out += '\0'; break;
        case '\\': out += '\\'; break;
        // An unknown escape keeps both characters: "\q" stays "\q".
        default: out += '\\'; out += text[i];
        }
    }
    return out;
}

bool attaches(const std::string& kind) {
    return kind == "file" || kind == "stdin" || kind == "output" || kind == "stderr";
}

}  // namespace

std::vector<DocExample> read_doc_examples(const std::string& path, std::vector<std::string>& problems) {
    std::vector<DocExample> examples;
    // Examples are pushed as soon as their velk block is read; finish pops the last one again if
    // it never got an output or stderr block, then resets the flags.
    bool current = false;   // the last velk block still takes blocks
    bool runnable = false;  // it has an output or stderr block
    bool exit_given = false;
    auto finish = [&] {
        if (current && !runnable) examples.pop_back();
        current = runnable = exit_given = false;
    };
    for (Fence& fence : read_fences(path, problems)) {
        std::string where = path + ":" + std::to_string(fence.line) + ": ";
        if (fence.kind == "velk") {
            finish();
            examples.push_back(DocExample{path + ":" + std::to_string(fence.line), fence.text, "", {}, {}, {}, 0});
            current = true;
            continue;
        }
        // Any other kind of fence ends the current example.
        if (!attaches(fence.kind)) {
            finish();
            continue;
        }
        if (!current) {
            problems.push_back(where + "a " + fence.kind + " block with no velk block before it");
            continue;
        }
        // Files and input stand between the program and what it prints, so a
        // block meant for the next example is not taken by this one.
        if (runnable && (fence.kind == "file" || fence.kind == "stdin")) {
            problems.push_back(where + "a " + fence.kind + " block after the output of the example at " +
                               examples.back().origin);
            continue;
        }
        DocExample& example = examples.back();
        std::string name;
        bool escapes = false, no_newline = false;
        for (const std::string& word : fence.words) {
            if (word == "escapes") {
                escapes = true;
            } else if (word == "no-newline") {
                no_newline = true;
            } else if (word.rfind("exit=", 0) == 0 && (fence.kind == "output" || fence.kind == "stderr") &&
                       word.size() > 5 && word.find_first_not_of("0123456789", 5) == std::string::npos) {
                example.expected_exit = std::stoi(word.substr(5));
                exit_given = true;
            } else if (fence.kind == "file" && name.empty()) {
                name = word;
            } else {
                problems.push_back(where + "unknown option '" + word + "'");
            }
        }
        std::string text = fence.text;
        // no-newline is applied before escapes are read.
        if (no_newline && !text.empty() && text.back() == '\n') text.pop_back();
        if (escapes) text = unescape(text);
        if (fence.kind == "file") {
            if (name.empty()) problems.push_back(where + "a file block needs a name");
            // A file block with no name is reported and still stored under the empty name.
            example.files[name] = text;
        } else if (fence.kind == "stdin") {
            example.input = text;
        } else if (fence.kind == "output") {
            // A second output block is reported and replaces the first.
            if (example.expected_out) problems.push_back(where + "a second output block");
            example.expected_out = text;
            runnable = true;
        } else {
            // The trailing line feed is always dropped, since the text is matched as part of
            // standard error.
            if (!text.empty() && text.back() == '\n') text.pop_back();
            example.expected_err = text;
            // exit_given covers the whole example, so exit= on an earlier output block keeps the
            // exit code from becoming 1.
            if (!exit_given) example.expected_exit = 1;
            runnable = true;
        }
    }
    // Closes the last example, dropping it if nothing makes it runnable.
    finish();
    return examples;
}
