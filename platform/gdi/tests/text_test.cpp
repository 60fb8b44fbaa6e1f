// Text on device contexts: alignment, opaque and clipped boxes, upright text
// under the chart pass's y-up mapping, extents and Windows-1252 bytes.
#include "gdi/RasterDc.h"
#include "gdi/RecordingDc.h"
#include "guiTest.h"
#include "pictures.h"

#include <QGuiApplication>
#include <QRawFont>
#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace gdi {
namespace {

class TextTest : public GuiTest {};

// The box of every pixel that is not white, in device pixels (empty: no ink).
QRect inkBox(const RasterDc& dc) {
    const QImage& img = dc.picture();
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != 0xFFFFFFFFu) box |= QRect(x, y, 1, 1);
    return box;
}

// Returns the distinct colours of the picture, with the alpha byte forced to opaque so that pixels
// differing only in alpha count as one colour; tests compare the result with an exact set to show
// no blended shade appears.
std::set<QRgb> coloursOf(const RasterDc& dc) {
    const QImage& img = dc.picture();
    std::set<QRgb> out;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            out.insert(img.pixel(x, y) | 0xFF000000u);
    return out;
}

// Shared by the pixel tests, which take every expected position from this font's own ascent,
// descent and extent rather than from fixed pixel counts.
const LogFont kArial12{"Arial", -12, 400};

TEST_F(TextTest, AlignmentPlacesTheCellOnTheReferencePoint) {
    struct Case {
        unsigned align;
        const char* name;
    };
    const Case cases[] = {
        {TA_LEFT | TA_TOP, "left top"},
        {TA_CENTER | TA_TOP, "centre top"},
        {TA_RIGHT | TA_TOP, "right top"},
        {TA_LEFT | TA_BOTTOM, "left bottom"},
        {TA_CENTER | TA_BOTTOM, "centre bottom"},
        {TA_RIGHT | TA_BOTTOM, "right bottom"},
        {TA_LEFT | TA_BASELINE, "left baseline"},
        {TA_CENTER | TA_BASELINE, "centre base"},
        {TA_RIGHT | TA_BASELINE, "right baseline"},
    };
    const auto font = Font::create(kArial12);
    // Two letters give a cell wide enough for the half-width shift of centring to show. The height
    // assertion ties the extent to ascent plus descent, which the cell computed below relies on.
    const XY extent = font->extent("HH");
    ASSERT_GT(extent.x, 8);
    ASSERT_EQ(extent.y, font->ascent() + font->descent());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case draws on a fresh white picture, so the ink box measures only that case's text.
        QImage img = test::whitePicture(120, 80);
        RasterDc dc(&img);
        dc.selectFont(font);
        // Transparent mode leaves the background unfilled, so the ink box holds only glyph pixels
        // and not the whole cell.
        dc.setBkMode(BkMode::Transparent);
        dc.setTextAlign(c.align);
        dc.textOut(60, 40, "HH");
        // Where the cell must lie, from the alignment.
        const int left = (c.align & TA_CENTER) == TA_CENTER ? 60 - extent.x / 2
                         : (c.align & TA_RIGHT)             ? 60 - extent.x
                                                            : 60;
        // Baseline in device rows: top alignment puts the cell's top at y=40, so the baseline lies
        // one ascent lower; bottom alignment puts the cell's bottom there, so the baseline lies
        // one descent higher. With, say, ascent 11 and descent 3, top gives 51 and bottom gives
        // 37.
        const int baseline = (c.align & TA_BASELINE) == TA_BASELINE ? 40
                             : (c.align & TA_BOTTOM)                ? 40 - font->descent()
                                                                    : 40 + font->ascent();
        const QRect cell(left, baseline - font->ascent(), extent.x, extent.y);
        const QRect ink = inkBox(dc);
        ASSERT_FALSE(ink.isEmpty());
        // Only containment is checked, since glyphs need not touch the cell's edges.
        EXPECT_TRUE(cell.contains(ink))
            << "ink " << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
        // "H" stands on the baseline.
        EXPECT_EQ(ink.bottom(), baseline - 1);
    }
}

TEST_F(TextTest, RecordingNamesEveryAlignment) {
    struct Case {
        unsigned align;
        const char* word;
    };
    const Case cases[] = {
        {TA_LEFT | TA_TOP, "left,top"},
        {TA_CENTER | TA_TOP, "center,top"},
        {TA_RIGHT | TA_TOP, "right,top"},
        {TA_LEFT | TA_BOTTOM, "left,bottom"},
        {TA_CENTER | TA_BOTTOM, "center,bottom"},
        {TA_RIGHT | TA_BOTTOM, "right,bottom"},
        {TA_LEFT | TA_BASELINE, "left,baseline"},
        {TA_CENTER | TA_BASELINE, "center,baseline"},
        {TA_RIGHT | TA_BASELINE, "right,baseline"},
    };
    for (const Case& c : cases) {
        RecordingDc dc(100, 100);
        dc.setTextAlign(c.align);
        dc.setBkMode(BkMode::Transparent);
        dc.textOut(3, 4, "T");
        // With no font selected, the log names the dc's default font, shown here as MS Sans Serif
        // at 16 with weight 700. Each alignment is logged as a horizontal word and a vertical
        // word.
        EXPECT_EQ(dc.log(),
                  std::string("TextOut font=\"MS Sans Serif\"/16/700 #000000 (3,4) align=") +
                      c.word + " text=\"T\"\n");
    }
}

TEST_F(TextTest, RecordingWritesOneLinePerCall) {
    RecordingDc dc(200, 100);
    dc.selectFont(Font::create(LogFont{"MS Sans Serif", -10, 500, false, true}));
    dc.setTextColour(rgb(255, 0, 0));
    dc.setTextAlign(TA_CENTER | TA_BOTTOM);
    dc.setMapping(Mapping::yUp(100, 50));
    // Under yUp(100, 50), logical (10, 5) is logged as device (110, 45): x adds 100, and y is 50
    // minus 5.
    dc.textOut(10, 5, "T \"x\"\xB0");
    dc.setBkMode(BkMode::Transparent);
    dc.setTextAlign(TA_RIGHT | TA_BASELINE);
    const TextRect r{0, 0, 20, -10};
    // The rectangle {0,0,20,-10} maps to device rows 50-0=50 and 50+10=60, and the log writes it
    // in device order as [100,50,120,60].
    dc.extTextOut(0, 0, ETO_OPAQUE | ETO_CLIPPED, &r, "ab");
    // The first line carries bk= because the mode is still opaque with the default white
    // background; after the switch to transparent, the second line has none. The text's quotes and
    // its 0xB0 byte are logged as hex escapes.
    EXPECT_EQ(dc.log(),
              "TextOut font=\"MS Sans Serif\"/-10/500/underline #ff0000 (110,45) "
              "align=center,bottom bk=#ffffff text=\"T \\x22x\\x22\\xB0\"\n"
              "TextOut font=\"MS Sans Serif\"/-10/500/underline #ff0000 (100,50) "
              "align=right,baseline opaque=[100,50,120,60] clip=[100,50,120,60] text=\"ab\"\n");
}

TEST_F(TextTest, OpaqueBoxesAndClippingOnPixels) {
    const auto font = Font::create(kArial12);
    QImage img = test::whitePicture(100, 40);
    RasterDc dc(&img);
    dc.selectFont(font);
    dc.setBkColour(rgb(0, 0, 255));
    dc.setTextColour(rgb(255, 0, 0));
    dc.setRop2(Rop2::Xor); // not used by text
    dc.setBkMode(BkMode::Transparent);

    // ETO_OPAQUE fills its rectangle whatever the background mode; ETO_CLIPPED
    // keeps the ink inside it. No other colour than the three appears: no
    // antialiasing, no raster operation.
    const TextRect r{10, 5, 30, 25};
    // Six wide letters starting at x=12 run past the box's right edge at 30, so the assertions
    // below also test the clip. The inside test treats the box as exclusive on its right and
    // bottom.
    dc.extTextOut(12, 6, ETO_OPAQUE | ETO_CLIPPED, &r, "WWWWWW");
    const QImage& pic = dc.picture();
    bool redInside = false;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 100; ++x) {
            // Alpha is masked off, so only the colour channels are compared.
            const QRgb q = pic.pixel(x, y) & 0xFFFFFFu;
            const bool inside = x >= 10 && x < 30 && y >= 5 && y < 25;
            if (!inside)
                ASSERT_EQ(q, 0xFFFFFFu) << x << "," << y;
            else
                ASSERT_TRUE(q == 0xFF0000u || q == 0x0000FFu) << x << "," << y;
            // The blue fill alone would pass the per-pixel test, so at least one red pixel must
            // show that text was drawn.
            redInside |= inside && q == 0xFF0000u;
        }
    EXPECT_TRUE(redInside);

    // Opaque background mode fills the cell box behind the text, nothing more.
    QImage img2 = test::whitePicture(100, 40);
    RasterDc dc2(&img2);
    dc2.selectFont(font);
    dc2.setBkColour(rgb(0, 0, 255));
    // The background mode and the text colour keep their defaults, opaque and black, which the
    // colour set below expects.
    dc2.textOut(5, 5, "ab");
    const XY e = font->extent("ab");
    // The ink box equals the cell from (5,5) with the text's extent, because the filled background
    // covers the whole cell and no glyph pixel falls outside it.
    EXPECT_EQ(inkBox(dc2), QRect(5, 5, e.x, e.y));
    EXPECT_EQ(coloursOf(dc2), (std::set<QRgb>{0xFFFFFFFFu, 0xFF0000FFu, 0xFF000000u}));
    test::savePicture(dc2.picture(), "text-opaque");
}

TEST_F(TextTest, TextStaysUprightUnderTheYUpMapping) {
    const auto font = Font::create(kArial12);
    QImage a = test::whitePicture(80, 60), b = test::whitePicture(80, 60);
    // Both dcs share the font and the bottom alignment; only the mapping differs.
    RasterDc down(&a), up(&b);
    for (RasterDc* dc : {&down, &up}) {
        dc->selectFont(font);
        dc->setTextAlign(TA_LEFT | TA_BOTTOM);
    }
    down.textOut(20, 40, "Lg");
    up.setMapping(Mapping::yUp(40, 30)); // logical (-20, -10) is device (20, 40)
    up.textOut(-20, -10, "Lg");
    EXPECT_FALSE(inkBox(down).isEmpty());
    // Identical pictures show that the mapping moves only the reference point. The glyphs are not
    // flipped, and bottom alignment still puts the cell's bottom at device row 40.
    EXPECT_EQ(down.picture(), up.picture());
}

TEST_F(TextTest, GadgetSampleExtentsAndTheDegreeByte) {
    // The status bar's 10-point font and its three sample texts.
    const auto font = Font::create(LogFont{"MS Sans Serif", -13, 400});
    const XY scale = font->extent("1: 000 000 000");
    // The literal is split after \xB0 because a following 0 would otherwise be read as further hex
    // digits of the same escape.
    const XY coord = font->extent("000\xB0"
                                  "00.000 W");
    const XY info = font->extent("SOG: 23.4 kt \xB0");
    for (const XY e : {scale, coord, info}) {
        EXPECT_GT(e.x, 40);
        // Every sample's height is the font's cell height, whatever characters it holds.
        EXPECT_EQ(e.y, font->cellHeight());
        EXPECT_GE(e.y, 13);
    }
    // Each character adds its advance: the extent is the sum of the parts.
    EXPECT_EQ(font->extent("000").x + font->extent("\xB0").x, font->extent("000\xB0").x);

    // Byte 0xB0 is the degree sign, not a missing glyph.
    const Font::Layout degree = font->layout("\xB0");
    ASSERT_EQ(degree.glyphs.size(), 1);
    // The single byte 0xB0 must give the same glyph the raw font gives for U+00B0, so text bytes
    // are read as Windows-1252; in UTF-8 a lone 0xB0 is not a valid character.
    EXPECT_EQ(degree.glyphs, font->raw()->glyphIndexesForString(QStringLiteral(u"\u00B0")));
    // Glyph index 0 is the font's missing-glyph slot, and an empty outline would draw nothing.
    EXPECT_NE(degree.glyphs[0], 0u);
    EXPECT_FALSE(font->glyphPath(degree.glyphs[0]).isEmpty());
}

TEST_F(TextTest, RestoreDefaultsForgetsEveryState) {
    RecordingDc dc(10, 10);
    dc.selectFont(Font::create(kArial12));
    dc.setTextAlign(TA_RIGHT);
    dc.setPen(Pen{PenStyle::Dot, 3, rgb(1, 2, 3)});
    dc.setBrush(Brush::null());
    dc.setRop2(Rop2::Xor);
    dc.setBkMode(BkMode::Transparent);
    dc.setTextColour(kWhite);
    dc.setMapping(Mapping::yUp(5, 5));
    const Region clip = Region::rectangle(0, 0, 2, 2);
    dc.setClipRegion(&clip);
    dc.moveTo(3, 4);
    // Every state set above must come back to its default, down to the clip region and the current
    // position.
    dc.restoreDefaults();
    EXPECT_EQ(dc.font(), nullptr);
    EXPECT_EQ(dc.textAlign(), TA_LEFT | TA_TOP);
    EXPECT_EQ(dc.pen(), Pen{});
    EXPECT_EQ(dc.brush(), Brush{});
    EXPECT_EQ(dc.rop2(), Rop2::Copy);
    EXPECT_EQ(dc.bkMode(), BkMode::Opaque);
    EXPECT_EQ(dc.textColour(), kBlack);
    EXPECT_EQ(dc.mapping(), Mapping{});
    EXPECT_FALSE(dc.clipRegion().has_value());
    EXPECT_EQ(dc.currentPosition(), (XY{0, 0}));
}

} // namespace
} // namespace gdi
