/*
 * Adds or strips one trailing separator of a directory text, keeping its form ("/" after a text
 * starting with "/", "\" after any other), and tests for a drive letter.
 */
#include "files/Backslash.h"

#include "os/asciiText.h"

namespace {

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

} // namespace

std::string AddBackslash(const std::string& path) {
    if (path.empty()) return "\\";
    if (isSeparator(path.back())) return path;
    // "/usr/x" gives "/usr/x/"; "C:\KV71" and "KV71" get "\".
    return path + (path.front() == '/' ? '/' : '\\');
}

std::string RemoveBackslash(const std::string& path) {
    if (path.size() > 1 && isSeparator(path.back())) return path.substr(0, path.size() - 1);
    return path;
}

bool IsDriveForm(const std::string& text) {
    return text.size() >= 2 && text[1] == ':' && os::isAsciiLetter(text[0]);
}
