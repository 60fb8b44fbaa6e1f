// The navigation program's application: the chart engine's objects and the
// tides for the run, the frame with its bars, the program's commands 120 and
// 135, and the key hook that gives key presses to the chart window.
//
//   LoadSettings();            // SOLVNV.INI
//   KVViewerApp app;           // palette, dictionary, presentation, chart database, tides
//   int result = app.Run();    // frame, ports, the loop
//
// The constructor, in order: the palette of ECPALETT.INI in the current
// folder; the screen's pixels per metre (a screen of 280 x 210 mm; the chart
// window works out its own); a separator at the end of the dictionary folder;
// the dictionary "KV71Dictionary", the presentation library "INT1Pres" on it,
// and the program's hydrographic source table; the one chart database on the
// chart root with the settings' cache size; the tides of the tide folder. What
// the engine throws (a text, or the look-up loaders' 10 and 11) passes on to
// the caller, and what was built is freed.
//
// The constructor tells (StatusNotes.h) a palette file that is missing or
// cannot be read whole and a chart root that is not there or cannot be read;
// the program goes on with the built-in colours and an empty chart.
//
// The destructor closes ports 0 to 5, deletes the chart database, the
// presentation library and the dictionary in that order, and closes the tides
// when they were loaded.
#pragma once

#include "model/ViewerIds.h"
#include "model/ViewerProgram.h"
#include "ui/Application.h"

#include <functional>
#include <memory>
#include <string>

class TKV71Dictionary;
class TKV71Db;
class TPresLib;
class TMyFrame;
struct KV71HosEntry;
namespace ui {
class TLoopNotice;
class TMDIClient;
class TTooltip;
} // namespace ui

// The application's commands are CM_FOLLOW_OWN_SHIP and CM_HELP (model/ViewerIds.h).

class KVViewerApp : public ui::TApplication, public TViewerProgram {
  public:
    KVViewerApp();
    ~KVViewerApp() override;

    // The instance check, then the frame made, created and shown maximised,
    // then the configured serial ports opened: only now, once the MDI client
    // has made the chart window and its start values are set, so a sentence
    // already waiting on a port is not overwritten by them. From then on the
    // notes of the start and of the ports show in the status bar.
    bool InitInstance() override;
    // The main-window set-up: the MDI client, the frame with its bars and
    // gadgets, the frame's background and its tool-tip control.
    void InitMainWindow() override;
    // Notes the frame's minimised and maximised states, then gives each key
    // press to the chart window's key handler (when one is registered).
    bool ProcessAppMsg(ui::MSG& msg) override;
    // False when another copy of the program holds the presence lock (that
    // copy is asked to come to the front): the start ends.
    virtual bool InstanceCheck();

    TKV71Dictionary* GetDictionary() const { return dictionary_.get(); }
    TPresLib* GetPresLib() const { return presLib_.get(); }
    TKV71Db* GetChartDb() const override { return chartDb_.get(); }
    KV71HosEntry* GetHosTable() const { return hosTable_; }
    bool TidesAvailable() const { return tidesAvailable_; }
    int PixelsPerMetreX() const { return pixelsPerMetreX_; }
    int PixelsPerMetreY() const { return pixelsPerMetreY_; }
    // The program runs on the NT family (platform id 2): always here.
    bool IsNT() const { return platformId_ == 2; }
    // The frame, once InitMainWindow has made it.
    TMyFrame* GetFrame() const { return frame_; }
    ui::TWindow* FrameWindow() const override;
    ui::TTooltip* GetTooltip() const override { return tooltip_; }

    // Command 120: following own ship, on or off.
    void CmFollowOwnShip();
    // Command 135: the help (HelpCommand.h).
    void CmHelp();

  protected:
    // The frame's MDI client.
    virtual ui::TMDIClient* MakeMDIClient();
    // Opens a serial port (OpenComPort).
    virtual bool OpenPort(int port, const char* settings);

  private:
    // Members go in reverse order, also when the constructor throws: the chart
    // database, the presentation library, the dictionary, then the tides.
    struct TideFiles {
        bool loaded = false;
        ~TideFiles(); // closes the tides when they were loaded
    } tides_;
    std::unique_ptr<TKV71Dictionary> dictionary_;
    std::unique_ptr<TPresLib> presLib_;
    std::unique_ptr<TKV71Db> chartDb_;
    KV71HosEntry* hosTable_ = nullptr;
    bool tidesAvailable_ = false;
    int pixelsPerMetreX_ = 0, pixelsPerMetreY_ = 0;
    int platformId_ = 2;
    TMyFrame* frame_ = nullptr;
    ui::TTooltip* tooltip_ = nullptr;
    // Wakes the GUI thread for a status note; lives while the frame does.
    std::unique_ptr<ui::TLoopNotice> noteNotice_;

    DECLARE_RESPONSE_TABLE(KVViewerApp);
};

// The application object while one exists, else null.
KVViewerApp* GetViewerApp();

// How OwlMain makes the application (tests give their own); null restores the plain one.
using TViewerAppFactory = std::function<std::unique_ptr<KVViewerApp>()>;
void SetViewerAppFactory(TViewerAppFactory factory);
std::unique_ptr<KVViewerApp> MakeViewerApp();

// What is wrong with the chart root of the settings (Windows-1252, naming the
// folder as written and where it was looked for), or "" when it is a folder
// that can be read.
std::string ChartRootProblem(const std::string& chartRoot);
