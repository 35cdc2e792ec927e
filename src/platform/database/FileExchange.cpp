/*
 * Supports swapping a database file by rename: first take the write lock on the file in place,
 * then delete any leftover journal and rename the new file over the path.
 */
#include "platform/database/FileExchange.h"

#include "platform/database/Connection.h"
#include "platform/files/Files.h"

namespace dtk::db {

bool lockForExchange(Connection& connection) {
    return connection.begin() || !connection.busy();
}

bool renameOverDatabase(const std::string& replacement, const std::string& path) {
    files::removeFile(path + "-journal");
    return files::renameIntoPlace(replacement, path);
}

} // namespace dtk::db
