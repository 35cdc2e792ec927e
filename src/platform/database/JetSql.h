#pragma once

#include <string>
#include <string_view>

namespace dtk::db {

// Translates the Jet DDL the program sends into SQLite's dialect: in a CREATE TABLE, the
// column types AUTOINCREMENT/COUNTER become INTEGER PRIMARY KEY AUTOINCREMENT (so the first
// record gets 1), VARCHAR/CHAR/TEXT/MEMO become TEXT, LONGBINARY/OLEOBJECT/IMAGE become BLOB,
// LONG/INTEGER/SHORT/BYTE/BIT become INTEGER, DOUBLE/SINGLE/CURRENCY become REAL. Every other
// statement, and any column type not named, passes unchanged.
std::string translateJetSql(std::string_view sql);

// ASCII upper case, for comparing SQL keywords and declared column types.
std::string asciiUpper(std::string_view s);

} // namespace dtk::db
