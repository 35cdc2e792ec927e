#pragma once

#include "platform/bytes/Bytes.h"

#include <cstdint>
#include <optional>
#include <string>

namespace dtk::files {

// The folder of the running executable, without a trailing slash.
std::string executableDirectory();

// programDirectory: the folder of the running executable, without a trailing slash. When the
// environment variable DTK_PROGRAM_DIR is set (tests, packaging) that folder instead.
std::string programDirectory();

// Joins a folder and a file name with one "/".
std::string joinPath(const std::string& folder, const std::string& name);

bool fileExists(const std::string& path);

// Opens `path` for reading when it is a regular file: a descriptor to close, or -1 with
// errno set (ENOENT when nothing is there). Opening never waits: a FIFO, socket, device or
// folder is refused, where a plain open() of a FIFO would block until a writer came.
// `size`, when given, receives the file's size as the open descriptor sees it.
int openRegularFile(const std::string& path, std::uint64_t* size = nullptr);

// readFile: the whole file; empty when it cannot be read (tryReadFile tells the two apart).
// Only regular files are read (see openRegularFile).
Bytes readFile(const std::string& path);
std::optional<Bytes> tryReadFile(const std::string& path);

// writeFile: creates or truncates the file and writes all bytes; a FIFO, socket, device or
// folder in its place is refused at once. A crash may leave it partly written; use
// replaceFileAtomically for files that must never be half-written.
bool writeFile(const std::string& path, ByteView bytes);

// replaceFileAtomically: writes the bytes to a fresh file in the same folder, flushes it to
// disk, renames it over `path` and flushes the folder, so `path` is always either the old
// or the new content. An existing file's permission bits are kept. An existing file the user
// may not write (see mayWriteFile) is left untouched and the result is false: the rename
// itself would only need a writable folder.
bool replaceFileAtomically(const std::string& path, ByteView bytes);

// A new, empty, uniquely named file beside `path` (same folder, so a later rename is
// atomic); its path, or nothing when the folder cannot be written.
std::optional<std::string> createTempFileBeside(const std::string& path);

// Renames `from` over `to` and flushes the folder so the rename survives a crash.
bool renameIntoPlace(const std::string& from, const std::string& to);

bool removeFile(const std::string& path);

// Whether the user may write the existing file `path`: the kernel's check for the effective
// user (which also knows read-only mounts and immutable files), and at least one write bit in
// the file's mode, so a file nobody may write is refused to root as well.
bool mayWriteFile(const std::string& path);

} // namespace dtk::files
