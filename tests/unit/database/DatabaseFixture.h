#pragma once

#include "files/TempFolder.h"
#include "platform/database/BlankResultsDatabase.h"
#include "platform/database/Connection.h"
#include "platform/database/Recordset.h"
#include "platform/files/Files.h"

#include <gtest/gtest.h>

namespace dtk::db {

inline const std::string kPassword = "8190752";

// A blank results database in a fresh folder, made once per test binary (hashing is slow
// on purpose) and copied for each test.
inline const Bytes& blankDatabase() {
    static const Bytes bytes = makeBlankResultsDatabase(kPassword);
    return bytes;
}

class DatabaseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        path_ = folder_.file("dtk.mdb");
        ASSERT_FALSE(blankDatabase().empty());
        ASSERT_TRUE(files::writeFile(path_, blankDatabase()));
        ASSERT_TRUE(connection_.open(path_, kPassword)) << connection_.lastError();
        recordset_.attach(connection_);
    }

    // Stores one result through the recordset's AddNew/Update and gives its id.
    int store(const std::string& exam, const std::string& marking = "01. A√ ",
              const Bytes& picture = {}) {
        EXPECT_TRUE(recordset_.open("select * from dtk"));
        EXPECT_TRUE(recordset_.addNew());
        recordset_.setText("学号", exam);
        recordset_.setText("得分", "2");
        recordset_.setText("批阅", marking);
        recordset_.setBytes("照片", picture);
        EXPECT_TRUE(recordset_.update());
        int id = -1;
        EXPECT_TRUE(recordset_.getInt("id", id));
        recordset_.close();
        return id;
    }

    testing::TempFolder folder_;
    std::string path_;
    Connection connection_;
    Recordset recordset_;
};

} // namespace dtk::db
