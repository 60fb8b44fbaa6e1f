// The navigation program's entry, called by the window layer's main.
#include "app/KVViewerApp.h"
#include "app/OutsidePrograms.h"
#include "app/LoadSettings.h"
#include "os/codePage.h"
#include "os/drives.h"
#include "os/findNoCase.h"
#include "os/instanceLocks.h"
#include "ui/MessageBox.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <string>

namespace {

// The look-up table loaders' codes, 10 for OBJLUT.DIC and 11 for ATTRLUT.DIC,
// with the file they name: "10: OBJLUT.DIC er skadet (/srv/nav/DICT/OBJLUT.DIC)".
std::string LookupTableFailure(int code) {
    const char* name = code == 10 ? "OBJLUT.DIC" : code == 11 ? "ATTRLUT.DIC" : nullptr;
    std::string text = std::to_string(code);
    if (!name) return text;
    std::string folder = os::localPath(ViewerSettings().dictionaryDir);
    if (!folder.empty() && folder.back() != '/') folder += '/';
    const std::string file = folder + name;
    const std::string found = os::findNoCase(file);
    text += ": ";
    text += name;
    text += found.empty() ? " finnes ikke (" : " er skadet (";
    text += os::utf8ToCp1252(found.empty() ? file : found) + ")";
    std::fprintf(stderr, "vardekka: %s\n", os::cp1252ToUtf8(text).c_str());
    return text;
}

// The presence lock taken with the settings is held until the program ends.
struct PresenceRelease {
    ~PresenceRelease() { ViewerPresenceLock().release(); }
};

} // namespace

int OwlMain(int, char*[]) {
    PresenceRelease presence;
    // Declared before the application, so on a throw the application goes
    // first and the outside programs are stopped after it.
    TOutsideProgramsGuard outsidePrograms;
    std::unique_ptr<KVViewerApp> app;
    std::string failure;
    try {
        if (!LoadSettings()) return -1;
        StartGenerator();
        app = MakeViewerApp();
        const int result = app->Run();
        outsidePrograms.Stop();
        app.reset();
        return result;
    } catch (const char* text) {
        failure = text ? text : "";
    } catch (int code) {
        failure = LookupTableFailure(code);
    } catch (const std::exception& e) {
        failure = e.what();
    } catch (...) {
        failure = "Unknown exception";
    }
    ui::MessageBox(nullptr, failure.c_str(), "Exception", ui::MB_TASKMODAL | ui::MB_ICONHAND);
    app.reset();
    return -1;
}
