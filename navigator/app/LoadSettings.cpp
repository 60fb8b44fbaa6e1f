#include "app/LoadSettings.h"

#include "ViewerExchange.h"
#include "model/NavState.h"
#include "os/drives.h"
#include "os/instanceLocks.h"
#include "os/privateProfile.h"
#include "ui/MessageBox.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The settings file of the current folder; the profile reader finds it in any case.
constexpr const char* kSettingsFile = "./SOLVNV.INI";

// A store file base: the database folder with a separator, then the name.
std::string storeFileBase(const std::string& dbRoot, const char* name) {
    if (dbRoot.empty()) return name;
    std::string folder = os::localPath(dbRoot);
    // A drive letter that names nothing here: the text is kept, so the store
    // fails to open instead of landing in another folder.
    if (folder.empty()) folder = dbRoot;
    if (folder.back() != '/') folder += '/';
    return folder + name;
}

// Says on standard error which lock keeps this copy from starting, and who
// holds it: the box's "is active" names nothing.
void TellLockHolder() {
    const std::string path = os::presenceLockPath(kViewerTitle);
    const long pid = os::presenceLockHolder(kViewerTitle);
    std::string holder = pid > 0 ? "prosess " + std::to_string(pid) : "en annen prosess";
    if (pid > 0) {
        std::string name;
        if (std::FILE* comm = std::fopen(("/proc/" + std::to_string(pid) + "/comm").c_str(), "r")) {
            char text[64] = {};
            if (std::fgets(text, sizeof text, comm)) name = text;
            std::fclose(comm);
        }
        while (!name.empty() && (name.back() == '\n' || name.back() == ' '))
            name.pop_back();
        if (!name.empty()) holder += " (" + name + ")";
    }
    const std::string desktop = os::desktopName();
    std::fprintf(stderr, "vardekka: is active: %s holder l\xC3\xA5sen %s%s\n", holder.c_str(),
                 path.c_str(), desktop.empty() ? "" : (" p\xC3\xA5 skjerm " + desktop).c_str());
}

} // namespace

os::PresenceLock& ViewerPresenceLock() {
    static os::PresenceLock lock;
    return lock;
}

bool LoadSettings() {
    TViewerSettings& s = ViewerSettings();
    s = TViewerSettings{};
    const char* file = kSettingsFile;

    s.chartRoot = ReadProfileText("DIRECTORY", "KV71ROOT", "", file);
    if (s.chartRoot.empty()) {
        ui::MessageBox(nullptr, "ERROR", "solvnv.ini", ui::MB_TASKMODAL | ui::MB_ICONEXCLAMATION);
        return false;
    }
    s.catalogueDir = ReadProfileText("DIRECTORY", "KV71CAT", s.chartRoot.c_str(), file);
    s.chartListDir = ReadProfileText("DIRECTORY", "KV71CHRLIST", s.chartRoot.c_str(), file);
    s.dbRoot = ReadProfileText("DIRECTORY", "DBROOT", "", file);
    s.helpCommand = ReadProfileText("DIRECTORY", "HELP", "", file);
    s.dictionaryDir = ReadProfileText("DICTIONARY", "KV71ATTR.DIC", "KV71ATTR.DIC", file);
    s.tideDir = ReadProfileText("DICTIONARY", "TIDES", "", file);

    // One copy runs: the first holds the presence lock until it ends.
    os::PresenceLock& presence = ViewerPresenceLock();
    switch (presence.acquire(kViewerTitle)) {
    case os::LockResult::Acquired:
        break;
    case os::LockResult::HeldElsewhere:
        TellLockHolder();
        ui::MessageBox(nullptr, "is active", kViewerTitle,
                       ui::MB_TASKMODAL | ui::MB_ICONEXCLAMATION);
        os::requestActivation(kViewerTitle);
        return false;
    case os::LockResult::Failed:
        std::fprintf(stderr, "vardekka: no runtime folder for the presence lock; going on\n");
        break;
    }

    s.idFile = storeFileBase(s.dbRoot, "id");
    s.pointFile = storeFileBase(s.dbRoot, "point");
    s.infoFile = storeFileBase(s.dbRoot, "info");

    LoadViewerExchange();

    for (int n = 1; n <= 6; ++n) {
        const std::string key = "Comport" + std::to_string(n);
        s.comPorts[static_cast<std::size_t>(n - 1)] =
            ReadProfileText("KV71LIB", key.c_str(), "", file);
    }

    s.crsMinutes = os::getPrivateProfileInt("KV71LIB", "CrsMinutes", 3, file);
    int units = os::getPrivateProfileInt("KV71LIB", "dwMaxBuffSize", kDefaultMaxBuffSize, file);
    if (units <= 0) units = kDefaultMaxBuffSize;
    s.cacheBytes = static_cast<std::uint32_t>(
        std::min(static_cast<std::uint64_t>(units) * kCacheUnitBytes, kMaxCacheBytes));
    UpdateNavShared([](NavShared& shared) { shared.positionSource = NmeaSourceAuto; });
    return true;
}
