#pragma once

#include <optional>
#include <string>

namespace dtk::db {
class Connection;
class Recordset;
} // namespace dtk::db

namespace dtk::picture {

// An answer-sheet document (*.dtk) is the results database file copied byte for byte.

// What a document operation did: done, or why not (a text to show the user).
struct DocumentOutcome {
    bool done = false;
    std::string reason;
};

// Export: closes the recordset, reads the database's bytes under its read lock (so another
// program's write cannot land half-way through the copy; when that program holds the file
// past the busy timeout the export is refused), closes the connection, copies the bytes
// through a fresh file beside `documentPath` renamed into place (an existing document is
// replaced whole or not at all), and opens the connection again on the database.
DocumentOutcome exportResultsDatabase(db::Connection& connection, db::Recordset& recordset,
                                      const std::string& databasePath,
                                      const std::string& documentPath, const std::string& password);

// Import, first half: copies the document into a fresh file beside the database and opens
// that copy with the database password, so a foreign, damaged or differently protected file
// is refused before anything is replaced. The staged copy's path, or nothing with the reason.
std::optional<std::string> stageDocument(const std::string& documentPath,
                                         const std::string& databasePath,
                                         const std::string& password, std::string& reason);

// Import, second half: closes the recordset, renames the staged copy over the database in one
// step under the old file's write lock (so another program's write has either finished or
// finds the document in place), closes the connection and opens it again. When the rename
// fails, or another program holds the file past the busy timeout, the staged copy is removed
// and the database is the old one.
DocumentOutcome putStagedDocumentInPlace(db::Connection& connection, db::Recordset& recordset,
                                         const std::string& stagedPath,
                                         const std::string& databasePath,
                                         const std::string& password);

} // namespace dtk::picture
