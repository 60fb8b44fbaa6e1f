#include "model/ViewerSettings.h"

#include "os/privateProfile.h"

#include <vector>

TViewerSettings& ViewerSettings() {
    static TViewerSettings settings;
    return settings;
}

std::string ReadProfileText(const char* section, const char* key, const char* defaultValue,
                            const char* file) {
    std::vector<char> buffer(256);
    for (;;) {
        const auto size = static_cast<std::uint32_t>(buffer.size());
        const std::uint32_t n =
            os::getPrivateProfileString(section, key, defaultValue, buffer.data(), size, file);
        // A value that filled the buffer may have been cut: ask again with more room.
        if (n + 1 < size) return std::string(buffer.data(), n);
        buffer.resize(buffer.size() * 2);
    }
}
