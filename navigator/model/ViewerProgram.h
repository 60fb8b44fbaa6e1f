// What the parts of the navigation program ask of its application object:
// the chart database of the run, the program's tool-tip control and its frame. The
// application (app/KVViewerApp.h) offers them; the chart window finds them
// through ViewerProgram() without knowing the application's class, so that
// nothing below the application includes it.
//
//   const TViewerProgram* program = ViewerProgram();
//   TKV71Db* db = program ? program->GetChartDb() : nullptr;
#pragma once

class TKV71Db;
namespace ui {
class TTooltip;
class TWindow;
} // namespace ui

class TViewerProgram {
  public:
    // The one chart database of the run.
    virtual TKV71Db* GetChartDb() const = 0;
    // The program's tool-tip control, once the main window is made; null before.
    virtual ui::TTooltip* GetTooltip() const = 0;
    // The program's frame (gadgets/TMyFrame.h), once the main window is made; null before.
    virtual ui::TWindow* FrameWindow() const = 0;

  protected:
    ~TViewerProgram() = default;
};

// The application object when it is the navigation program's; null while
// there is none, and under an application of another kind (tests).
const TViewerProgram* ViewerProgram();
