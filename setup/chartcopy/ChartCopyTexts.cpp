/*
 * Builds the chart copy's user messages from a copy kind, a TChartCopyResult and a language. Each
 * text is put together from LanguageText entries in that language plus the path, error number or
 * byte counts held in the result.
 */
#include "chartcopy/ChartCopyTexts.h"

#include "SetupIds.h"
#include "files/Backslash.h"
#include "files/SetupPaths.h"
#include "shell/NavigatorPresence.h"
#include "text/LanguageTexts.h"

#include "os/asciiText.h"
#include "os/drives.h"

#include <cstring>

// Any kind not listed, kFirstChartCd included, gets the first-CD question, just as the copier
// replaces the tree for any unlisted kind.
std::string CopyKindQuestion(char kind, int language) {
    switch (kind) {
    case kNextChartCd:
        return LanguageText(lpDirCopyKind2, language);
    case kFisheriesCd:
        return LanguageText(lpDirCopyKindF, language);
    case kBathymetricCd:
        return LanguageText(lpDirCopyKindB, language);
    default:
        return LanguageText(lpDirCopyKind1, language);
    }
}

// For a text in drive form, the answer is its first letter uppercased ("c:\KV71" gives "C").
// Otherwise the path is normalised and turned into Windows form, and its first character is used
// if that is in drive form. Failing both, the answer is the directory text itself without its
// trailing backslash.
std::string DriveOfText(const std::string& directory) {
    if (IsDriveForm(directory)) return std::string(1, os::upperAscii(directory[0]));
    const std::string text = os::windowsPath(NormalLocalPath(directory));
    if (IsDriveForm(text)) return text.substr(0, 1);
    return RemoveBackslash(directory);
}

std::string NoRoomMessage(const TChartCopyResult& result, const std::string& destination,
                          int language) {
    return LanguageText(lpDirCopyNoRoom, language) + DriveOfText(destination) +
           LanguageText(lpDirCopyForCharts, language) + "\r" +
           LanguageText(lpDirCopySpaceAvailable, language) +
           std::to_string(result.Available + 1000000) + LanguageText(lpDirCopyBytes, language) +
           "\r" + LanguageText(lpDirCopySpaceRequired, language) + std::to_string(result.Bytes) +
           LanguageText(lpDirCopyBytes, language);
}

std::string DeleteErrorText(const std::string& path, int error, int language) {
    return LanguageText(lpDirCopyError, language) + " (" + std::to_string(error) + ") " +
           LanguageText(lpDirCopyDeleting, language) + " " + path;
}

std::string CreateErrorText(const std::string& path, int error, int language) {
    return LanguageText(lpDirCopyError, language) + " (" + std::to_string(error) + ") " +
           LanguageText(lpDirCopyCreating, language) + " " + path;
}

// Any outcome other than Refused, and the refusal None, give an empty text.
std::string RefusalMessage(const TChartCopyResult& result, int language) {
    if (result.Outcome != TCopyOutcome::Refused) return "";
    switch (result.Refusal) {
    case TCopyRefusal::SameDirectory:
        return LanguageText(lpDirCopySameDrive, language);
    case TCopyRefusal::SourceOnC:
        return LanguageText(lpDirCopySourceOnC, language);
    case TCopyRefusal::Destination:
        return LanguageText(lpDirCopyCannotCopyTo, language) + result.Path + ".";
    case TCopyRefusal::NavigatorRunning:
        return kStopNavigatorMessage;
    case TCopyRefusal::NoCharts:
        // Only the drive of the missing or empty source is named, followed by a colon.
        return LanguageText(lpDirCopyNoCharts, language) + DriveOfText(result.Path) + ":";
    case TCopyRefusal::None:
        break;
    }
    return "";
}

// Pairs the path with the C library's text for the errno value.
std::string FailureDetail(const std::string& path, int error) {
    return path + " (" + std::strerror(error) + ")";
}
