// Placed glyphs against the runs they stand for: filling glyphs gives the
// pixels, changes, draw count and recorded calls of filling their runs moved
// to their places, for many random glyphs placed within, across and beyond a
// picture's edges, under every kind of clip.
#include "gdi/DisplayList.h"
#include "gdi/GlyphPixels.h"
#include "gdi/RasterDc.h"

#include <gtest/gtest.h>

#include <QImage>

#include <optional>
#include <random>
#include <string>
#include <vector>

namespace gdi {
namespace {

constexpr int kWidth = 48, kHeight = 36;

// A random glyph: rows of runs of every length (a few empty or reversed,
// some overlapping), in any order, about an origin anywhere near them;
// sometimes none at all.
std::vector<Dc::Span> randomRuns(std::mt19937& rng) {
    const auto in = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    std::vector<Dc::Span> runs;
    const int top = in(-14, 4), left = in(-10, 6);
    const int rows = in(0, 3) ? in(1, 14) : in(0, 70); // now and then larger than a glyph
    for (int k = in(0, 2 * rows); k > 0; --k) {
        const int x0 = left + in(0, 12);
        const int n = in(0, 9) ? in(1, 5) : in(-2, 40);
        runs.push_back({top + in(0, std::max(0, rows - 1)), x0, x0 + n});
    }
    return runs;
}

// One random clip: none, a rectangle (within, across or beyond the picture,
// or empty), or a region of several rectangles in a row.
std::optional<Region> randomClip(std::mt19937& rng) {
    const auto in = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    switch (in(0, 3)) {
    case 0:
        return std::nullopt;
    case 1:
        return Region::rectangle(in(-10, kWidth), in(-10, kHeight), in(-5, kWidth + 10),
                                 in(-5, kHeight + 10));
    case 2:
        return Region::rectangle(-100, -100, 1000, 1000);
    default: {
        const XY u[] = {{in(-5, 10), in(-5, 10)}, {kWidth + in(-10, 5), 2},
                        {kWidth - 4, kHeight + 3}, {30, kHeight - 2},
                        {24, 8},                   {16, kHeight - 1},
                        {2, kHeight + in(-10, 5)}};
        return Region::polygon(u, FillMode::Alternate);
    }
    }
}

// Pictures with a pattern that no fill leaves as it was.
QImage paper() {
    QImage img(kWidth, kHeight, QImage::Format_RGB32);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            img.setPixel(x, y, qRgb(x * 5, y * 7, (x ^ y) & 0xFF));
    return img;
}

std::string describe(const std::vector<Dc::PlacedGlyph>& placed) {
    std::string s;
    for (const Dc::PlacedGlyph& g : placed) {
        s += "glyph at " + std::to_string(g.origin.x) + "," + std::to_string(g.origin.y) + ":";
        for (const Dc::Span& r : g.glyph->runs())
            s += " " + std::to_string(r.y) + ":" + std::to_string(r.x0) + "-" +
                 std::to_string(r.x1);
        s += "\n";
    }
    return s;
}

TEST(GlyphPixels, FillingPlacedGlyphsIsFillingTheirMovedRuns) {
    std::mt19937 rng(61);
    const auto in = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const Colour inks[] = {rgb(0, 0, 0), rgb(250, 10, 60), paletteIndex(5)};
    int wholeGlyphs = 0;
    for (int i = 0; i < 6000; ++i) {
        std::vector<GlyphPixels> glyphs;
        for (int k = in(1, 4); k > 0; --k)
            glyphs.emplace_back(randomRuns(rng));
        // One to several glyphs, a glyph placed more than once: within the
        // picture, across its edges, now and then far beyond it.
        std::vector<Dc::PlacedGlyph> placed;
        for (int k = in(1, 6); k > 0; --k) {
            const int where = in(0, 15);
            const XY at = where < 8    ? XY{in(10, kWidth - 16), in(14, kHeight - 4)}
                          : where < 15 ? XY{in(-15, kWidth + 15), in(-15, kHeight + 15)}
                                       : XY{in(-1 << 30, 1 << 30), in(-1 << 30, 1 << 30)};
            placed.push_back({&glyphs[std::size_t(in(0, int(glyphs.size()) - 1))], at});
            const GlyphPixels::Bounds& b = placed.back().glyph->bounds();
            wholeGlyphs += b.left <= b.right && b.left + at.x >= 0 && b.top + at.y >= 0 &&
                           b.right + at.x <= kWidth && b.bottom + at.y <= kHeight;
        }
        std::vector<Dc::Span> moved;
        for (const Dc::PlacedGlyph& g : placed)
            for (const Dc::Span& s : g.glyph->runs())
                moved.push_back({s.y + g.origin.y, s.x0 + g.origin.x, s.x1 + g.origin.x});
        const std::optional<Region> clip = randomClip(rng);
        const Colour ink = inks[i % 3];

        QImage want = paper(), got = paper();
        RasterDc spanDc(&want), glyphDc(&got);
        DisplayList spanList({kWidth, kHeight}, DeviceCaps::forScreen(kWidth, kHeight));
        DisplayList glyphList({kWidth, kHeight}, DeviceCaps::forScreen(kWidth, kHeight));
        for (Dc* dc : {static_cast<Dc*>(&spanDc), static_cast<Dc*>(&glyphDc),
                       static_cast<Dc*>(&spanList), static_cast<Dc*>(&glyphList)}) {
            dc->setClipRegion(clip ? &*clip : nullptr);
            dc->setChangeTracking(true);
            dc->takeChanges();
        }
        spanDc.fillSpans(moved, ink);
        glyphDc.fillGlyphs(placed, ink);
        spanList.fillSpans(moved, ink);
        glyphList.fillGlyphs(placed, ink);

        ASSERT_EQ(glyphDc.picture(), spanDc.picture()) << describe(placed);
        ASSERT_EQ(glyphDc.drawCount(), spanDc.drawCount()) << describe(placed);
        ASSERT_EQ(glyphDc.takeChanges(), spanDc.takeChanges()) << describe(placed);
        ASSERT_TRUE(glyphList == spanList) << describe(placed);
        ASSERT_EQ(glyphList.takeChanges(), spanList.takeChanges()) << describe(placed);
    }
    // The glyph's own road was taken often enough to count.
    EXPECT_GT(wholeGlyphs, 5000);
}

// A glyph's bounds are those of its runs that hold a pixel; one without a
// pixel, or larger than stores are kept for, is filled by its runs.
TEST(GlyphPixels, BoundsAreThoseOfTheRunsThatHoldAPixel) {
    const GlyphPixels glyph({{-3, 2, 5}, {4, -1, -1}, {1, -2, 0}, {7, 9, 3}});
    EXPECT_EQ(glyph.bounds().left, -2);
    EXPECT_EQ(glyph.bounds().right, 5);
    EXPECT_EQ(glyph.bounds().top, -3);
    EXPECT_EQ(glyph.bounds().bottom, 2);
    EXPECT_TRUE(glyph.hasStores());
    const GlyphPixels none({{0, 4, 4}});
    EXPECT_GT(none.bounds().left, none.bounds().right);
    EXPECT_FALSE(none.hasStores());

    constexpr int kLong = int(GlyphPixels::kStoreLimit) + 5;
    const GlyphPixels wide({{0, 0, kLong}, {1, 3, 4}});
    EXPECT_FALSE(wide.hasStores());
    QImage want(kLong + 4, 4, QImage::Format_RGB32), got = want;
    want.fill(Qt::white);
    got.fill(Qt::white);
    RasterDc spanDc(&want), glyphDc(&got);
    const Dc::Span moved[] = {{1, 2, kLong + 2}, {2, 5, 6}};
    spanDc.fillSpans(moved, rgb(0, 0, 200));
    const Dc::PlacedGlyph placed[] = {{&wide, {2, 1}}};
    glyphDc.fillGlyphs(placed, rgb(0, 0, 200));
    EXPECT_EQ(glyphDc.picture(), spanDc.picture());
}

} // namespace
} // namespace gdi
