/*
 * Tests Recordset's edit model on the fixture's open dtk table. addNew saves any pending record
 * before starting a new one, and update saves the pending record and keeps it current. Edits and
 * deletes take effect at once. Close or reopen drops unsaved changes, and a failed save writes
 * nothing. Reads cover text, integers and picture bytes, with empty values stored as SQL null,
 * field names matched without ASCII case, and queries other than the plain table opened read-only.
 */
#include "DatabaseFixture.h"

#include <random>

namespace dtk::db {
namespace {

// The picture is the same for the same seed. Each byte is the low 8 bits of one mt19937 output.
Bytes randomPicture(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    Bytes b(n);
    for (auto& x : b) {
        x = static_cast<std::uint8_t>(rng());
    }
    return b;
}

// The first two records are saved by the addNew that follows them. The third has no id until
// update gives it id 3.
TEST_F(DatabaseTest, AddNewSavesThePendingRecordAndUpdateKeepsTheNewOneCurrent) {
    ASSERT_TRUE(recordset_.open("select * from dtk"));
    for (const char* exam : {"0123", "1000", "0042"}) {
        ASSERT_TRUE(recordset_.addNew());
        ASSERT_TRUE(recordset_.setText("学号", exam));
    }
    int id = 0;
    EXPECT_FALSE(recordset_.getInt("id", id)) << "not saved yet: no id";
    ASSERT_TRUE(recordset_.update());
    ASSERT_TRUE(recordset_.getInt("id", id));
    EXPECT_EQ(id, 3);
    EXPECT_EQ(recordset_.getText("学号"), "0042");
    EXPECT_EQ(recordset_.recordCount(), 3) << "the query's rows plus nothing counted twice";
    recordset_.close();

    // The exam numbers sort as text, so "0042", "0123", "1000" come back with ids 3, 1, 2, the
    // order in which they were added.
    ASSERT_TRUE(recordset_.openSorted("dtk", "学号 ASC"));
    ASSERT_EQ(recordset_.recordCount(), 3);
    std::vector<std::pair<std::string, int>> rows;
    for (int i = 0; i < 3; ++i) {
        int rowId = 0;
        recordset_.getInt("id", rowId);
        rows.emplace_back(recordset_.getText("学号"), rowId);
        recordset_.moveNext();
    }
    EXPECT_EQ(rows,
              (std::vector<std::pair<std::string, int>>{{"0042", 3}, {"0123", 1}, {"1000", 2}}));
    // After the third moveNext the recordset is at its end. Moving further fails, and reads return
    // empty.
    EXPECT_TRUE(recordset_.atEnd());
    EXPECT_FALSE(recordset_.moveNext());
    EXPECT_EQ(recordset_.getText("学号"), "") << "no current record";
}

// recordCount is the snapshot taken at open plus records added through this recordset: 2 + 1 = 3.
// The edit made through `other` changes no count, so one more add gives 4.
TEST_F(DatabaseTest, SnapshotIsTakenOnceAndCountsAddedRecords) {
    store("0001");
    store("0002");
    ASSERT_TRUE(recordset_.open("select * from dtk"));
    ASSERT_EQ(recordset_.recordCount(), 2);
    ASSERT_TRUE(recordset_.addNew());
    recordset_.setText("学号", "0003");
    ASSERT_TRUE(recordset_.update());
    EXPECT_EQ(recordset_.recordCount(), 3);

    // A second recordset changes the table; the first keeps its snapshot.
    Recordset other;
    other.attach(connection_);
    ASSERT_TRUE(other.open("select * from dtk where id=1"));
    ASSERT_TRUE(other.setText("学号", "9999"));
    ASSERT_TRUE(other.update());
    ASSERT_TRUE(recordset_.addNew());
    ASSERT_TRUE(recordset_.update());
    EXPECT_EQ(recordset_.recordCount(), 4);
}

// Empty text and empty bytes must be stored as SQL null, which the count query checks. Reading
// them back gives empty values again.
TEST_F(DatabaseTest, EmptyTextIsNullAndEmptyBytesAreNoPicture) {
    const int id = store("", "", {});
    ASSERT_TRUE(recordset_.open("select count(*) as n from dtk where 学号 is null and 批阅 is null"
                                " and 照片 is null"));
    int n = 0;
    ASSERT_TRUE(recordset_.getInt("n", n));
    EXPECT_EQ(n, 1) << "empty text and bytes are stored as null";
    ASSERT_TRUE(recordset_.open("select * from dtk where id=" + std::to_string(id)));
    EXPECT_EQ(recordset_.getText("批阅"), "");
    EXPECT_TRUE(recordset_.getBytes("照片").empty());
}

TEST_F(DatabaseTest, PicturesRoundTripAndAreReadOnlyWhenAsked) {
    // 1 << 20 = 1,048,576 random bytes must come back byte for byte.
    const Bytes picture = randomPicture(1 << 20, 3);
    const int id = store("0001", "01. A√ ", picture);
    ASSERT_TRUE(recordset_.open("select * from dtk where id=" + std::to_string(id)));
    EXPECT_EQ(recordset_.getBytes("照片"), picture);
    // Each getter answers only for its own kind of field. Bytes from a text field, text from the
    // picture field, and any unknown name all come back empty.
    EXPECT_TRUE(recordset_.getBytes("批阅").empty()) << "a text field holds no picture";
    EXPECT_EQ(recordset_.getText("照片"), "");
    EXPECT_TRUE(recordset_.getBytes("nosuchfield").empty());
}

TEST_F(DatabaseTest, GetIntOnlyReadsIntegerFields) {
    store("0007");
    ASSERT_TRUE(recordset_.open("select * from dtk"));
    int value = 42;
    // On failure getInt leaves its output at 42. "ID" still finds the id column.
    EXPECT_FALSE(recordset_.getInt("学号", value)) << "text field";
    EXPECT_FALSE(recordset_.getInt("nosuchfield", value));
    EXPECT_EQ(value, 42);
    EXPECT_TRUE(recordset_.getInt("ID", value)) << "field names ignore ASCII case";
    EXPECT_EQ(value, 1);
}

TEST_F(DatabaseTest, EditAndDeleteSaveAtOnce) {
    store("0001");
    store("0002");
    ASSERT_TRUE(recordset_.open("select * from dtk where id=2"));
    // The pending value is visible before update saves it.
    ASSERT_TRUE(recordset_.setText("得分", "10"));
    EXPECT_EQ(recordset_.getText("得分"), "10") << "the pending value shows";
    ASSERT_TRUE(recordset_.update());
    ASSERT_TRUE(recordset_.open("select * from dtk where id=1"));
    // The delete is saved at once. The update after it succeeds with nothing left to save.
    ASSERT_TRUE(recordset_.deleteCurrent());
    EXPECT_TRUE(recordset_.update()) << "nothing pending after a delete";
    recordset_.close();

    ASSERT_TRUE(recordset_.open("select * from dtk"));
    ASSERT_EQ(recordset_.recordCount(), 1);
    EXPECT_EQ(recordset_.getText("学号"), "0002");
    EXPECT_EQ(recordset_.getText("得分"), "10");

    // With no current record, neither a delete nor an edit is accepted.
    ASSERT_TRUE(recordset_.open("select * from dtk where id=77"));
    EXPECT_EQ(recordset_.recordCount(), 0);
    EXPECT_FALSE(recordset_.deleteCurrent()) << "no current record";
    EXPECT_FALSE(recordset_.setText("学号", "x"));
}

// Reopening closes the recordset first, which drops the unsaved new record. The edit to "changed"
// was already saved by addNew.
TEST_F(DatabaseTest, CloseAndReopenDropPendingChanges) {
    store("0001");
    ASSERT_TRUE(recordset_.open("select * from dtk"));
    recordset_.setText("学号", "changed");
    ASSERT_TRUE(recordset_.addNew());
    recordset_.setText("学号", "never");
    ASSERT_TRUE(recordset_.open("select * from dtk")) << "opening closes first";
    EXPECT_EQ(recordset_.recordCount(), 1) << "the unsaved new record was dropped";
    EXPECT_EQ(recordset_.getText("学号"), "changed") << "AddNew saved the edit pending before it";
}

TEST_F(DatabaseTest, FailedSaveDropsThePendingRecordAndWritesNothing) {
    store("0001");
    // Cap the file near its size so a 2 MB picture cannot be written.
    ASSERT_TRUE(recordset_.open("select * from dtk"));
    ASSERT_TRUE(recordset_.recordCount() == 1);
    recordset_.close();
    // Pages hold at most 65,536 bytes, so 20 pages are at most 1,310,720 bytes. That is less than
    // the 2 << 20 = 2,097,152-byte picture below.
    ASSERT_TRUE(connection_.execute("PRAGMA max_page_count=20"));
    ASSERT_TRUE(recordset_.open("select * from dtk"));
    ASSERT_TRUE(recordset_.addNew());
    recordset_.setText("学号", "0002");
    recordset_.setBytes("照片", randomPicture(2 << 20, 1));
    // The failed save must drop the pending record: it gets no id, and the count stays at the one
    // stored record, both here and after a fresh open.
    EXPECT_FALSE(recordset_.update());
    EXPECT_FALSE(connection_.lastError().empty());
    int id = 0;
    EXPECT_FALSE(recordset_.getInt("id", id));
    EXPECT_EQ(recordset_.recordCount(), 1);
    recordset_.close();
    ASSERT_TRUE(recordset_.open("select * from dtk"));
    EXPECT_EQ(recordset_.recordCount(), 1);
}

TEST_F(DatabaseTest, OtherQueriesAreReadOnly) {
    store("0001");
    // open rejects a missing table, a statement that is not a query, and a syntax error.
    EXPECT_FALSE(recordset_.open("select * from nosuchtable"));
    EXPECT_FALSE(recordset_.open("delete from dtk")) << "only queries";
    EXPECT_FALSE(recordset_.open("select * from dtk where"));
    // A query with a column list opens for reading only. addNew, setText and deleteCurrent are
    // refused.
    ASSERT_TRUE(recordset_.open("select 学号, id from dtk"));
    EXPECT_EQ(recordset_.getText("学号"), "0001");
    EXPECT_FALSE(recordset_.addNew());
    EXPECT_FALSE(recordset_.setText("学号", "x"));
    EXPECT_FALSE(recordset_.deleteCurrent());
}

} // namespace
} // namespace dtk::db
