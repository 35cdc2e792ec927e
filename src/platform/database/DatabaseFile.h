#pragma once

#include <optional>
#include <string>

struct sqlite3;

// Inside the database layer only: what makes a SQLite file a results database of ours.
namespace dtk::db::detail {

// The table that holds the salted hash of the database password (never the password).
inline constexpr const char* kAccessTable = "dtk_access";

// Locks a fresh handle down before it reads anything from a file that may come from outside:
// defensive mode, untrusted schema, no triggers, views or extensions, cell size checks.
bool configureHandle(sqlite3* db);

// Argon2id through libsodium's crypto_pwhash_str with opslimit 2 and memlimit 32 MiB:
// about 0.12 s per hash or check on a current desktop, so an open stays well under a
// second while guessing the seven-digit password stays slow.
std::optional<std::string> hashPassword(const std::string& password);

enum class PasswordCheck { Match, Mismatch, Invalid };
// Invalid: not a hash made with the limits above (a crafted file could otherwise ask for
// any amount of memory and time).
PasswordCheck checkPassword(const std::string& hash, const std::string& password);

} // namespace dtk::db::detail
