/*
 * Reads the platform file into PlatformSettings: drive letters from [DRIVES], serial devices from
 * [PORTS] and the GPS clock switch from [CLOCK]. Each section is read with profileSection, and a
 * line that does not fit is dropped. platformSettings reads the file once, at its first call, into
 * a function-local static, and platformPortPath looks ports up there. Later changes to the file
 * are therefore not seen by a running process.
 */
#include "os/platformFile.h"

#include "os/asciiText.h"
#include "os/privateProfile.h"
#include "os/textFiles.h"

#include <cstdlib>

namespace os {

namespace {

// "COMn" with n 1 to 99; 0 otherwise.
int comNumber(const std::string& key) {
    // For example, "COM7" gives 7 and "com12" gives 12, while "COM07", "COM0" and "COM100" give 0.
    // Refusing a leading '0' gives every port a single spelling.
    if (!startsWithNoCase(key, "COM") || key.size() < 4 || key.size() > 5 || key[3] == '0')
        return 0;
    int n = 0;
    for (std::size_t i = 3; i < key.size(); ++i) {
        if (key[i] < '0' || key[i] > '9') return 0;
        n = n * 10 + (key[i] - '0');
    }
    return n;
}

} // namespace

std::string platformFilePath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    if (config && config[0] == '/') {
        base = config;
    } else {
        const char* home = std::getenv("HOME");
        // With HOME unset, the path starts at "/.config".
        base = std::string(home ? home : "") + "/.config";
    }
    return base + "/solvanor/platform.ini";
}

PlatformSettings readPlatformFile(const std::string& path) {
    PlatformSettings settings;
    std::vector<std::string> lines;
    if (!readTextLines(path, lines)) return settings;
    static constexpr struct {
        const char* prefix;
        DriveType type;
    } kKinds[] = {{"fixed:", DriveType::Fixed},
                  {"removable:", DriveType::Removable},
                  {"remote:", DriveType::Remote},
                  {"cdrom:", DriveType::CdRom}};
    for (const ProfileEntry& e : profileSection(lines, "DRIVES")) {
        // Only one-letter keys count, and a small letter is taken as its capital; any other key
        // gives '\0', which fails the range test.
        const char letter = e.key.size() == 1 ? upperAscii(e.key[0]) : '\0';
        if (letter < 'A' || letter > 'Z') continue;
        PlatformDrive drive{letter, e.value, DriveType::Fixed};
        for (const auto& kind : kKinds) {
            const std::string_view prefix = kind.prefix;
            // Prefixes are compared without case, so "CDROM:/media" is a CD-ROM. A value without a
            // prefix is all root and stays Fixed.
            if (startsWithNoCase(e.value, prefix)) {
                drive.type = kind.type;
                drive.root = e.value.substr(prefix.size());
            }
        }
        // The root must be absolute once the prefix is removed, so "cdrom:" alone or "srv/nav" is
        // dropped.
        if (drive.root.empty() || drive.root[0] != '/') continue;
        settings.drives.push_back(drive);
    }
    for (const ProfileEntry& e : profileSection(lines, "PORTS")) {
        const int n = comNumber(e.key);
        // Repeated ports are all kept in file order; platformPortPath returns the first.
        if (n > 0 && !e.value.empty()) settings.ports.push_back({n, e.value});
    }
    for (const ProfileEntry& e : profileSection(lines, "CLOCK")) {
        if (!equalNoCase(e.key, "SetFromGps")) continue;
        // The first key line wins; a value without a leading number leaves the default.
        if (!e.value.empty() && e.value[0] >= '0' && e.value[0] <= '9')
            settings.setClockFromGps = std::strtol(e.value.c_str(), nullptr, 10) != 0;
        break;
    }
    return settings;
}

const PlatformSettings& platformSettings() {
    // C++ initializes a function-local static once, even when threads race to the first call.
    static const PlatformSettings settings = readPlatformFile(platformFilePath());
    return settings;
}

std::string platformPortPath(int number) {
    // The first line for a port wins, as in every profile.
    for (const PlatformPort& p : platformSettings().ports)
        if (p.number == number) return p.path;
    return "";
}

} // namespace os
