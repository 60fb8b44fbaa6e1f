/*
 * Returns os::trimBlanks of the text as a new std::string.
 */
#include "shell/TrimBlanks.h"

#include "os/asciiText.h"

std::string TrimBlanks(const std::string& s) {
    return std::string(os::trimBlanks(s));
}
