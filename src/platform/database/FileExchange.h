#pragma once

#include <string>

namespace dtk::db {

class Connection;

// Putting a complete new database file in the place of the one a connection has open, by a
// rename, while other programs may have the same file open.

// Takes the write lock of the file in place (Connection::begin), so that another program's
// write has either finished before the exchange or, begun after it, finds the new file. False
// only when another program held the file past the busy timeout; a connection that is closed
// or may not write (a read-only file) has no lock to take, and the exchange goes on without.
bool lockForExchange(Connection& connection);

// Renames `replacement` over the database file `path`. A journal left beside the old file is
// removed first, so it is never applied to the new one. True when renamed.
bool renameOverDatabase(const std::string& replacement, const std::string& path);

} // namespace dtk::db
