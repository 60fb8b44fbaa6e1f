/*
 * Writes signed degrees as text made of a hemisphere letter with degrees and decimal minutes, or
 * with degrees, minutes and decimal seconds, and reads such text back. The writers reject
 * non-finite or huge values through cnumbers::fail, carry a field that rounds to 60 into the next
 * unit, and pass the finished text to cnumbers::put. The readers use a small scanner that copies
 * scanf directives: any letter, a degree field that is 2 wide for latitude and 3 for longitude,
 * one separator character after each integer field, and a final number. A failed read gives NaN;
 * the south or west letter negates the result.
 */
#include "util/coordinateText.h"

#include "util/cNumbers.h"

#include "os/asciiText.h"

#include <cmath>
#include <string>

namespace {

constexpr char kDegree = '\xF8';

// An integer right-aligned (width 3) or zero-padded (width 2) as "%3d" and
// "%02d" write it.
std::string padded(long v, std::size_t width, char fill) {
    std::string t = std::to_string(v);
    // Example: padded(7, 3, ' ') gives "  7"; text already at width or longer is returned as it
    // is.
    return t.size() < width ? std::string(width - t.size(), fill) + t : t;
}

// A fixed-point field zero-padded to width, as "%06.3lf" and "%04.1lf" do for
// non-negative values.
std::string zeroPadded(double v, int precision, std::size_t width) {
    std::string t = cnumbers::fixed(v, precision);
    // Example: if fixed gives "5.500", padding to width 6 yields "05.500".
    return t.size() < width ? std::string(width - t.size(), '0') + t : t;
}

bool writable(double deg) {
    // The 1e9 bound keeps the cast of the degrees to long in range.
    return std::isfinite(deg) && std::fabs(deg) <= 1e9;
}

int writeMinutes(double deg, char* dst, std::size_t size, char positive, char negative) {
    if (!writable(deg)) return cnumbers::fail(dst, size);
    const double a = std::fabs(deg);
    // The degrees are truncated from the absolute value; the letter carries the sign.
    long degrees = static_cast<long>(a);
    std::string minutes = zeroPadded((a - degrees) * 60, 3, 6);
    // Minutes round to 60.000 when the fraction is very close to a whole degree. For example,
    // 10.9999999 becomes 11 degrees and "00.000".
    if (minutes == "60.000") {
        ++degrees;
        minutes = "00.000";
    }
    // -0.0 is not below 0, so it takes the positive letter.
    const char letter = deg < 0 ? negative : positive;
    return cnumbers::put(dst, size,
                         std::string{letter, ' '} + padded(degrees, 3, ' ') + kDegree + minutes);
}

int writeSeconds(double deg, char* dst, std::size_t size, char positive, char negative) {
    if (!writable(deg)) return cnumbers::fail(dst, size);
    const double a = std::fabs(deg);
    long degrees = static_cast<long>(a);
    const double m = (a - degrees) * 60;
    long minutes = static_cast<long>(m);
    if (minutes >= 60) { // a fraction of a degree just below 1 can round up to 60 minutes
        minutes = 0;
        ++degrees;
    }
    std::string seconds = zeroPadded((m - minutes) * 60, 1, 4);
    // A rounded carry of seconds can add a minute, and that minute can in turn complete a degree.
    if (seconds == "60.0") {
        seconds = "00.0";
        if (++minutes == 60) {
            minutes = 0;
            ++degrees;
        }
    }
    const char letter = deg < 0 ? negative : positive;
    return cnumbers::put(dst, size,
                         std::string{letter, ' '} + padded(degrees, 3, ' ') + kDegree +
                             padded(minutes, 2, '0') + '\'' + seconds);
}

// The scanf directives the text forms use.
bool anyChar(const char*& p, char* c = nullptr) {
    // At the string's end the read fails and p stays where it is.
    if (*p == '\0') return false;
    if (c) *c = *p;
    ++p;
    return true;
}

void blanks(const char*& p) {
    while (os::isAsciiSpace(*p))
        ++p;
}

// "%Nd": blanks, then at most width characters of an optional sign and digits.
bool integer(const char*& p, int width, long& value) {
    blanks(p);
    const char* q = p;
    bool negative = false;
    // The sign counts toward the width, as in scanf.
    if (*q == '+' || *q == '-') {
        negative = *q++ == '-';
        --width;
    }
    long v = 0;
    int digits = 0;
    // Example: "12345" read with width 3 gives 123 and leaves "45".
    while (digits < width && *q >= '0' && *q <= '9') {
        v = v * 10 + (*q++ - '0');
        ++digits;
    }
    // A bare sign, or no digits at all, fails; p moves only on success.
    if (digits == 0) return false;
    value = negative ? -v : v;
    p = q;
    return true;
}

// Reads "%c %Nd%*1c[%2d%*1c]%f" and returns the signed value, or NaN.
double parse(const char* text, int degreeWidth, bool withSeconds, char negative) {
    const double failed = std::nan("");
    if (!text) return failed;
    const char* p = text;
    char letter;
    long degrees = 0, minutes = 0;
    double last = 0;
    // The letter is not checked. Any letter other than the negative one counts as positive.
    if (!anyChar(p, &letter)) return failed;
    blanks(p);
    // The separator after the degrees is skipped whatever character it is.
    if (!integer(p, degreeWidth, degrees) || !anyChar(p)) return failed;
    if (withSeconds && (!integer(p, 2, minutes) || !anyChar(p))) return failed;
    if (!cnumbers::parse(p, last) || !std::isfinite(last)) return failed;
    // Example: degrees 45 and last 30.5 give 45.5083. With seconds, 45, 30 and 15 give 45.5042.
    const double value = withSeconds ? degrees + minutes / 60.0 + last / 3600 : degrees + last / 60;
    // Accepts the negative letter in either case; for 'S', the second test matches 's'.
    const bool south = letter == negative || letter == negative - 'A' + 'a';
    return south ? -value : value;
}

} // namespace

extern "C" {

int latToText(double deg, char* dst, std::size_t size) {
    return writeMinutes(deg, dst, size, 'N', 'S');
}
int lonToText(double deg, char* dst, std::size_t size) {
    return writeMinutes(deg, dst, size, 'E', 'W');
}
int latToTextDms(double deg, char* dst, std::size_t size) {
    return writeSeconds(deg, dst, size, 'N', 'S');
}
int lonToTextDms(double deg, char* dst, std::size_t size) {
    return writeSeconds(deg, dst, size, 'E', 'W');
}

double textToLat(const char* text) {
    // Latitude degrees are read at most 2 digits wide, longitude degrees 3.
    return parse(text, 2, false, 'S');
}
double textToLon(const char* text) {
    return parse(text, 3, false, 'W');
}
double textToLatDms(const char* text) {
    return parse(text, 2, true, 'S');
}
double textToLonDms(const char* text) {
    return parse(text, 3, true, 'W');
}

} // extern "C"
