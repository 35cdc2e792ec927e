#include "platform/files/Files.h"

#include "files/TempFolder.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <unistd.h>

namespace dtk::files {
namespace {

using dtk::testing::readAll;
using dtk::testing::TempFolder;
using dtk::testing::writeAll;

TEST(ProgramDirectory, IsTheExecutablesFolderUnlessOverridden) {
    ::unsetenv("DTK_PROGRAM_DIR");
    const std::string dir = programDirectory();
    EXPECT_TRUE(fileExists(dir + "/test_files")) << dir;
    EXPECT_NE(dir.back(), '/');

    ::setenv("DTK_PROGRAM_DIR", "/opt/dtk/", 1);
    EXPECT_EQ(programDirectory(), "/opt/dtk");
    ::unsetenv("DTK_PROGRAM_DIR");
}

TEST(ReadFile, TellsEmptyFromMissing) {
    TempFolder dir;
    writeAll(dir.file("empty"), "");
    EXPECT_EQ(tryReadFile(dir.file("empty")), Bytes{});
    EXPECT_FALSE(tryReadFile(dir.file("missing")));
    EXPECT_FALSE(tryReadFile(dir.path())) << "a folder is no file";
    EXPECT_TRUE(readFile(dir.file("missing")).empty());
}

TEST(ReplaceFileAtomically, WritesWholeFilesAndCleansUp) {
    TempFolder dir;
    const std::string path = dir.file("dtk.mdb");
    const Bytes first(300000, 0xAB);
    ASSERT_TRUE(replaceFileAtomically(path, first));
    EXPECT_EQ(readFile(path), first);
    writeAll(path, "old");
    const Bytes second = {1, 2, 3};
    ASSERT_TRUE(replaceFileAtomically(path, second));
    EXPECT_EQ(readFile(path), second);
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) {
        ++entries;
    }
    EXPECT_EQ(entries, 1) << "no temporary file left behind";

    EXPECT_FALSE(replaceFileAtomically(dir.file("no/such/folder/x"), second));
}

TEST(ReplaceFileAtomically, FailureLeavesTheOldFile) {
    TempFolder dir;
    // A name so long that no temporary name beside it fits: the write cannot start.
    const std::string path = dir.file(std::string(250, 'n'));
    writeAll(path, "keep");
    EXPECT_FALSE(replaceFileAtomically(path, Bytes{9, 9}));
    EXPECT_EQ(readAll(path), "keep");
}

TEST(RenameIntoPlace, ReplacesTheTarget) {
    TempFolder dir;
    writeAll(dir.file("a"), "new");
    writeAll(dir.file("b"), "old");
    ASSERT_TRUE(renameIntoPlace(dir.file("a"), dir.file("b")));
    EXPECT_EQ(readAll(dir.file("b")), "new");
    EXPECT_FALSE(fileExists(dir.file("a")));
    EXPECT_FALSE(renameIntoPlace(dir.file("a"), dir.file("b")));
}

} // namespace
} // namespace dtk::files
