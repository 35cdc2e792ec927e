#pragma once

#include "platform/bytes/Bytes.h"

#include <string>

namespace dtk::db {

// BlankResultsDatabase: the bytes of an empty results database that opens with `password`:
// table dtk (id INTEGER PRIMARY KEY AUTOINCREMENT, 学号 TEXT, 得分 TEXT, 批阅 TEXT,
// 照片 BLOB), no table DaAn, and the salted password hash. Empty on failure.
Bytes makeBlankResultsDatabase(const std::string& password);

} // namespace dtk::db
