#include "platform/database/Connection.h"

#include "platform/database/DatabaseFile.h"
#include "platform/database/JetSql.h"
#include "platform/files/Files.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dtk::db {

namespace {

constexpr std::string_view kMagic{"SQLite format 3\0", 16};

struct Handle {
    sqlite3* db = nullptr;
    ~Handle() { sqlite3_close_v2(db); }
    sqlite3* release() {
        sqlite3* d = db;
        db = nullptr;
        return d;
    }
};

std::uint32_t bigEndian(const std::uint8_t* p, int n) {
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i) {
        v = (v << 8) | p[i];
    }
    return v;
}

// Checks the file by its first 100 bytes and its size without the engine, so a file that is
// plainly no database (or cut short) is refused before anything touches it.
OpenError checkHeader(const std::string& path, bool hotJournal) {
    std::uint64_t size = 0;
    // A FIFO or a folder is refused, not waited on.
    const int fd = files::openRegularFile(path, &size);
    if (fd < 0) {
        return errno == ENOENT ? OpenError::Missing : OpenError::Unreadable;
    }
    if (size == 0) {
        ::close(fd);
        return OpenError::Empty;
    }
    std::array<std::uint8_t, 100> header{};
    const ssize_t n = ::pread(fd, header.data(), header.size(), 0);
    ::close(fd);
    if (n < 0) {
        return OpenError::Unreadable;
    }
    if (n < static_cast<ssize_t>(header.size()) ||
        std::string_view(reinterpret_cast<const char*>(header.data()), kMagic.size()) != kMagic) {
        return OpenError::NotADatabase;
    }
    std::uint32_t pageSize = bigEndian(&header[16], 2);
    if (pageSize == 1) {
        pageSize = 65536;
    }
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) {
        return OpenError::NotADatabase;
    }
    if (hotJournal) {
        return OpenError::None; // the journal puts the file right; sizes prove nothing now
    }
    if (size % pageSize != 0) {
        return OpenError::Truncated;
    }
    // The page count in the header is valid when its change counter matches.
    const std::uint32_t changeCounter = bigEndian(&header[24], 4);
    const std::uint32_t pages = bigEndian(&header[28], 4);
    const std::uint32_t validFor = bigEndian(&header[92], 4);
    if (pages != 0 && changeCounter == validFor &&
        static_cast<std::uint64_t>(pages) * pageSize > size) {
        return OpenError::Truncated;
    }
    return OpenError::None;
}

bool journalBeside(const std::string& path) {
    struct stat st {};
    return ::stat((path + "-journal").c_str(), &st) == 0 && st.st_size > 0;
}

std::string reasonFor(OpenError error, const std::string& path) {
    return openErrorText(error) + "：" + path;
}

OpenError errorOfEngine(int code) {
    switch (code & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
        return OpenError::NotADatabase;
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_IOERR:
        return OpenError::Unreadable;
    default:
        return OpenError::Engine;
    }
}

// Reads the schema and the password hash through `db`; the first read is also where the
// engine notices a file that is no database. `hash` receives the stored hash.
OpenError checkContents(sqlite3* db, std::string& hash) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT name FROM sqlite_schema WHERE type='table'", -1, &stmt,
                                nullptr);
    bool hasResults = false;
    bool hasAccess = false;
    while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        const std::string_view n = name != nullptr ? name : "";
        hasResults = hasResults || n == "dtk";
        hasAccess = hasAccess || n == detail::kAccessTable;
        rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) {
        return errorOfEngine(rc == SQLITE_OK ? SQLITE_ERROR : rc);
    }
    if (!hasResults || !hasAccess) {
        return OpenError::Foreign;
    }
    const std::string query = std::string("SELECT hash FROM ") + detail::kAccessTable;
    rc = sqlite3_prepare_v2(db, query.c_str(), -1, &stmt, nullptr);
    OpenError result = OpenError::Foreign;
    if (rc == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW &&
        sqlite3_column_type(stmt, 0) == SQLITE_TEXT) {
        hash = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        result = OpenError::None;
    }
    sqlite3_finalize(stmt);
    return result;
}

OpenError checkPasswordOf(const std::string& hash, const std::string& password) {
    switch (detail::checkPassword(hash, password)) {
    case detail::PasswordCheck::Match:
        return OpenError::None;
    case detail::PasswordCheck::Mismatch:
        return OpenError::WrongPassword;
    case detail::PasswordCheck::Invalid:
        break;
    }
    return OpenError::Foreign;
}

bool openHandle(const std::string& path, int flags, Handle& handle) {
    const int rc =
        sqlite3_open_v2(path.c_str(), &handle.db, flags | SQLITE_OPEN_EXRESCODE, nullptr);
    return rc == SQLITE_OK && detail::configureHandle(handle.db);
}

} // namespace

std::string openErrorText(OpenError error) {
    switch (error) {
    case OpenError::Missing:
        return "数据库文件不存在";
    case OpenError::Unreadable:
        return "无法读取数据库文件";
    case OpenError::Empty:
        return "数据库文件是空的";
    case OpenError::Truncated:
        return "数据库文件不完整";
    case OpenError::NotADatabase:
        return "不是有效的数据库文件，或文件已损坏";
    case OpenError::Foreign:
        return "不是本程序的成绩数据库";
    case OpenError::WrongPassword:
        return "数据库密码不正确";
    case OpenError::Engine:
    case OpenError::None:
        break;
    }
    return "无法打开数据库";
}

Connection::~Connection() {
    close();
}

bool Connection::fail(OpenError error, std::string text) {
    lastOpenError_ = error;
    lastError_ = std::move(text);
    return false;
}

bool Connection::open(const std::string& path, const std::string& password) {
    close();
    const bool hotJournal = journalBeside(path);
    if (const OpenError e = checkHeader(path, hotJournal); e != OpenError::None) {
        return fail(e, reasonFor(e, path));
    }

    // Check through a read-only handle first: a file that fails writes nothing.
    std::string verifiedHash;
    {
        Handle ro;
        std::string hash;
        OpenError e = OpenError::Engine;
        if (openHandle(path, SQLITE_OPEN_READONLY, ro)) {
            e = checkContents(ro.db, hash);
        }
        if (e == OpenError::None) {
            e = checkPasswordOf(hash, password);
            if (e != OpenError::None) {
                return fail(e, reasonFor(e, path));
            }
            verifiedHash = hash;
        } else if (!hotJournal) {
            return fail(e, reasonFor(e, path));
        }
        // With a journal left by a crash a read-only handle cannot roll it back; the
        // read-write handle below does, then checks the file itself.
    }

    // Taken before the handle opens the file: should another file be renamed into place in
    // between, the first transaction finds them different and opens again. Taken after, it
    // could name a file the handle is not on.
    const FileIdentity identity = identityAt(path).value_or(FileIdentity{});
    Handle rw;
    if (!openHandle(path, SQLITE_OPEN_READWRITE, rw)) {
        const OpenError e = errorOfEngine(sqlite3_errcode(rw.db));
        return fail(e, reasonFor(e, path));
    }
    std::string hash;
    OpenError e = checkContents(rw.db, hash);
    if (e == OpenError::None && hash != verifiedHash) {
        e = checkPasswordOf(hash, password); // the file changed between, or was recovered
    }
    if (e != OpenError::None) {
        return fail(e, reasonFor(e, path));
    }
    // A rollback journal with full syncs: a killed process leaves a file the next open
    // restores. Files from outside in WAL mode are switched back so no side files stay.
    sqlite3_exec(rw.db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    sqlite3_exec(rw.db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);

    db_ = rw.release();
    path_ = path;
    password_ = password;
    identity_ = identity;
    ++generation_;
    lastOpenError_ = OpenError::None;
    lastError_.clear();
    return true;
}

bool Connection::close() {
    if (db_ != nullptr) {
        sqlite3_close_v2(db_); // an open transaction is rolled back
        db_ = nullptr;
    }
    path_.clear();
    password_.clear();
    identity_ = {};
    return true;
}

bool Connection::execute(std::string_view sql) {
    if (db_ == nullptr) {
        lastError_ = "数据库未打开";
        return false;
    }
    const std::string text = translateJetSql(sql);
    // Runs `statement` (one statement) on the handle as it is at that moment.
    const auto run = [this](const std::string& statement) {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db_, statement.c_str(), -1, &stmt, nullptr);
        while (rc == SQLITE_OK || rc == SQLITE_ROW) {
            rc = sqlite3_step(stmt);
        }
        if (rc != SQLITE_DONE) {
            lastError_ = sqlite3_errmsg(db_);
        }
        sqlite3_finalize(stmt);
        return rc == SQLITE_DONE;
    };
    const char* next = text.c_str();
    while (*next != '\0') {
        sqlite3_stmt* stmt = nullptr;
        const char* tail = nullptr;
        if (sqlite3_prepare_v2(db_, next, -1, &stmt, &tail) != SQLITE_OK) {
            lastError_ = sqlite3_errmsg(db_);
            sqlite3_finalize(stmt);
            return false;
        }
        const std::string statement(next, tail);
        next = tail;
        if (stmt == nullptr) {
            continue; // only blanks or a comment were left
        }
        const bool readOnly = sqlite3_stmt_readonly(stmt) != 0;
        sqlite3_finalize(stmt);
        // A statement that writes is prepared again inside its transaction: the connection may
        // have moved to a new file when the transaction began.
        if (!(readOnly ? run(statement) : write([&] { return run(statement); }))) {
            return false;
        }
    }
    return true;
}

bool Connection::write(const std::function<bool()>& change) {
    if (db_ == nullptr) {
        lastError_ = "数据库未打开";
        return false;
    }
    if (inTransaction()) {
        return change();
    }
    if (!begin()) {
        return false;
    }
    if (change() && commit()) {
        return true;
    }
    const std::string reason = lastError_;
    rollback();
    lastError_ = reason;
    return false;
}

bool Connection::control(const char* statement) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db_, statement, nullptr, nullptr, &message);
    lastCode_ = rc;
    if (rc != SQLITE_OK) {
        lastError_ = message != nullptr ? message : sqlite3_errstr(rc);
        sqlite3_free(message);
        return false;
    }
    return true;
}

bool Connection::begin() {
    return lockFileAtPath(&Connection::lockForWriting);
}

bool Connection::beginRead() {
    return lockFileAtPath(&Connection::lockForReading);
}

bool Connection::lockForWriting() {
    return control("BEGIN IMMEDIATE");
}

bool Connection::lockForReading() {
    if (!control("BEGIN")) {
        return false;
    }
    // A deferred transaction takes its lock at the first read.
    if (!control("SELECT count(*) FROM sqlite_schema")) {
        const int code = lastCode_;
        rollback();
        lastCode_ = code;
        return false;
    }
    return true;
}

bool Connection::lockFileAtPath(bool (Connection::*lock)()) {
    busy_ = false;
    if (db_ == nullptr || inTransaction()) {
        return false;
    }
    for (int attempt = 0;; ++attempt) {
        if (!(this->*lock)()) {
            busy_ = (lastCode_ & 0xff) == SQLITE_BUSY;
            return false;
        }
        // Looked at only now that the lock is held: a program that renames its file into
        // place under the lock of the old one is done by now.
        if (fileStillAtPath()) {
            return true;
        }
        rollback();
        if (attempt > 0) {
            lastError_ = "数据库文件刚打开又被替换：" + path_;
            return false;
        }
        // Another file took the place of the open one: it is the database now. The old one is
        // no longer at the path, and what went into it would never be seen again.
        const std::string path = path_;
        const std::string password = password_;
        if (!open(path, password)) {
            return false;
        }
    }
}

std::optional<Connection::FileIdentity> Connection::identityAt(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        return std::nullopt;
    }
    return FileIdentity{static_cast<std::uint64_t>(st.st_dev),
                        static_cast<std::uint64_t>(st.st_ino)};
}

bool Connection::fileStillAtPath() const {
    const std::optional<FileIdentity> now = identityAt(path_);
    return now && *now == identity_;
}

bool Connection::followReplacedFile() {
    if (!fileReplaced()) {
        return true;
    }
    if (!beginRead()) {
        return false;
    }
    rollback();
    return true;
}

bool Connection::commit() {
    return db_ != nullptr && inTransaction() && control("COMMIT");
}

bool Connection::rollback() {
    return db_ != nullptr && inTransaction() && control("ROLLBACK");
}

bool Connection::inTransaction() const {
    return db_ != nullptr && sqlite3_get_autocommit(db_) == 0;
}

} // namespace dtk::db
