// The two costs the results database must keep flat as the table grows:
// - storing one result (1 MB picture) into a dtk holding N results with 1 MB pictures, against
//   storing it into an empty dtk (goal: at most 1.5 x);
// - loading the sorted results list from N results with 1 MB pictures, against N results
//   without pictures (goal: at most 2 x).
// Sizes: DTK_BENCH_STORE_ROWS (default 2000), DTK_BENCH_LOAD_ROWS (default 10000),
// DTK_BENCH_PICTURE_BYTES (default 1 MiB). Files go to DTK_BENCH_DIR or the temp folder and
// are removed at the end; the largest needs about LOAD_ROWS x PICTURE_BYTES of disk.
#include "platform/database/BlankResultsDatabase.h"
#include "platform/database/Connection.h"
#include "platform/database/Recordset.h"
#include "platform/files/Files.h"
#include "shared/results/ResultsStore.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace {

using namespace dtk;

const std::string kPassword = "8190752";

int envInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0' ? std::atoi(v) : fallback;
}

const int kStoreRows = envInt("DTK_BENCH_STORE_ROWS", 2000);
const int kLoadRows = envInt("DTK_BENCH_LOAD_ROWS", 10000);
const int kPictureBytes = envInt("DTK_BENCH_PICTURE_BYTES", 1 << 20);

// A marking text as long as a 75-question sheet gives.
std::string markingText() {
    std::string s;
    for (int q = 1; q <= 75; ++q) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%02d", q);
        s += buf;
        s += ". AB√ ";
    }
    return s;
}

std::string benchFolder() {
    static const std::string folder = [] {
        const char* dir = std::getenv("DTK_BENCH_DIR");
        std::string pattern =
            (dir != nullptr ? std::string(dir) : std::filesystem::temp_directory_path().string()) +
            "/dtk-bench-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        return pattern;
    }();
    return folder;
}

// One database per (rows, with pictures), filled once in one transaction and kept open.
struct Database {
    db::Connection connection;
    db::Recordset recordset;
};

Database& database(int rows, bool pictures) {
    static std::map<std::pair<int, bool>, std::unique_ptr<Database>> cache;
    auto& slot = cache[{rows, pictures}];
    if (slot) {
        return *slot;
    }
    slot = std::make_unique<Database>();
    const std::string path = benchFolder() + "/dtk-" + std::to_string(rows) +
                             (pictures ? "-pictures" : "-texts") + ".mdb";
    files::writeFile(path, db::makeBlankResultsDatabase(kPassword));
    if (!slot->connection.open(path, kPassword)) {
        std::abort();
    }
    slot->recordset.attach(slot->connection);
    const Bytes picture(pictures ? static_cast<std::size_t>(kPictureBytes) : 0, 0x5A);
    const std::string marking = markingText();
    slot->connection.begin();
    for (int i = 0; i < rows; ++i) {
        // Exam numbers in scrambled order, so the sort has work to do.
        const std::string exam = std::to_string(1000 + (i * 7919) % 9000);
        if (!results::storeResult(slot->recordset, exam, "60", marking, picture)) {
            std::abort();
        }
    }
    slot->connection.commit();
    return *slot;
}

void BM_StoreResult(benchmark::State& state) {
    Database& d = database(static_cast<int>(state.range(0)), true);
    const Bytes picture(static_cast<std::size_t>(kPictureBytes), 0x33);
    const std::string marking = markingText();
    for (auto _ : state) {
        const auto id = results::storeResult(d.recordset, "0001", "60", marking, picture);
        state.PauseTiming();
        if (!id || !results::deleteResult(d.recordset, *id)) { // keep the table's size
            state.SkipWithError("store failed");
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StoreResult)->Arg(0)->Arg(kStoreRows)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_LoadResultsList(benchmark::State& state) {
    Database& d = database(kLoadRows, state.range(0) != 0);
    for (auto _ : state) {
        const auto rows = results::loadResults(d.recordset);
        if (!rows || static_cast<int>(rows->size()) != kLoadRows) {
            state.SkipWithError("load failed");
        }
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_LoadResultsList)
    ->ArgName("pictures")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(benchFolder(), ec);
    return 0;
}
