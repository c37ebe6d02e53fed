// builtins/history_file.h — the lines typed at the terminal, kept between runs
// in a plain text file, one line each, the oldest first. A block of several
// lines typed at the shell's prompt is one entry: one line of the file, with
// a zero byte for each line feed inside it.
#pragma once
#include <cstddef>
#include <deque>
#include <string>

constexpr std::size_t history_limit = 1000;

struct HistoryFile {
    std::string path;               // empty: the history lives in memory only
    std::deque<std::string> lines;  // at most history_limit, the oldest first
};

// The history kept in `home`/.velk_history (in memory only when `home` is
// null or empty). A file over the limit is cut down to its newest lines.
HistoryFile open_history(const char* home);

// Adds a typed line (empty lines are not kept) and writes it to the file at
// once: appended while the file is under the limit, the whole file rewritten
// without its oldest line once it is full. A file that cannot be written is
// left alone; the line is still kept in memory.
void remember_line(HistoryFile& history, const std::string& line);
