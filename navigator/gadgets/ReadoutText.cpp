/*
 * Implements the read-out helpers shared by the panels and gadgets: digit grouping and white-space
 * removal on text, distance and time-to-go texts, and the mapping of colour types to text and
 * palette colours. Each function stands alone. Number texts go through snprintf into fixed buffers
 * and come back as std::string, and palette colours come through gdColour.
 */
#include "gadgets/ReadoutText.h"

#include "graphics/GraphicsLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// fmt must consume exactly one double.
std::string format(const char* fmt, double value) {
    char text[64];
    std::snprintf(text, sizeof text, fmt, value);
    return text;
}

} // namespace

void AppendBlanks(std::string& text, int n) {
    if (n > 0) text.append(std::size_t(n), ' ');
}

std::string GroupInThrees(std::string_view number) {
    // Without a point find gives npos, which min turns into the size, so the whole text is the
    // integer part and the tail is empty.
    const std::size_t point = std::min(number.find('.'), number.size());
    const std::string_view integer = number.substr(0, point);
    // Built from the right, then turned round.
    std::string reversed;
    int digits = 0; // digits since the last blank between groups
    // Counts down from the last character; testing before the decrement stops the loop after index
    // 0 without unsigned wrap.
    for (std::size_t i = integer.size(); i-- > 0;) {
        const char c = integer[i];
        if (isDigit(c)) {
            // A blank goes in only when a fourth digit arrives, so "500" stays "500" with no
            // leading blank.
            if (digits == 3) {
                reversed.push_back(' ');
                digits = 0;
            }
            reversed.push_back(c);
            ++digits;
        } else {
            // A blank already standing between two groups ends the group.
            if (c == ' ' && digits == 3) digits = 0;
            // Other characters, such as a minus sign, are copied where they stand and leave the
            // digit count unchanged.
            reversed.push_back(c);
        }
    }
    // Turned back to reading order, then the point and decimals are appended untouched.
    std::string result(reversed.rbegin(), reversed.rend());
    result.append(number.substr(point));
    return result;
}

void RemoveWhiteSpace(std::string& text) {
    std::erase_if(text, [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    });
}

TDistanceText BearingDistanceText(double d, bool metres) {
    // For example, 0.1 with metres set gives 0.1 x 1851.851852 = 185.19, written "185" with "mtr".
    if (d >= 10) return {format("%.1f", d), "Nm"};
    // Without metres, every value below 10 takes two decimals; with metres only values from 0.5 up
    // do.
    if (!metres || d >= 0.5) return {format("%.2f", d), "Nm"};
    return {format("%.f", d * 1851.851852), "mtr"};
}

std::string TimeToGoText(double distance, double speed) {
    const char* const none = ".............. ";
    if (!(speed > 0)) return none;
    // Hours times 3600, rounded to whole seconds; 12 miles at 6 knots gives 7200 s.
    const double seconds = std::nearbyint(distance / speed * 3600);
    // Beyond a hundred years the text says nothing useful either.
    if (!std::isfinite(seconds) || seconds < 0 || seconds > 3.2e9) return none;
    const long long s = static_cast<long long>(seconds);
    char text[64];
    // Strictly above an hour: exactly 3600 s reads "60 m. 00 s.", while 7200 s reads "2 t. 00 m.".
    if (s > 3600)
        std::snprintf(text, sizeof text, "%lld t. %02lld m.", s / 3600, s % 3600 / 60);
    else
        std::snprintf(text, sizeof text, "%lld m. %02lld s.", s / 60, s % 60);
    return text;
}

ui::TColor TextColourByType(int type, int illuminationLevel) {
    // A negative level counts as day; every level from 2 up is 127.
    const std::uint8_t c = illuminationLevel <= 0 ? 255 : illuminationLevel == 1 ? 191 : 127;
    switch (type) {
    case kColourRed:
        return gdi::rgb(c, 0, 0);
    case kColourBlue:
        return gdi::rgb(0, 0, c);
    case kColourGreen:
        return gdi::rgb(0, c, 0);
    case kColourYellow:
        return gdi::rgb(c, c, 0);
    case kColourMagenta:
        return gdi::rgb(c, 0, c);
    default:
        // Black and any unknown type ignore the illumination level.
        return gdi::kBlack;
    }
}

ui::TColor PaletteColourByType(int type, int illuminationLevel) {
    // Only yellow depends on the level, and any non-zero level, negative too, picks 22. Red has no
    // case and shares index 4 with unknown types.
    switch (type) {
    case kColourBlue:
        return gdColour(30);
    case kColourGreen:
        return gdColour(8);
    case kColourYellow:
        return gdColour(illuminationLevel != 0 ? 22 : 24);
    case kColourMagenta:
        return gdColour(28);
    case kColourBlack:
        return gdColour(0);
    default:
        return gdColour(4);
    }
}
