// builtins/safe_write.h — replacing a file's contents without losing the old
// ones when the write fails part-way.
#pragma once
#include <string>
#include <string_view>

enum class WriteOutcome {
    Written,    // every byte is in the file
    NotOpened,  // the target could not be opened or created; nothing changed
};

// Writes `data` as the whole new content of the file at `path`. Symbolic links
// are followed to the file they name. A regular file is written to a new file
// beside it and renamed over it only after every byte was written and the new
// file closed cleanly; the new file gets the old one's permission bits.
// Targets that renaming would change in other ways (not a regular file, more
// than one hard link, another owner, the file the console output goes to) and
// files in directories where no new file can be made are written in place. A failure after the target was opened
// raises "cannot write file '<path>': <reason>", and in the renaming case the
// old file is still there unchanged.
WriteOutcome write_whole_file(const std::string& path, std::string_view data);
