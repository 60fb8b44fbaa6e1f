/*
 * Builds the navigation program's engine objects for one run and tears them down in a fixed order.
 * The constructor loads the palette and works out the screen scale. It then builds the dictionary,
 * the presentation library on that dictionary, and the chart database, and loads the tides.
 * InitInstance runs the instance check, then the base start-up, then opens the configured serial
 * ports, whose notes go to the status bar. The destructor undoes this: it closes the ports,
 * detaches the listeners and frees the engine objects in reverse order of their dependence. A
 * replaceable factory decides which application object MakeViewerApp builds.
 */
#include "app/KVViewerApp.h"

#include "TideWave.h"
#include "app/LoadSettings.h"
#include "app/StatusNotes.h"
#include "chart/ChartFrames.h"
#include "chart/ChartKeyHook.h"
#include "chart/KVViewerMDIClient.h"
#include "dialogs/HelpCommand.h"
#include "gadgets/TMyFrame.h"
#include "kv71/TKV71Db.h"
#include "kv71/TKV71Dictionary.h"
#include "kv71/chartFiles.h"
#include "kv71/dictionaryTables.h"
#include "model/ChartWindowState.h"
#include "model/ViewerPalette.h"
#include "os/codePage.h"
#include "os/drives.h"
#include "os/findNoCase.h"
#include "os/instanceLocks.h"
#include "presentation/TPresLib.h"
#include "resources/ViewerModule.h"
#include "serial/SerialPorts.h"
#include "ui/Gadgets.h"
#include "ui/MessageBox.h"
#include "ui/Screen.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <cstdint>
#include <cstdio>

namespace {

// The screen that the start-up assumes until the chart window measures its own.
constexpr int kScreenWidthMm = 280, kScreenHeightMm = 210;
// Both the port loop in InitInstance and the one in the destructor use this count, so every port
// that can be opened is also closed.
constexpr int kPortCount = 6;

struct Hooks {
    TViewerAppFactory factory;
};

// A function-local static is built on its first call, so the factory can be set before or after
// any other static is initialised.
Hooks& hooks() {
    static Hooks h;
    return h;
}

} // namespace

DEFINE_RESPONSE_TABLE1(KVViewerApp, ui::TApplication)
EV_COMMAND(CM_FOLLOW_OWN_SHIP, CmFollowOwnShip), EV_COMMAND(CM_HELP, CmHelp), END_RESPONSE_TABLE;

KVViewerApp::TideFiles::~TideFiles() {
    if (loaded) TD_DoneTides();
}

KVViewerApp::KVViewerApp() : TApplication(kViewerTitle) {
    TViewerSettings& s = ViewerSettings();
    if (const std::string problem = LoadPalettes("."); !problem.empty()) TellProblem(problem);

    const gdi::DeviceCaps caps = ui::GetScreenCaps();
    // MulDiv gives horzRes * 1000 / 280, so a screen 1120 pixels wide gives 4000 pixels per metre.
    pixelsPerMetreX_ = MulDiv(caps.horzRes, 1000, kScreenWidthMm);
    pixelsPerMetreY_ = MulDiv(caps.vertRes, 1000, kScreenHeightMm);

    // The dictionary files are named by appending to the folder. An empty
    // folder stays empty: it means the current one.
    std::string& dir = s.dictionaryDir;
    // A folder that already ends in either separator is left alone, so "dict/" is not doubled
    // while "C:\\KV71" becomes "C:\\KV71/".
    if (!dir.empty() && dir.back() != '\\' && dir.back() != '/') dir += '/';

    dictionary_ = std::make_unique<TKV71Dictionary>("KV71Dictionary", dir.c_str());
    presLib_ = std::make_unique<TPresLib>(dictionary_.get(), "INT1Pres", dir.c_str());
    // The presentation library is built on the dictionary, so it can only be attached once both
    // exist.
    dictionary_->SetPresentation(presLib_.get());
    hosTable_ = _HosTable;
    chartDb_ =
        std::make_unique<TKV71Db>(*dictionary_, s.chartRoot.c_str(), s.cacheBytes, dir.c_str());
    if (const std::string problem = ChartRootProblem(s.chartRoot); !problem.empty())
        TellProblem(problem);

    if (!s.tideDir.empty()) {
        // A drive letter that names nothing here gives no tides, not the current folder's.
        std::string local = os::localPath(s.tideDir);
        // The flag is set only when an existing local path loads without error. TideFiles then
        // calls TD_DoneTides only for tides that were really loaded.
        if (!local.empty() && TD_LoadDataFiles(local.data()) == 0) tides_.loaded = true;
        tidesAvailable_ = tides_.loaded;
    }
    platformId_ = 2;

    os::PresenceLock& presence = ViewerPresenceLock();
    // Activations are only watched when this copy holds the presence lock's descriptor.
    if (presence.activationFd() >= 0) WatchPresence(presence);
}

KVViewerApp::~KVViewerApp() {
    for (int port = 0; port < kPortCount; ++port)
        CloseComPort(port);
    SetPortStatusListener(nullptr);
    // The notice pointer is cleared before the notice is freed, so no note can reach a deleted
    // notice.
    SetStatusNoteNotice(nullptr);
    noteNotice_.reset();
    // The database and the presentation library were built on the dictionary, so they go first.
    chartDb_.reset();
    presLib_.reset();
    dictionary_.reset();
    // The tides close with their member; then the frame goes with the base.
}

bool KVViewerApp::InstanceCheck() {
    // This copy holds the lock since its settings were read.
    if (ViewerPresenceLock().activationFd() >= 0) return true;
    // If no window with the program's title exists, the start goes on.
    if (!os::isWindowPresent(kViewerTitle)) return true;
    os::requestActivation(kViewerTitle);
    return false;
}

bool KVViewerApp::InitInstance() {
    if (!InstanceCheck()) return false;
    if (!TApplication::InitInstance()) return false;
    // Notes of the start, and from now on of the ports, go to the status bar.
    noteNotice_ = std::make_unique<ui::TLoopNotice>(ShowWaitingStatusNotes);
    SetStatusNoteNotice(noteNotice_.get());
    // The port number is ignored: every port's text becomes a plain status note.
    SetPortStatusListener([](int, const std::string& text) { ShowStatusNote(text); });
    const TViewerSettings& s = ViewerSettings();
    for (int port = 0; port < kPortCount; ++port) {
        const std::string& settings = s.comPorts[static_cast<std::size_t>(port)];
        // A port that does not open is told, and tried again every 2 s.
        if (!settings.empty()) OpenPort(port, settings.c_str());
    }
    return true;
}

ui::TMDIClient* KVViewerApp::MakeMDIClient() {
    return new KVViewerMDIClient(&ViewerModule());
}

bool KVViewerApp::OpenPort(int port, const char* settings) {
    return OpenComPort(port, settings);
}

void KVViewerApp::InitMainWindow() {
    ui::TModule* module = &ViewerModule();
    ui::TMDIClient* client = MakeMDIClient();
    frame_ = new TMyFrame(*client, module);
    frame_->SetIcon(module, kViewerIcon);
    frame_->SetIconSm(module, kViewerIcon);
    nCmdShow = ui::SW_SHOWMAXIMIZED;
    frame_->SetBkgndColor(ui::GetSysColor(ui::COLOR_APPWORKSPACE));
    tooltip_ = new ui::TTooltip(frame_);
    SetMainWindow(frame_);
}

bool KVViewerApp::ProcessAppMsg(ui::MSG& msg) {
    // The frame's states are noted on every message, before and apart from the key handling.
    if (frame_ && frame_->IsWindow()) NoteFrameStates(frame_->IsIconic(), frame_->IsZoomed());
    // Only key presses are offered to the chart. Everything else returns false and is dispatched
    // normally.
    if (msg.message == ui::WM_KEYDOWN) return GiveKeyToChart(msg);
    return false;
}

void KVViewerApp::CmFollowOwnShip() {
    TChartWindowState& f = ChartWindowState();
    if (f.followFlag) {
        f.followFlag = 0;
        return;
    }
    // Switching on also sets the counter to 1000 and raises the request flag. Switching off clears
    // only the follow flag.
    f.followFlag = 1;
    f.autoChartCounter = 1000;
    f.autoChartRequest = 1;
}

void KVViewerApp::CmHelp() {
    RunHelpCommand(ViewerSettings().helpCommand);
}

ui::TWindow* KVViewerApp::FrameWindow() const {
    return frame_;
}

KVViewerApp* GetViewerApp() {
    // The result is null when there is no application object or it is not a KVViewerApp.
    return dynamic_cast<KVViewerApp*>(ui::GetApplicationObject());
}

void SetViewerAppFactory(TViewerAppFactory factory) {
    hooks().factory = std::move(factory);
}

std::unique_ptr<KVViewerApp> MakeViewerApp() {
    // An empty factory, as after SetViewerAppFactory(nullptr), falls back to the plain
    // application.
    return hooks().factory ? hooks().factory() : std::make_unique<KVViewerApp>();
}

std::string ChartRootProblem(const std::string& chartRoot) {
    // An empty result means no path matching the root, ignoring case, was found.
    const std::string local = os::findNoCase(localChartPath(chartRoot.c_str()));
    std::string where = "\xAB" + chartRoot + "\xBB";
    if (!local.empty() && local != chartRoot) where += " (" + os::utf8ToCp1252(local) + ")";
    struct stat st {};
    // The checks run from the most basic up: absent, then not a folder, then unreadable. The first
    // failure decides the text.
    if (local.empty() || ::stat(local.c_str(), &st) != 0)
        return "Kartmappen " + where + " finnes ikke; kartet blir tomt";
    if (!S_ISDIR(st.st_mode)) return "Kartmappen " + where + " er ingen mappe; kartet blir tomt";
    // The folder is opened only to prove it can be read, and is closed at once.
    DIR* folder = ::opendir(local.c_str());
    if (!folder)
        return "Kartmappen " + where + " kan ikke leses (" + std::strerror(errno) +
               "); kartet blir tomt";
    ::closedir(folder);
    return "";
}
