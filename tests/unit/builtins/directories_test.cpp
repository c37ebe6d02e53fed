// tests/unit/builtins/directories_test.cpp — which paths _rm refuses before it
// touches anything: the working folder, its parent and the root, however
// they are written; and that it removes a symbolic link, never what the link
// leads to, even with a slash after its name.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "builtins/filesystem.h"
#include "tests/unit/builtins/host_call.h"

namespace {

TEST(Removal, RefusesDotDotDotAndTheRootInEveryWriting) {
    for (const char* path : {".", "..", "./", "..//", "sub/.", "sub/..", "/tmp/..", "a/b/./", "/", "//", "///"}) {
        EXPECT_TRUE(refused_for_removal(path)) << path;
    }
}

TEST(Removal, AllowsNamesThatOnlyLookLikeDots) {
    for (const char* path : {"", "...", ".x", "x.", "..x", "./x", "../x", "sub", "/tmp/x", "a/.b/"}) {
        EXPECT_FALSE(refused_for_removal(path)) << path;
    }
}

TEST(Removal, TakesAwayALinkToAFolderNotTheFolderItLeadsTo) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "velk-rm-XXXXXX").string();
    fs::path scratch = ::mkdtemp(pattern.data());
    fs::create_directory(scratch / "kept");
    std::ofstream(scratch / "kept" / "file") << "k";
    for (const char* name : {"link", "link/", "link//"}) {
        fs::create_directory_symlink("kept", scratch / "link");
        call_builtin("_rm", {make_string((scratch / name).string())});
        EXPECT_FALSE(fs::exists(fs::symlink_status(scratch / "link"))) << name;
        EXPECT_TRUE(fs::exists(scratch / "kept" / "file")) << name;
    }
    fs::remove_all(scratch);
}

}  // namespace
