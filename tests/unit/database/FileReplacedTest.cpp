// Another program renames a new database file over the one this connection has open (as a
// delete-all or a document import does): what this connection writes afterwards must land in
// the file now at the path, or fail, never go into the file nobody will read again.
#include "DatabaseFixture.h"

#include <cstdio>
#include <optional>
#include <unistd.h>
#include <vector>

namespace dtk::db {
namespace {

using testing::readAll;
using testing::writeAll;
using Exams = std::vector<std::string>;

class FileReplacedTest : public DatabaseTest {
  protected:
    // Renames a results database holding `exams` (ids from 1) over the open file.
    void replaceWith(const Exams& exams) {
        const std::string next = folder_.file("next.mdb");
        ASSERT_TRUE(files::writeFile(next, blankDatabase()));
        Connection other;
        Recordset writer;
        writer.attach(other);
        ASSERT_TRUE(other.open(next, kPassword));
        for (const std::string& exam : exams) {
            ASSERT_TRUE(writer.open("select * from dtk"));
            ASSERT_TRUE(writer.addNew());
            writer.setText("学号", exam);
            ASSERT_TRUE(writer.update());
        }
        writer.close();
        other.close();
        ASSERT_EQ(std::rename(next.c_str(), path_.c_str()), 0);
    }

    void replaceWithBytes(const std::string& content) {
        const std::string next = folder_.file("next.bin");
        writeAll(next, content);
        ASSERT_EQ(std::rename(next.c_str(), path_.c_str()), 0);
    }

    // The exam numbers in the file at `path`, in id order, read through a connection of its own.
    static Exams examsIn(const std::string& path) {
        Connection reader;
        Recordset rows;
        rows.attach(reader);
        EXPECT_TRUE(reader.open(path, kPassword)) << reader.lastError();
        Exams exams;
        if (rows.open("select 学号 from dtk order by id")) {
            for (int i = 0; i < rows.recordCount(); ++i, rows.moveNext()) {
                exams.push_back(rows.getText("学号"));
            }
        }
        return exams;
    }
};

TEST_F(FileReplacedTest, NewRecordsGoIntoTheFileNowInPlace) {
    store("0001", "m", Bytes{1, 2, 3});
    const std::string old = folder_.file("old.mdb"); // the replaced file, still reachable here
    ASSERT_EQ(::link(path_.c_str(), old.c_str()), 0);
    ASSERT_TRUE(recordset_.open("select * from dtk where id=1"));
    replaceWith({"0100"});
    // Until a write begins, a recordset reads on from the file it was opened on.
    EXPECT_EQ(recordset_.getBytes("照片"), (Bytes{1, 2, 3}));
    EXPECT_EQ(recordset_.getText("学号"), "0001");

    // A store as the program makes it: the recordset was opened on the replaced file.
    ASSERT_TRUE(recordset_.open("select * from dtk"));
    ASSERT_TRUE(recordset_.addNew());
    recordset_.setText("学号", "0002");
    ASSERT_TRUE(recordset_.update()) << connection_.lastError();
    int id = 0;
    EXPECT_TRUE(recordset_.getInt("id", id));
    EXPECT_EQ(id, 2) << "numbered in the new file";
    EXPECT_EQ(recordset_.recordCount(), 2) << "the other records are the new file's";
    EXPECT_EQ(recordset_.getText("学号"), "0002") << "the saved record stays current";
    recordset_.close();
    EXPECT_EQ(examsIn(path_), (Exams{"0100", "0002"}));
    EXPECT_EQ(examsIn(old), (Exams{"0001"})) << "nothing went into the replaced file";

    // An explicit transaction, as the key is saved in, and a statement that writes.
    replaceWith({"0200"});
    ASSERT_TRUE(connection_.begin());
    store("0003");
    ASSERT_TRUE(connection_.commit());
    EXPECT_EQ(examsIn(path_), (Exams{"0200", "0003"}));
    replaceWith({"0300"});
    EXPECT_TRUE(connection_.execute("DELETE FROM dtk"));
    EXPECT_EQ(examsIn(path_), Exams{});

    // The read lock under which an export copies the file is taken on the new file too.
    replaceWith({"0400"});
    ASSERT_TRUE(connection_.beginRead());
    ASSERT_TRUE(recordset_.open("select * from dtk"));
    EXPECT_EQ(recordset_.getText("学号"), "0400");
    recordset_.close();
    connection_.rollback();
    EXPECT_EQ(examsIn(old), (Exams{"0001"}));
}

TEST_F(FileReplacedTest, RecordsReadFromTheReplacedFileAreNeitherChangedNorDeleted) {
    store("0001");
    for (const bool deleting : {false, true}) {
        ASSERT_TRUE(recordset_.open("select * from dtk where id=1"));
        ASSERT_EQ(recordset_.recordCount(), 1);
        replaceWith({"0100"}); // its record 1 is another result
        if (deleting) {
            EXPECT_FALSE(recordset_.deleteCurrent());
        } else {
            recordset_.setText("学号", "9999");
            EXPECT_FALSE(recordset_.update());
        }
        EXPECT_FALSE(connection_.lastError().empty());
        EXPECT_EQ(examsIn(path_), (Exams{"0100"})) << (deleting ? "deleted" : "changed");
        EXPECT_TRUE(connection_.isOpen()) << "open on the new file";
    }
}

// A window asks before it acts on a record it listed: the replacement is known and followed
// without a write, and the replaced file is left as it was.
TEST_F(FileReplacedTest, AReplacementIsSeenAndFollowedWithoutAWrite) {
    store("0001");
    const std::uint64_t before = connection_.generation();
    EXPECT_FALSE(connection_.fileReplaced());
    EXPECT_TRUE(connection_.followReplacedFile());
    EXPECT_EQ(connection_.generation(), before) << "nothing to follow";

    replaceWith({"0100", "0101"});
    EXPECT_TRUE(connection_.fileReplaced());
    EXPECT_TRUE(connection_.followReplacedFile()) << connection_.lastError();
    EXPECT_FALSE(connection_.fileReplaced());
    EXPECT_EQ(connection_.generation(), before + 1);
    EXPECT_FALSE(connection_.inTransaction());
    ASSERT_TRUE(recordset_.open("select * from dtk order by id"));
    EXPECT_EQ(recordset_.recordCount(), 2) << "reads are on the new file";
    EXPECT_EQ(recordset_.getText("学号"), "0100");

    connection_.close();
    EXPECT_FALSE(connection_.fileReplaced()) << "closed";
}

TEST_F(FileReplacedTest, AReplacementThatDoesNotOpenFailsTheWrite) {
    const Bytes otherPassword = makeBlankResultsDatabase("7654321");
    const struct {
        const char* name;
        std::optional<std::string> content; // nothing: the path names no file any more
    } cases[] = {
        {"no database", std::string("just some text\n")},
        {"gone", std::nullopt},
        {"other password", std::string(otherPassword.begin(), otherPassword.end())},
    };
    for (const auto& c : cases) {
        replaceWithBytes(std::string(blankDatabase().begin(), blankDatabase().end()));
        ASSERT_TRUE(connection_.open(path_, kPassword)) << c.name;
        store("0001");
        if (c.content) {
            replaceWithBytes(*c.content);
        } else {
            ASSERT_EQ(std::remove(path_.c_str()), 0);
        }

        ASSERT_TRUE(recordset_.open("select * from dtk")) << c.name;
        ASSERT_TRUE(recordset_.addNew());
        recordset_.setText("学号", "0002");
        EXPECT_FALSE(recordset_.update()) << c.name << ": reported stored";
        int id = -1;
        EXPECT_FALSE(recordset_.getInt("id", id)) << c.name;
        EXPECT_FALSE(connection_.isOpen()) << c.name;
        EXPECT_FALSE(connection_.lastError().empty()) << c.name;
        EXPECT_FALSE(connection_.begin()) << c.name;
        if (c.content) {
            EXPECT_EQ(readAll(path_), *c.content) << c.name << ": the file was changed";
        } else {
            EXPECT_FALSE(files::fileExists(path_)) << c.name << ": the file was created";
        }
    }
}

} // namespace
} // namespace dtk::db
