/*
 * Reads and writes a serial port's settings text, "device:baud,parity,databits,stopbits" plus any
 * further fields, into the TComPortRec of a 1-based port number. Bad or missing fields get the
 * defaults 4800, N, 8 and 1, and the parsers return whether anything was repaired. A device equal
 * to the port's own name is stored empty, and ComDevice then yields COMn. Fields after the fourth
 * are kept in Tail and appended again by FormatComSettings.
 */
#include "ports/ComSettings.h"

#include "os/asciiText.h"

#include <charconv>
#include <cstddef>

namespace {

constexpr std::uint32_t kDefaultBaud = 4800;
constexpr char kDefaultParity = 'N';
constexpr std::uint8_t kDefaultDataBits = 8;
constexpr std::uint8_t kDefaultStopBits = 1;

using os::equalNoCase;
using os::trimBlanks;
using os::upperAscii;

// A whole text of decimal digits that fits `out`.
template <typename T> bool parseDigits(std::string_view text, T& out) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    // The digit check already rules out signs and blanks; from_chars adds the range check, so a
    // value such as "99999999999" for a 32-bit rate fails.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// Data and stop bits: digits starting with 1..9 that fit a byte.
bool parseBits(std::string_view text, std::uint8_t& out) {
    // A leading 1 to 9 rejects "0" and leading zeros; the byte range rejects values such as "300".
    return !text.empty() && text.front() >= '1' && text.front() <= '9' && parseDigits(text, out);
}

bool isControl(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7F;
}

// "COMn" or "n" of port n: the port's own device, kept as the default.
bool isOwnDevice(std::string_view device, int n) {
    // For n = 2, both "2" and "com2" match.
    const std::string number = std::to_string(n);
    return device == number || equalNoCase(device, "COM" + number);
}

template <typename T> void appendNumber(std::string& text, T value) {
    char digits[24];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    (void)ec; // 24 characters hold every value used here
    text.append(digits, end);
}

} // namespace

bool ParseComFields(TComPortRec& record, std::string_view baud, std::string_view parity,
                    std::string_view dataBits, std::string_view stopBits) {
    bool repaired = false;

    baud = trimBlanks(baud);
    std::uint32_t rate = 0;
    // Fewer than four digits counts as bad, so "300" becomes 4800, while "9600" is kept.
    if (baud.size() >= 4 && parseDigits(baud, rate)) {
        record.Baud = rate;
    } else {
        record.Baud = kDefaultBaud;
        repaired = true;
    }

    parity = trimBlanks(parity);
    if (parity.empty() || isControl(parity.front())) {
        record.Parity = kDefaultParity;
        repaired = true;
    } else {
        // Only the first letter is kept, in upper case: "e" gives 'E'.
        record.Parity = upperAscii(parity.front());
        // "None" reads as 'N' and is written back as the letter the
        // navigation program's parser takes.
        repaired = repaired || parity.size() > 1;
    }

    std::uint8_t bits = 0;
    // bits is reused for the stop bits below.
    if (parseBits(trimBlanks(dataBits), bits)) {
        record.DataBits = bits;
    } else {
        record.DataBits = kDefaultDataBits;
        repaired = true;
    }
    if (parseBits(trimBlanks(stopBits), bits)) {
        record.StopBits = bits;
    } else {
        record.StopBits = kDefaultStopBits;
        repaired = true;
    }
    return repaired;
}

bool ParseComSettings(TComPorts& ports, int n, std::string_view text, bool enabled) {
    // For a port number out of range, nothing is changed.
    if (n < 1 || n > static_cast<int>(ports.size())) return false;
    TComPortRec& record = ports[static_cast<std::size_t>(n - 1)];
    record.EnabledAtLoad = enabled;
    // The tail is cleared so one from an earlier load cannot survive a line that has none.
    record.Tail.clear();

    text = trimBlanks(text);
    // An empty text gets the defaults but is not counted as repaired.
    if (text.empty()) {
        record.Device.clear();
        record.Baud = kDefaultBaud;
        record.Parity = kDefaultParity;
        record.DataBits = kDefaultDataBits;
        record.StopBits = kDefaultStopBits;
        return false;
    }

    bool repaired = false;
    std::string_view device;
    std::string_view rest = text;
    // Without a colon, the whole text is fields and the device stays empty, which counts as a
    // repair. For port 3, "4800,N,8,1" is later written as "COM3:4800,N,8,1".
    const std::size_t colon = text.find(':');
    if (colon != std::string_view::npos) {
        device = trimBlanks(text.substr(0, colon));
        rest = text.substr(colon + 1);
    }
    // The port's own name is stored empty without counting as a repair.
    if (device.empty() || isOwnDevice(device, n)) {
        record.Device.clear();
        repaired = device.empty();
    } else {
        record.Device = std::string(device);
    }

    // baud, parity, data bits, stop bits; a missing field reads as empty.
    std::string_view fields[4];
    bool more = true;
    // Up to four fields are split off; fields are trimmed later, in ParseComFields.
    for (int i = 0; i < 4 && more; ++i) {
        const std::size_t comma = rest.find(',');
        fields[i] = rest.substr(0, comma);
        more = comma != std::string_view::npos;
        if (more) rest = rest.substr(comma + 1);
    }
    // more is still true only if a comma followed the fourth field. "COM1:4800,N,8,1,X,Y" keeps
    // ",X,Y" as the tail.
    if (more) record.Tail = "," + std::string(rest);
    // ParseComFields comes first, so it still fills the record when repaired is already true.
    return ParseComFields(record, fields[0], fields[1], fields[2], fields[3]) || repaired;
}

std::string ComDevice(const TComPortRec& record, int n) {
    return record.Device.empty() ? "COM" + std::to_string(n) : record.Device;
}

std::string FormatComSettings(const TComPorts& ports, int n, bool* enabledAtLoad) {
    // Out of range, the result is empty and enabledAtLoad is left as it was.
    if (n < 1 || n > static_cast<int>(ports.size())) return std::string();
    const TComPortRec& record = ports[static_cast<std::size_t>(n - 1)];
    if (enabledAtLoad) *enabledAtLoad = record.EnabledAtLoad;
    std::string text = ComDevice(record, n);
    text += ':';
    appendNumber(text, record.Baud);
    text += ',';
    text += record.Parity;
    text += ',';
    // The cast makes a uint8_t print as a number rather than as a character.
    appendNumber(text, static_cast<unsigned>(record.DataBits));
    text += ',';
    appendNumber(text, static_cast<unsigned>(record.StopBits));
    text += record.Tail;
    return text;
}

std::string PadBaud(std::uint32_t baud) {
    std::string text;
    appendNumber(text, baud);
    // Rates are padded to five digits: 4800 gives "04800", and 115200 is unchanged.
    if (text.size() < 5) text.insert(0, 5 - text.size(), '0');
    return text;
}
