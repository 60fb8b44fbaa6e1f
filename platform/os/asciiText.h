// ASCII text helpers: blanks, white space and letter case of ASCII only,
// whatever the process locale says.
//
// Stored texts, INI files, port settings and file names are Windows-1252
// bytes; the C library's classification (isspace, toupper) follows LC_CTYPE,
// which the Qt programs take from the user's environment, so a byte above 127
// could count as a blank or a letter in one locale and not in another. These
// helpers look at ASCII alone: every other byte is itself and matches only
// itself.
//
//   os::trimBlanks(" COM2:4800 \t")          // "COM2:4800"
//   os::equalNoCase("Comport1", "COMPORT1")  // true
//   os::startsWithNoCase("com12", "COM")     // true
//   os::endsWithNoCase("D5ARER.DLL", ".dll") // true
#pragma once

#include <cstddef>
#include <string_view>

namespace os {

// A blank: a space or a tab (what INI lines and setting texts are padded with).
constexpr bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// ASCII white space: a space, tab, line feed, vertical tab, form feed or
// carriage return (what isspace gives in the "C" locale).
constexpr bool isAsciiSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// An ASCII letter, A-Z or a-z.
constexpr bool isAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The small letter of an ASCII capital; any other byte as it is.
constexpr char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The capital of an ASCII small letter; any other byte as it is.
constexpr char upperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The text without leading blanks (spaces and tabs).
constexpr std::string_view skipBlanks(std::string_view s) {
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    return s;
}

// The text without leading and trailing blanks (spaces and tabs); a view into
// the same characters.
constexpr std::string_view trimBlanks(std::string_view s) {
    s = skipBlanks(s);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// The text without leading and trailing ASCII white space (isAsciiSpace).
constexpr std::string_view trimSpace(std::string_view s) {
    while (!s.empty() && isAsciiSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isAsciiSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

// Whether two texts are equal up to the case of ASCII letters (same length,
// every other byte equal).
constexpr bool equalNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    return true;
}

// Whether `text` starts with `prefix` up to the case of ASCII letters.
constexpr bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && equalNoCase(text.substr(0, prefix.size()), prefix);
}

// Whether `text` ends with `suffix` up to the case of ASCII letters.
constexpr bool endsWithNoCase(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() &&
           equalNoCase(text.substr(text.size() - suffix.size()), suffix);
}

} // namespace os
