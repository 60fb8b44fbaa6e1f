/*
 * Looks for the navigation programs' installation folders across the drive letters and sets the
 * setup's create, copy and tab states from what it finds. It can then load each found
 * installation's ini file and repair the settings it holds. FindInstallations keeps a recorded
 * directory that still holds its ini file; otherwise it tests candidate folders on each drive
 * letter and takes one hit. After the folder searches, desktop shortcuts set the tab flags, and
 * dead shortcuts of editions not found are removed. LoadAndRepairInstallations acts only on
 * buttons left enabled, so it depends on FindInstallations having run first.
 */
#include "config/Installations.h"

#include "config/NavIni.h"
#include "files/Backslash.h"
#include "files/SetupPaths.h"
#include "shell/Installation.h"
#include "shell/RegistryReads.h"
#include "shell/TrimBlanks.h"

#include "os/ShellLink.h"
#include "os/drives.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <vector>

namespace {

// Whether the directory text names a folder holding `file`.
bool holds(const std::string& dir, const char* file) {
    // An empty directory text never holds anything, so an unset record fails without a file
    // lookup.
    return !dir.empty() && FileExists(AddBackslash(dir) + file);
}

using THolds = std::function<bool(const std::string& dir)>;

// The hits of a search over the drive table, in search order: letters Z down
// to C that the table has, candidates in list order. Drive-form candidates get
// each letter; others are tested once, in the C round.
std::vector<std::string> search(const std::vector<std::string>& candidates, const THolds& test) {
    // The hits are collected by letter round, Z first. With drives D and C present, the candidate
    // "C:\SOLVNV" is tested as "D:\SOLVNV" and then as "C:\SOLVNV", so hits.back() favours C and
    // hits.front() favours D.
    std::vector<std::string> hits;
    for (char letter = 'Z'; letter >= 'C'; --letter) {
        const bool hasDrive = !os::driveRoot(letter).empty();
        for (const std::string& candidate : candidates) {
            if (candidate.empty()) continue;
            std::string dir = candidate;
            if (IsDriveForm(candidate)) {
                if (!hasDrive) continue;
                dir[0] = letter;
            } else if (letter != 'C') {
                continue;
            }
            if (test(dir)) hits.push_back(AddBackslash(dir));
        }
    }
    return hits;
}

THolds vEdition(const char* program) {
    return [program](const std::string& dir) {
        return holds(dir, "SOLVNV.INI") && ProgramFileExists(dir, program);
    };
}

// The setup program's own folder as a text, in drive form when a drive holds it.
std::string ownDirectory(const TSetupData& data) {
    // An empty folder text is skipped by search like any empty candidate.
    const std::string path = data.OwnDirectory.empty() ? os::programDirectory() : data.OwnDirectory;
    return path.empty() ? std::string() : os::windowsPath(path);
}

void findVector(TSetupData& data, TInstallButtons& b) {
    std::string& dir = data.Vektor[kVector].Directory;
    if (holds(dir, "SOLVNV.INI")) {
        // The recorded folder is kept even without its program, but then the create button is
        // cleared and both copy buttons are turned off.
        if (!ProgramFileExists(dir, "solvnvl.exe")) {
            b.BtnVektorCreate = {false, false};
            b.BtnCopyCD1 = b.BtnCopyCD2 = false;
        }
        return;
    }
    // These are turned off first so that a search with no hit leaves them off.
    b.BtnVektorCreate.Enabled = b.BtnCopyCD1 = b.BtnCopyCD2 = false;
    const std::vector<std::string> hits = search(
        {ownDirectory(data), DriveFormText(dir), CurrentDirectoryText(), "C:\\RUNTIME",
         "C:\\SOLVNV", "C:\\Solvanor V", "C:\\Solvanor_V", "C:\\Solvanor-V", "C:\\SolvanorV"},
        vEdition("solvnvl.exe"));
    if (hits.empty()) return;
    // The record's directory is replaced, ending in a backslash. It comes from the last hit: the
    // last matching candidate in the lowest drive round.
    dir = hits.back();
    b.BtnVektorCreate.Enabled = b.BtnCopyCD1 = b.BtnCopyCD2 = true;
}

// Bathymetric (compared with the vector directory) and ELVO.
void findOther(TSetupData& data, TEdition edition, const char* fallback, TButtonState& button,
               bool& copy) {
    std::string& dir = data.Vektor[edition].Directory;
    const std::string& vector = data.Vektor[kVector].Directory;
    // A bathymetric record that names the vector folder is treated as not found. Its directory is
    // then left out of the candidates, so only the fallback folder can match.
    const bool sameAsVector = edition == kBathymetric && SamePath(dir, vector);
    if (holds(dir, "SOLVNV.INI") && !sameAsVector) {
        if (!ProgramFileExists(dir, "solvnv.exe")) {
            button = {false, false};
            copy = false;
        }
        return;
    }
    button.Enabled = copy = false;
    std::vector<std::string> candidates;
    if (!sameAsVector) candidates.push_back(DriveFormText(dir));
    candidates.emplace_back(fallback);
    const std::vector<std::string> hits = search(candidates, vEdition("solvnv.exe"));
    if (hits.empty()) return;
    dir = hits.back();
    button.Enabled = copy = true;
}

void findRaster(TSetupData& data, TInstallButtons& b) {
    std::string& dir = data.Raster.Directory;
    // Unlike the vector editions, a recorded raster folder is kept on its ini file alone, with no
    // program check.
    if (holds(dir, "SOLVNR.INI")) return;
    b.BtnRasterCreate = {false, false};
    const std::vector<std::string> hits =
        search({DriveFormText(dir), "C:\\SOLVNR"}, [](const std::string& d) {
            return holds(d, "SOLVNR.INI") && ProgramFileExists(d, "solvnr.exe");
        });
    if (hits.empty()) return;
    dir = hits.back();
    b.BtnRasterCreate = {true, true};
}

void findLite(TSetupData& data, TInstallButtons& b) {
    // Lite mode turns off every vector-edition button and all copy buttons. Only the raster button
    // is kept.
    b.BtnVektorCreate.Enabled = b.BtnBathymetricCreate.Enabled = b.BtnELVOCreate.Enabled = false;
    b.BtnCopyCD1 = b.BtnCopyCD2 = b.BtnCopyBthCD = b.BtnCopyELVOCD = false;
    b.BtnRasterCreate.Enabled = true;
    std::string& dir = data.Raster.Directory;
    if (holds(dir, "SOLVNR.INI")) return;
    b.BtnRasterCreate.Enabled = false;
    const std::vector<std::string> hits =
        search({DriveFormText(dir), "C:\\SOLVANOR"},
               [](const std::string& d) { return holds(d, "SOLVNR.INI"); });
    if (hits.empty()) return;
    // Lite takes the first hit, the highest drive letter, while the other searches take the last.
    dir = hits.front();
    b.BtnRasterCreate = {true, true};
}

bool entryExists(const std::string& path) {
    struct stat st;
    // lstat does not follow links, so a link whose target is gone still counts as present.
    return !path.empty() && ::lstat(path.c_str(), &st) == 0;
}

// Whether the desktop entry at `path` starts the edition's program file
// `program` ("solvnvl.exe") and that file is gone: only such a shortcut is
// dead and may be deleted.
bool isDeadShortcut(const std::string& path, const char* program) {
    os::ShellLink link;
    if (!link.Load(path)) return false;
    const std::string& target = link.GetPath();
    if (target.empty() || target[0] != '/') return false;
    // Because the target starts with '/', rfind always finds a slash, and the name compared is the
    // part after the last one.
    if (!ProgramFileNameMatches(target.substr(target.rfind('/') + 1), program)) return false;
    struct stat st;
    // Only a missing target (ENOENT or ENOTDIR) marks the link as dead. Any other stat failure
    // keeps the shortcut.
    return ::stat(target.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

// One edition's shortcut: true when it is on the desktop. A found edition's
// tab flag goes on; a dead shortcut of an edition not found is deleted.
bool checkShortcut(const std::string& desktop, const char* link, const char* program, bool found,
                   bool& tab) {
    const std::string path = os::shortcutPath(AddBackslash(desktop) + link);
    // The answer is true whenever the entry exists, even after it has been deleted as dead.
    if (!entryExists(path)) return false;
    if (found)
        tab = true;
    else if (isDeadShortcut(path, program))
        ::unlink(path.c_str());
    return true;
}

void tabFlagsFromDesktop(TSetupData& data, const TInstallButtons& b) {
    const std::string desktop = GetDesktopFolder();
    // Without a desktop folder, the tab flags keep their earlier values.
    if (desktop.empty()) return;
    // All flags are cleared first, so only found editions with a shortcut on the desktop end up
    // on.
    data.TabFlags.fill(false);
    checkShortcut(desktop, kShortcutVector, "solvnvl.exe", b.BtnVektorCreate.Enabled,
                  data.TabFlags[kVector]);
    checkShortcut(desktop, kShortcutBathymetric, "solvnv.exe", b.BtnBathymetricCreate.Enabled,
                  data.TabFlags[kBathymetric]);
    checkShortcut(desktop, kShortcutElvo, "solvnv.exe", b.BtnELVOCreate.Enabled,
                  data.TabFlags[kElvo]);
    const bool raster = entryExists(os::shortcutPath(AddBackslash(desktop) + kShortcutRaster));
    // The full raster shortcut is checked when it exists or outside Lite mode. Otherwise the Lite
    // shortcut is checked, with the program solvnrl.exe.
    if (raster || !data.Lite)
        checkShortcut(desktop, kShortcutRaster, "solvnr.exe", b.BtnRasterCreate.Enabled,
                      data.TabFlags[kRaster]);
    else
        checkShortcut(desktop, kShortcutRasterLite, "solvnrl.exe", b.BtnRasterCreate.Enabled,
                      data.TabFlags[kRaster]);
}

void loadAndRepairV(TSetupData& data, TEdition edition, TButtonState& button,
                    const char* defaultChartDir) {
    TVektorRec& record = data.Vektor[edition];
    const TInstallationKind kind = InstallationKind(record.Directory);
    // Each call overwrites InstallationFound with any kind it sees, so the last edition checked
    // decides: raster after ELVO after bathymetric after vector.
    if (kind != kNoInstallation) data.InstallationFound = kind;
    // The button is hidden unless this is a V installation whose button is still enabled.
    if (kind != kVInstallation || !button.Enabled) {
        button.Visible = false;
        return;
    }
    const std::string d = AddBackslash(record.Directory);
    if (!LoadVIni(data, d + "SOLVNV.INI", record)) return;
    // A dictionary or tide folder that differs from what InstallationSubdir derives only marks the
    // settings as modified. Neither field is changed here.
    if (InstallationSubdir(record.DictionaryDir, record.Directory, "KV71ATTR") !=
            record.DictionaryDir ||
        InstallationSubdir(record.TideDir, record.Directory, "TIDES") != record.TideDir)
        data.Modified = true;
    if (!DirExists(record.KV71Root, record.Directory)) {
        const std::string trimmed = TrimBlanks(record.KV71Root);
        // A blank chart root falls back to the default, "C:\KV71" for the vector edition, before
        // RelocateDrive. The root, the catalogue and the chart list then all take the same folder.
        const std::string moved = RelocateDrive(trimmed.empty() ? defaultChartDir : trimmed);
        record.KV71Root = record.KV71Cat = record.KV71ChrList = moved;
        data.Modified = true;
    }
}

bool loadAndRepairR(TSetupData& data, TButtonState& button) {
    TRasterRec& record = data.Raster;
    const TInstallationKind kind = InstallationKind(record.Directory);
    if (kind != kNoInstallation) data.InstallationFound = kind;
    if ((kind != kRInstallation && kind != kRLiteInstallation) || !button.Enabled) {
        button = {false, false};
        return false;
    }
    const std::string d = AddBackslash(record.Directory);
    if (!LoadRIni(data, d + "SOLVNR.INI", record)) return false;
    // A map root that already holds map.dat needs no repair.
    if (!record.MapRoot.empty() && FileExists(AddBackslash(record.MapRoot) + "map.dat", d))
        return false;
    // The answer is true only when the map root is reset to the installation folder, which holds
    // map.dat.
    if (!SamePath(record.MapRoot, d, d) && FileExists(d + "map.dat")) {
        record.MapRoot = d;
        return true;
    }
    // With no map.dat at either place, the raster button stays visible but disabled.
    button.Enabled = false;
    return false;
}

} // namespace

// findVector must run before findOther, because the bathymetric search compares against the vector
// directory it may set.
void FindInstallations(TSetupData& data, TInstallButtons& buttons) {
    if (data.Lite) {
        findLite(data, buttons);
    } else {
        findVector(data, buttons);
        findOther(data, kBathymetric, "C:\\RUNBATH", buttons.BtnBathymetricCreate,
                  buttons.BtnCopyBthCD);
        findOther(data, kElvo, "C:\\RUNELVO", buttons.BtnELVOCreate, buttons.BtnCopyELVOCD);
        findRaster(data, buttons);
    }
    tabFlagsFromDesktop(data, buttons);
}

// Lite mode skips the vector editions. The answer is loadAndRepairR's: whether the raster map root
// was changed.
bool LoadAndRepairInstallations(TSetupData& data, TInstallButtons& buttons) {
    if (!data.Lite) {
        loadAndRepairV(data, kVector, buttons.BtnVektorCreate, "C:\\KV71");
        loadAndRepairV(data, kBathymetric, buttons.BtnBathymetricCreate, "C:\\BATH");
        loadAndRepairV(data, kElvo, buttons.BtnELVOCreate, "C:\\ELVO");
    }
    return loadAndRepairR(data, buttons.BtnRasterCreate);
}
