#pragma once

#include <string>

namespace dtk::db {

// The database password: the environment variable DTK_DB_PASSWORD, else the default
// "8190752". It opens dtk.mdb, answer-sheet documents and the blank results database alike.
// Never shown or logged.
std::string databasePassword();

} // namespace dtk::db
