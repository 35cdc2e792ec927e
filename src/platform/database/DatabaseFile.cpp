/*
 * Checks a results database before it is trusted. configureHandle restricts a fresh SQLite handle
 * before anything is read: defensive mode, untrusted schema, no triggers, views or extension
 * loading, cell size checks, extended result codes and a busy timeout. hashPassword and
 * checkPassword wrap libsodium's Argon2id string hashes with one fixed pair of limits. libsodium
 * is initialized once, on first use.
 */
#include "platform/database/DatabaseFile.h"

#include <sodium.h>
#include <sqlite3.h>

namespace dtk::db::detail {

namespace {

constexpr unsigned long long kOpsLimit = 2;
constexpr std::size_t kMemLimit = 32u * 1024u * 1024u;

bool sodiumReady() {
    // A function-local static runs sodium_init() once, on the first call. If that fails, every
    // later hash or check fails too.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

} // namespace

bool configureHandle(sqlite3* db) {
    // Receives the setting's new value, which is not needed here. Each step runs only when all
    // earlier steps succeeded, and the first failure makes the result false.
    int dummy = 0;
    bool ok = sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, &dummy) == SQLITE_OK;
    ok = ok && sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, &dummy) == SQLITE_OK;
    ok = ok && sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, &dummy) == SQLITE_OK;
    ok = ok && sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, &dummy) == SQLITE_OK;
    ok = ok && sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, &dummy) == SQLITE_OK;
    ok =
        ok && sqlite3_exec(db, "PRAGMA cell_size_check=ON", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_extended_result_codes(db, 1);
    // Waits up to 2000 ms on a lock held by another connection before the call returns busy.
    sqlite3_busy_timeout(db, 2000);
    return ok;
}

std::optional<std::string> hashPassword(const std::string& password) {
    if (!sodiumReady()) {
        return std::nullopt;
    }
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, password.data(), password.size(), kOpsLimit, kMemLimit) != 0) {
        return std::nullopt;
    }
    return std::string(out);
}

PasswordCheck checkPassword(const std::string& hash, const std::string& password) {
    // A hash that is too long for the buffer, or that was made with other limits, is refused
    // before verification. This means a stored hash cannot make the check use more memory or time
    // than kOpsLimit and kMemLimit allow.
    if (!sodiumReady() || hash.size() >= crypto_pwhash_STRBYTES ||
        crypto_pwhash_str_needs_rehash(hash.c_str(), kOpsLimit, kMemLimit) != 0) {
        return PasswordCheck::Invalid;
    }
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0
               ? PasswordCheck::Match
               : PasswordCheck::Mismatch;
}

} // namespace dtk::db::detail
