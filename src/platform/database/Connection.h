#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

struct sqlite3;

namespace dtk::db {

// Why an open failed, for callers that react differently (the text of lastError() is what
// to show).
enum class OpenError {
    None,
    Missing,       // no such file
    Unreadable,    // exists but cannot be read (permissions, a folder, I/O error)
    Empty,         // zero bytes
    Truncated,     // shorter than its own header says
    NotADatabase,  // random bytes or a damaged file
    Foreign,       // a SQLite file of another program
    WrongPassword, // a results database protected with another password
    Engine,        // the engine refused it for another reason
};

// What an open failure means, in words to show the user, without the file's name (lastError()
// is this text followed by the file's path).
std::string openErrorText(OpenError error);

// The database connection unit (数据库连接1) over SQLite. One connection serves the whole
// run; recordsets attached to it keep working across close() and a new open().
//
// Every file is opened defensively (SQLITE_DBCONFIG_DEFENSIVE, trusted_schema=OFF, no
// triggers or views), since documents come from outside. A file is first checked through a
// read-only handle (header, schema, password) and opened for writing only when it passed, so
// a failing open writes nothing to the file and never creates a missing one.
//
// Another program on the same folder may put a new file in the place of the open one (it
// renames a fresh file over the path). The engine's handle stays on the old file, which
// nobody will read again: the engine refuses to write it once it has moved, and a write that
// began before the rename would end in it. So the connection remembers which file it opened
// and, each time it takes a lock for a transaction, makes sure the path still names that
// file; when it does not, the connection opens the file now at the path (with the same
// password and checks as open()) and takes the lock there. Reads between transactions stay on
// the file opened.
class Connection {
  public:
    Connection() = default;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // dbOpenAccess: opens the results database `path` with the database password; an open
    // connection is closed first. False with lastError()/lastOpenError() on failure.
    bool open(const std::string& path, const std::string& password);

    // dbClose: closes the connection when open, so the file is no longer held; always true.
    bool close();

    bool isOpen() const { return db_ != nullptr; }

    // dbExecute: runs one statement that returns no records. Jet DDL
    // ("CREATE TABLE DaAn(id AUTOINCREMENT,答案 varchar,分值 varchar)") is translated to the
    // engine's dialect first. A statement that writes runs as write() runs a change. False on
    // any database error, and while closed.
    bool execute(std::string_view sql);

    // Makes one change to the file: outside a transaction, `change` runs in a transaction of
    // its own begun as begin() begins one and is committed, or rolled back when it fails;
    // inside an open transaction it is simply part of that. Taking the write lock first means
    // that while another program writes the file, the change waits through the busy timeout
    // instead of being refused at once when a read lock would have to grow into a write lock.
    // `change` must reach the engine through handle() when it runs: the handle may be a new
    // one by then (generation() tells). True when the change was made and committed.
    bool write(const std::function<bool()>& change);

    // One explicit transaction at a time, begun with the write lock (BEGIN IMMEDIATE) on the
    // file the path names: when another file has taken the place of the open one, the
    // connection is opened again on it first (only once; a failed open leaves the connection
    // closed and the transaction not begun). The lock is taken before the path is looked at,
    // so a program that holds the lock while it renames its file into place has either
    // finished or its file is the one found. The recordset's saves inside it are part of it.
    bool begin();
    // A transaction that only holds the read lock until rollback(), on the file the path
    // names as begin() finds it: while it is held no other program can write into the file,
    // so the file's bytes can be copied whole. False when the lock could not be had within the
    // busy timeout, and while closed.
    bool beginRead();
    bool commit();
    bool rollback();
    bool inTransaction() const;
    // True when the last begin() or beginRead() failed because another program held the
    // file past the busy timeout.
    bool busy() const { return busy_; }

    // The last failure as a text the caller can show (never holds the password).
    const std::string& lastError() const { return lastError_; }
    OpenError lastOpenError() const { return lastOpenError_; }

    // Whether another file has taken the place of the open one at the path: one stat(), no
    // lock. False while closed.
    bool fileReplaced() const { return db_ != nullptr && !fileStillAtPath(); }
    // When another file has taken the place of the open one, opens it as begin() would (after
    // waiting for the other program's write to end), without writing anything, so that reads
    // see it too. False when it could not: the connection is then as begin() leaves it.
    bool followReplacedFile();

    // Grows by one at every successful open; a recordset opened under an older generation
    // is treated as closed.
    std::uint64_t generation() const { return generation_; }

    // The engine handle for the recordset; null while closed.
    sqlite3* handle() const { return db_; }

    // Records a failure of an operation made through this connection.
    void setLastError(std::string text) { lastError_ = std::move(text); }

  private:
    // Which file an open handle is on: device and inode, as stat() gives them.
    struct FileIdentity {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        bool operator==(const FileIdentity&) const = default;
    };

    bool fail(OpenError error, std::string text);
    // Runs a transaction statement (BEGIN IMMEDIATE, COMMIT, ROLLBACK) as it is.
    bool control(const char* statement);
    // Begins a transaction with `lock`, which takes the lock it is named for, on the file at
    // the path (see begin()).
    bool lockFileAtPath(bool (Connection::*lock)());
    bool lockForWriting();
    bool lockForReading();
    // Whether the path still names the file the handle is on.
    bool fileStillAtPath() const;
    static std::optional<FileIdentity> identityAt(const std::string& path);

    sqlite3* db_ = nullptr;
    std::string path_;     // what open() was given, to open again when the file was replaced
    std::string password_; // held only while open
    FileIdentity identity_;
    int lastCode_ = 0; // of the last transaction statement
    bool busy_ = false;
    std::uint64_t generation_ = 0;
    std::string lastError_;
    OpenError lastOpenError_ = OpenError::None;
};

} // namespace dtk::db
