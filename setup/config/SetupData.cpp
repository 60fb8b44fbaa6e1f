/*
 * Resolves an edition to its installation directory field and turns directory texts into drive
 * form.
 */
#include "config/SetupData.h"

#include "files/Backslash.h"
#include "files/SetupPaths.h"

#include "os/drives.h"

#include <unistd.h>

#include <climits>

std::string& TSetupData::Directory(TEdition edition) {
    // kRaster selects Raster; other editions index Vektor with at(), which throws
    // std::out_of_range past its three entries.
    return edition == kRaster ? Raster.Directory : Vektor.at(edition).Directory;
}

const std::string& TSetupData::Directory(TEdition edition) const {
    return edition == kRaster ? Raster.Directory : Vektor.at(edition).Directory;
}

std::string CurrentDirectoryText() {
    char buffer[PATH_MAX];
    // When getcwd fails, for instance on a path longer than the buffer, the text is ".".
    if (!::getcwd(buffer, sizeof buffer)) return ".";
    const std::string text = os::windowsPath(buffer);
    return text.empty() ? "." : text;
}

std::string DriveFormText(const std::string& text) {
    if (text.empty() || IsDriveForm(text)) return text;
    const std::string path = LocalPath(text);
    if (path.empty()) return text;
    const std::string drive = os::windowsPath(path);
    return drive.empty() ? text : drive;
}
