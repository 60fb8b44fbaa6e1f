/*
 * Builds the program's frame: a control bar of level buttons above and a status bar of scale,
 * coordinate and information gadgets below, with lookups from gadget ids to the gadgets. Gadgets
 * are kept as raw pointers in fixed arrays indexed by id minus the first id of their group. The
 * two coordinate gadgets never inserted into the status bar are also held by unique_ptr members,
 * so they are deleted with the frame. Free functions find the frame above a window and write
 * printf-style text into its status bar. They also keep the frame's iconic and zoomed states in
 * one function-local static, which NoteFrameStates sets.
 */
#include "gadgets/TMyFrame.h"

#include "model/ViewerIds.h"
#include "model/ViewerProgram.h"
#include "model/ViewerSettings.h"
#include "gadgets/TCoordGadget.h"
#include "gadgets/TInfoGadget.h"
#include "gadgets/TScaleGadget.h"
#include "ui/Application.h"

#include <cstdarg>
#include <cstdio>

TMyFrame::TMyFrame(ui::TMDIClient& client, ui::TModule* module)
    : TDecoratedMDIFrame(kViewerTitle, 0, client, false, module) {
    const gdi::LogFont font = ui::TGadgetWindowFont(10);
    controlBar_ = new ui::TControlBar(this, ui::TGadgetWindow::Horizontal, &font, module);
    // The overview's button first, then the levels 0 to 6 (model/ViewerIds.h).
    controlBar_->Insert(*new ui::TButtonGadget(kLastLevelCommand, kLastLevelCommand,
                                               ui::TButtonGadget::NonExclusive));
    // The last level command was already inserted as the overview's button, so the loop stops
    // before it.
    for (int command = kFirstLevelCommand; command < kLastLevelCommand; ++command)
        controlBar_->Insert(*new ui::TButtonGadget(command, command));

    scale_ = new TScaleGadget(kScaleGadget);
    for (int i = 0; i < 4; ++i)
        coords_[i] = new TCoordGadget(kLatitudeGadget + i, i % 2, i / 2);
    // InfoGadget indexes by id minus kGpsGadget, so this order must follow the id order: GPS,
    // elapsed time, trip, track.
    const int kinds[4] = {kInfoGps, kInfoElapsed, kInfoTrip, kInfoTrack};
    for (int i = 0; i < 4; ++i)
        infos_[i] = new TInfoGadget(kGpsGadget + i, kinds[i]);
    // The arrays still point at these two, so CoordGadget finds them, while the unique_ptrs delete
    // them.
    unplaced_[0].reset(coords_[2]);
    unplaced_[1].reset(coords_[3]);

    statusBar_ = new ui::TStatusBar(this, ui::TGadget::Recessed, 0, nullptr, module);
    // Each null entry becomes a fresh separator, and the information gadgets go in from the track
    // down to the GPS.
    ui::TGadget* const order[] = {nullptr, infos_[3],  infos_[2],  infos_[1], nullptr, infos_[0],
                                  nullptr, coords_[0], coords_[1], nullptr,   scale_};
    for (ui::TGadget* g : order)
        statusBar_->Insert(g ? *g : *new ui::TSeparatorGadget());

    // The bars are inserted only after all their gadgets are in them.
    Insert(*controlBar_, Top);
    Insert(*statusBar_, Bottom);
}

TMyFrame::~TMyFrame() = default;

ui::TGadget* TMyFrame::StatusGadget(int id) const {
    if (id == kScaleGadget) return scale_;
    if (TCoordGadget* c = CoordGadget(id)) return c;
    return InfoGadget(id);
}

TCoordGadget* TMyFrame::CoordGadget(int id) const {
    // Relies on the coordinate ids being contiguous; id kLatitudeGadget+2 gives coords_[2], one of
    // the unplaced gadgets.
    return id >= kLatitudeGadget && id <= kSecondLongitudeGadget ? coords_[id - kLatitudeGadget]
                                                                 : nullptr;
}

TInfoGadget* TMyFrame::InfoGadget(int id) const {
    return id >= kGpsGadget && id <= kTrackGadget ? infos_[id - kGpsGadget] : nullptr;
}

void TMyFrame::SetupWindow() {
    TDecoratedMDIFrame::SetupWindow();
    // The handle exists only after the base class has created the window, so it is read here and
    // stays null before.
    handle_ = GetHandle();
}

TMyFrame* FrameOfWindow(const ui::TWindow* window) {
    for (const ui::TWindow* w = window; w; w = w->GetParentO())
        if (auto* frame = dynamic_cast<const TMyFrame*>(w)) return const_cast<TMyFrame*>(frame);
    return nullptr;
}

namespace {

// The frame's states as the application's hook noted them last.
struct FrameStates {
    bool iconic = false, zoomed = false;
};

FrameStates& frameStates() {
    // Initialised on first use and shared by all three state functions.
    static FrameStates states;
    return states;
}

} // namespace

bool FrameIsIconic() {
    return frameStates().iconic;
}

bool FrameIsZoomed() {
    return frameStates().zoomed;
}

void NoteFrameStates(bool iconic, bool zoomed) {
    frameStates().iconic = iconic;
    frameStates().zoomed = zoomed;
}

void ShowStatusText(const char* format, ...) {
    const TViewerProgram* program = ViewerProgram();
    // The program's frame window comes first.
    TMyFrame* frame = program ? FrameOfWindow(program->FrameWindow()) : nullptr;
    // Without the program's application (tests), the main window's frame.
    if (!frame)
        if (const ui::TApplication* a = ui::GetApplicationObject())
            frame = FrameOfWindow(a->GetMainWindow());
    // Without a frame or a status bar the text is dropped.
    if (!frame || !frame->GetStatusBar()) return;
    char text[1000];
    va_list args;
    va_start(args, format);
    // vsnprintf cuts longer output to 999 characters plus the terminator.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    frame->GetStatusBar()->SetText(text);
}
