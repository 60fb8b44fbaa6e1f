/*
 * Builds and shows a small read-out dialog on a chart window that holds a title and one line of
 * three texts. Show is the entry point: it looks in the owner's read-out field, then either reuses
 * the read-out found there or makes and creates a new one. It also resets the chart window's
 * dialog counter. SetTexts keeps the texts in members, so SetupWindow can write them once the
 * window exists. CleanupWindow clears the owner's field only while the field still points at this
 * window.
 */
#include "dialogs/TShortReadoutWindow.h"

#include "model/ChartWindowState.h"

std::string ShortReadoutLine(const char* first, const char* second, const char* third) {
    // Null pointers become empty strings, so ("12.4", "mtr", nullptr) gives "12.4  mtr  " with the
    // two trailing blanks kept.
    const auto text = [](const char* t) { return std::string(t ? t : ""); };
    return text(first) + "  " + text(second) + "  " + text(third);
}

TShortReadoutWindow::TShortReadoutWindow(TMapDialogOwner* owner, int resId)
    : TMapDialog(owner, resId), field_(owner ? &owner->ShortReadoutField() : nullptr) {}

TShortReadoutWindow::~TShortReadoutWindow() {
    Destroy();
}

void TShortReadoutWindow::SetTexts(const char* title, const char* first, const char* second,
                                   const char* third) {
    title_ = title ? title : "";
    line_ = ShortReadoutLine(first, second, third);
    // Before Create there is no window, so the texts are only stored here and SetupWindow writes
    // them later.
    if (!IsWindow()) return;
    SetDlgItemText(kShortReadoutTitle, title_.c_str());
    SetDlgItemText(kShortReadoutLine, line_.c_str());
}

TShortReadoutWindow& TShortReadoutWindow::Show(TMapDialogOwner& chart, const char* title,
                                               const char* first, const char* second,
                                               const char* third) {
    ui::TWindow*& field = chart.ShortReadoutField();
    // A null field, or one holding a window of another type, gives a null pointer here, and that
    // field is replaced by a new read-out.
    auto* readout = dynamic_cast<TShortReadoutWindow*>(field);
    if (!readout) {
        readout = new TShortReadoutWindow(&chart);
        field = readout;
        // The texts are set before Create so that SetupWindow finds them.
        readout->SetTexts(title, first, second, third);
        readout->Create();
    } else {
        readout->SetTexts(title, first, second, third);
    }
    // The counter is reset for a reused read-out too, so each call restarts its display time.
    ChartWindowState().dialogCounter = 0;
    return *readout;
}

void TShortReadoutWindow::SetupWindow() {
    TMapDialog::SetupWindow();
    SetDlgItemText(kShortReadoutTitle, title_.c_str());
    SetDlgItemText(kShortReadoutLine, line_.c_str());
    if (ownerWindow_) {
        const int width = GetWindowRect().Width();
        // The window keeps its own width and sits at the right edge; for example, a client right
        // of 640 with width 200 and inset 3 gives x = 437.
        SetWindowPos(nullptr, ownerWindow_->GetClientRect().right - width - kShortReadoutInset,
                     kShortReadoutInset, width, kShortReadoutHeight,
                     ui::SWP_NOZORDER | ui::SWP_NOACTIVATE);
    }
}

void TShortReadoutWindow::CleanupWindow() {
    // The check against this keeps a newer read-out, already stored in the field, from being
    // cleared.
    if (field_ && *field_ == this) *field_ = nullptr;
    TMapDialog::CleanupWindow();
}
