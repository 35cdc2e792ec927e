/*
 * Holds POSIX helpers to find the program folder, read and write whole files, and replace a file
 * so readers see either the old or the new content. Reading and writing first stat the name, then
 * fstat the opened descriptor, and accept only a regular file. They open with O_NONBLOCK so that a
 * FIFO never blocks. Atomic replacement creates a uniquely named file in the same folder, writes
 * and fsyncs it, renames it over the target and then fsyncs the folder; if any step fails, the
 * temporary file is unlinked and the target is left as it was.
 */
#include "platform/files/Files.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace dtk::files {

namespace {

// Worked cases: "a/b.txt" gives "a", "/x" gives "/" (substr(0, 0) would be empty) and "x" gives
// ".".
std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// "dir///" becomes "dir", while "/" stays "/" because of the size > 1 guard.
std::string withoutTrailingSlash(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    return folder;
}

// write() may accept fewer bytes than asked, so this loops until everything is written and retries
// on EINTR. Any other error returns false, and some bytes may already be in the file.
bool writeAll(int fd, ByteView bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Flushes the folder's entries so that a rename done before it survives a crash. It gives false
// when the folder cannot be opened or synced.
bool syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace

std::string executableDirectory() {
    char buffer[PATH_MAX];
    // readlink() does not add a terminating NUL, so the string is built from the returned length
    // n. A failure falls back to ".".
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) {
        return ".";
    }
    return folderOf(std::string(buffer, static_cast<std::size_t>(n)));
}

std::string programDirectory() {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("DTK_PROGRAM_DIR"); env != nullptr && *env != '\0') {
        return withoutTrailingSlash(env);
    }
    return executableDirectory();
}

std::string joinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) {
        return name;
    }
    // Example: "a/" and "b" give "a/b", "a" and "b" give "a/b", and an empty folder gives just
    // "b".
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

bool fileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

int openRegularFile(const std::string& path, std::uint64_t* size) {
    // Looked at by name first, so a device is never opened at all (opening some has side
    // effects); then checked again on the descriptor, since the name may have been swapped
    // for something else in between. O_NONBLOCK keeps that open from waiting.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        // The errno tells a folder apart from other kinds of non-regular file; a failed stat keeps
        // its own errno, such as ENOENT.
        errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        return -1;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    if (size != nullptr) {
        *size = static_cast<std::uint64_t>(st.st_size);
    }
    return fd;
}

std::optional<Bytes> tryReadFile(const std::string& path) {
    std::uint64_t size = 0;
    const int fd = openRegularFile(path, &size);
    if (fd < 0) {
        return std::nullopt;
    }
    Bytes bytes;
    // The size is only a reservation hint. Reading goes on until end of file, so a file that
    // changed size since fstat is still read as it now is.
    bytes.reserve(static_cast<std::size_t>(size));
    std::uint8_t buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A read error returns nullopt rather than partial bytes; this is how tryReadFile differs
        // from an empty file.
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) {
            break;
        }
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    ::close(fd);
    return bytes;
}

Bytes readFile(const std::string& path) {
    return tryReadFile(path).value_or(Bytes{});
}

bool writeFile(const std::string& path, ByteView bytes) {
    // As for reading: what is there must be a regular file, and opening never waits (a FIFO
    // opened for writing would wait for a reader).
    struct stat st {};
    // A path that does not exist passes this check, and open() then creates it.
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        return false;
    }
    const int fd = ::open(path.c_str(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
        return false;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    const bool ok = writeAll(fd, bytes);
    // close() is always called, and its failure also counts, because a delayed write error can
    // first show up at close.
    return ::close(fd) == 0 && ok;
}

std::optional<std::string> createTempFileBeside(const std::string& path) {
    // O_EXCL with 0666 under the umask gives the bits a new file would get; the name is
    // unique per process and attempt.
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Example name: "data.db.tmp-1234-0-56789". EEXIST leads to another attempt, at most 100
        // in all, and any other error ends the search at once.
        const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
        const std::string candidate = path + ".tmp-" + std::to_string(::getpid()) + "-" +
                                      std::to_string(counter++) + "-" +
                                      std::to_string(static_cast<unsigned long long>(now) % 100000);
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return candidate;
        }
        if (errno != EEXIST) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

bool renameIntoPlace(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        return false;
    }
    syncFolder(folderOf(to)); // the rename already happened; a failed flush changes nothing
    return true;
}

bool removeFile(const std::string& path) {
    return ::unlink(path.c_str()) == 0;
}

bool mayWriteFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 &&
           ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

bool replaceFileAtomically(const std::string& path, ByteView bytes) {
    struct stat existing {};
    const bool exists = ::stat(path.c_str(), &existing) == 0;
    // The rename would only need a writable folder, so write permission on the file itself is
    // checked here.
    if (exists && !mayWriteFile(path)) {
        return false;
    }
    const auto temp = createTempFileBeside(path);
    if (!temp) {
        return false;
    }
    const int fd = ::open(temp->c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    bool ok = fd >= 0;
    if (ok) {
        // Keep the permission bits of the file being replaced.
        if (exists) {
            // The temporary file got the umask bits, so the full mode of the old file, including
            // the setuid, setgid and sticky bits, is copied onto it.
            ok = ::fchmod(fd, existing.st_mode & 07777) == 0;
        }
        ok = ok && writeAll(fd, bytes) && ::fsync(fd) == 0;
        ok = ::close(fd) == 0 && ok;
    }
    // The folder is synced only after a successful rename and its result is ignored; every
    // failure, including a failed rename, removes the temporary file.
    if (ok && ::rename(temp->c_str(), path.c_str()) == 0) {
        syncFolder(folderOf(path));
        return true;
    }
    ::unlink(temp->c_str());
    return false;
}

} // namespace dtk::files
