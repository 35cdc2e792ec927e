// The image road of one sheet against its physical floor, decoding the JPEG once.
//
// Sheets: A4 with 40 questions and scanner-like grain (uneven grey paper), as JPEG, at 200 dpi
// (1654 x 2339) and 300 dpi (2480 x 3508). The floor is libjpeg-turbo decoding the same bytes a
// scanline at a time into one reused row. The road is what the program does for one sheet of a
// batch: binarise (decoding included) into the buffer kept from the sheet before, stretch onto
// the canvas, snapshot into the sheet bitmap, find the four lines, recognise and grade.
// Goal: road <= 1.2 x floor at both sizes.
//
// Peak memory: one sheet (the first of a batch: nothing kept yet) in a fresh process per size,
// counted by the allocator above what the process held after reading the file, and as growth of
// its resident set. Goal at 600 dpi (4960 x 7016): <= 0.5 x the decoded RGB picture.
#include "CountingMalloc.h"
#include "SheetEncoders.h"
#include "SheetGenerator.h"
#include "platform/bitmap/Bitmap.h"
#include "platform/canvas/Canvas.h"
#include "platform/picture/Picture.h"
#include "shared/image/Binarise.h"
#include "shared/image/ShowSheet.h"
#include "shared/recognition/EdgeFinders.h"
#include "shared/recognition/Grading.h"
#include "shared/recognition/ScanRecognition.h"
#include "shared/recognition/TickDecision.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <tuple>
#include <unistd.h>
#include <vector>
// clang-format off
#include <jpeglib.h>
// clang-format on

namespace {

using namespace dtk;
using Clock = std::chrono::steady_clock;

constexpr int kThreshold = 200;

struct Outcome {
    std::string exam;
    std::size_t answers = 0;
};

// Edges, tick decision, recognition and grading of the sheet now on the canvas and bitmap.
Outcome recognise(Canvas& canvas, Bitmap& bitmap) {
    using namespace recognition;
    const ScanRecognition edition;
    const EdgeValues edges{findTopEdge(bitmap, 542, 625), findLeftEdge(bitmap, 542, 625),
                           findBottomEdge(bitmap, 542, 625),
                           edition.findRightEdge(bitmap, 542, 625)};
    const TickDecision d = decideSheetGeometry(edges, LayoutMode::Forty, {});
    SheetInput in;
    in.bitmap = &bitmap;
    in.geometry = d.geometry;
    in.layout = LayoutMode::Forty;
    in.fillPrecision = 3;
    in.correction = 1;
    in.questionCount = 40;
    int last = 0;
    const GradedSheet g = recogniseAndGradeSheet(edition, in, canvas, last);
    return {g.examNumber, g.answers.size()};
}

double msSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// Where the time of one road went.
struct Split {
    double binariseMs = 0; // decoding included
    double showMs = 0;
    double recogniseMs = 0;
};

// Everything the window does for one sheet after reading the file; `sheet` is the binarised
// image kept from the sheet before.
Outcome gradeSheet(ByteView file, Canvas& canvas, Bitmap& bitmap, Bytes& sheet,
                   Split* split = nullptr) {
    const auto t0 = Clock::now();
    image::binariseSheetImageInto(file, kThreshold, sheet);
    const auto t1 = Clock::now();
    image::showSheetOnCanvas(canvas, bitmap, sheet);
    const auto t2 = Clock::now();
    Outcome outcome = recognise(canvas, bitmap);
    if (split != nullptr)
        *split = {std::chrono::duration<double, std::milli>(t1 - t0).count(),
                  std::chrono::duration<double, std::milli>(t2 - t1).count(), msSince(t2)};
    return outcome;
}

// The floor: libjpeg-turbo decoding the file a scanline at a time into one reused row, as blue,
// green, red, which no reader of the file can do without.
void decodeFloor(ByteView jpeg, std::vector<JSAMPLE>& row) {
    jpeg_decompress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_decompress(&c);
    jpeg_mem_src(&c, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&c, TRUE);
    c.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&c);
    row.resize(static_cast<std::size_t>(c.output_width) * 3);
    JSAMPROW r = row.data();
    while (c.output_scanline < c.output_height)
        jpeg_read_scanlines(&c, &r, 1);
    jpeg_finish_decompress(&c);
    jpeg_destroy_decompress(&c);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Sheet {
    int dpi;
    picture::DecodedPicture drawn;
    Bytes jpeg;
};

Sheet scannedSheet(int dpi, int width, int height) {
    testing::SheetSpec spec;
    spec.width = width;
    spec.height = height;
    spec.exam = testing::marksFromExam("2024");
    spec.answers = testing::marksFromAnswers(std::vector<std::string>(40, "B"));
    Sheet s{dpi, testing::drawSheet(spec), {}};
    testing::addScannerGrain(s.drawn);
    s.jpeg = testing::encodeSheet(s.drawn, testing::SheetFormat::Jpeg);
    return s;
}

// Times one sheet; false when it is not read as drawn.
bool measureTime(const Sheet& s) {
    Canvas canvas;
    Bitmap bitmap;
    Bytes sheet;
    const Outcome check = gradeSheet(s.jpeg, canvas, bitmap, sheet);
    if (check.exam != "2024" || check.answers != 40) {
        std::fprintf(stderr, "bench_image: the %d dpi sheet was not read (exam '%s')\n", s.dpi,
                     check.exam.c_str());
        return false;
    }

    // Floor and road alternate, so that both see the same load on a shared machine.
    constexpr int kRuns = 31;
    std::vector<JSAMPLE> row;
    std::vector<double> floorRuns, wholeDecodeRuns, roadRuns, binariseRuns, showRuns, recogniseRuns;
    for (int i = 0; i < kRuns; ++i) {
        auto t0 = Clock::now();
        decodeFloor(s.jpeg, row);
        floorRuns.push_back(msSince(t0));
        Split split;
        t0 = Clock::now();
        gradeSheet(s.jpeg, canvas, bitmap, sheet, &split);
        roadRuns.push_back(msSince(t0));
        binariseRuns.push_back(split.binariseMs);
        showRuns.push_back(split.showMs);
        recogniseRuns.push_back(split.recogniseMs);
        t0 = Clock::now();
        (void)picture::decodePicture(s.jpeg);
        wholeDecodeRuns.push_back(msSince(t0));
    }
    const double floorMs = median(floorRuns), roadMs = median(roadRuns);
    std::printf("%d dpi sheet: %d x %d JPEG with grain, %zu bytes\n", s.dpi, s.drawn.width,
                s.drawn.height, s.jpeg.size());
    std::printf("  decode floor (libjpeg, one reused row)  %8.2f ms\n", floorMs);
    std::printf(
        "  whole road, per sheet of a batch        %8.2f ms  = %.3f x floor (goal <= 1.2)\n",
        roadMs, roadMs / floorMs);
    std::printf("    binarise, decoding included           %8.2f ms  (%.2f ms above the floor)\n",
                median(binariseRuns), median(binariseRuns) - floorMs);
    std::printf("    display steps                         %8.2f ms\n", median(showRuns));
    std::printf("    edges, recognition, grading           %8.2f ms\n", median(recogniseRuns));
    std::printf("  for comparison: whole picture decoded   %8.2f ms  = %.3f x floor\n",
                median(wholeDecodeRuns), median(wholeDecodeRuns) / floorMs);
    std::printf("  sheets per second, one thread           %8.1f\n", 1000.0 / roadMs);
    return true;
}

long maxResidentKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// In the child process: grade the sheet in `path` once and print the allocator's peak above
// what was held after reading the file, and the growth of the resident set, in bytes.
int peakChild(const char* path) {
    std::ifstream in(path, std::ios::binary);
    const Bytes jpeg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Canvas canvas;
    Bitmap bitmap;
    Bytes sheet;
    const long residentBefore = maxResidentKb();
    testing::resetPeak();
    const std::size_t held = testing::heldBytes();
    const Outcome outcome = gradeSheet(jpeg, canvas, bitmap, sheet);
    const std::size_t peak = testing::peakBytes() - held;
    const long residentAfter = maxResidentKb();
    std::printf("%zu %ld %s\n", peak, (residentAfter - residentBefore) * 1024,
                outcome.exam.c_str());
    return 0;
}

// Peak memory of one sheet, measured in a fresh process; false when it could not be measured.
bool measurePeak(const Sheet& s, const std::string& self, const std::string& folder) {
    const std::string path = folder + "/sheet" + std::to_string(s.dpi) + ".jpg";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(s.jpeg.data()),
               static_cast<std::streamsize>(s.jpeg.size()));
    FILE* child = popen(("'" + self + "' --peak '" + path + "'").c_str(), "r");
    double peak = 0, resident = 0;
    char exam[16] = {};
    const bool read =
        child != nullptr && std::fscanf(child, "%lf %lf %15s", &peak, &resident, exam) == 3;
    if (child != nullptr)
        pclose(child);
    std::remove(path.c_str());
    if (!read || std::string(exam) != "2024") {
        std::fprintf(stderr, "bench_image: no peak measured for the %d dpi sheet\n", s.dpi);
        return false;
    }
    const double rgb = static_cast<double>(s.drawn.bgr.size());
    std::printf("%d dpi sheet (%d x %d, decoded RGB %.1f MB, JPEG %.1f MB): one sheet in a fresh "
                "process\n",
                s.dpi, s.drawn.width, s.drawn.height, rgb / 1e6,
                static_cast<double>(s.jpeg.size()) / 1e6);
    std::printf("  peak held above the read file          %8.1f MB  = %.2f x decoded RGB%s\n",
                peak / 1e6, peak / rgb, s.dpi == 600 ? " (goal <= 0.5)" : "");
    std::printf("  resident set growth                    %8.1f MB  = %.2f x decoded RGB\n",
                resident / 1e6, resident / rgb);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--peak")
        return peakChild(argv[2]);

    char self[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    char folder[] = "/tmp/bench_image.XXXXXX";
    if (n <= 0 || mkdtemp(folder) == nullptr) {
        std::fprintf(stderr, "bench_image: no folder for the sheets\n");
        return 1;
    }
    bool ok = true;
    for (const auto& [dpi, w, h] : {std::tuple{200, 1654, 2339}, std::tuple{300, 2480, 3508}}) {
        const Sheet s = scannedSheet(dpi, w, h);
        ok = measureTime(s) && measurePeak(s, self, folder) && ok;
    }
    ok = measurePeak(scannedSheet(600, 4960, 7016), self, folder) && ok;
    rmdir(folder);
    return ok ? 0 : 1;
}
