// Test helper: stores results into the dtk.mdb given as argument until it is killed,
// printing each id on its own line once storeResult has returned it.
#include "platform/database/Connection.h"
#include "platform/database/Recordset.h"
#include "shared/results/ResultsStore.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s dtk.mdb password\n", argv[0]);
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
    for (int i = 0;; ++i) {
        const std::string exam = std::to_string(1000 + i % 9000);
        const auto id = dtk::results::storeResult(recordset, exam, "10", "01. A√ ", picture);
        if (!id) {
            return 1;
        }
        std::printf("%d\n", *id);
        std::fflush(stdout);
    }
}
