// Test helper: stores results into the dtk.mdb given as argument, printing each id on its own
// line once storeResult has returned it.
//   StoreResults dtk.mdb password          stores until it is killed
//   StoreResults dtk.mdb password count    prints "ready" once the database is open, waits for
//                                          a line on its input, stores `count` results (and
//                                          saves the answer key after every tenth), and exits
//                                          0 when every one was stored, 1 at the first refusal
#include "platform/database/Connection.h"
#include "platform/database/Recordset.h"
#include "shared/results/ResultsStore.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: %s dtk.mdb password [count]\n", argv[0]);
        return 2;
    }
    dtk::db::Connection connection;
    if (!connection.open(argv[1], argv[2])) {
        std::fprintf(stderr, "%s\n", connection.lastError().c_str());
        return 1;
    }
    dtk::db::Recordset recordset;
    recordset.attach(connection);
    const int count = argc == 4 ? std::atoi(argv[3]) : -1;
    if (count >= 0) {
        std::printf("ready\n");
        std::fflush(stdout);
        char line[16];
        if (std::fgets(line, sizeof line, stdin) == nullptr) {
            return 2;
        }
    }
    const dtk::Bytes picture(256 * 1024, 0x5A);
    const std::vector<dtk::results::AnswerKeyEntry> key(5, {"AB", "2"});
    for (int i = 0; count < 0 || i < count; ++i) {
        const std::string exam = std::to_string(1000 + i % 9000);
        const auto id = dtk::results::storeResult(recordset, exam, "10", "01. A√ ", picture);
        if (!id) {
            std::fprintf(stderr, "store %d refused: %s\n", i, connection.lastError().c_str());
            return 1;
        }
        std::printf("%d\n", *id);
        std::fflush(stdout);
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
