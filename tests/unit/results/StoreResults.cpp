// Test helper: stores results into the dtk.mdb given as argument, printing a line for each
// result once storeResult has returned its id: "<id> <exam number> <began> <returned>", the
// last two the monotonic clock in nanoseconds (the same clock in every process) when the store
// began and when it returned. Result i gets the exam number 1000 + i.
//   StoreResults dtk.mdb password          stores until it is killed
//   StoreResults dtk.mdb password count    prints "ready" once the database is open, waits for
//                                          a line on its input, stores `count` results (and
//                                          saves the answer key after every tenth), and exits
//                                          0 when every one was stored, 1 at the first refusal
//   StoreResults dtk.mdb password count hold
//                                          stores `count` results in one transaction with a
//                                          page cache so small that they reach the file before
//                                          the commit, prints "holding", keeps the file so for
//                                          700 ms and commits
//   StoreResults dtk.mdb password count holdkey
//                                          saves an answer key of `count` entries "HOLD"/"9" in
//                                          one transaction, prints "holding" before the commit,
//                                          keeps the write lock for 700 ms and commits
#include "platform/database/Connection.h"
#include "platform/database/Recordset.h"
#include "shared/results/ResultsStore.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

long long now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool storeOne(dtk::db::Recordset& recordset, int i, const dtk::Bytes& picture) {
    const std::string exam = std::to_string(1000 + i);
    const long long began = now();
    const auto id = dtk::results::storeResult(recordset, exam, "10", "01. A√ ", picture);
    if (id) {
        std::printf("%d %s %lld %lld\n", *id, exam.c_str(), began, now());
        std::fflush(stdout);
    }
    return id.has_value();
}

// An answer key of `entries` records "HOLD"/"9", written inside the caller's transaction.
bool writeKey(dtk::db::Connection& connection, int entries) {
    connection.execute("DROP TABLE DaAn");
    bool written =
        connection.execute("CREATE TABLE DaAn(id AUTOINCREMENT,答案 varchar,分值 varchar)");
    for (int i = 0; written && i < entries; ++i) {
        written = connection.execute("INSERT INTO DaAn(答案, 分值) VALUES('HOLD', '9')");
    }
    return written;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 5) {
        std::fprintf(stderr, "usage: %s dtk.mdb password [count [hold|holdkey]]\n", argv[0]);
        return 2;
    }
    dtk::db::Connection connection;
    if (!connection.open(argv[1], argv[2])) {
        std::fprintf(stderr, "%s\n", connection.lastError().c_str());
        return 1;
    }
    dtk::db::Recordset recordset;
    recordset.attach(connection);
    const dtk::Bytes picture(256 * 1024, 0x5A);
    const int count = argc >= 4 ? std::atoi(argv[3]) : -1;

    if (argc == 5 && std::strcmp(argv[4], "holdkey") == 0) {
        if (!connection.begin() || !writeKey(connection, count)) {
            return 1;
        }
        std::printf("holding\n");
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        return connection.commit() ? 0 : 1;
    }
    if (argc == 5 && std::strcmp(argv[4], "hold") == 0) {
        if (!connection.execute("PRAGMA cache_size=2") || !connection.begin()) {
            return 1;
        }
        for (int i = 0; i < count; ++i) {
            if (!storeOne(recordset, i, picture)) {
                return 1;
            }
        }
        std::printf("holding\n");
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        return connection.commit() ? 0 : 1;
    }

    if (count >= 0) {
        std::printf("ready\n");
        std::fflush(stdout);
        char line[16];
        if (std::fgets(line, sizeof line, stdin) == nullptr) {
            return 2;
        }
    }
    const std::vector<dtk::results::AnswerKeyEntry> key(5, {"AB", "2"});
    for (int i = 0; count < 0 || i < count; ++i) {
        if (!storeOne(recordset, i, picture)) {
            std::fprintf(stderr, "store %d refused: %s\n", i, connection.lastError().c_str());
            return 1;
        }
        if (count < 0) {
            continue;
        }
        if (i % 10 == 9 && !dtk::results::saveAnswerKey(connection, recordset, key)) {
            std::fprintf(stderr, "key save refused: %s\n", connection.lastError().c_str());
            return 1;
        }
        // A program reads and shows the next sheet before it stores again.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return 0;
}
