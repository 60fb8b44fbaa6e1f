/*
 * Classifies a folder by the program and settings files it holds, and moves a missing drive-form
 * folder to another drive letter where it exists.
 */
#include "shell/Installation.h"

#include "files/Backslash.h"
#include "files/SetupPaths.h"

#include "os/drives.h"

TInstallationKind InstallationKind(const std::string& dir) {
    if (dir.empty() || !DirExists(dir)) return kNoInstallation;
    const std::string d = AddBackslash(dir);
    if ((ProgramFileExists(d, "solvnv.exe") || ProgramFileExists(d, "solvnvl.exe")) &&
        FileExists(d + "solvnv.ini"))
        return kVInstallation;
    if (ProgramFileExists(d, "solvnr.exe") && FileExists(d + "solvnr.ini")) return kRInstallation;
    if (ProgramFileExists(d, "solvnrl.exe") && FileExists(d + "solvnr.ini"))
        return kRLiteInstallation;
    return kNoInstallation;
}

std::string RelocateDrive(const std::string& path) {
    if (!IsDriveForm(path) || DirExists(path)) return path;
    if (os::driveType(path[0]) == os::DriveType::CdRom) return path;
    std::string result = path;
    for (char letter : {'E', 'D', 'C'}) {
        if (os::driveRoot(letter).empty()) continue;
        std::string candidate = path;
        // Only the drive letter changes; the rest of the path is kept as written.
        candidate[0] = letter;
        if (DirExists(candidate)) result = candidate;
    }
    return result;
}
