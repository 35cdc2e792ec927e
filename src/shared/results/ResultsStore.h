#pragma once

#include "platform/bytes/Bytes.h"

#include <optional>
#include <string>
#include <vector>

namespace dtk::db {
class Connection;
class Recordset;
} // namespace dtk::db

namespace dtk::results {

// One row of table dtk without its picture (ResultRecord as the results list shows it).
struct ResultRow {
    int id = 0;
    std::string examNumber; // 学号
    std::string score;      // 得分
    std::string marking;    // 批阅 (MarkingText)
};

// One row of table DaAn (AnswerKeyEntry): record i is question i.
struct AnswerKeyEntry {
    std::string answer; // 答案
    std::string score;  // 分值
    bool operator==(const AnswerKeyEntry&) const = default;
};

// The database side of the window routines. Each opens the recordset, works, and closes it
// again (the recordset pattern); each returns whether it happened so the window never
// reports as done what was not.

// loadResultsAndAnswerKey, results half: "select * from dtk order by 学号 ASC" (through
// openSorted). Reads no picture bytes. Nothing when the open failed.
std::optional<std::vector<ResultRow>> loadResults(db::Recordset& recordset);

// loadResultsAndAnswerKey, key half: "select * from DaAn" in table order. Nothing when the
// open failed (no DaAn yet, or no connection).
std::optional<std::vector<AnswerKeyEntry>> loadAnswerKey(db::Recordset& recordset);

// recogniseAndGradeSheet's insert: "select * from dtk", AddNew, the three texts and the
// picture, Update, then the id the engine assigned. Nothing when the result was not stored.
std::optional<int> storeResult(db::Recordset& recordset, const std::string& examNumber,
                               const std::string& score, const std::string& marking,
                               const Bytes& picture);

// showSelectedRecord's read: the picture of result `id` ("select * from dtk where id=");
// empty when the record or its picture is missing.
Bytes loadResultPicture(db::Recordset& recordset, int id);

// deleteSelectedResult: deletes result `id`; false (and the row kept) when it could not be
// deleted or does not exist.
bool deleteResult(db::Recordset& recordset, int id);

// saveEditedRecord: sets the three texts of result `id`; false when not saved.
bool updateResult(db::Recordset& recordset, int id, const std::string& examNumber,
                  const std::string& score, const std::string& marking);

// saveAnswerKey: "DROP TABLE DaAn", "CREATE TABLE DaAn(id AUTOINCREMENT,答案 varchar,
// 分值 varchar)", "select * from DaAn" and one AddNew per entry, all in one transaction:
// either the new key is stored whole or the old one stays.
bool saveAnswerKey(db::Connection& connection, db::Recordset& recordset,
                   const std::vector<AnswerKeyEntry>& entries);

// deleteAllResults: keeps the stored key, builds the blank results database with that key in
// a temporary file beside dtk.mdb and renames it over dtk.mdb in one step, holding the old
// file's write lock meanwhile: another program's store has either finished before (and goes
// with the old results) or lands in the new file, and a key it saved in between is the one
// kept. On failure, also when another program holds the file past the busy timeout, dtk.mdb
// keeps every result. Either way the connection is open again on the file in place (when it
// can be opened). True when the results were deleted.
bool replaceWithBlankDatabase(db::Connection& connection, db::Recordset& recordset,
                              const std::string& databasePath, const std::string& password);

// The start-up open of dtk.mdb. A missing file is created from the blank results database
// first, so a first run works; a file that does not open is left untouched.
struct OpenOutcome {
    bool opened = false;
    bool created = false; // dtk.mdb did not exist and was made blank
    std::string reason;   // why it did not open, to show the user
};
OpenOutcome openResultsDatabase(db::Connection& connection, const std::string& databasePath,
                                const std::string& password);

// "<programDir>/dtk.mdb".
std::string resultsDatabasePath(const std::string& programDir);

} // namespace dtk::results
