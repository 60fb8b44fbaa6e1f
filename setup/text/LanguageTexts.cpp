/*
 * Looks up a pair's text, English or otherwise the first language, and converts its UTF-8 literal
 * to Windows-1252 bytes.
 */
#include "text/LanguageTexts.h"

#include "SetupIds.h"
#include "os/codePage.h"

#include <string_view>

std::string LanguageText(int pair, int language) {
    if (pair < 0 || pair >= lpPairCount) return "";
    // Pair 1 in English reads index 2 * 1 + 1 = 3.
    const char8_t* text = kLanguageTexts[2 * pair + (language == kEnglish ? 1 : 0)];
    const std::u8string_view utf8(text);
    return os::utf8ToCp1252(
        std::string_view(reinterpret_cast<const char*>(utf8.data()), utf8.size()));
}
