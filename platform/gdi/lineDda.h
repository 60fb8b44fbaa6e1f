// The pixels of a line from (x1, y1) to (x2, y2), end pixel excluded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>

namespace gdi {

// Calls `pixel(x, y)` for the pixels first .. last - 1 of the line, counted from
// its start (all of them by default), leaving out the end pixel: a line whose
// ends are equal has no pixel. The steps follow the longer axis; the other
// coordinate is the nearest to the true line, a tie going towards the end
// point's side. Pixel k is the same whichever range is asked for.
template <class Pixel>
void forEachLinePixel(int x1, int y1, int x2, int y2, Pixel&& pixel, std::int64_t first = 0,
                      std::int64_t last = INT64_MAX) {
    const std::int64_t dx = std::int64_t(x2) - x1, dy = std::int64_t(y2) - y1;
    const std::int64_t adx = std::llabs(dx), ady = std::llabs(dy);
    const int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    const bool xMajor = adx >= ady;
    const std::int64_t major = xMajor ? adx : ady, minor = xMajor ? ady : adx;
    const int smajor = xMajor ? sx : sy, sminor = xMajor ? sy : sx;
    if (first < 0) first = 0;
    if (last > major) last = major;
    if (first >= last) return;
    // Minor steps taken before pixel `first`; a tie steps only towards +.
    const std::int64_t tie = sminor > 0 ? 0 : 1;
    using Wide = __int128; // products of 33-bit steps and 33-bit counts
    // From the first pixel none has been taken (major - tie < 2 major); the
    // division is needed only for a range starting further on, and in 128
    // bits only for the far ends of the coordinate range.
    std::int64_t m = 0, err = 2 * minor - major;
    if (first > 0) {
        if (minor < (std::int64_t(1) << 30) && first < (std::int64_t(1) << 31)) {
            m = (2 * minor * first + major - tie) / (2 * major);
            err = 2 * minor - major + 2 * minor * first - 2 * major * m;
        } else {
            m = std::int64_t((2 * Wide(minor) * first + major - tie) / (2 * Wide(major)));
            err = std::int64_t(2 * Wide(minor) - major + 2 * Wide(minor) * first -
                               2 * Wide(major) * m);
        }
    }
    std::int64_t a = (xMajor ? x1 : y1) + smajor * first, b = (xMajor ? y1 : x1) + sminor * m;
    // The minor step without a branch: on a slanting line it comes at no
    // predictable pixel.
    const std::int64_t tieSteps = sminor > 0 ? 1 : 0;
    for (std::int64_t i = first; i < last; ++i) {
        if (xMajor)
            pixel(int(a), int(b));
        else
            pixel(int(b), int(a));
        const std::int64_t step = std::int64_t(err > 0) | (std::int64_t(err == 0) & tieSteps);
        b += step * sminor;
        err += 2 * minor - step * 2 * major;
        a += smajor;
    }
}

// Writes `colour` into the pixels of the line from (x1, y1) to (x2, y2) that
// forEachLinePixel steps, in a picture of 32-bit pixels whose pixel (x1, y1)
// is `start` and whose rows lie `rowPixels` pixels apart. Every pixel of the
// line must lie in the picture (both ends inside it suffice); the coordinates
// must differ by less than 2^29. The common short segment of a chart line
// takes a few instructions per pixel and no setup beyond the steps.
inline void writeLinePixels(std::uint32_t* start, std::ptrdiff_t rowPixels, int x1, int y1,
                            int x2, int y2, std::uint32_t colour) {
    const int dx = x2 - x1, dy = y2 - y1;
    const int adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const bool xMajor = adx >= ady;
    const int major = xMajor ? adx : ady, minor = xMajor ? ady : adx;
    const std::ptrdiff_t stepX = dx < 0 ? -1 : 1, stepY = dy < 0 ? -rowPixels : rowPixels;
    const std::ptrdiff_t stepMajor = xMajor ? stepX : stepY, stepMinor = xMajor ? stepY : stepX;
    // A tie steps only towards +, as forEachLinePixel does.
    const int tieSteps = (xMajor ? dy : dx) < 0 ? 0 : 1;
    int err = 2 * minor - major;
    std::uint32_t* p = start;
    for (int i = 0; i < major; ++i) {
        *p = colour;
        const int step = int(err > 0) | (int(err == 0) & tieSteps);
        p += stepMajor + step * stepMinor;
        err += 2 * minor - step * 2 * major;
    }
}

// The number of pixels of the line from (x1, y1) to (x2, y2) (its end left out).
inline std::int64_t linePixelCount(int x1, int y1, int x2, int y2) {
    const std::int64_t adx = std::llabs(std::int64_t(x2) - x1),
                       ady = std::llabs(std::int64_t(y2) - y1);
    return adx > ady ? adx : ady;
}

// A range [first, last) of pixel numbers of the line that holds every pixel lying
// within left..right, top..bottom (inclusive); empty (first >= last) when none does.
struct LinePixelRange {
    std::int64_t first, last;
};
LinePixelRange linePixelsWithin(int x1, int y1, int x2, int y2, int left, int top, int right,
                                int bottom);

// The same with a callback, as the drawing procedures hand one in.
void lineDda(int x1, int y1, int x2, int y2, const std::function<void(int x, int y)>& pixel);

} // namespace gdi
