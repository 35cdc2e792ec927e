/*
 * Builds an empty results database in memory and returns its serialized file bytes. The password
 * is hashed first. The schema is then created and the hash is stored as the single row of the
 * access table. Any failure, in hashing, opening, schema, insert or serialization, gives empty
 * Bytes.
 */
#include "platform/database/BlankResultsDatabase.h"

#include "platform/database/DatabaseFile.h"

#include <sqlite3.h>

namespace dtk::db {

Bytes makeBlankResultsDatabase(const std::string& password) {
    const auto hash = detail::hashPassword(password);
    if (!hash) {
        return {};
    }
    // sqlite3_open_v2 can return a handle even when it fails, so that handle is closed on the
    // error path too.
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        sqlite3_close(db);
        return {};
    }
    Bytes bytes;
    const std::string schema =
        std::string("PRAGMA page_size=4096;"
                    "CREATE TABLE dtk(id INTEGER PRIMARY KEY AUTOINCREMENT, 学号 TEXT, 得分 TEXT,"
                    " 批阅 TEXT, 照片 BLOB);"
                    "CREATE TABLE ") +
        detail::kAccessTable + "(hash TEXT NOT NULL);";
    const std::string insert = std::string("INSERT INTO ") + detail::kAccessTable + " VALUES(?)";
    sqlite3_stmt* stmt = nullptr;
    // The && chain stops at the first failed step. If prepare was never reached, stmt stays null,
    // and finalizing null does nothing.
    bool ok = detail::configureHandle(db) &&
              sqlite3_exec(db, schema.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK &&
              sqlite3_prepare_v2(db, insert.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
              sqlite3_bind_text(stmt, 1, hash->c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK &&
              sqlite3_step(stmt) == SQLITE_DONE;
    sqlite3_finalize(stmt);
    if (ok) {
        sqlite3_int64 size = 0;
        // With flags 0 the engine returns its own copy of the file image. That copy is copied into
        // bytes and then freed with sqlite3_free.
        unsigned char* image = sqlite3_serialize(db, "main", &size, 0);
        if (image != nullptr && size > 0) {
            bytes.assign(image, image + size);
        }
        sqlite3_free(image);
    }
    sqlite3_close(db);
    return bytes;
}

} // namespace dtk::db
