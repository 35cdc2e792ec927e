/*
 * Stores graded sheets and the answer key in the results database. Rows of dtk hold the exam
 * number, score, marking and picture; DaAn holds one answer and score per question. Each function
 * that opens the recordset closes it again before returning, so callers can reuse one recordset.
 * replaceWithBlankDatabase empties the results: it builds a blank database carrying the current
 * key in a temporary file, renames that file over the old one, and reopens the connection whether
 * or not the rename happened.
 */
#include "shared/results/ResultsStore.h"

#include "platform/database/BlankResultsDatabase.h"
#include "platform/database/Connection.h"
#include "platform/database/FileExchange.h"
#include "platform/database/Recordset.h"
#include "platform/files/Files.h"
#include "platform/text/Text.h"

namespace dtk::results {

namespace {

constexpr const char* kCreateAnswerKey =
    "CREATE TABLE DaAn(id AUTOINCREMENT,答案 varchar,分值 varchar)";

// The id is placed in the SQL text, so 42 becomes "select * from dtk where id=42".
std::string selectById(int id) {
    return "select * from dtk where id=" + text::toText(id);
}

// Writes the key into the open connection's DaAn (dropped and created afresh), inside the
// caller's transaction.
bool writeAnswerKey(db::Connection& connection, db::Recordset& recordset,
                    const std::vector<AnswerKeyEntry>& entries) {
    connection.execute("DROP TABLE DaAn"); // fails when there is no DaAn yet, which is fine
    // Each entry becomes one new row of the freshly created table, in the vector's order.
    if (!connection.execute(kCreateAnswerKey) || !recordset.open("select * from DaAn")) {
        return false;
    }
    for (const AnswerKeyEntry& entry : entries) {
        if (!recordset.addNew() || !recordset.setText("答案", entry.answer) ||
            !recordset.setText("分值", entry.score) || !recordset.update()) {
            // Closing before returning false leaves the recordset reusable; the caller then rolls
            // back or discards the file.
            recordset.close();
            return false;
        }
    }
    recordset.close();
    return true;
}

// The blank results database with `key` in DaAn, in a fresh file beside `databasePath`; its
// path, or nothing (and no file left) when it could not be made whole.
std::optional<std::string> buildBlankBeside(const std::string& databasePath, const Bytes& blank,
                                            const std::string& password,
                                            const std::vector<AnswerKeyEntry>& key) {
    // Made in the database's own directory so that it can later be renamed over the database path.
    const auto temp = files::createTempFileBeside(databasePath);
    if (!temp) {
        return std::nullopt;
    }
    // An empty template counts as a failure, and so does a failed write.
    bool built = !blank.empty() && files::writeFile(*temp, blank);
    if (built) {
        db::Connection fresh;
        db::Recordset writer;
        writer.attach(fresh);
        // Opening, writing the key and committing must all succeed; the recordset and connection
        // are closed either way before the file is kept or removed.
        built = fresh.open(*temp, password) && fresh.begin() &&
                writeAnswerKey(fresh, writer, key) && fresh.commit();
        writer.close();
        fresh.close();
    }
    if (!built) {
        files::removeFile(*temp);
        return std::nullopt;
    }
    return temp;
}

} // namespace

std::string resultsDatabasePath(const std::string& programDir) {
    return files::joinPath(programDir, "dtk.mdb");
}

std::optional<std::vector<ResultRow>> loadResults(db::Recordset& recordset) {
    // Rows come back sorted by exam number, ascending.
    if (!recordset.openSorted("dtk", "学号 ASC")) {
        return std::nullopt;
    }
    std::vector<ResultRow> rows;
    const int n = recordset.recordCount();
    rows.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        ResultRow row;
        row.examNumber = recordset.getText("学号");
        row.score = recordset.getText("得分");
        row.marking = recordset.getText("批阅");
        recordset.getInt("id", row.id);
        rows.push_back(std::move(row));
        recordset.moveNext();
    }
    recordset.close();
    return rows;
}

std::optional<std::vector<AnswerKeyEntry>> loadAnswerKey(db::Recordset& recordset) {
    if (!recordset.open("select * from DaAn")) {
        return std::nullopt;
    }
    std::vector<AnswerKeyEntry> entries;
    const int n = recordset.recordCount();
    for (int i = 0; i < n; ++i) {
        entries.push_back({recordset.getText("答案"), recordset.getText("分值")});
        recordset.moveNext();
    }
    recordset.close();
    return entries;
}

std::optional<int> storeResult(db::Recordset& recordset, const std::string& examNumber,
                               const std::string& score, const std::string& marking,
                               const Bytes& picture) {
    if (!recordset.open("select * from dtk")) {
        return std::nullopt;
    }
    int id = 0;
    // Stops at the first failing step. The id is read after update so the new row's id is
    // returned, for later picture lookup, deletion or update by id.
    const bool stored = recordset.addNew() && recordset.setText("学号", examNumber) &&
                        recordset.setText("得分", score) && recordset.setText("批阅", marking) &&
                        recordset.setBytes("照片", picture) && recordset.update() &&
                        recordset.getInt("id", id);
    recordset.close();
    return stored ? std::optional<int>(id) : std::nullopt;
}

// A failed open gives empty bytes, the same as an empty picture.
Bytes loadResultPicture(db::Recordset& recordset, int id) {
    if (!recordset.open(selectById(id))) {
        return {};
    }
    Bytes picture = recordset.getBytes("照片");
    recordset.close();
    return picture;
}

bool deleteResult(db::Recordset& recordset, int id) {
    if (!recordset.open(selectById(id))) {
        return false;
    }
    // The count check makes an id with no row return false without touching the table.
    const bool deleted = recordset.recordCount() > 0 && recordset.deleteCurrent();
    recordset.close();
    return deleted;
}

bool updateResult(db::Recordset& recordset, int id, const std::string& examNumber,
                  const std::string& score, const std::string& marking) {
    if (!recordset.open(selectById(id))) {
        return false;
    }
    // Only the three text fields change; the stored picture is kept.
    const bool saved = recordset.recordCount() > 0 && recordset.setText("学号", examNumber) &&
                       recordset.setText("得分", score) && recordset.setText("批阅", marking) &&
                       recordset.update();
    recordset.close();
    return saved;
}

bool saveAnswerKey(db::Connection& connection, db::Recordset& recordset,
                   const std::vector<AnswerKeyEntry>& entries) {
    // One transaction: a failure part way leaves the old key, never a dropped or half one.
    if (!connection.begin()) {
        return false;
    }
    if (!writeAnswerKey(connection, recordset, entries) || !connection.commit()) {
        // Also runs when the commit itself fails.
        connection.rollback();
        return false;
    }
    return true;
}

bool replaceWithBlankDatabase(db::Connection& connection, db::Recordset& recordset,
                              const std::string& databasePath, const std::string& password) {
    // The stored key (not the grid's); none stored gives an empty DaAn.
    const std::vector<AnswerKeyEntry> key =
        loadAnswerKey(recordset).value_or(std::vector<AnswerKeyEntry>{});
    recordset.close();

    // Build the blank database with the key beside dtk.mdb, complete and flushed, so the
    // exchange itself is one rename.
    const Bytes blank = db::makeBlankResultsDatabase(password);
    // The template is made once and reused if the key has to be written a second time.
    std::optional<std::string> temp = buildBlankBeside(databasePath, blank, password, key);

    // Under the old file's write lock another program's write is either done or waits to find
    // the new file; a key it saved meanwhile is the one to keep.
    bool replaced = false;
    // If the build or the lock fails, any temporary file is removed below and the old database
    // stays.
    if (temp && db::lockForExchange(connection)) {
        const std::vector<AnswerKeyEntry> keyNow =
            connection.inTransaction() ? loadAnswerKey(recordset).value_or(key) : key;
        // A key that changed between the two reads forces a second build that carries the newer
        // key.
        if (keyNow != key) {
            files::removeFile(*temp);
            temp = buildBlankBeside(databasePath, blank, password, keyNow);
        }
        // A failed second build leaves temp empty, so replaced stays false.
        replaced = temp && db::renameOverDatabase(*temp, databasePath);
    }
    if (!replaced && temp) {
        files::removeFile(*temp);
    }
    // Reopened in every case, so the connection ends on the new file after a replace and on the
    // old one otherwise; whether the reopen worked does not affect the return value.
    connection.close();
    connection.open(databasePath, password);
    return replaced;
}

OpenOutcome openResultsDatabase(db::Connection& connection, const std::string& databasePath,
                                const std::string& password) {
    OpenOutcome outcome;
    // A missing file is first created from the blank template by an atomic replace, and created
    // reports this to the caller.
    if (!files::fileExists(databasePath)) {
        const Bytes blank = db::makeBlankResultsDatabase(password);
        if (blank.empty() || !files::replaceFileAtomically(databasePath, blank)) {
            outcome.reason = "无法创建数据库文件：" + databasePath;
            return outcome;
        }
        outcome.created = true;
    }
    outcome.opened = connection.open(databasePath, password);
    if (!outcome.opened) {
        // On a failed open the reason is the connection's own error text; created may still be
        // true.
        outcome.reason = connection.lastError();
    }
    return outcome;
}

} // namespace dtk::results
