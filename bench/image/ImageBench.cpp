// The image road of one sheet, A4 at 200 dpi as JPEG (1654 x 2339): decoding is the floor;
// binarisation, stretch, snapshot, bitmap load, edges and recognition together should cost at
// most half of it, and the peak memory at most 4 x the decoded picture.
//
// Two sheets are measured: the clean generated one, and the same sheet as a scanner delivers
// it (grey, uneven paper with grain), whose JPEG is larger and slower to decode.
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
#include <random>
#include <vector>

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

// Where the time of one road went: binarisation with its decoding, the display steps,
// recognition.
struct Split {
    double binariseMs = 0;
    double showMs = 0;
    double recogniseMs = 0;
};

double msSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// Everything the window does for one sheet after reading the file: binarise, show, grade.
Outcome gradeSheet(ByteView file, Canvas& canvas, Bitmap& bitmap, Split* split = nullptr) {
    const auto t0 = Clock::now();
    const Bytes binarised = image::binariseSheetImage(file, kThreshold);
    const auto t1 = Clock::now();
    image::showSheetOnCanvas(canvas, bitmap, binarised);
    const auto t2 = Clock::now();
    Outcome outcome = recognise(canvas, bitmap);
    if (split != nullptr)
        *split = {std::chrono::duration<double, std::milli>(t1 - t0).count(),
                  std::chrono::duration<double, std::milli>(t2 - t1).count(), msSince(t2)};
    return outcome;
}

template <typename F> double medianMs(int runs, F f) {
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = Clock::now();
        f();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

// Scanner-like paper: a slow brightness drift from 215 to 245 across the page plus grain of
// up to +-12 on every channel, marks and print included.
void roughen(picture::DecodedPicture& p) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> grain(-12, 12);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            std::uint8_t* px = p.bgr.data() + (static_cast<std::size_t>(y) * p.width + x) * 3;
            const int paper = 215 + 30 * (x + y) / (p.width + p.height);
            for (int c = 0; c < 3; ++c) {
                int v = px[c] == 255 ? paper : px[c];
                v += grain(rng);
                px[c] = static_cast<std::uint8_t>(std::clamp(v, 0, 255));
            }
        }
    }
}

// Measures one sheet; false when it is not read as drawn.
bool measure(const char* name, const picture::DecodedPicture& drawn) {
    const Bytes jpeg = testing::encodeSheet(drawn, testing::SheetFormat::Jpeg);
    const Bytes bmp = testing::encodeSheet(drawn, testing::SheetFormat::Bmp24);
    const double decodedBytes = static_cast<double>(drawn.bgr.size());

    Canvas canvas;
    Bitmap bitmap;
    const Outcome check = gradeSheet(jpeg, canvas, bitmap);
    if (check.exam != "2024" || check.answers != 40) {
        std::fprintf(stderr, "bench_image: the %s sheet was not read (exam '%s')\n", name,
                     check.exam.c_str());
        return false;
    }

    // Decode and whole road alternate, so that both see the same load on a shared machine.
    constexpr int kRuns = 31;
    std::vector<double> decodeRuns, wholeRuns, binariseRuns, showRuns, recogniseRuns;
    for (int i = 0; i < kRuns; ++i) {
        auto t0 = Clock::now();
        (void)picture::decodePicture(jpeg);
        decodeRuns.push_back(msSince(t0));
        Split split;
        t0 = Clock::now();
        gradeSheet(jpeg, canvas, bitmap, &split);
        wholeRuns.push_back(msSince(t0));
        binariseRuns.push_back(split.binariseMs);
        showRuns.push_back(split.showMs);
        recogniseRuns.push_back(split.recogniseMs);
    }
    const auto median = [](std::vector<double>& v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const double decodeMs = median(decodeRuns);
    const double wholeMs = median(wholeRuns);
    const double restMs = wholeMs - decodeMs;
    const double fromBmpMs = medianMs(kRuns, [&] { gradeSheet(bmp, canvas, bitmap); });

    // The display steps apart, on a sheet already binarised.
    const Bytes binarised = image::binariseSheetImage(jpeg, kThreshold);
    const double stretchMs = medianMs(kRuns, [&] { canvas.drawPicture(binarised); });
    const double loadMs = medianMs(kRuns, [&] { bitmap.load(canvas.snapshot()); });

    testing::resetPeak();
    const std::size_t before = testing::heldBytes();
    gradeSheet(jpeg, canvas, bitmap);
    const double peakBytes = static_cast<double>(testing::peakBytes() - before);

    std::printf("%s sheet: %d x %d JPEG, %zu bytes; decoded picture %.1f MB\n", name, drawn.width,
                drawn.height, jpeg.size(), decodedBytes / 1e6);
    std::printf("  decode (floor)                         %8.2f ms\n", decodeMs);
    std::printf("  whole road from the JPEG               %8.2f ms\n", wholeMs);
    std::printf(
        "    after decoding (binarise .. grading) %8.2f ms  = %.2f x decode (goal <= 0.5)\n",
        restMs, restMs / decodeMs);
    std::printf("      binarise, less the decoding         %8.2f ms\n",
                median(binariseRuns) - decodeMs);
    std::printf("      display steps                      %8.2f ms\n", median(showRuns));
    std::printf("        alone: stretch onto the canvas   %8.2f ms\n", stretchMs);
    std::printf("        alone: snapshot and bitmap load  %8.2f ms\n", loadMs);
    std::printf("      edges, recognition, grading        %8.2f ms\n", median(recogniseRuns));
    std::printf("  whole road from a 24-bit BMP (no decode) %6.2f ms  = %.2f x decode\n", fromBmpMs,
                fromBmpMs / decodeMs);
    std::printf("  peak memory above the input            %8.1f MB  = %.2f x decoded (goal <= 4)\n",
                peakBytes / 1e6, peakBytes / decodedBytes);
    std::printf("  sheets per second, one thread          %8.1f\n", 1000.0 / wholeMs);
    return true;
}

} // namespace

int main() {
    testing::SheetSpec spec;
    spec.exam = testing::marksFromExam("2024");
    spec.answers = testing::marksFromAnswers(std::vector<std::string>(40, "B"));
    picture::DecodedPicture drawn = testing::drawSheet(spec);
    if (!measure("clean", drawn))
        return 1;
    roughen(drawn);
    return measure("scanned", drawn) ? 0 : 1;
}
