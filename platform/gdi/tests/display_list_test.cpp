#include "gdi/DisplayList.h"
#include "gdi/RasterDc.h"
#include "guiTest.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace gdi;

// The overlay writes a text: text is drawn only with a Qt GUI application.
class DisplayListTest : public GuiTest {};

constexpr Colour kRed = rgb(255, 0, 0), kBlue = rgb(0, 0, 255), kGreen = rgb(0, 160, 0);

QImage picture(int w, int h, QRgb fill) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(fill);
    return img;
}

// A small overlay: a ring, a thick line, a dotted line, a filled polygon
// under exclusive-or, a run of pixels, a pixel and a text, placed at (x, y).
void overlay(Dc& dc, int x, int y, int lineEnd) {
    dc.setBrush(Brush::null());
    dc.setPen(Pen{PenStyle::Solid, 4, kRed});
    dc.ellipse(x - 12, y - 12, x + 14, y + 14);
    dc.setPen(Pen{PenStyle::Solid, 3, kGreen});
    dc.moveTo(x, y);
    dc.lineTo(x + lineEnd, y - lineEnd / 2);
    dc.setPen(Pen{PenStyle::Dot, 0, kBlue});
    dc.setBkMode(BkMode::Transparent);
    dc.moveTo(5, 90);
    dc.lineTo(x, y);
    dc.setPen(Pen::null());
    dc.setBrush(Brush::solid(kBlue));
    dc.setRop2(Rop2::Xor);
    const XY tri[] = {{x + 20, y}, {x + 40, y + 5}, {x + 25, y + 25}};
    dc.polygon(tri);
    dc.setRop2(Rop2::Copy);
    const Dc::Span runs[] = {{y + 30, x - 5, x + 5}, {y + 31, x - 4, x + 4}};
    dc.fillSpans(runs, kGreen);
    dc.setPixel(x, y - 20, kRed);
    dc.setTextColour(kBlue);
    dc.setTextAlign(TA_LEFT | TA_BOTTOM);
    dc.textOut(x + 16, y - 16, "12");
}

// The overlay drawn anew over the base picture.
QImage drawnAnew(const QImage& base, int x, int y, int lineEnd) {
    QImage img = base.copy();
    RasterDc dc(&img);
    overlay(dc, x, y, lineEnd);
    return dc.picture().copy();
}

// The overlay kept as a list, moved step by step: each step restores only
// where the lists differ and replays the new list there; every step's
// picture is what drawing it anew gives, and outside the changed boxes
// nothing was touched.
TEST_F(DisplayListTest, RepaintingWhereTwoListsDifferIsDrawingAnew) {
    QImage base = picture(160, 120, qRgb(230, 230, 200));
    {
        RasterDc dc(&base);
        dc.setPen(Pen::null());
        dc.setBrush(Brush::solid(rgb(90, 140, 220)));
        const XY sea[] = {{0, 60}, {160, 40}, {160, 120}, {0, 120}};
        dc.polygon(sea);
    }
    const QImage basePicture = base.copy();
    RasterDc baseDc(&base);
    QImage work = basePicture.copy();
    RasterDc workDc(&work);
    const struct Step {
        int x, y, lineEnd;
    } steps[] = {{60, 50, 30}, {60, 50, 30}, {63, 52, 30}, {63, 52, 45}, {150, 110, 20},
                 {10, 10, 0},  {80, 60, 30}};
    std::unique_ptr<DisplayList> before;
    for (const Step& s : steps) {
        auto next = std::make_unique<DisplayList>(XY{160, 120}, workDc.caps());
        DisplayList& list = *next;
        overlay(list, s.x, s.y, s.lineEnd);
        std::vector<Box> changed;
        if (!before)
            changed.push_back({0, 0, 160, 120});
        else
            DisplayList::differences(*before, list, changed);
        const std::vector<Box> area = disjointBoxes(changed, {0, 0, 160, 120});
        const QImage previous = workDc.picture().copy();
        for (const Box& r : area)
            workDc.blit(r.left, r.top, r.right - r.left, r.bottom - r.top, baseDc, r.left, r.top,
                        BlitOp::Copy);
        list.replay(workDc, area);
        const QImage now = workDc.picture();
        EXPECT_EQ(now, drawnAnew(basePicture, s.x, s.y, s.lineEnd)) << s.x << "," << s.y;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 160; ++x)
                if (std::none_of(area.begin(), area.end(), [&](const Box& b) {
                        return b.left <= x && x < b.right && b.top <= y && y < b.bottom;
                    })) {
                    ASSERT_EQ(now.pixel(x, y), previous.pixel(x, y)) << x << "," << y;
                }
        if (&s == &steps[1]) {
            EXPECT_TRUE(changed.empty()); // the same overlay again: nothing to do
        }
        before = std::move(next);
    }
}

// A transfer's source that drew since counts as changed; the colours are
// compared as the palette resolves them.
TEST_F(DisplayListTest, SourcesAndPaletteColoursTakePart) {
    QImage img = picture(20, 20, qRgb(255, 255, 255));
    RasterDc dc(&img);
    auto source = RasterDc::createCompatible(&dc);
    source->selectBitmap(Bitmap::colour(8, 8));
    const auto draw = [&](DisplayList& l) {
        l.blit(0, 0, 8, 8, *source, 0, 0, BlitOp::Copy);
        l.setPen(Pen{PenStyle::Solid, 0, paletteIndex(3)});
        l.moveTo(0, 10);
        l.lineTo(10, 10);
    };
    const std::vector<PaletteEntry> entries(8, PaletteEntry{1, 2, 3, kPaletteReserved});
    auto palette = std::make_shared<Palette>(entries);
    DisplayList a({20, 20}, dc.caps()), b({20, 20}, dc.caps()), c({20, 20}, dc.caps());
    for (DisplayList* l : {&a, &b, &c})
        l->selectPalette(palette);
    draw(a);
    draw(b);
    EXPECT_TRUE(a == b);
    source->fillRect(0, 0, 8, 8, Brush::solid(kRed));
    const PaletteEntry changedEntry[] = {{9, 9, 9, kPaletteReserved}};
    palette->animate(3, changedEntry);
    draw(c);
    std::vector<Box> changed;
    DisplayList::differences(a, c, changed);
    EXPECT_EQ(changed.size(), 4u); // both calls, in each list
}

// The journal: each call's box, everything at the start and after a new
// picture, one box past the limit, nothing once taken.
TEST(ChangeTracking, CallsNoteTheirBoxes) {
    QImage img = picture(100, 100, qRgb(255, 255, 255));
    RasterDc dc(&img);
    dc.moveTo(10, 10);
    dc.lineTo(20, 20); // not tracked yet
    dc.setChangeTracking(true);
    EXPECT_EQ(dc.takeChanges(), std::vector<Box>{Dc::kEverything});
    dc.setPen(Pen{PenStyle::Solid, 6, kRed});
    dc.moveTo(10, 10);
    dc.lineTo(20, 30);
    dc.fillRect(40, 40, 50, 45, Brush::solid(kBlue));
    const Dc::Span run[] = {{70, 5, 9}};
    dc.fillSpans(run, kGreen);
    dc.setPixel(99, 0, kRed);
    const std::vector<Box> boxes = dc.takeChanges();
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_TRUE(boxes[0].left <= 7 && boxes[0].top <= 7 && boxes[0].right >= 24 &&
                boxes[0].bottom >= 34);
    EXPECT_EQ(boxes[1], (Box{40, 40, 50, 45}));
    EXPECT_EQ(boxes[2], (Box{5, 70, 9, 71}));
    EXPECT_EQ(boxes[3], (Box{99, 0, 100, 1}));
    EXPECT_TRUE(dc.takeChanges().empty());
    // Past the limit the boxes are merged: fewer boxes, every pixel in one.
    for (int i = 0; i < 40; ++i)
        dc.setPixel(i, i, kRed);
    const std::vector<Box> merged = dc.takeChanges();
    EXPECT_LE(merged.size(), Dc::kTrackedBoxes);
    for (int i = 0; i < 40; ++i)
        EXPECT_TRUE(std::any_of(merged.begin(), merged.end(), [i](const Box& b) {
            return b.left <= i && i < b.right && b.top <= i && i < b.bottom;
        })) << i;
    dc.setTarget(&img);
    EXPECT_EQ(dc.takeChanges(), std::vector<Box>{Dc::kEverything});
}

} // namespace

namespace {

// Random boxes, some reaching far past the picture: the disjoint boxes cover
// each pixel of their union within the picture exactly once.
TEST(DisjointBoxes, CoverTheUnionOnce) {
    std::uint32_t seed = 3;
    const auto next = [&](int n) {
        seed = seed * 1664525u + 1013904223u;
        return int((seed >> 8) % std::uint32_t(n));
    };
    for (int round = 0; round < 50; ++round) {
        std::vector<Box> boxes;
        for (int i = 0, n = 1 + next(30); i < n; ++i) {
            const int l = next(70) - 5, t = next(50) - 5;
            boxes.push_back({l, t, l + 1 + next(25), t + 1 + next(15)});
        }
        if (round % 5 == 0) boxes.push_back(Dc::kEverything);
        const Box within{0, 0, 60, 40};
        const std::vector<Box> out = disjointBoxes(boxes, within);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x) {
                const auto in = [&](const Box& b) {
                    return b.left <= x && x < b.right && b.top <= y && y < b.bottom;
                };
                const long covered = std::count_if(out.begin(), out.end(), in);
                ASSERT_EQ(covered, std::any_of(boxes.begin(), boxes.end(), in) ? 1 : 0)
                    << round << ": " << x << "," << y;
            }
    }
}

} // namespace
