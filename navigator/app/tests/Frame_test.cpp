// The frame: its title and icon, the control bar's buttons, the status bar's
// gadgets in order, the status text, the key hook and the commands 120 and
// 135 of the application.
#include "AppTestSupport.h"

#include "ModalScript.h"
#include "gadgets/TMyFrame.h"
#include "gadgets/TCoordGadget.h"
#include "gadgets/TInfoGadget.h"
#include "gadgets/TScaleGadget.h"
#include "ui/Screen.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTest>
#include <QWidget>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using apptest::TestFolder;

// Runs the pending events five times over, so that events posted while others are handled also run
// before a test looks at the frame.
void settle() {
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents(QEventLoop::AllEvents);
}

// The application on the sample settings, its main window made and shown as
// Run would, without running the loop.
struct StartedApp {
    // Declared before app, so the application is destroyed first and the folder then sets back the
    // program-wide state and removes its files.
    TestFolder folder;
    std::unique_ptr<KVViewerApp> app;
    explicit StartedApp(const std::string& extra = "") {
        apptest::writeFile(folder / "SOLVNV.INI", apptest::sampleIni() + extra);
        // On failed settings or a failed InitInstance, app stays null, and each test's
        // ASSERT_TRUE(s.app) stops there.
        if (!LoadSettings()) return;
        app = std::make_unique<KVViewerApp>();
        if (!app->InitInstance()) app.reset();
        settle();
    }
    // Only valid once InitInstance has made the main window.
    TMyFrame& frame() const { return *app->GetFrame(); }
    // Sends the id in the low word of a WM_COMMAND, the way a button or menu item does.
    void command(int id) const { frame().SendMessage(ui::WM_COMMAND, ui::MAKEWPARAM(id, 0)); }
};

TEST(Frame, TitleIconBarsAndGadgetsInOrder) {
    StartedApp s;
    ASSERT_TRUE(s.app);
    TMyFrame& frame = s.frame();
    EXPECT_EQ(s.app->GetName(), kViewerTitle);
    EXPECT_EQ(frame.GetCaption(), kViewerTitle);
    EXPECT_EQ(s.app->GetMainWindow(), &frame);
    EXPECT_FALSE(frame.GetHandle()->windowIcon().isNull());
    EXPECT_EQ(frame.FrameHandle(), frame.GetHandle());
    // The application asks for its main window to be shown maximized.
    EXPECT_EQ(s.app->nCmdShow, ui::SW_SHOWMAXIMIZED);
    EXPECT_TRUE(s.app->GetTooltip());

    std::vector<int> commands;
    for (ui::TGadget* g : frame.GetControlBar()->GetGadgets()) {
        auto* b = dynamic_cast<ui::TButtonGadget*>(g);
        ASSERT_TRUE(b);
        commands.push_back(b->GetId());
        // Button 118 is the only toggle on the bar; every other button is a plain command.
        EXPECT_EQ(b->GetButtonType(),
                  b->GetId() == 118 ? ui::TButtonGadget::NonExclusive : ui::TButtonGadget::Command);
        ui::TSize size;
        b->GetDesiredSize(size);
        EXPECT_EQ(size, ui::TSize(27, 27)) << "glyph of " << b->GetId();
    }
    // The control bar holds the toggle 118 first, then commands 111 to 117 in order.
    EXPECT_EQ(commands, (std::vector<int>{118, 111, 112, 113, 114, 115, 116, 117}));
    EXPECT_EQ(frame.GetControlBar()->GetFont(), ui::TGadgetWindowFont(10));

    // After the message text: separators as 0.
    std::vector<int> ids;
    for (ui::TGadget* g : frame.GetStatusBar()->GetGadgets())
        ids.push_back(dynamic_cast<ui::TSeparatorGadget*>(g) ? 0 : g->GetId());
    // From the left: two separators, the info gadgets 1009 to 1007, a separator, 1006, a
    // separator, the coordinates 1002 and 1003, a separator, and the scale 1001 last.
    EXPECT_EQ(ids, (std::vector<int>{0, 0, 1009, 1008, 1007, 0, 1006, 0, 1002, 1003, 0, 1001}));
    EXPECT_EQ(frame.GetStatusBar()->GetGadgetBorderStyle(), ui::TGadget::Recessed);
    EXPECT_EQ(frame.StatusGadget(1001)->GetBorderStyle(), ui::TGadget::Recessed);

    // Kinds and coordinate flags; 1004 and 1005 exist but are not placed.
    const struct {
        int id, longitude, second;
    } coords[] = {{1002, 0, 0}, {1003, 1, 0}, {1004, 0, 1}, {1005, 1, 1}};
    for (const auto& c : coords) {
        TCoordGadget* g = frame.CoordGadget(c.id);
        ASSERT_TRUE(g) << c.id;
        EXPECT_EQ(g->IsLongitude(), c.longitude == 1) << c.id;
        EXPECT_EQ(g->GetSecond(), c.second) << c.id;
        EXPECT_EQ(frame.GetStatusBar()->GadgetWithId(c.id) != nullptr, c.id < 1004) << c.id;
    }
    // Ids 1006 to 1009 map, in order, to the GPS, elapsed time, trip and track kinds.
    const int kinds[] = {kInfoGps, kInfoElapsed, kInfoTrip, kInfoTrack};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(frame.InfoGadget(1006 + i)->GetKind(), kinds[i]);
    EXPECT_EQ(frame.StatusGadget(1001), frame.ScaleGadget());
    // Ids just outside 1001 to 1009 find no gadget.
    EXPECT_EQ(frame.StatusGadget(1000), nullptr);
    EXPECT_EQ(frame.StatusGadget(1010), nullptr);
}

TEST(Frame, APictureOfTheFrameWithItsStatusBar) {
    StartedApp s;
    ASSERT_TRUE(s.app);
    TMyFrame& frame = s.frame();
    // A fixed size keeps the saved pictures the same from run to run.
    frame.MoveWindow(0, 0, 1100, 300);
    frame.ScaleGadget()->SetValue(25000);
    frame.CoordGadget(1002)->SetValue(60.3975);
    frame.CoordGadget(1003)->SetValue(5.3205);
    TInfoGadgetValues v;
    v.fixQuality = 1;
    v.satellites = 8;
    v.ggaSeen = true;
    v.tripLog = 3.4;
    v.storedPoints = 120;
    // The same values go to all four info gadgets, so each shows its own kind from one set of
    // data.
    for (int id = 1006; id <= 1009; ++id)
        frame.InfoGadget(id)->SetValues(v);
    ShowStatusText("V tast: Zoom inn, H: Zoom ut, Senter/piltast: Flytt kart, F1:Hjelp");
    settle();
    QDir().mkpath(APP_TEST_PICTURES);
    const QImage shot = frame.GetHandle()->grab().toImage();
    // Pictures are written for a person to look at; the test checks only that they save and that
    // the status bar has height.
    EXPECT_TRUE(shot.save(APP_TEST_PICTURES "/frame.png", "PNG"));
    // The glyphs and the icon, four times their size.
    const QImage bar = frame.GetControlBar()->GetHandle()->grab().toImage();
    // The first 240 pixels of the bar, scaled four times with FastTransformation so each pixel
    // stays a sharp block.
    EXPECT_TRUE(bar.copy(0, 0, 240, bar.height())
                    .scaled(960, bar.height() * 4, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                    .save(APP_TEST_PICTURES "/control-bar-x4.png", "PNG"));
    const QImage icon = frame.GetHandle()->windowIcon().pixmap(32, 32).toImage();
    EXPECT_TRUE(icon.scaled(128, 128, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                    .save(APP_TEST_PICTURES "/icon-x4.png", "PNG"));
    EXPECT_GT(frame.GetStatusBar()->GetClientRect().Height(), 10);
}

TEST(Frame, StatusTextIsCutAndNeedsAFrame) {
    {
        // The inner scope ends this folder before StartedApp makes its own; status text with no
        // application, then with no frame, must only do nothing.
        TestFolder folder;
        ShowStatusText("%s", "no application: nothing happens");
        apptest::writeFile(folder / "SOLVNV.INI", apptest::sampleIni());
        ASSERT_TRUE(LoadSettings());
        KVViewerApp app; // no frame before its main window is made
        ShowStatusText("%s", "no frame yet");
        EXPECT_EQ(app.GetFrame(), nullptr);
    }
    StartedApp s;
    ASSERT_TRUE(s.app);
    const std::string longText(5000, 'x');
    ShowStatusText("%s", longText.c_str());
    // 5000 characters come out as 999.
    EXPECT_EQ(std::string(s.frame().GetStatusBar()->GetText()), std::string(999, 'x'));
    // The format works as printf does, and the Windows-1252 byte 0xE5 passes through unchanged.
    ShowStatusText("Sp%c %d", '\xE5', 42);
    EXPECT_STREQ(s.frame().GetStatusBar()->GetText(), "Sp\xE5 42");
}

TEST(Frame, KeyPressesGoToTheChartWindowsHandler) {
    StartedApp s;
    ASSERT_TRUE(s.app);
    QWidget* target = s.frame().GetStatusBar()->GetHandle();
    // No handler is set yet, so this key is not recorded.
    QTest::keyClick(target, Qt::Key_PageDown); // the chart window's own handler takes it
    std::vector<unsigned> keys;
    SetChartKeyHandler([&](const ui::MSG& msg) {
        keys.push_back(unsigned(msg.wParam));
        return true;
    });
    QTest::keyClick(target, Qt::Key_PageDown);
    QTest::keyClick(target, Qt::Key_A);
    // Page Down arrives as virtual key 34 and A as its letter code.
    EXPECT_EQ(keys, (std::vector<unsigned>{34, 'A'}));
    SetChartKeyHandler({});
    // With the handler cleared, Home is not recorded and the count stays at 2.
    QTest::keyClick(target, Qt::Key_Home);
    EXPECT_EQ(keys.size(), 2u);
    EXPECT_FALSE(FrameIsIconic());
}

TEST(Frame, Command120TogglesFollowing) {
    StartedApp s;
    ASSERT_TRUE(s.app);
    const struct {
        int flag, counter, request;
    } after[] = {{0, 0, 0}, {1, 1000, 1}, {0, 1000, 1}, {1, 1000, 1}};
    ResetChartWindowState(); // following at start
    for (const auto& a : after) {
        s.command(CM_FOLLOW_OWN_SHIP);
        EXPECT_EQ(ChartWindowState().followFlag, a.flag);
        EXPECT_EQ(ChartWindowState().autoChartCounter, a.counter);
        EXPECT_EQ(ChartWindowState().autoChartRequest, a.request);
    }
}

TEST(Frame, Command135RunsTheHelp) {
    StartedApp s;
    ASSERT_TRUE(s.app);
    const std::string& dir = s.folder.path();
    // PATH is narrowed to the test's bin folder and the system folders, so the fake showhelp and
    // xdg-open scripts are found first.
    apptest::EnvSetting path("PATH", dir + "/bin:/usr/bin:/bin");
    // Drive C maps to the test folder's c, so a Windows path such as C:\KV71\Brukdokk.doc names a
    // file here.
    os::setDrive('C', dir + "/c", os::DriveType::Fixed);
    apptest::writeScript(dir + "/bin/showhelp", "echo \"$@\" > \"" + dir + "/showhelp-ran\"\n");
    apptest::writeScript(dir + "/bin/xdg-open", "echo \"$@\" > \"" + dir + "/xdg-open-ran\"\n");
    apptest::writeFile(dir + "/c/KV71/Brukdokk.doc", "doc");
    apptest::writeFile(dir + "/Lokal.pdf", "doc");
    // A help line shaped like a Windows command with a program in front; the cases expect the
    // quoted document after it to be opened with xdg-open at its mapped path.
    const std::string wordpad = "\"C:\\Program Files\\Windows NT\\Accessories\\wordpad.exe\" ";
    const struct {
        const char* name;
        std::string help;
        std::string marker, markerText; // a program's record of its arguments
        std::string boxText;            // a part of the box's text; empty: no box
    } cases[] = {
        {"empty", "", "", "", "HELP"},
        {"a program found on the PATH", "showhelp \"Brukdokk.doc\" -s", "showhelp-ran",
         "Brukdokk.doc -s\n", ""},
        {"an existing document", wordpad + "\"C:\\KV71\\Brukdokk.doc\"", "xdg-open-ran",
         dir + "/c/KV71/Brukdokk.doc\n", ""},
        {"a document in the current folder", "Lokal.pdf", "xdg-open-ran", "Lokal.pdf\n", ""},
        {"a missing document", wordpad + "\"C:\\KV71\\Mangler.doc\"", "", "",
         "C:\\KV71\\Mangler.doc"},
        {"a program path that is not there", "/opt/ingen/hjelp", "", "", "/opt/ingen/hjelp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case removes the markers first, so a file left from an earlier case cannot pass.
        std::filesystem::remove(dir + "/showhelp-ran");
        std::filesystem::remove(dir + "/xdg-open-ran");
        ViewerSettings().helpCommand = c.help;
        uitest::TModalScript script;
        // A box is answered with OK only in cases that expect one; Done then checks that every
        // scripted answer was used.
        if (!c.boxText.empty()) script.Box(ui::IDOK);
        s.command(CM_HELP);
        if (!c.boxText.empty()) {
            ASSERT_EQ(script.Modals().size(), 1u);
            EXPECT_EQ(script.Modals()[0].caption, kViewerTitle);
            EXPECT_NE(script.Modals()[0].text.find(c.boxText), std::string::npos)
                << script.Modals()[0].text;
        }
        if (!c.marker.empty()) {
            const std::string marker = dir + "/" + c.marker;
            // The program runs as a separate process, so the test polls up to 500 times at 10 ms
            // (five seconds) for its marker.
            for (int i = 0; i < 500 && apptest::readFile(marker).empty(); ++i)
                std::this_thread::sleep_for(10ms);
            EXPECT_EQ(apptest::readFile(marker), c.markerText);
        }
        EXPECT_TRUE(script.Done());
    }
}

} // namespace
