/*
 * Turns the chart's light objects into animation entries and flashes their marks.
 * ReadLightAttributes reads a light's colour, sector, group, period and character. LightEntryOf
 * turns these into a rhythm class and rhythm bits, and AddLight keeps the flashing entries in the
 * TLightAnimation table until it overflows. Each StepLights call checks every kept entry against
 * its class's phase counter in the packed rhythm tables. It draws a newly lit mark when own ship's
 * bearing lies in the light's sector, erases a mark that went dark, and then advances all the
 * counters.
 */
#include "chart/LightAnimation.h"

#include "gdb/GdbObject.h"
#include "gdi/Dc.h"
#include "procedures/AttributeReads.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr unsigned kLightCode = 86;
constexpr unsigned kCharacterAttr = 58, kColourAttr = 59, kGroupAttr = 72, kPeriodAttr = 86,
                   kSectorStartAttr = 100, kSectorEndAttr = 101;
constexpr std::uint32_t kLightClasses[] = {kLightCode};

// Whole tenths read as floats are held within this, so a float of another
// database cannot overflow the conversion.
constexpr float kLargestTenths = 1000000;

constexpr int kFullTurn = 3600; // tenths of a degree

// A light's first colour (attribute 59) that has a mark pen of its own: red
// and green; every other colour has the third.
constexpr std::uint8_t kRedLight = 3, kGreenLight = 4;

// The mark's box and the pixels its erase copies back.
constexpr int kMarkLeft = 4, kMarkTop = 5, kMarkRight = 5, kMarkBottom = 4;
constexpr int kEraseLeft = 7, kEraseTop = 8, kEraseSize = 15;

// The rhythm tables, class after class, phase 0 first; ten phases a line.
// clang-format off
constexpr std::uint8_t kRhythms[] = {
    // class 0, 10 phases
    0x00, 0x08, 0x04, 0x8e, 0x22, 0xeb, 0x0f, 0xdf, 0x3f, 0xff,
    // class 1, 15 phases
    0x00, 0x00, 0x0c, 0x0e, 0x02, 0x42, 0x4e, 0x0f, 0x87, 0x67,
    0xef, 0x1f, 0x9f, 0x7f, 0xff,
    // class 2, 20 phases
    0x00, 0x00, 0x08, 0x0c, 0x04, 0x06, 0x0a, 0x0a, 0x02, 0x06,
    0x4f, 0x6f, 0x2f, 0xaf, 0x4f, 0xdf, 0x1f, 0xbf, 0x7f, 0xff,
    // class 3, 25 phases
    0x00, 0x00, 0x08, 0x0c, 0x04, 0x06, 0x0a, 0x0a, 0x02, 0x06,
    0x0e, 0xce, 0xcf, 0x6f, 0x2f, 0xaf, 0xef, 0x4f, 0x4f, 0x8f,
    0x9f, 0x3f, 0x7f, 0xff, 0xff,
    // class 4, 30 phases
    0x00, 0x00, 0x00, 0x08, 0x0c, 0x0c, 0x06, 0x06, 0x02, 0x0a,
    0x0a, 0x0a, 0x06, 0x06, 0x06, 0x4f, 0xcf, 0xcf, 0x2f, 0x2f,
    0xaf, 0xef, 0x4f, 0x4f, 0x9f, 0x9f, 0x3f, 0x7f, 0xff, 0xff,
    // class 5, 40 phases
    0x00, 0x00, 0x00, 0x08, 0x08, 0x0c, 0x04, 0x04, 0x06, 0x0e,
    0x0a, 0x0a, 0x02, 0x02, 0x02, 0x0e, 0x0e, 0x0e, 0x0e, 0x8e,
    0xcf, 0xcf, 0x4f, 0x4f, 0x0f, 0xaf, 0xaf, 0xaf, 0x6f, 0x6f,
    0x4f, 0xcf, 0x8f, 0x9f, 0x1f, 0x3f, 0x7f, 0xff, 0xff, 0xff,
    // class 6, 50 phases
    0x00, 0x00, 0x00, 0x00, 0x08, 0x0c, 0x0c, 0x0c, 0x04, 0x06,
    0x02, 0x02, 0x0a, 0x0a, 0x0a, 0x0e, 0x06, 0x06, 0x06, 0x06,
    0x0e, 0x0e, 0x0e, 0x0e, 0x0e, 0x4f, 0x4f, 0x4f, 0x4f, 0xcf,
    0x8f, 0x8f, 0x2f, 0x2f, 0x2f, 0xef, 0xef, 0xef, 0x4f, 0x4f,
    0x1f, 0x9f, 0x9f, 0x9f, 0x3f, 0x7f, 0x7f, 0xff, 0xff, 0xff,
    // class 7, 60 phases
    0x00, 0x00, 0x01, 0x08, 0x08, 0x01, 0x00, 0x00, 0x09, 0x08,
    0x00, 0x01, 0x00, 0x0c, 0x09, 0x00, 0x06, 0x01, 0x28, 0x2e,
    0x01, 0x00, 0x00, 0x39, 0x38, 0x00, 0xc1, 0xc0, 0x38, 0x39,
    0xc0, 0xc0, 0x01, 0x08, 0xc8, 0xc5, 0x00, 0x06, 0xc9, 0xce,
    0x00, 0x01, 0xc0, 0xc8, 0x09, 0x00, 0xc0, 0xc1, 0x28, 0x28,
    0xc1, 0xc0, 0x40, 0x79, 0xf8, 0xc4, 0x41, 0x46, 0xf8, 0xff,
};
// clang-format on

constexpr int periodSum() {
    int sum = 0;
    for (int p : kRhythmPeriods)
        sum += p;
    return sum;
}
// Ties the packed table to the periods, so a byte added or removed without changing kRhythmPeriods
// fails the build and RhythmTable's offsets always stay inside kRhythms.
static_assert(sizeof kRhythms == periodSum());

// Whole tenths from a value read as a float.
std::int32_t wholeTenths(float value) {
    // Clamps first so the cast cannot overflow, then the cast truncates toward zero: 20.7 gives 20
    // and -3.9 gives -3.
    return static_cast<std::int32_t>(std::clamp(value, -kLargestTenths, kLargestTenths));
}

// The rhythm class of a signal period (tenths of a second).
std::uint8_t classOfPeriod(std::int32_t period) {
    // The bands are checked in order and the first whose upper limit is at least the period wins:
    // a period of 40 passes 9, 25 and 35 and gets class 2 from the 45 band. A period of 9 or less,
    // or above 150, gets no rhythm class.
    constexpr struct {
        std::int32_t upTo;
        std::uint8_t rhythmClass;
    } bands[] = {
        {9, kNoRhythmClass}, {25, 0}, {35, 1}, {45, 2}, {55, 3}, {69, 4}, {89, 5}, {150, 6}};
    for (const auto& b : bands)
        if (period <= b.upTo) return b.rhythmClass;
    return kNoRhythmClass;
}

// A mark's pen by its colour code.
const gdi::Pen& markPen(const TMapPens& pens, std::uint8_t colourCode) {
    // The pens are indexed by the TMapPen role, so only colour codes 3 and 4 pick their own pen
    // and every other code, 0 included, draws with Mark11.
    const TMapPen role = colourCode == kRedLight     ? TMapPen::Mark2
                         : colourCode == kGreenLight ? TMapPen::Mark4
                                                     : TMapPen::Mark11;
    return pens[static_cast<std::size_t>(role)];
}

} // namespace

std::span<const std::uint8_t> RhythmTable(int rhythmClass) {
    if (rhythmClass < 0 || rhythmClass >= kRhythmClassCount) return {};
    // A class's bytes begin after the bytes of all lower classes: with the commented sizes 10 and
    // 15, class 2 begins at byte 25 and runs for its own period.
    std::size_t start = 0;
    for (int k = 0; k < rhythmClass; ++k)
        start += std::size_t(kRhythmPeriods[std::size_t(k)]);
    return {kRhythms + start, std::size_t(kRhythmPeriods[std::size_t(rhythmClass)])};
}

int SignalGroupDigit(const char* text) {
    // Checking the first character first keeps the read of text[1] inside a one-character or empty
    // string.
    if (!text || text[0] == 0) return 0;
    const char c = text[1];
    return c >= '0' && c <= '9' ? c - '0' : 0;
}

TLightAttributes ReadLightAttributes(GdbObject& object) {
    TLightAttributes a;
    // Each read below changes a field only when the attribute is present, so absent attributes
    // keep the defaults of TLightAttributes; value is reused across the float reads for the same
    // reason.
    AttrFirstOfList(&object, kColourAttr, a.colourCode);
    float value = 0;
    if (AttrFloat(&object, kSectorStartAttr, value)) a.sectorStart = wholeTenths(value);
    // The end is stored one below the value read, and BearingInSector tests it inclusively, so a
    // read end of 1200 admits bearings up to 1199.
    if (AttrFloat(&object, kSectorEndAttr, value)) a.sectorEnd = wholeTenths(value) - 1;
    char* group = nullptr;
    if (AttrText(&object, kGroupAttr, group)) a.group = SignalGroupDigit(group);
    if (AttrFloat(&object, kPeriodAttr, value)) a.period = wholeTenths(value);
    unsigned character = 0;
    if (AttrByte(&object, kCharacterAttr, character)) a.character = character;
    return a;
}

TLightEntry LightEntryOf(const TLightAttributes& a) {
    TLightEntry e;
    e.colourCode = static_cast<std::uint8_t>(a.colourCode);
    e.sectorStart = a.sectorStart;
    e.sectorEnd = a.sectorEnd;
    const bool periodic = a.period.has_value();
    // Without a period the class starts as no rhythm, and only the character cases below that set
    // a class for the non-periodic case can make the light flash.
    std::uint8_t k = periodic ? classOfPeriod(*a.period) : kNoRhythmClass;
    std::uint8_t bits = 0;
    const int g = a.group;
    // Without a character the class of the period stays, with no bits.
    if (a.character) {
        switch (*a.character) {
        case 2:
        case 3:
            bits = 16;
            if (!periodic) k = 4;
            if (g == 2)
                bits = 32;
            else if (g == 3)
                bits = 64;
            else if (g == 4)
                bits = 128;
            else if (g > 4)
                k = kNoRhythmClass;
            break;
        case 4:
            // Example: character 4, group 3, period 50: classOfPeriod gives class 3, the group-2
            // test fails, 3 < 4 holds, so the light keeps class 3 with bits 64.
            if (g == 2 && k < 3) {
                bits = 32;
            } else if (g == 3 && k < 4) {
                bits = 64;
            } else if (g == 4) {
                if (!periodic) k = 6;
                bits = 128;
            } else {
                // Every other group forces class 7 and picks bits by group, with 8 as the
                // fallback; for example group 0 gives bits 8.
                k = 7;
                bits = g == 2 ? 16 : g == 3 ? 32 : g == 9 ? 128 : 8;
            }
            break;
        case 5:
            // Example: character 5, group 2, period 60: the period gives class 4, which fails k <
            // 2, so the last branch sets class 7 with bits 2.
            if (g == 2 && k < 2) {
                bits = 32;
            } else if (g == 3 && k < 2) {
                bits = 64;
            } else if (g == 4) {
                if (!periodic) k = 2;
                bits = 128;
            } else {
                k = 7;
                bits = g == 2 ? 2 : g == 3 ? 4 : g == 9 ? 128 : 1;
            }
            break;
        case 7:
            bits = 1;
            if (!periodic) k = 4;
            break;
        case 8:
            bits = 2;
            if (!periodic) k = 4;
            if (g == 2)
                bits = 4;
            else if (g == 3)
                bits = 8;
            else if (g > 3)
                k = kNoRhythmClass;
            break;
        case 25:
        case 26:
            if (g == 6) {
                k = 7;
                bits = 64;
            } else {
                k = kNoRhythmClass;
            }
            break;
        default:
            k = kNoRhythmClass;
            break;
        }
    }
    e.rhythmClass = k;
    e.rhythmBits = bits;
    return e;
}

bool AddLight(TLightAnimation& animation, const TLightEntry& entry) {
    // Non-flashing entries are dropped but still answer true, so building goes on with the next
    // light.
    if (entry.rhythmClass >= kNoRhythmClass) return true;
    if (animation.count >= kLightTableMax) {
        // On overflow the count goes back to 0 and the earlier entries are lost from the count, so
        // the caller's false stops the build with an empty table rather than a partial one.
        animation.count = 0;
        return false;
    }
    animation.entries[std::size_t(animation.count++)] = entry;
    return true;
}

void ClearLightTable(TLightAnimation& animation) {
    animation.entries.fill(TLightEntry{});
    animation.count = 0;
}

TGdbFormula LightQueryFormula(std::uint32_t displayMaskA) {
    return {.maskA = displayMaskA,
            .maskB = 0xFFFFFFFFu,
            .firstLayer = 2,
            .lastLayer = 1,
            .ascending = 1,
            .includeCount = 1,
            .include = kLightClasses};
}

bool LightLitAt(const TLightEntry& entry,
                const std::array<std::uint8_t, kRhythmClassCount>& phases) {
    const std::span<const std::uint8_t> table = RhythmTable(entry.rhythmClass);
    if (table.empty()) return false;
    // The phase is the counter of this entry's class; the size check keeps a counter past the
    // table's end from indexing outside it and treats it as dark.
    const std::size_t phase = phases[entry.rhythmClass];
    return phase < table.size() && (table[phase] & entry.rhythmBits) != 0;
}

int CompassBearingTenths(const ClientPoint& from, const ClientPoint& to) {
    // North is taken as minus y because client y grows downward, so atan2(east, north) measures
    // clockwise from north: a point 10 px to the right gives 90° (900), one 10 px below and 10 px
    // to the left gives -135°.
    const double east = double(to.x) - from.x, north = double(from.y) - to.y;
    const double degrees = std::atan2(east, north) * 180 / std::numbers::pi;
    // The % of a negative int keeps its sign, so -1350 stays -1350 and the next line lifts it to
    // 2250; a rounded 3600 wraps to 0 here.
    int tenths = static_cast<int>(std::nearbyint(degrees * 10)) % kFullTurn;
    if (tenths < 0) tenths += kFullTurn;
    return tenths;
}

bool BearingInSector(int bearing, std::int32_t start, std::int32_t end) {
    if (start == 0 && end == 0) return true;
    // Widening to 64 bits lets end + 3600 never overflow, whatever int32 end was stored.
    std::int64_t a = bearing, e = end;
    // Example: sector 3500 to 99 wraps, so the end becomes 3699; a bearing of 50 becomes 3650 and
    // is inside, while 200 becomes 3800 and is outside.
    if (e < start) {
        e += kFullTurn;
        if (a < start) a += kFullTurn;
    }
    return start <= a && a <= e;
}

void StepLights(TLightAnimation& animation, const ClientPoint& ship, gdi::Dc& window,
                gdi::Dc* picture1, const ui::TRect& client, const TMapPens& pens) {
    // The clamp keeps a count that is out of range from indexing past the entries array.
    const int count = std::clamp(animation.count, 0, kLightTableMax);
    for (int i = 0; i < count; ++i) {
        TLightEntry& e = animation.entries[std::size_t(i)];
        const std::uint8_t lit = LightLitAt(e, animation.phases) ? 1 : 0;
        if (lit == e.lit) continue;
        if (lit) {
            const ClientPoint light{e.x, e.y};
            // The continue skips the e.lit update, so the entry still counts as dark and is tried
            // again on the next step.
            if (ship == light || ship == ClientPoint{0, 0}) continue;
            // Outside the sector the state still becomes lit but nothing is drawn and drawn stays
            // 0, so when it goes dark again nothing is erased.
            if (BearingInSector(CompassBearingTenths(ship, light), e.sectorStart, e.sectorEnd)) {
                DrawLightMark(window, e, client, pens);
                e.drawn = 1;
            }
        } else if (e.drawn) {
            if (picture1) EraseLightMark(window, *picture1, e);
            e.drawn = 0;
        }
        e.lit = lit;
    }
    // The counters advance only after every entry is tested, so all entries of one step see the
    // same phases.
    for (std::size_t k = 0; k < animation.phases.size(); ++k)
        if (++animation.phases[k] >= kRhythmPeriods[k]) animation.phases[k] = 0;
}

void DrawLightMark(gdi::Dc& dc, const TLightEntry& e, const ui::TRect& client,
                   const TMapPens& pens) {
    // The client rectangle is half-open: a point on the right or bottom edge is not drawn.
    if (e.x < client.left || e.x >= client.right || e.y < client.top || e.y >= client.bottom)
        return;
    // Each set call returns the previous object, and the four are put back in reverse order below,
    // so the caller's context is unchanged afterwards.
    const gdi::Mapping mapping = dc.setMapping(gdi::Mapping{});
    const gdi::Pen pen = dc.setPen(markPen(pens, e.colourCode));
    const gdi::Brush brush = dc.setBrush(gdi::Brush::null());
    const gdi::Rop2 rop = dc.setRop2(gdi::Rop2::Copy);
    dc.ellipse(e.x - kMarkLeft, e.y - kMarkTop, e.x + kMarkRight, e.y + kMarkBottom);
    dc.setRop2(rop);
    dc.setBrush(brush);
    dc.setPen(pen);
    dc.setMapping(mapping);
}

void EraseLightMark(gdi::Dc& dc, gdi::Dc& picture1, const TLightEntry& e) {
    const gdi::Mapping mapping = dc.setMapping(gdi::Mapping{});
    // Both contexts get the default mapping so the same device-pixel coordinates address the same
    // spot on the picture and on the window.
    const gdi::Mapping source = picture1.setMapping(gdi::Mapping{});
    dc.blit(e.x - kEraseLeft, e.y - kEraseTop, kEraseSize, kEraseSize, picture1, e.x - kEraseLeft,
            e.y - kEraseTop, gdi::BlitOp::Copy);
    picture1.setMapping(source);
    dc.setMapping(mapping);
}
