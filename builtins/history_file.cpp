// builtins/history_file.cpp — reading, appending to and trimming the history
// file. Failures to read or write are not errors: editing goes on with the
// history in memory.
#include "builtins/history_file.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace {

// An entry of several lines is kept on one line of the file, its line feeds
// written as zero bytes, which a line typed at the terminal never holds.
std::string file_line(std::string entry) {
    std::replace(entry.begin(), entry.end(), '\n', '\0');
    return entry;
}

std::string entry_of(std::string line) {
    std::replace(line.begin(), line.end(), '\0', '\n');
    return line;
}

void rewrite(const HistoryFile& history) {
    std::string temporary = history.path + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        for (const std::string& line : history.lines) out << file_line(line) << '\n';
        if (!out.flush()) {
            std::remove(temporary.c_str());
            return;
        }
    }
    if (std::rename(temporary.c_str(), history.path.c_str()) != 0) std::remove(temporary.c_str());
}

void append(const HistoryFile& history, const std::string& line) {
    std::ofstream out(history.path, std::ios::binary | std::ios::app);
    out << file_line(line) << '\n';
}

}  // namespace

HistoryFile open_history(const char* home) {
    HistoryFile history;
    if (home == nullptr || *home == '\0') return history;
    history.path = std::string(home) + "/.velk_history";
    std::ifstream in(history.path, std::ios::binary);
    std::string line;
    std::size_t read_count = 0;
    while (std::getline(in, line)) {
        ++read_count;
        if (line.empty()) continue;
        history.lines.push_back(entry_of(std::move(line)));
        if (history.lines.size() > history_limit) history.lines.pop_front();
    }
    if (read_count > history.lines.size()) rewrite(history);
    return history;
}

void remember_line(HistoryFile& history, const std::string& line) {
    if (line.empty()) return;
    history.lines.push_back(line);
    bool full = history.lines.size() > history_limit;
    if (full) history.lines.pop_front();
    if (history.path.empty()) return;
    if (full) {
        rewrite(history);
    } else {
        append(history, line);
    }
}
