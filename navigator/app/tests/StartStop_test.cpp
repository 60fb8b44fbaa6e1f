// The program's life through OwlMain: a second start, the 3D generator and its
// stop, exceptions during the start, what is left after the end, the order of
// the ports and the main window, and SIGTERM during the loop.
#include "AppTestSupport.h"

#include "ModalScript.h"
#include "nmea/NmeaInput.h"
#include "app/OutsidePrograms.h"
#include "gadgets/TMyFrame.h"
#include "model/FatalError.h"
#include "os/Process.h"
#include "TideWave.h"
#include "kv71/TKV71Db.h"
#include "kv71/TKV71Dictionary.h"
#include "os/SerialPort.h"
#include "os/codePage.h"
#include "os/tests/PseudoTerminal.h"
#include "serial/SerialPorts.h"
#include "ui/Frame.h"
#include "ui/Gadgets.h"
#include "ui/MessageBox.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <poll.h>
#include <termios.h>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using apptest::TestFolder;

// What the program's parts did, in order.
std::vector<std::string> calls;

class TRecordingClient : public ui::TMDIClient {
  public:
    using TMDIClient::TMDIClient;
    void SetupWindow() override {
        TMDIClient::SetupWindow();
        calls.push_back("client set up");
    }
};

// The application with hooks: what runs once its loop runs, and what is
// recorded of the main window and the ports.
class TTestApp : public KVViewerApp {
  public:
    std::function<void(TTestApp&)> whileRunning;
    std::function<void()> initMainWindow;
    bool programsClient = false; // the program's own MDI client with its chart window
    bool InitInstance() override {
        if (!KVViewerApp::InitInstance()) return false;
        QTimer::singleShot(0, [this] {
            if (whileRunning) whileRunning(*this);
        });
        return true;
    }
    void InitMainWindow() override {
        if (initMainWindow) initMainWindow();
        KVViewerApp::InitMainWindow();
    }

  protected:
    ui::TMDIClient* MakeMDIClient() override {
        if (programsClient) return KVViewerApp::MakeMDIClient();
        return new TRecordingClient();
    }
    bool OpenPort(int port, const char* settings) override {
        calls.push_back("open " + std::to_string(port));
        return KVViewerApp::OpenPort(port, settings);
    }
};

// Runs the program as its main would, with the test's application.
int runProgram(std::function<void(TTestApp&)> whileRunning = {},
               std::function<void()> initMainWindow = {}, bool programsClient = false) {
    calls.clear();
    SetViewerAppFactory([&] {
        auto app = std::make_unique<TTestApp>();
        app->whileRunning = whileRunning;
        app->initMainWindow = initMainWindow;
        app->programsClient = programsClient;
        return app;
    });
    char name[] = "vardekka";
    char* argv[] = {name, nullptr};
    return OwlMain(1, argv);
}

void quit(TTestApp&) {
    ui::PostQuitMessage(0);
}

bool waitForFile(const std::string& path, std::chrono::milliseconds timeout = 10s) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!std::filesystem::exists(path)) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

long long nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// A test folder with the sample settings and a PATH holding only the test's
// programs and the system's.
struct ProgramFolder {
    TestFolder folder;
    apptest::EnvSetting path{"PATH", folder / "bin" + ":/usr/bin:/bin"};
    explicit ProgramFolder(const std::string& ini = apptest::sampleIni()) {
        apptest::writeFile(folder / "SOLVNV.INI", ini);
        std::filesystem::create_directories(folder / "bin");
    }
    // A 3D generator that marks its start, and on SIGTERM writes the time
    // (nanoseconds since 1970) into "bygrel-term"; with stopFile it ends by
    // itself once that file appears.
    void fakeGenerator(bool endsByItself = false) const {
        const std::string loop = endsByItself ? "while [ ! -e stop-now ]; do sleep 0.02; done\n"
                                                "echo ended > bygrel-exit\n"
                                              : "while :; do sleep 0.02; done\n";
        apptest::writeScript(folder / "bin/Bygrel", "trap 'date +%s%N > bygrel-term; exit 0' TERM\n"
                                                    "echo $$ > bygrel-started\n" +
                                                        loop);
    }
    std::string operator/(const std::string& name) const { return folder / name; }
};

// A receiver's sentences up to a committed fix with 9 satellites: the
// satellite count is published with a committed fix; the first GGA marks GGA
// seen, VTG follows, the next GGA primes and the last commits.
std::string committedFixWithNineSatellites() {
    const auto sentence = [](const std::string& body) {
        unsigned x = 0;
        for (char c : body)
            x ^= static_cast<unsigned char>(c);
        char tail[8];
        std::snprintf(tail, sizeof tail, "*%02X\r\n", x);
        return "$" + body + tail;
    };
    return sentence("GPGGA,080000.00,6023.8498,N,00519.2303,E,1,09,0.9,12.4,M,41.2,M,,") +
           sentence("GPVTG,10.0,T,9.0,M,5.0,N,9.3,K") +
           sentence("GPGGA,080000.00,6023.8498,N,00519.2303,E,1,09,0.9,12.4,M,41.2,M,,") +
           sentence("GPGGA,080001.00,6023.8508,N,00519.2303,E,1,09,0.9,12.4,M,41.2,M,,");
}

// Runs the loop until done() holds; the bound only ends a test whose program
// is broken.
bool pumpUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + 60s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

std::string statusText(const KVViewerApp& app) {
    return app.GetFrame() && app.GetFrame()->GetStatusBar()
               ? app.GetFrame()->GetStatusBar()->GetText()
               : "";
}

bool hungUp(int master) {
    pollfd p{master, POLLIN, 0};
    return ::poll(&p, 1, 0) == 1 && (p.revents & POLLHUP);
}

TEST(StartStop, ASecondStartIsRefusedAndTheFirstAskedToTheFront) {
    ProgramFolder f;
    f.fakeGenerator();
    os::PresenceLock first;
    ASSERT_EQ(first.acquire(kViewerTitle), os::LockResult::Acquired);
    uitest::TModalScript script;
    script.Box(ui::IDOK);
    EXPECT_EQ(runProgram(), -1);
    ASSERT_EQ(script.Modals().size(), 1u);
    EXPECT_EQ(script.Modals()[0].text, "is active");
    EXPECT_EQ(script.Modals()[0].caption, kViewerTitle);
    EXPECT_EQ(first.takeActivationRequests(), 1);
    EXPECT_FALSE(std::filesystem::exists(f / "bygrel-started"));
}

// One copy per desktop: a copy on another display starts, a second one on the
// same display (another screen of it) is refused, and standard error names
// the lock and its holder.
TEST(StartStop, ACopyOnAnotherDisplayStartsAndOneOnTheSameIsRefused) {
    const struct {
        const char* second;
        bool starts;
    } cases[] = {{":2", true}, {":1.0", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.second);
        ProgramFolder f;
        std::optional<apptest::EnvSetting> display;
        display.emplace("DISPLAY", ":1");
        os::PresenceLock first;
        ASSERT_EQ(first.acquire(kViewerTitle), os::LockResult::Acquired);
        const std::string lock = os::presenceLockPath(kViewerTitle);
        display.emplace("DISPLAY", c.second);
        uitest::TModalScript script;
        if (!c.starts) script.Box(ui::IDOK);
        testing::internal::CaptureStderr();
        EXPECT_EQ(runProgram(quit), c.starts ? 0 : -1);
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(script.Modals().size(), c.starts ? 0u : 1u);
        std::string comm = apptest::readFile("/proc/self/comm");
        comm.erase(comm.find('\n'));
        const std::string said =
            "vardekka: is active: prosess " + std::to_string(::getpid()) + " (" + comm + ")";
        if (c.starts) {
            EXPECT_EQ(errors.find("is active"), std::string::npos) << errors;
        } else {
            EXPECT_NE(errors.find(said), std::string::npos) << errors;
            EXPECT_NE(errors.find(" holder l\xC3\xA5sen " + lock + " p\xC3\xA5 skjerm :1\n"),
                      std::string::npos)
                << errors;
        }
    }
}

TEST(StartStop, TheGeneratorIsStoppedNoSoonerThanHalfASecondAfterTheLoop) {
    ProgramFolder f;
    f.fakeGenerator();
    long long loopEnd = 0;
    const int result = runProgram([&](TTestApp&) {
        EXPECT_TRUE(waitForFile(f / "bygrel-started"));
        // Started in the program's current folder.
        loopEnd = nowNs();
        ui::PostQuitMessage(0);
    });
    EXPECT_EQ(result, 0);
    ASSERT_TRUE(std::filesystem::exists(f / "bygrel-term"));
    const long long stopped = std::stoll(apptest::readFile(f / "bygrel-term"));
    EXPECT_GE(stopped - loopEnd, 500'000'000LL);
    EXPECT_FALSE(GeneratorProcess().running());
    // The presence lock went with the program.
    EXPECT_FALSE(os::isWindowPresent(kViewerTitle));
}

TEST(StartStop, AGeneratorThatEndsWithinTheHalfSecondGetsNoSignal) {
    ProgramFolder f;
    f.fakeGenerator(true);
    EXPECT_EQ(runProgram([&](TTestApp&) {
                  EXPECT_TRUE(waitForFile(f / "bygrel-started"));
                  apptest::writeFile(f / "stop-now", "");
                  ui::PostQuitMessage(0);
              }),
              0);
    EXPECT_TRUE(waitForFile(f / "bygrel-exit", 2s));
    EXPECT_FALSE(std::filesystem::exists(f / "bygrel-term"));
}

TEST(StartStop, AMissingGeneratorIsNotReported) {
    ProgramFolder f;                // no Bygrel anywhere on the PATH
    EXPECT_EQ(runProgram(quit), 0); // the strict runner fails any box
}

TEST(StartStop, AnExceptionDuringTheStartIsShownAndEverythingStops) {
    const std::string dict = apptest::kDataDir + "/dict";
    struct Case {
        const char* name;
        std::string dictionaryFiles; // copied into the test's dictionary folder
        bool throwInMainWindow;
        std::string text;
    } cases[] = {
        {"a text", "", false, "ERROR: Cannot open attribute dictionary file !!!"},
        // The look-up table's code, with the file it names.
        {"the integer 10", "KV71ATTR.DIC KV71ATTR.DES KV71OBJ.DIC HOSOURCE.DIC", false,
         "10: OBJLUT.DIC finnes ikke (%s/dict/OBJLUT.DIC)"},
        {"the integer 11", "KV71ATTR.DIC KV71ATTR.DES KV71OBJ.DIC HOSOURCE.DIC OBJLUT.DIC", false,
         "11: ATTRLUT.DIC finnes ikke (%s/dict/ATTRLUT.DIC)"},
        {"a std::exception", "", true, "no main window here"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramFolder f("");
        std::filesystem::create_directories(f / "dict");
        std::istringstream names(c.dictionaryFiles);
        for (std::string n; names >> n;)
            std::filesystem::copy_file(dict + "/" + n, f / ("dict/" + n));
        apptest::writeFile(f / "SOLVNV.INI", "[DIRECTORY]\nKV71ROOT=" + apptest::kDataDir +
                                                 "/sample/kv71\n" + "[DICTIONARY]\nKV71ATTR.DIC=" +
                                                 (c.throwInMainWindow ? dict : f / "dict") + "\n");
        f.fakeGenerator();
        uitest::TModalScript script;
        script.Box(ui::IDOK);
        const int result = runProgram({}, [&] {
            EXPECT_TRUE(waitForFile(f / "bygrel-started"));
            if (c.throwInMainWindow) throw std::runtime_error("no main window here");
        });
        EXPECT_EQ(result, -1);
        ASSERT_EQ(script.Modals().size(), 1u);
        EXPECT_EQ(script.Modals()[0].caption, "Exception");
        std::string text = c.text;
        if (const std::size_t at = text.find("%s"); at != std::string::npos)
            text.replace(at, 2, f.folder.path());
        EXPECT_EQ(script.Modals()[0].text, text);
        // The generator was stopped, the engine and the lock are gone.
        EXPECT_TRUE(std::filesystem::exists(f / "bygrel-term"));
        EXPECT_EQ(_pSharedKV71Dict, nullptr);
        EXPECT_EQ(TKV71Db::LiveCount(), 0);
        EXPECT_FALSE(os::isWindowPresent(kViewerTitle));
    }
}

TEST(StartStop, PortsOpenAfterTheMainWindowAndCloseAtTheEnd) {
    ostest::PseudoTerminal gps, sounder;
    ASSERT_FALSE(gps.name.empty());
    ProgramFolder f(
        apptest::sampleIni("Comport1=" + gps.name + ":4800,N,8,1\r\n;Comport2=" + sounder.name +
                           ":4800,N,8,1\r\nComport3=" + sounder.name + ":4800,N,8,1\r\n"));
    // Only the program's port keeps the lines up from now on.
    ::close(gps.slave), ::close(sounder.slave);
    gps.slave = sounder.slave = -1;
    bool upWhileRunning = false;
    int tidePorts = 0;
    bool engineUp = false;
    EXPECT_EQ(runProgram([&](TTestApp& app) {
                  upWhileRunning = !hungUp(gps.master) && !hungUp(sounder.master);
                  tidePorts = app.TidesAvailable() ? TD_GetNumPorts() : -1;
                  engineUp = app.GetDictionary() == _pSharedKV71Dict && app.GetChartDb() &&
                             app.GetPresLib() && app.GetHosTable();
                  ui::PostQuitMessage(0);
              }),
              0);
    EXPECT_EQ(calls, (std::vector<std::string>{"client set up", "open 0", "open 2"}));
    EXPECT_TRUE(upWhileRunning);
    EXPECT_TRUE(engineUp);
    EXPECT_EQ(tidePorts, 9);
    // After the end: the lines hung up, the engine and the tides gone.
    EXPECT_TRUE(hungUp(gps.master));
    EXPECT_TRUE(hungUp(sounder.master));
    EXPECT_EQ(_pSharedKV71Dict, nullptr);
    EXPECT_EQ(TKV71Db::LiveCount(), 0);
    EXPECT_EQ(TD_GetNumPorts(), 0);
}

// A receiver's fix already waiting on the line when the program starts keeps
// its satellite count: the chart window's set-up (satellites -1) comes before
// the ports open.
TEST(StartStop, AFixWaitingOnThePortKeepsItsSatellitesAfterTheChartWindowsSetUp) {
    ostest::PseudoTerminal gps;
    ASSERT_FALSE(gps.name.empty());
    termios raw{};
    ASSERT_EQ(::tcgetattr(gps.slave, &raw), 0);
    ::cfmakeraw(&raw);
    ASSERT_EQ(::tcsetattr(gps.slave, TCSANOW, &raw), 0);
    UpdateNavShared([](NavShared& n) { n = NavShared(); });
    *NmeaPort(0) = NmeaPortState();
    gps.send(committedFixWithNineSatellites());
    ProgramFolder f(apptest::sampleIni("Comport1=" + gps.name + ":4800,N,8,1\r\n"));
    int satellites = 0;
    EXPECT_EQ(runProgram(
                  [&](TTestApp&) {
                      for (int i = 0; i < 500 && NavSnapshot().satelliteCount != 9; ++i)
                          std::this_thread::sleep_for(10ms);
                      satellites = NavSnapshot().satelliteCount;
                      ui::PostQuitMessage(0);
                  },
                  {}, true),
              0);
    EXPECT_EQ(satellites, 9);
}

// A receiver plugged in 5 s after the start is read within 3 s, and the
// status bar says first that it is missing, then that it opened. Each driven
// round of tries stands for 2 s.
TEST(StartStop, AReceiverPluggedInAfterTheStartIsReadAndTheStatusBarSaysSo) {
    ProgramFolder f;
    ostest::DeviceLink device;
    ASSERT_TRUE(os::setSerialDevicePath(1, device.path));
    apptest::writeFile(f / "SOLVNV.INI", apptest::sampleIni("Comport1=COM1:4800,N,8,1\r\n"));
    SetPortRetriesDriven(true);
    UpdateNavShared([](NavShared& n) { n = NavShared(); });
    const std::string port = "COM1 (" + device.path + "): ";
    std::vector<std::string> shown;
    std::string stillShownAfterTicks;
    int satellites = 0;
    ostest::PseudoTerminal gps;
    const int result = runProgram(
        [&](TTestApp& app) {
            const auto shows = [&](const std::string& text) {
                const bool found = pumpUntil([&] { return statusText(app) == text; });
                shown.push_back(statusText(app));
                return found;
            };
            if (!shows(port + "finnes ikke")) return ui::PostQuitMessage(0);
            // The chart window's timer runs on and keeps to its hint.
            const int counter = ChartWindowState().generalCounter;
            pumpUntil([&] { return ChartWindowState().generalCounter >= counter + 2; });
            stillShownAfterTicks = statusText(app);
            DrivePortRetries();       // 2 s
            DrivePortRetries();       // 4 s
            device.pointAt(gps.name); // 5 s
            DrivePortRetries();       // 6 s
            shows(port + "\xE5pnet 4800,N,8,1");
            gps.send(committedFixWithNineSatellites());
            pumpUntil([] { return NavSnapshot().satelliteCount == 9; });
            satellites = NavSnapshot().satelliteCount;
            ui::PostQuitMessage(0);
        },
        {}, true);
    SetPortRetriesDriven(false);
    os::setSerialDevicePath(1, "");
    EXPECT_EQ(result, 0);
    EXPECT_EQ(shown,
              (std::vector<std::string>{port + "finnes ikke", port + "\xE5pnet 4800,N,8,1"}));
    EXPECT_EQ(stillShownAfterTicks, port + "finnes ikke");
    EXPECT_EQ(satellites, 9);
}

// Problems of the start that leave the program running are named in the
// status bar and on standard error, with the folder or the file.
TEST(StartStop, AMissingChartRootAndABadPaletteAreNamedInTheStatusBar) {
    ProgramFolder f;
    apptest::writeFile(f / "SOLVNV.INI", "[DIRECTORY]\r\nKV71ROOT=" + f / "nowhere" +
                                             "\r\n[DICTIONARY]\r\n" +
                                             "KV71ATTR.DIC=" + apptest::kDataDir + "/dict\r\n");
    apptest::writeFile(f / "ECPALETT.INI", "[ECPALETTE]\r\n0=0,0,0|0,0,0|0,0,0|0,0,0\r\n"
                                           "1=300,0,0|1,1,1|1,1,1|1,1,1\r\n");
    const std::string root =
        "Kartmappen \xAB" + f / "nowhere" + "\xBB finnes ikke; kartet blir tomt";
    const std::string palette = "Fargefilen " + f / "ECPALETT.INI" +
                                ", linje 3: \xAB"
                                "1=300,0,0|1,1,1|1,1,1|1,1,1\xBB kan ikke leses";
    std::vector<std::string> shown;
    testing::internal::CaptureStderr();
    EXPECT_EQ(runProgram(
                  [&](TTestApp& app) {
                      // The last of the start's notes stays.
                      pumpUntil([&] { return statusText(app) == root; });
                      shown.push_back(statusText(app));
                      ui::PostQuitMessage(0);
                  },
                  {}, true),
              0);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(shown, std::vector<std::string>{root});
    EXPECT_NE(errors.find("vardekka: " + os::cp1252ToUtf8(palette) + "\n"), std::string::npos)
        << errors;
    EXPECT_NE(errors.find("vardekka: " + os::cp1252ToUtf8(root) + "\n"), std::string::npos)
        << errors;
}

TEST(StartStop, SigtermDuringTheLoopEndsInOrderWithCodeZero) {
    ostest::PseudoTerminal gps;
    ProgramFolder f(apptest::sampleIni("Comport1=" + gps.name + ":4800,N,8,1\r\n"));
    ::close(gps.slave);
    gps.slave = -1;
    f.fakeGenerator();
    long long signalled = 0;
    const int result = runProgram([&](TTestApp&) {
        EXPECT_TRUE(waitForFile(f / "bygrel-started"));
        signalled = nowNs();
        ::kill(::getpid(), SIGTERM);
    });
    EXPECT_EQ(result, 0);
    ASSERT_TRUE(std::filesystem::exists(f / "bygrel-term"));
    EXPECT_GE(std::stoll(apptest::readFile(f / "bygrel-term")) - signalled, 500'000'000LL);
    EXPECT_TRUE(hungUp(gps.master));
    EXPECT_EQ(_pSharedKV71Dict, nullptr);
}

} // namespace

namespace {

TEST(StartStop, AFatalErrorShowsItsBoxAndEndsTheLoop) {
    ProgramFolder f;
    uitest::TModalScript script;
    script.Box(ui::IDOK);
    EXPECT_EQ(runProgram([](TTestApp&) { FatalError("Exit"); }), 1);
    ASSERT_EQ(script.Modals().size(), 1u);
    EXPECT_EQ(script.Modals()[0].caption, "ERROR !!");
    EXPECT_EQ(script.Modals()[0].text, "Exit");
}

// SIGTERM while a box is open in the loop: the box is cancelled and the
// program stops in order with 0; while the fatal-error box is open its status
// 1 stands. The boxes run their own event loops here, where the signal comes.
TEST(StartStop, SigtermDuringABoxStopsInOrderAndTheFatalErrorsStatusStands) {
    const struct {
        const char* name;
        bool fatal;
        int status;
    } cases[] = {{"a box", false, 0}, {"the fatal-error box", true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ostest::PseudoTerminal gps;
        ProgramFolder f(apptest::sampleIni("Comport1=" + gps.name + ":4800,N,8,1\r\n"));
        ::close(gps.slave);
        gps.slave = -1;
        ui::TModalRunner* scripted = ui::SetModalRunner(nullptr);
        const int result = runProgram([&](TTestApp&) {
            QTimer::singleShot(0, [] { ::kill(::getpid(), SIGTERM); });
            if (c.fatal)
                FatalError("Exit");
            else
                ui::MessageBox(nullptr, "db-error: 12", "Open ID", ui::MB_OK);
        });
        ui::SetModalRunner(scripted);
        EXPECT_EQ(result, c.status);
        EXPECT_TRUE(hungUp(gps.master)); // the port closed
        EXPECT_EQ(_pSharedKV71Dict, nullptr);
    }
}

// A store that can be neither opened, rebuilt nor created ends the program
// through "Exit" with status 1: a script or a service manager sees a failure.
TEST(StartStop, AStoreThatCannotOpenEndsTheProgramWithStatusOne) {
    ProgramFolder f;
    f.fakeGenerator();
    apptest::writeFile(f / "ID.DAT", std::string(4096, 'x'));
    uitest::TModalScript script;
    for (int i = 0; i < 4; ++i)
        script.Box(ui::IDOK);
    EXPECT_EQ(runProgram({}, {}, true), 1);
    std::vector<std::string> captions;
    for (const auto& m : script.Modals())
        captions.push_back(m.caption);
    EXPECT_EQ(captions,
              (std::vector<std::string>{"Open ID", "Rebuild ID", "Create ID", "ERROR !!"}));
    EXPECT_EQ(apptest::readFile(f / "ID.DAT"), std::string(4096, 'x'));
}

TEST(StartStop, TheInstanceCheckStepsBackForARunningCopy) {
    ProgramFolder f;
    ASSERT_TRUE(LoadSettings());
    ViewerPresenceLock().release(); // as if this copy had not taken the lock
    os::PresenceLock other;
    ASSERT_EQ(other.acquire(kViewerTitle), os::LockResult::Acquired);
    {
        KVViewerApp app;
        EXPECT_FALSE(app.InitInstance());
        EXPECT_EQ(app.GetFrame(), nullptr);
    }
    EXPECT_EQ(other.takeActivationRequests(), 1);
    other.release();
    KVViewerApp app;
    EXPECT_TRUE(app.InstanceCheck());
}

} // namespace
