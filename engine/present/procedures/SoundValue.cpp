/*
 * Splits a depth into the text of its whole part and one tenth digit, then draws them with the
 * sounding's qualifiers. SoundValueParts rounds to tenths with ties to even and formats through
 * std::to_chars. _DrawSoundValue calls it, measures both parts, draws the background, ring,
 * bracket and bar, and writes the text last so that it lies on top.
 */
#include "procedures/SoundValue.h"

#include "context/TMapContext.h"
#include "graphics/GraphicsFonts.h"
#include "graphics/GraphicsPrimitives.h"
#include "graphics/GraphicsText.h"
#include "procedures/SymbologyHelpers.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// The longest value text a sounding writes.
constexpr int kValueChars = 19;
// The header declares the buffer with the literal 20; this keeps both sizes equal.
static_assert(kValueChars + 1 == 20, "SoundValueParts' buffer");

} // namespace

bool SoundValueParts(float depth, char (&whole)[kValueChars + 1], char& tenth) {
    if (!std::isfinite(depth)) return false;
    const double d = depth;
    // Below 1e9 in magnitude the tenths fit in an int64 and are computed exactly. Larger values
    // are formatted by to_chars and split at the point.
    if (std::abs(d) < 1e9) {
        // A float's 24 bits times ten are exact in a double, so the tenths
        // rounded to nearest, ties to even, are those the one-decimal text
        // of the value shows.
        const double t = d * 10;
        double units = std::floor(t);
        const double rest = t - units; // exact
        // For example, 12.75 gives t = 127.5 with units 127, which is odd, so it rounds up to 128:
        // "12" and '8'. 12.25 gives 122.5 with units 122, which is even, so it stays: "12" and
        // '2'.
        if (rest > 0.5 || (rest == 0.5 && std::fmod(units, 2) != 0)) units += 1;
        const auto tenths = static_cast<std::int64_t>(units);
        // A value such as -0.04 rounds to 0 tenths but keeps its sign bit, which gives "-0".
        const bool negative = tenths < 0 || (tenths == 0 && std::signbit(d));
        const std::uint64_t magnitude = static_cast<std::uint64_t>(tenths < 0 ? -tenths : tenths);
        char* at = whole;
        if (negative) *at++ = '-';
        // The limit whole + 19 leaves index 19 free for the terminator written next.
        const auto [end, ec] = std::to_chars(at, whole + kValueChars, magnitude / 10);
        if (ec != std::errc{}) return false;
        *end = 0;
        tenth = static_cast<char>('0' + magnitude % 10);
    } else {
        char text[kValueChars + 1] = {};
        const auto [end, ec] = std::to_chars(text, text + kValueChars, d,
                                             std::chars_format::fixed, 1);
        if (ec != std::errc{}) return false;
        const char* point =
            static_cast<const char*>(std::memchr(text, '.', std::size_t(end - text)));
        // Requires at least one character before the point and exactly one digit after it.
        if (!point || point == text || end - point != 2) return false;
        const std::size_t n = std::size_t(point - text);
        std::memcpy(whole, text, n);
        whole[n] = 0;
        tenth = point[1];
    }
    return true;
}

void _DrawSoundValue(TMapContext* context, int x, int y, float depth, unsigned a, unsigned b,
                     unsigned c, char* note, int parentheses) {
    char whole[kValueChars + 1];
    char tenth = 0;
    if (!SoundValueParts(depth, whole, tenth)) return;
    // A drying height of -0.04 is no drying height: "0", not "-0".
    if (tenth == '0' && std::strcmp(whole, "-0") == 0) std::strcpy(whole, "0");
    const char digit[2] = {tenth, 0};
    // When the tenth is '0' only the whole part is written, and w2 and h2 stay 0 in the layout.
    const bool hasTenth = tenth != '0';

    GD_SelFont(-1);
    int w1, h1, w2 = 0, h2 = 0;
    gdTextSize(whole, w1, h1);
    if (hasTenth) {
        GD_SelFont(-2);
        gdTextSize(digit, w2, h2);
    }
    const int hw = (w1 + w2) / 2, hh = (h1 + h2 / 3) / 2;
    const int left = x - hw, top = y - hh;

    if (!parentheses) {
        if (a == 2 || b == 5 || b == 9) {
            const int zone =
                context ? DepthZone(depth, context->depthZoneCount, context->depthZones) : 0;
            GD_FillEllipse(DepthColours[zone], x, y, hw + 3, hh + 2);
        }
        if (a == 2 || b == 3 || b == 5 || b == 9) GD_Ellipse(0, true, x, y, hw + 3, hh + 2);
    }
    if (c == 6) {
        GD_Line(0, left - 4, top - 6, left - 4, top - 3);
        GD_Line(0, left - 4, top - 6, x + hw + 4, top - 6);
        GD_Line(0, x + hw + 4, top - 6, x + hw + 4, top - 3);
    }
    if (b == 7) GD_Line(0, left - 6, y + hh + 6, x + hw + 6, y + hh + 6);

    // Font -2 may still be selected from measuring, so font -1 is selected again before writing.
    GD_SelFont(-1);
    if (parentheses) GD_WriteXY(0, left - GD_TextWidth("("), top + h2 / 3, "(");
    GD_WriteXY(0, left, top + h2 / 3, whole);
    if (hasTenth) {
        GD_SelFont(-2);
        GD_CharXY(0, left + w1, top, tenth);
    }
    if (parentheses) GD_WriteXY(0, left + w1 + w2, top + h2 / 3, ")");
    if (note && *note) {
        GD_SelFont(-1);
        GD_WriteXY(0, x + hw + 6, y - 5, note);
    }
}
