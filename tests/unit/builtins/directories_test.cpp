// tests/unit/builtins/directories_test.cpp — which paths _rm refuses before it
// touches anything: the working folder, its parent and the root, however
// they are written.
#include <gtest/gtest.h>

#include "builtins/filesystem.h"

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

}  // namespace
