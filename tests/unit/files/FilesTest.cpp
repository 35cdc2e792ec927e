#include "platform/files/Files.h"

#include "FifoWatchdog.h"
#include "files/TempFolder.h"

#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace dtk::files {
namespace {

using dtk::testing::FifoWatchdog;
using dtk::testing::readAll;
using dtk::testing::TempFolder;
using dtk::testing::writeAll;

TEST(ProgramDirectory, IsTheExecutablesFolderUnlessOverridden) {
    ::unsetenv("DTK_PROGRAM_DIR");
    const std::string dir = programDirectory();
    EXPECT_TRUE(fileExists(dir + "/test_files")) << dir;
    EXPECT_NE(dir.back(), '/');

    EXPECT_EQ(executableDirectory(), dir);

    ::setenv("DTK_PROGRAM_DIR", "/opt/dtk/", 1);
    EXPECT_EQ(programDirectory(), "/opt/dtk");
    EXPECT_EQ(executableDirectory(), dir) << "the program's own files stay where it is";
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

// A FIFO, a socket, a device and a folder are refused at once, where opening a FIFO would
// wait for a writer that never comes.
TEST(ReadFile, RefusesWhatIsNoRegularFileWithoutWaiting) {
    TempFolder dir;
    FifoWatchdog fifo({dir.file("x.jpg")});
    ASSERT_TRUE(fifo.made());
    const std::string socketPath = dir.file("s.png");
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 1), 0);
    writeAll(dir.file("good.bmp"), "BM");

    for (const std::string& path : {dir.file("x.jpg"), socketPath, std::string("/dev/zero"),
                                    dir.path(), dir.file("missing")}) {
        EXPECT_FALSE(tryReadFile(path)) << path;
        EXPECT_LT(openRegularFile(path), 0) << path;
    }
    // Callers tell a missing file from one that is there but refused.
    const int refused = openRegularFile(dir.file("x.jpg")) < 0 ? errno : 0;
    const int missing = openRegularFile(dir.file("missing")) < 0 ? errno : 0;
    EXPECT_NE(refused, 0);
    EXPECT_NE(refused, ENOENT);
    EXPECT_EQ(missing, ENOENT);
    EXPECT_EQ(tryReadFile(dir.file("good.bmp")), (Bytes{'B', 'M'}));
    EXPECT_FALSE(fifo.fired()) << "a read waited on the FIFO";
    ::close(listener);
}

// Writing onto a FIFO would wait for a reader: it is refused at once, as is a folder or a
// device. Run in a child process, so a write that blocks fails the test after a while
// instead of hanging it.
TEST(WriteFile, RefusesWhatIsNoRegularFileWithoutWaiting) {
    TempFolder dir;
    const std::string fifo = dir.file("x.jpg");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        const bool refused = !writeFile(fifo, Bytes{1}) && !writeFile(dir.path(), Bytes{1}) &&
                             !writeFile("/dev/null", Bytes{1});
        ::_exit(refused ? 0 : 1);
    }
    int status = -1;
    for (int waited = 0; waited < 1000 && ::waitpid(child, &status, WNOHANG) == 0; ++waited) {
        ::usleep(10000);
    }
    if (!WIFEXITED(status)) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        FAIL() << "writing onto the FIFO waited for a reader";
    }
    EXPECT_EQ(WEXITSTATUS(status), 0) << "something that is no regular file was written";
    EXPECT_TRUE(writeFile(dir.file("new.bmp"), Bytes{'B', 'M'}));
    EXPECT_EQ(readAll(dir.file("new.bmp")), "BM");
}

// Root may write any file, yet a file with no write bit set is the user's "read-only" and is
// left alone; a plain user is refused by the kernel's check as well.
TEST(ReplaceFileAtomically, LeavesAFileTheUserMayNotWrite) {
    TempFolder dir;
    const std::string path = dir.file("sys.ini");
    writeAll(path, "keep");
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    EXPECT_FALSE(mayWriteFile(path));
    EXPECT_FALSE(replaceFileAtomically(path, Bytes{9, 9}));
    EXPECT_EQ(readAll(path), "keep");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);

    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    EXPECT_TRUE(mayWriteFile(path));
    EXPECT_TRUE(replaceFileAtomically(path, Bytes{'n', 'e', 'w'}));
    EXPECT_EQ(readAll(path), "new");
    EXPECT_FALSE(mayWriteFile(dir.file("missing")));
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
