#include "shared/results/ResultsStore.h"

#include "files/TempFolder.h"
#include "platform/database/BlankResultsDatabase.h"
#include "platform/database/Connection.h"
#include "platform/database/Recordset.h"
#include "platform/files/Files.h"

#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <set>
#include <sqlite3.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace dtk::results {
namespace {

using dtk::testing::readAll;
using dtk::testing::TempFolder;
using dtk::testing::writeAll;

const std::string kPassword = "8190752";

const Bytes& blank() {
    static const Bytes bytes = db::makeBlankResultsDatabase(kPassword);
    return bytes;
}

int filesIn(const std::string& folder) {
    int count = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder)) {
        ++count;
    }
    return count;
}

class ResultsStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        path_ = resultsDatabasePath(folder_.path());
        ASSERT_TRUE(files::writeFile(path_, blank()));
        ASSERT_TRUE(connection_.open(path_, kPassword)) << connection_.lastError();
        recordset_.attach(connection_);
    }

    TempFolder folder_;
    std::string path_;
    db::Connection connection_;
    db::Recordset recordset_;
};

TEST_F(ResultsStoreTest, ResultsListInExamNumberOrderWithNullMarkingEmpty) {
    EXPECT_EQ(resultsDatabasePath("/opt/x"), "/opt/x/dtk.mdb");
    EXPECT_EQ(storeResult(recordset_, "0123", "10", "01. A√ ", Bytes{1, 2}), 1)
        << "the first sheet in a blank database gets id 1";
    EXPECT_EQ(storeResult(recordset_, "1000", "8", "", {}), 2);
    EXPECT_EQ(storeResult(recordset_, "0042", "6", "01.●× ", {}), 3);
    const auto rows = loadResults(recordset_);
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 3u);
    EXPECT_EQ((*rows)[0].examNumber, "0042");
    EXPECT_EQ((*rows)[0].id, 3);
    EXPECT_EQ((*rows)[0].marking, "01.●× ");
    EXPECT_EQ((*rows)[1].examNumber, "0123");
    EXPECT_EQ((*rows)[1].score, "10");
    EXPECT_EQ((*rows)[2].examNumber, "1000");
    EXPECT_EQ((*rows)[2].marking, "");
    EXPECT_FALSE(recordset_.isOpen()) << "closed again after the load";

    EXPECT_EQ(loadResultPicture(recordset_, 1), (Bytes{1, 2}));
    EXPECT_TRUE(loadResultPicture(recordset_, 2).empty());
    EXPECT_TRUE(loadResultPicture(recordset_, 99).empty());
}

TEST_F(ResultsStoreTest, UpdateAndDeleteReportWhatHappened) {
    const int id = *storeResult(recordset_, "0001", "1", "m", {});
    EXPECT_TRUE(updateResult(recordset_, id, "0002", "5", "edited"));
    EXPECT_FALSE(updateResult(recordset_, 99, "x", "x", "x"));
    auto rows = loadResults(recordset_);
    ASSERT_EQ(rows->size(), 1u);
    EXPECT_EQ((*rows)[0].examNumber, "0002");
    EXPECT_EQ((*rows)[0].marking, "edited");

    EXPECT_FALSE(deleteResult(recordset_, 99));
    connection_.close();
    EXPECT_FALSE(deleteResult(recordset_, id)) << "no connection: nothing deleted";
    EXPECT_FALSE(storeResult(recordset_, "0003", "1", "m", {})) << "not stored, not reported";
    ASSERT_TRUE(connection_.open(path_, kPassword));
    EXPECT_TRUE(deleteResult(recordset_, id));
    EXPECT_TRUE(loadResults(recordset_)->empty());
}

TEST_F(ResultsStoreTest, AResultThatDoesNotFitIsNotReportedStored) {
    ASSERT_TRUE(connection_.execute("PRAGMA max_page_count=10"));
    EXPECT_FALSE(storeResult(recordset_, "0001", "1", "m", Bytes(1 << 20, 7)));
    EXPECT_TRUE(loadResults(recordset_)->empty());
}

TEST_F(ResultsStoreTest, AnswerKeySavedWholeOrNotAtAll) {
    EXPECT_FALSE(loadAnswerKey(recordset_)) << "no DaAn before the first save";
    const std::vector<AnswerKeyEntry> key = {{"A", "2"}, {"BD", "3"}, {"", ""}};
    ASSERT_TRUE(saveAnswerKey(connection_, recordset_, key));
    auto loaded = loadAnswerKey(recordset_);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->size(), 3u);
    EXPECT_EQ((*loaded)[1].answer, "BD");
    EXPECT_EQ((*loaded)[1].score, "3");
    EXPECT_EQ((*loaded)[2].answer, "") << "an empty cell comes back empty";

    ASSERT_TRUE(saveAnswerKey(connection_, recordset_, {}));
    EXPECT_TRUE(loadAnswerKey(recordset_)->empty()) << "0 records: DaAn exists, empty";
    ASSERT_TRUE(saveAnswerKey(connection_, recordset_, key));

    // A key too big for the file fails part way: the stored key stays as it was.
    ASSERT_TRUE(connection_.execute("PRAGMA max_page_count=12"));
    const std::vector<AnswerKeyEntry> huge(40, AnswerKeyEntry{std::string(50000, 'A'), "1"});
    EXPECT_FALSE(saveAnswerKey(connection_, recordset_, huge));
    EXPECT_FALSE(connection_.inTransaction());
    loaded = loadAnswerKey(recordset_);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->size(), 3u);

    connection_.close();
    EXPECT_FALSE(saveAnswerKey(connection_, recordset_, key)) << "no connection: not saved";
}

TEST_F(ResultsStoreTest, DeleteAllKeepsTheStoredKeyAndRestartsIds) {
    for (int i = 0; i < 3; ++i) {
        storeResult(recordset_, "000" + std::to_string(i), "1", "m", Bytes(100000, 1));
    }
    const std::vector<AnswerKeyEntry> key = {{"A", "2"}, {"BD", "3"}, {"C", "1"}};
    ASSERT_TRUE(saveAnswerKey(connection_, recordset_, key));
    const auto sizeBefore = std::filesystem::file_size(path_);

    ASSERT_TRUE(replaceWithBlankDatabase(connection_, recordset_, path_, kPassword));
    ASSERT_TRUE(connection_.isOpen());
    EXPECT_TRUE(loadResults(recordset_)->empty());
    const auto loaded = loadAnswerKey(recordset_);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->size(), 3u);
    EXPECT_EQ((*loaded)[2].answer, "C");
    ASSERT_TRUE(recordset_.open("select * from DaAn"));
    int id = 0;
    recordset_.getInt("id", id);
    EXPECT_EQ(id, 1) << "key records numbered afresh";
    recordset_.close();
    EXPECT_EQ(storeResult(recordset_, "0001", "1", "m", {}), 1);
    EXPECT_LT(std::filesystem::file_size(path_), sizeBefore);
    EXPECT_EQ(filesIn(folder_.path()), 1) << "no temporary file left";
}

TEST_F(ResultsStoreTest, DeleteAllWithoutAKeyCreatesAnEmptyOne) {
    storeResult(recordset_, "0001", "1", "m", {});
    ASSERT_TRUE(replaceWithBlankDatabase(connection_, recordset_, path_, kPassword));
    const auto loaded = loadAnswerKey(recordset_);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->empty());
}

TEST(DeleteAll, FailureKeepsEveryResultAndTheConnection) {
    TempFolder folder;
    // No temporary name fits beside a file name this long, so the blank cannot be built.
    const std::string path = folder.file(std::string(245, 'd'));
    ASSERT_TRUE(files::writeFile(path, blank()));
    db::Connection connection;
    db::Recordset recordset;
    recordset.attach(connection);
    ASSERT_TRUE(connection.open(path, kPassword));
    connection.execute("PRAGMA journal_mode=MEMORY"); // the journal name would not fit either
    ASSERT_TRUE(storeResult(recordset, "0001", "1", "m", {}));

    EXPECT_FALSE(replaceWithBlankDatabase(connection, recordset, path, kPassword));
    EXPECT_TRUE(connection.isOpen()) << "open again on the old file";
    const auto rows = loadResults(recordset);
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->size(), 1u);
}

// Another program holds the write lock past the busy timeout: nothing is replaced, so its
// write cannot end in a file that is gone.
TEST_F(ResultsStoreTest, DeleteAllWhileAnotherProgramHoldsTheFileKeepsEverything) {
    ASSERT_TRUE(storeResult(recordset_, "0001", "1", "m", {}));
    db::Connection other;
    ASSERT_TRUE(other.open(path_, kPassword));
    ASSERT_TRUE(other.begin());
    const Bytes before = files::readFile(path_);

    EXPECT_FALSE(replaceWithBlankDatabase(connection_, recordset_, path_, kPassword));
    EXPECT_EQ(files::readFile(path_), before);
    EXPECT_TRUE(connection_.isOpen());
    ASSERT_TRUE(other.rollback());
    EXPECT_EQ(loadResults(recordset_)->size(), 1u);
    EXPECT_EQ(filesIn(folder_.path()), 1) << "no temporary file left";
}

TEST(OpenResultsDatabase, FirstRunCreatesItAndBadFilesAreLeftAlone) {
    TempFolder folder;
    const std::string path = resultsDatabasePath(folder.path());
    db::Connection connection;
    OpenOutcome outcome = openResultsDatabase(connection, path, kPassword);
    EXPECT_TRUE(outcome.opened) << outcome.reason;
    EXPECT_TRUE(outcome.created);
    connection.close();

    outcome = openResultsDatabase(connection, path, kPassword);
    EXPECT_TRUE(outcome.opened);
    EXPECT_FALSE(outcome.created);
    connection.close();

    outcome = openResultsDatabase(connection, path, "0000000");
    EXPECT_FALSE(outcome.opened);
    EXPECT_FALSE(outcome.reason.empty());

    writeAll(path, "garbage");
    outcome = openResultsDatabase(connection, path, kPassword);
    EXPECT_FALSE(outcome.opened);
    EXPECT_FALSE(outcome.reason.empty());
    EXPECT_EQ(readAll(path), "garbage");
}

// The store helper as a process of its own, its input and output through pipes.
struct Helper {
    pid_t pid = -1;
    int input = -1;  // the helper's standard input
    int output = -1; // the helper's standard output
};

Helper startHelper(const std::string& path, const char* count, const char* mode = nullptr) {
    int in[2];
    int out[2];
    EXPECT_EQ(::pipe(in), 0);
    EXPECT_EQ(::pipe(out), 0);
    Helper helper;
    helper.pid = ::fork();
    if (helper.pid == 0) {
        ::dup2(in[0], STDIN_FILENO);
        ::dup2(out[1], STDOUT_FILENO);
        for (int fd : {in[0], in[1], out[0], out[1]}) {
            ::close(fd);
        }
        ::execl(DTK_STORE_HELPER, DTK_STORE_HELPER, path.c_str(), kPassword.c_str(), count, mode,
                nullptr);
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    helper.input = in[1];
    helper.output = out[0];
    return helper;
}

// One line of the helper's output (without its line break); empty at the end of it.
std::string readLine(int fd) {
    std::string line;
    char c = 0;
    while (::read(fd, &c, 1) == 1 && c != '\n') {
        line += c;
    }
    return line;
}

// The results in the file at `path`, read as the program reads them (the open also rolls
// back a journal a killed writer left).
std::vector<ResultRow> storedRows(const std::string& path) {
    db::Connection connection;
    db::Recordset recordset;
    recordset.attach(connection);
    EXPECT_TRUE(connection.open(path, kPassword)) << connection.lastError();
    const auto rows = loadResults(recordset);
    EXPECT_TRUE(rows);
    return rows.value_or(std::vector<ResultRow>{});
}

// The ids of the results in the file.
std::set<int> storedIds(const std::string& path) {
    std::set<int> ids;
    for (const ResultRow& row : storedRows(path)) {
        ids.insert(row.id);
    }
    return ids;
}

// Runs the helper that stores results until killed; returns the ids it reported.
std::set<int> storeUntilKilled(const std::string& path, int reportsBeforeKill,
                               std::chrono::microseconds extra) {
    const Helper helper = startHelper(path, nullptr);
    ::close(helper.input);
    std::set<int> ids;
    bool killed = false;
    for (std::string line; !(line = readLine(helper.output)).empty();) {
        ids.insert(std::stoi(line));
        if (!killed && static_cast<int>(ids.size()) >= reportsBeforeKill) {
            std::this_thread::sleep_for(extra); // land the kill somewhere inside a store
            ::kill(helper.pid, SIGKILL);
            killed = true;
        }
    }
    ::close(helper.output);
    int status = 0;
    ::waitpid(helper.pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "helper ended early";
    return ids;
}

TEST(KilledWhileStoring, FileStaysSoundWithEveryReportedResult) {
    TempFolder folder;
    const std::string path = resultsDatabasePath(folder.path());
    ASSERT_TRUE(files::writeFile(path, blank()));
    std::set<int> reported;
    const int delays[] = {0, 700, 3000, 9000};
    for (int round = 0; round < 4; ++round) {
        const auto ids =
            storeUntilKilled(path, 5 + round * 3, std::chrono::microseconds(delays[round]));
        reported.insert(ids.begin(), ids.end());

        const std::set<int> stored = storedIds(path);
        for (int id : reported) {
            EXPECT_TRUE(stored.count(id)) << "result " << id << " reported stored but missing";
        }

        // Our open above rolled back any journal the kill left; now the check as any SQLite
        // tool would run it.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        sqlite3_stmt* stmt = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "ok");
        sqlite3_finalize(stmt);
        sqlite3_close(db);
    }
}

// Two programs on one program folder store at the same moment, one of them saving the answer
// key now and then: every store waits for the other program's write, so none is refused and
// none is lost.
TEST(TwoPrograms, StoringAtOnceKeepsEveryResult) {
    TempFolder folder;
    const std::string path = resultsDatabasePath(folder.path());
    ASSERT_TRUE(files::writeFile(path, blank()));
    constexpr int kEach = 40;
    const std::string count = std::to_string(kEach);
    Helper programs[] = {startHelper(path, count.c_str()), startHelper(path, count.c_str())};
    // Both have opened the database before either begins, so their stores overlap.
    for (const Helper& p : programs) {
        ASSERT_EQ(readLine(p.output), "ready");
    }
    for (const Helper& p : programs) {
        ASSERT_EQ(::write(p.input, "go\n", 3), 3);
        ::close(p.input);
    }
    std::set<int> reported;
    for (const Helper& p : programs) {
        int lines = 0;
        for (std::string line; !(line = readLine(p.output)).empty(); ++lines) {
            reported.insert(std::stoi(line));
        }
        ::close(p.output);
        int status = 0;
        ::waitpid(p.pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a store was refused";
        EXPECT_EQ(lines, kEach);
    }
    EXPECT_EQ(reported.size(), std::size_t{2 * kEach}) << "two stores reported the same id";

    EXPECT_EQ(storedIds(path), reported);
    db::Connection connection;
    db::Recordset recordset;
    recordset.attach(connection);
    ASSERT_TRUE(connection.open(path, kPassword)) << connection.lastError();
    EXPECT_EQ(loadAnswerKey(recordset).value_or(std::vector<AnswerKeyEntry>{}).size(), 5u);
}

// What the helper reported of one stored result.
struct Report {
    int id = 0;
    std::string exam;
    long long began = 0; // monotonic clock, nanoseconds
};

std::optional<Report> parseReport(const std::string& line) {
    std::istringstream in(line);
    Report report;
    long long returned = 0;
    if (!(in >> report.id >> report.exam >> report.began >> returned)) {
        return std::nullopt;
    }
    return report;
}

long long monotonicNow() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// This program's database, open, with another program on the same folder.
using TwoProgramsTest = ResultsStoreTest;

// The other program has dtk.mdb open when this one deletes all results (a new file renamed
// over it); everything the other stores afterwards, and the key it saves, is in the file now
// at the path: nothing went into the replaced file.
TEST_F(TwoProgramsTest, AfterTheOtherDeletedAllEveryStoreIsInTheFile) {
    ASSERT_TRUE(storeResult(recordset_, "0001", "1", "m", {}));

    constexpr int kStores = 30;
    const Helper other = startHelper(path_, std::to_string(kStores).c_str());
    ASSERT_EQ(readLine(other.output), "ready");
    ASSERT_TRUE(replaceWithBlankDatabase(connection_, recordset_, path_, kPassword));
    ASSERT_EQ(::write(other.input, "go\n", 3), 3);
    ::close(other.input);
    std::set<int> reported;
    for (std::string line; !(line = readLine(other.output)).empty();) {
        reported.insert(std::stoi(line));
    }
    ::close(other.output);
    int status = 0;
    ::waitpid(other.pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a store was refused";

    EXPECT_EQ(reported.size(), std::size_t{kStores});
    EXPECT_EQ(storedIds(path_), reported);
    EXPECT_EQ(*reported.begin(), 1) << "numbered in the blank file";
    EXPECT_EQ(loadAnswerKey(recordset_).value_or(std::vector<AnswerKeyEntry>{}).size(), 5u)
        << "the key the other program saved";
}

// The other program keeps storing while this one deletes all results. A store the
// other began after the deletion was done must be in the file, under the id it reported; a
// store that is not in the file went with the deleted results, so it began before.
TEST_F(TwoProgramsTest, DeleteAllWhileTheOtherStoresLosesNoLaterStore) {
    // Between two stores the other program pauses as briefly as a program does for the next
    // sheet; never pausing at all it could keep the deletion from its lock past the timeout.
    const Helper other = startHelper(path_, "100000");
    ASSERT_EQ(readLine(other.output), "ready");
    ASSERT_EQ(::write(other.input, "go\n", 3), 3);
    ::close(other.input);
    std::vector<Report> reports;
    long long deleted = 0;
    int storesAfter = 0;
    for (std::string line; !(line = readLine(other.output)).empty();) {
        // No assertion returns from inside the loop: the helper would go on storing.
        const std::optional<Report> report = parseReport(line);
        if (!report) {
            ADD_FAILURE() << "not a report: " << line;
            ::kill(other.pid, SIGKILL);
            continue;
        }
        reports.push_back(*report);
        if (deleted == 0 && reports.size() == 8) {
            EXPECT_TRUE(replaceWithBlankDatabase(connection_, recordset_, path_, kPassword));
            deleted = monotonicNow();
        }
        if (deleted != 0 && report->began > deleted && ++storesAfter == 8) {
            ::kill(other.pid, SIGKILL);
        }
    }
    ::close(other.output);
    int status = 0;
    ::waitpid(other.pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the other program stopped storing";

    std::map<std::string, int> stored; // exam number -> id
    for (const ResultRow& row : storedRows(path_)) {
        stored[row.examNumber] = row.id;
    }
    for (const Report& r : reports) {
        const auto it = stored.find(r.exam);
        if (r.began > deleted) {
            EXPECT_NE(it, stored.end()) << "result " << r.exam << " reported stored but missing";
        }
        if (it != stored.end()) {
            EXPECT_EQ(it->second, r.id) << "result " << r.exam << " stored under another id";
        }
    }
    // A kill may fall between a commit and its report: at most that one result is unreported.
    std::size_t unreported = stored.size();
    for (const Report& r : reports) {
        unreported -= stored.count(r.exam);
    }
    EXPECT_LE(unreported, 1u);
}

// The other program is in the middle of saving the answer key (its write lock held) when this
// one deletes all results: the deletion waits for that save and keeps the key it saved.
TEST_F(TwoProgramsTest, DeleteAllKeepsTheKeyTheOtherIsSaving) {
    ASSERT_TRUE(saveAnswerKey(connection_, recordset_, {{"A", "2"}}));
    ASSERT_TRUE(storeResult(recordset_, "0001", "1", "m", {}));

    const Helper other = startHelper(path_, "3", "holdkey");
    ::close(other.input);
    ASSERT_EQ(readLine(other.output), "holding");
    ASSERT_TRUE(replaceWithBlankDatabase(connection_, recordset_, path_, kPassword));
    ::close(other.output);
    int status = 0;
    ::waitpid(other.pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the key save failed";

    EXPECT_TRUE(storedIds(path_).empty());
    const std::vector<AnswerKeyEntry> key =
        loadAnswerKey(recordset_).value_or(std::vector<AnswerKeyEntry>{});
    EXPECT_EQ(key, std::vector<AnswerKeyEntry>(3, {"HOLD", "9"}));
}

} // namespace
} // namespace dtk::results
