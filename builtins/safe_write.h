// builtins/safe_write.h — replacing a file's contents without losing the old
// ones when the write fails part-way.
#pragma once
#include <string>
#include <string_view>

enum class WriteOutcome {
    Written,    // every byte is in the file
    NotOpened,  // the target could not be opened or created; nothing changed
};

// Writes `data` as the whole new content of the file at `path`: afterwards
// the file holds the old content or the new one, never a part. Symbolic links
// are followed to the file they name.
// - A regular file is written to a hidden temporary beside it, which is
//   renamed over it only after every byte was written and the temporary
//   closed cleanly; the temporary gets the old file's permission bits, and a
//   stop signal (SIGINT, SIGTERM, ...) removes it.
// - A regular file that renaming would change in other ways (more than one
//   hard link, another owner, the file the console output goes to), or one
//   in a directory where no temporary can be made, is rewritten in place once
//   the room for the new content is reserved.
// - A new file where no temporary can be made is written directly and
//   removed again if the write fails.
// - Pipes, devices and other streams are written as they come.
// A failure after the target was opened raises
// "cannot write file '<path>': <reason>"; a target that cannot be opened or
// created is reported as NotOpened, with nothing changed.
WriteOutcome write_whole_file(const std::string& path, std::string_view data);
