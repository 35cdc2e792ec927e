/*
 * Returns DTK_DB_PASSWORD when it is set and non-empty, and otherwise the built-in default.
 */
#include "platform/database/DatabasePassword.h"

#include <cstdlib>

namespace dtk::db {

std::string databasePassword() {
    if (const char* env = std::getenv("DTK_DB_PASSWORD"); env != nullptr && *env != '\0') {
        return env;
    }
    return "8190752";
}

} // namespace dtk::db
