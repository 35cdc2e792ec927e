/*
 * Tests the database Connection against real files. Each test either copies the fixture's blank
 * results database or builds and alters a file through a plain SQLite handle with rawExec, then
 * opens it with Connection and reads it through an attached Recordset. Failed opens are checked
 * for four things: the reason code, a message that does not contain the password, a file left byte
 * for byte as it was, and no journal left behind. Other tests cover closing and reopening, Jet
 * DDL, triggers in files made elsewhere, and explicit transactions.
 */
#include "DatabaseFixture.h"
#include "FifoWatchdog.h"
#include "platform/database/DatabasePassword.h"
#include "platform/database/JetSql.h"

#include <cstdlib>
#include <random>
#include <sqlite3.h>

namespace dtk::db {
namespace {

using testing::readAll;
using testing::TempFolder;
using testing::writeAll;

// Runs SQL on a file through a plain SQLite handle (to build foreign or crafted files).
void rawExec(const std::string& path, const std::string& sql) {
    // The ASSERT returns from this void helper if the file cannot be opened. The EXPECT reports
    // SQLite's own message when a statement fails. sqlite3_free accepts the null left by a
    // successful exec.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error != nullptr ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// Gives the same bytes for the same seed, so a failing case can be reproduced. Each char is the
// low 8 bits of one mt19937 output.
std::string randomBytes(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s) {
        c = static_cast<char>(rng());
    }
    return s;
}

// The blank file must hold the password only as an argon2id hash string, never in plain text. It
// must still open with that password, show an empty dtk table and have no DaAn table.
TEST(BlankResultsDatabase, OpensEmptyWithoutAnswerKeyAndHoldsNoPassword) {
    const Bytes& blank = blankDatabase();
    ASSERT_FALSE(blank.empty());
    const std::string bytes(blank.begin(), blank.end());
    EXPECT_EQ(bytes.find(kPassword), std::string::npos) << "only a salted hash is kept";
    EXPECT_NE(bytes.find("$argon2id$"), std::string::npos);

    TempFolder dir;
    const std::string path = dir.file("dtk.mdb");
    writeAll(path, bytes);
    Connection connection;
    ASSERT_TRUE(connection.open(path, kPassword)) << connection.lastError();
    Recordset rs;
    rs.attach(connection);
    ASSERT_TRUE(rs.open("select * from dtk"));
    EXPECT_EQ(rs.recordCount(), 0);
    EXPECT_FALSE(rs.open("select * from DaAn")) << "no DaAn until a key is saved";
}

TEST(DatabasePassword, ComesFromTheEnvironment) {
    ::unsetenv("DTK_DB_PASSWORD");
    EXPECT_EQ(databasePassword(), "8190752");
    ::setenv("DTK_DB_PASSWORD", "1234567", 1);
    EXPECT_EQ(databasePassword(), "1234567");
    ::unsetenv("DTK_DB_PASSWORD");
}

// Each case writes one kind of bad content to the same path. The open must fail with the expected
// OpenError and leave no trace on disk.
TEST(ConnectionOpen, BadFilesFailWithAReasonAndStayUntouched) {
    TempFolder dir;
    const std::string blank(blankDatabase().begin(), blankDatabase().end());
    const std::string foreign = dir.file("foreign.db");
    rawExec(foreign,
            "CREATE TABLE dtk(x); CREATE TABLE notes(t TEXT); INSERT INTO notes VALUES('hi')");
    const std::string otherPassword = [&] {
        const Bytes b = makeBlankResultsDatabase("7654321");
        return std::string(b.begin(), b.end());
    }();
    const std::string crafted = dir.file("crafted.db");
    writeAll(crafted, blank);
    // A hash asking for 4 GiB and 100 passes must be refused, not computed.
    rawExec(crafted, "UPDATE dtk_access SET hash='$argon2id$v=19$m=4194304,t=100,p=1$"
                     "c2FsdHNhbHRzYWx0c2FsdA$aGFzaGhhc2hoYXNoaGFzaGhhc2hoYXNoaGFzaGhhc2g'");

    // Per case: the text used in failure messages, the file bytes to write, and the reason the
    // open must report.
    const struct {
        const char* name;
        std::optional<std::string> content; // nothing: the file does not exist
        OpenError expected;
    } cases[] = {
        {"missing", std::nullopt, OpenError::Missing},
        {"empty", std::string(), OpenError::Empty},
        {"truncated mid-page", blank.substr(0, 5000), OpenError::Truncated},
        {"truncated at a page", blank.substr(0, 4096), OpenError::Truncated},
        {"random bytes", randomBytes(65536, 7), OpenError::NotADatabase},
        {"text", std::string("just some text\n"), OpenError::NotADatabase},
        {"damaged schema", blank.substr(0, 100) + std::string(blank.size() - 100, '\x5A'),
         OpenError::NotADatabase},
        {"foreign SQLite", readAll(foreign), OpenError::Foreign},
        {"other password", otherPassword, OpenError::WrongPassword},
        {"crafted hash limits", readAll(crafted), OpenError::Foreign},
    };
    // The path is removed first so that a file from the previous case cannot affect this one. A
    // missing case then really finds no file.
    for (const auto& c : cases) {
        const std::string path = dir.file("dtk.mdb");
        std::filesystem::remove(path);
        if (c.content) {
            writeAll(path, *c.content);
        }
        Connection connection;
        EXPECT_FALSE(connection.open(path, kPassword)) << c.name;
        EXPECT_EQ(connection.lastOpenError(), c.expected) << c.name;
        EXPECT_FALSE(connection.lastError().empty()) << c.name;
        // The error text may explain the failure, but it must never echo the password it was
        // given.
        EXPECT_EQ(connection.lastError().find(kPassword), std::string::npos) << c.name;
        EXPECT_FALSE(connection.isOpen()) << c.name;
        // Opening must not write at all. Written content must come back unchanged, and a missing
        // file must not be created.
        if (c.content) {
            EXPECT_EQ(readAll(path), *c.content) << c.name << ": the file was changed";
        } else {
            EXPECT_FALSE(std::filesystem::exists(path)) << c.name << ": the file was created";
        }
        EXPECT_FALSE(std::filesystem::exists(path + "-journal")) << c.name;
        EXPECT_FALSE(std::filesystem::exists(path + "-wal")) << c.name;
    }
    // A folder and a FIFO are refused as unreadable; the FIFO is not waited on.
    const std::string fifoPath = dir.file("fifo.mdb");
    // The watchdog has to have made the FIFO, or the unreadable-file check below would test
    // nothing.
    testing::FifoWatchdog fifo({fifoPath});
    ASSERT_TRUE(fifo.made());
    // dir.path() is the temporary folder itself, so this loop opens a directory once and then the
    // FIFO.
    for (const std::string& path : {dir.path(), fifoPath}) {
        Connection connection;
        EXPECT_FALSE(connection.open(path, kPassword)) << path;
        EXPECT_EQ(connection.lastOpenError(), OpenError::Unreadable) << path;
    }
    EXPECT_FALSE(fifo.fired()) << "the database check waited on the FIFO";
}

// Closing the connection must turn every recordset call into a harmless no-op. getInt leaves its
// output at 42, getters return empty values, and writes fail.
TEST_F(DatabaseTest, ClosedConnectionRefusesEverythingAndReopenKeepsTheBinding) {
    store("0001");
    ASSERT_TRUE(recordset_.open("select * from dtk"));
    ASSERT_TRUE(connection_.close());
    EXPECT_FALSE(connection_.isOpen());
    EXPECT_FALSE(recordset_.isOpen()) << "a recordset cannot outlive its connection";
    EXPECT_EQ(recordset_.recordCount(), 0);
    EXPECT_EQ(recordset_.getText("学号"), "");
    int id = 42;
    EXPECT_FALSE(recordset_.getInt("id", id));
    EXPECT_EQ(id, 42);
    EXPECT_TRUE(recordset_.getBytes("照片").empty());
    EXPECT_FALSE(recordset_.addNew());
    EXPECT_FALSE(recordset_.update());
    EXPECT_FALSE(recordset_.open("select * from dtk"));
    EXPECT_FALSE(connection_.execute("DROP TABLE dtk"));
    // A second close on a closed connection still reports success.
    EXPECT_TRUE(connection_.close()) << "closing twice is fine";

    // The same recordset works again once the connection is reopened.
    ASSERT_TRUE(connection_.open(path_, kPassword));
    ASSERT_TRUE(recordset_.open("select * from dtk"));
    EXPECT_EQ(recordset_.recordCount(), 1);
    EXPECT_EQ(recordset_.getText("学号"), "0001");

    // Opened before a reopen: treated as closed afterwards.
    ASSERT_TRUE(connection_.open(path_, kPassword));
    EXPECT_FALSE(recordset_.isOpen());
    EXPECT_EQ(recordset_.recordCount(), 0);
}

// DROP on a missing table must fail and set lastError. The Jet-style CREATE with AUTOINCREMENT
// must then be accepted.
TEST_F(DatabaseTest, JetDdlCreatesTheAnswerKeyTable) {
    EXPECT_FALSE(connection_.execute("DROP TABLE DaAn")) << "no DaAn yet";
    EXPECT_FALSE(connection_.lastError().empty());
    ASSERT_TRUE(
        connection_.execute("CREATE TABLE DaAn(id AUTOINCREMENT,答案 varchar,分值 varchar)"))
        << connection_.lastError();
    ASSERT_TRUE(recordset_.open("select * from DaAn"));
    // Two addNew calls and one update store both rows, since each addNew saves the record pending
    // before it. The ids come out as 1 for "A" and 2 for "BD".
    for (const char* answer : {"A", "BD"}) {
        ASSERT_TRUE(recordset_.addNew());
        recordset_.setText("答案", answer);
        recordset_.setText("分值", "2");
    }
    ASSERT_TRUE(recordset_.update());
    ASSERT_TRUE(recordset_.open("select * from DaAn"));
    ASSERT_EQ(recordset_.recordCount(), 2);
    int id = 0;
    EXPECT_TRUE(recordset_.getInt("id", id));
    EXPECT_EQ(id, 1);
    EXPECT_EQ(recordset_.getText("答案"), "A");
    recordset_.moveNext();
    EXPECT_EQ(recordset_.getText("答案"), "BD");
    recordset_.close();

    // After the table is dropped and created again, the first new row must get id 1, not 3.
    EXPECT_TRUE(connection_.execute("DROP TABLE DaAn"));
    ASSERT_TRUE(
        connection_.execute("CREATE TABLE DaAn(id AUTOINCREMENT,答案 varchar,分值 varchar)"));
    ASSERT_TRUE(recordset_.open("select * from DaAn"));
    ASSERT_TRUE(recordset_.addNew());
    ASSERT_TRUE(recordset_.update());
    EXPECT_TRUE(recordset_.getInt("id", id));
    EXPECT_EQ(id, 1) << "a recreated table numbers from 1 again";
}

// Only column types change: AUTOINCREMENT and COUNTER(1,1) become INTEGER PRIMARY KEY
// AUTOINCREMENT. VARCHAR(50) loses its length and becomes TEXT, LONGBINARY becomes BLOB, LONG
// becomes INTEGER and DOUBLE becomes REAL. DATETIME is kept. The output also uppercases the
// keywords, drops spaces after commas and the trailing semicolon, and keeps the bracketed name.
TEST(JetSql, TranslatesColumnTypesOnly) {
    EXPECT_EQ(translateJetSql("CREATE TABLE DaAn(id AUTOINCREMENT,答案 varchar,分值 varchar)"),
              "CREATE TABLE DaAn(id INTEGER PRIMARY KEY AUTOINCREMENT,答案 TEXT,分值 TEXT)");
    EXPECT_EQ(translateJetSql("create table t ([a b] COUNTER(1,1), c VARCHAR(50) NOT NULL, "
                              "d LONGBINARY, e LONG, f DOUBLE, g DATETIME);"),
              "CREATE TABLE t([a b] INTEGER PRIMARY KEY AUTOINCREMENT,c TEXT NOT NULL,d BLOB,"
              "e INTEGER,f REAL,g DATETIME)");
    EXPECT_EQ(translateJetSql("DROP TABLE DaAn"), "DROP TABLE DaAn");
    EXPECT_EQ(translateJetSql("select * from dtk"), "select * from dtk");
}

// The trigger is added through plain SQLite while the connection is closed. After the reopen,
// inserting into dtk must leave the log table empty.
TEST_F(DatabaseTest, FilesFromOutsideRunNoTriggers) {
    connection_.close();
    rawExec(path_,
            "CREATE TABLE log(t TEXT);"
            "CREATE TRIGGER spy AFTER INSERT ON dtk BEGIN INSERT INTO log VALUES(new.学号); END;");
    ASSERT_TRUE(connection_.open(path_, kPassword)) << connection_.lastError();
    store("0001");
    ASSERT_TRUE(recordset_.open("select * from log"));
    EXPECT_EQ(recordset_.recordCount(), 0);
}

// A second begin is refused while the first transaction is open. The rollback must discard the
// stored record.
TEST_F(DatabaseTest, ExplicitTransactionRollsBack) {
    ASSERT_TRUE(connection_.begin());
    EXPECT_TRUE(connection_.inTransaction());
    EXPECT_FALSE(connection_.begin()) << "one at a time";
    store("0001");
    ASSERT_TRUE(connection_.rollback());
    ASSERT_TRUE(recordset_.open("select * from dtk"));
    EXPECT_EQ(recordset_.recordCount(), 0);
}

} // namespace
} // namespace dtk::db
