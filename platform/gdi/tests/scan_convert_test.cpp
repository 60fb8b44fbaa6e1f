// The polygon scan against the painter it stands in for: the same pixels for
// many random polygons of every kind the chart draws and many it does not.
#include "gdi/RasterDc.h"
#include "gdi/ScanConvert.h"
#include "pictures.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace gdi {
namespace {

constexpr QRgb kInk = 0xFFFFFFFFu, kPaper = 0xFF000000u;

QImage paper(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(kPaper);
    return img;
}

// The painter's fill of the polygon, solid and without outline.
QImage painted(const std::vector<XY>& pts, bool winding, int w, int h,
               const QRegion* clip = nullptr) {
    QImage img = paper(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    if (clip) p.setClipRegion(*clip);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(kInk));
    static_assert(sizeof(XY) == sizeof(QPoint));
    p.drawPolygon(reinterpret_cast<const QPoint*>(pts.data()), int(pts.size()),
                  winding ? Qt::WindingFill : Qt::OddEvenFill);
    return img;
}

std::string describe(const std::vector<XY>& pts) {
    std::string s;
    for (const XY& p : pts) s += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
    return s;
}

// Where two pictures first differ, or empty.
std::string firstDifference(const QImage& want, const QImage& got) {
    for (int y = 0; y < want.height(); ++y)
        for (int x = 0; x < want.width(); ++x)
            if (want.pixel(x, y) != got.pixel(x, y))
                return "first at " + std::to_string(x) + "," + std::to_string(y) + ": painter " +
                       (want.pixel(x, y) == kInk ? "fills" : "leaves");
    return {};
}

// Random polygons: rings jittered about a centre as the areas are, stars and
// tangles that cross themselves, thin slivers, points heaped on few pixels,
// rings far larger than the picture, and outlines that run along rows and
// columns and double back.
std::vector<XY> randomPolygon(std::mt19937& rng, int kind, int w, int h) {
    const auto in = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    std::vector<XY> pts;
    switch (kind % 8) {
    case 0: { // a jittered ring, mostly within the picture
        const int cx = in(-10, w + 10), cy = in(-10, h + 10), r = in(1, 40);
        const int n = in(3, 200);
        for (int k = 0; k < n; ++k) {
            const double a = 2 * M_PI * k / n, j = 0.8 + 0.4 * in(0, 999) / 1000.0;
            pts.push_back({int(std::lround(cx + r * j * std::cos(a))),
                           int(std::lround(cy + r * j * std::sin(a)))});
        }
        break;
    }
    case 1: // a tangle of random points over and around the picture
        for (int k = in(3, 40); k > 0; --k) pts.push_back({in(-20, w + 20), in(-20, h + 20)});
        break;
    case 2: { // a sliver: long, one pixel or less wide, any direction
        const XY a{in(-50, w + 50), in(-50, h + 50)}, b{in(-50, w + 50), in(-50, h + 50)};
        pts = {a, b, {b.x + in(-1, 1), b.y + in(-1, 1)}, {a.x + in(-1, 1), a.y + in(-1, 1)}};
        break;
    }
    case 3: { // tiny: a few points on a few pixels, repeated points
        const int x = in(0, w - 1), y = in(0, h - 1);
        for (int k = in(1, 8); k > 0; --k) pts.push_back({x + in(0, 2), y + in(0, 2)});
        break;
    }
    case 4: { // huge: points far outside on every side, steep and shallow edges
        const int far = PolygonScan::kReach;
        for (int k = in(3, 12); k > 0; --k) pts.push_back({in(-far, far), in(-far, far)});
        break;
    }
    case 5: { // along rows and columns, doubling back
        XY p{in(0, w), in(0, h)};
        for (int k = in(3, 30); k > 0; --k) {
            pts.push_back(p);
            (k % 2 ? p.x : p.y) += in(-30, 30);
        }
        break;
    }
    case 6: { // a star crossing itself, about a centre near the picture's edge
        const int cx = in(0, 1) ? in(-5, 5) : w + in(-5, 5), cy = in(0, h), r = in(5, 80);
        const int n = in(5, 13), turn = in(2, n / 2);
        for (int k = 0; k < n; ++k) {
            const double a = 2 * M_PI * k * turn / n;
            pts.push_back({int(std::lround(cx + r * std::cos(a))),
                           int(std::lround(cy + r * std::sin(a)))});
        }
        break;
    }
    case 7: { // an upright rectangle, four or five corners, either way round
        const int l = in(-5, w + 5), t = in(-5, h + 5), r = l + in(-20, 20), b = t + in(-20, 20);
        pts = in(0, 1) ? std::vector<XY>{{l, t}, {r, t}, {r, b}, {l, b}}
                       : std::vector<XY>{{l, t}, {l, b}, {r, b}, {r, t}};
        if (in(0, 1)) pts.push_back(pts.front());
        break;
    }
    }
    return pts;
}

TEST(PolygonScan, FillsThePaintersPixelsForRandomPolygons) {
    std::mt19937 rng(61);
    PolygonScan bucketed, listed(0); // rows from buckets, and from a list of active edges
    std::vector<Dc::Span> spans;
    int filled = 0;
    for (int i = 0; i < 16000; ++i) {
        PolygonScan& scan = i % 3 ? bucketed : listed;
        const int w = 40 + int(rng() % 90), h = 30 + int(rng() % 70);
        const std::vector<XY> pts = randomPolygon(rng, i, w, h);
        const bool winding = (i / 8) % 2;
        const QImage want = painted(pts, winding, w, h);
        spans.clear();
        ASSERT_TRUE(scan.scan(pts, winding, Box{0, 0, w, h}, spans)) << describe(pts);
        QImage got = paper(w, h);
        for (const Dc::Span& s : spans) {
            ASSERT_TRUE(s.y >= 0 && s.y < h && s.x0 >= 0 && s.x0 < s.x1 && s.x1 <= w)
                << "run " << s.y << ":" << s.x0 << "-" << s.x1 << " of " << describe(pts);
            for (int x = s.x0; x < s.x1; ++x) got.setPixel(x, s.y, kInk);
        }
        if (want != got) {
            test::savePicture(want, "scan_painter");
            test::savePicture(got, "scan_runs");
        }
        ASSERT_EQ(firstDifference(want, got), "")
            << "kind " << i % 8 << (winding ? " winding " : " alternate ") << w << "x" << h
            << " " << describe(pts);
        filled += !spans.empty();
    }
    EXPECT_GT(filled, 8000); // most cases fill something
}

TEST(PolygonScan, LeavesPolygonsBeyondItsReachToThePainter) {
    PolygonScan scan;
    std::vector<Dc::Span> spans{{1, 2, 3}};
    const int far = PolygonScan::kReach + 1;
    const std::vector<XY> cases[] = {
        {{0, 0}, {far, 5}, {3, 9}}, {{0, 0}, {5, -far}, {3, 9}}, {{-far, 0}, {5, 5}, {3, 9}}};
    for (const auto& pts : cases) {
        EXPECT_FALSE(scan.scan(pts, true, Box{0, 0, 64, 64}, spans)) << describe(pts);
        EXPECT_EQ(spans.size(), 1u);
    }
}

// Runs written with wide, overlapping stores: exactly the run's pixels, for
// every length up to several stores and every position within a store.
TEST(PolygonScan, RunFillWritesExactlyTheRun) {
    constexpr std::uint32_t kOld = 0x11111111u, kNew = 0xFF336699u;
    const RunFill fill(kNew);
    for (int at = 0; at < 5; ++at)
        for (int n = -1; n <= 100; ++n) {
            std::vector<std::uint32_t> row(128, kOld);
            fill(row.data() + at, n);
            for (int x = 0; x < 128; ++x)
                ASSERT_EQ(row[std::size_t(x)], x >= at && x < at + n ? kNew : kOld)
                    << "run of " << n << " from " << at << ", pixel " << x;
        }
}

// Through the context, whose clip the painter keeps to its own bounds: no
// clip, clip rectangles and a clip of many rectangles, with polygons inside
// them, across them and far beyond.
TEST(PolygonScan, TheContextsFillEqualsThePaintersUnderAClip) {
    std::mt19937 rng(1961);
    const int w = 90, h = 70;
    const XY tri[] = {{5, 3}, {85, 12}, {30, 66}};
    const Region clips[] = {Region::rectangle(10, 8, 70, 50), Region::rectangle(-5, -5, 40, 95),
                            Region::polygon(tri, FillMode::Alternate)};
    for (int i = 0; i < 4000; ++i) {
        const Region* clip = i % 4 < 3 ? &clips[i % 4] : nullptr;
        const std::vector<XY> pts = randomPolygon(rng, i / 4, w, h);
        const bool winding = (i / 32) % 2;
        const QRegion region = clip ? clip->qregion() : QRegion();
        const QImage want = painted(pts, winding, w, h, clip ? &region : nullptr);
        QImage img = paper(w, h);
        {
            RasterDc dc(&img);
            if (clip) dc.setClipRegion(clip);
            dc.setPen(Pen::null());
            dc.setBrush(Brush::solid(rgb(255, 255, 255)));
            dc.setPolyFillMode(winding ? FillMode::Winding : FillMode::Alternate);
            dc.polygon(pts);
            dc.flush();
        }
        ASSERT_EQ(firstDifference(want, img), "")
            << "clip " << i % 4 << (winding ? " winding " : " alternate ") << describe(pts);
    }
}

} // namespace
} // namespace gdi
