/*
 * Finds the four frame lines of a sheet by scanning two-pixel bands from each margin inward and
 * taking the first band that is dark enough. rowPairCount and columnPairCount count pure-black
 * samples over fixed runs, and accepted turns a count into a percentage checked against a
 * threshold. The top and left finders use absolute positions; the bottom and right ones measure
 * from the canvas size.
 */
#include "shared/recognition/EdgeFinders.h"

namespace dtk::recognition {

namespace {

constexpr double kTolerance = 1e-7;

bool dark(const Bitmap& b, int x, int y) {
    return b.pixel(x, y) == 0;
}

// The top finder takes 300 samples. 151 dark ones give 50.33 % and pass; 150 give exactly 50 % and
// fail, because the excess must be more than 1e-7.
bool accepted(int count, int samples, int thresholdPercent) {
    const double share = static_cast<double>(count) / samples * 100.0;
    return share - thresholdPercent > kTolerance;
}

// Dark samples on rows p + 1 and p + 2 at x = fromX .. fromX + n - 1.
int rowPairCount(const Bitmap& b, int p, int fromX, int n) {
    int count = 0;
    for (int line = p + 1; line <= p + 2; ++line)
        for (int x = fromX; x < fromX + n; ++x)
            count += dark(b, x, line);
    return count;
}

// Dark samples on columns p + 1 and p + 2 at y = fromY .. fromY + n - 1.
int columnPairCount(const Bitmap& b, int p, int fromY, int n) {
    int count = 0;
    for (int line = p + 1; line <= p + 2; ++line)
        for (int y = fromY; y < fromY + n; ++y)
            count += dark(b, line, y);
    return count;
}

} // namespace

// Both canvas sizes are ignored here, because the band and the sample run are absolute.
int findTopEdge(const Bitmap& bitmap, int, int) {
    for (int p = 5; p <= 154; ++p)
        if (accepted(rowPairCount(bitmap, p, 201, 150), 300, 50))
            return p;
    return 0;
}

int findLeftEdge(const Bitmap& bitmap, int, int) {
    for (int p = 5; p <= 124; ++p)
        if (accepted(columnPairCount(bitmap, p, 251, 100), 200, 45))
            return p;
    return 0;
}

int findBottomEdge(const Bitmap& bitmap, int, int canvasHeight) {
    const int bitmapWidth = bitmap.width();
    // Scans upward starting 11 rows above the canvas bottom. With canvas height 1000 it tries p =
    // 989 down to 840, testing rows p + 1 and p + 2.
    for (int p = canvasHeight - 11; p >= canvasHeight - 160; --p)
        if (accepted(rowPairCount(bitmap, p, bitmapWidth - 319, 100), 200, 45))
            return p;
    return 0;
}

int findRightEdgeAbove(const Bitmap& bitmap, int canvasWidth, int canvasHeight,
                       int thresholdPercent) {
    for (int p = canvasWidth - 13; p >= canvasWidth - 162; --p)
        if (accepted(columnPairCount(bitmap, p, canvasHeight - 350, 100), 200, thresholdPercent))
            return p;
    return 0;
}

} // namespace dtk::recognition
