/*
 * Collects status notes under one mutex so any thread can add them, and shows them on the GUI
 * thread. ShowStatusNote appends a note and raises the loop notice if one is set;
 * ShowWaitingStatusNotes empties the queue and writes each note in order, so the last one stays in
 * the field; SetStatusNoteNotice raises at once when notes already wait.
 */
#include "app/StatusNotes.h"

#include "gadgets/TMyFrame.h"
#include "model/ChartWindowState.h"
#include "os/codePage.h"
#include "ui/Application.h"

#include <cstdio>
#include <mutex>
#include <vector>

namespace {

struct Notes {
    std::mutex mutex;
    std::vector<std::string> waiting;
    ui::TLoopNotice* notice = nullptr;
};

Notes& notes() {
    static Notes n;
    return n;
}

} // namespace

void ShowStatusNote(const std::string& text) {
    Notes& n = notes();
    std::lock_guard<std::mutex> lock(n.mutex);
    n.waiting.push_back(text);
    if (n.notice) n.notice->Raise();
}

void TellProblem(const std::string& text) {
    std::fprintf(stderr, "vardekka: %s\n", os::cp1252ToUtf8(text).c_str());
    ShowStatusNote(text);
}

void ShowWaitingStatusNotes() {
    std::vector<std::string> shown;
    {
        Notes& n = notes();
        std::lock_guard<std::mutex> lock(n.mutex);
        // The swap takes the whole queue under the lock and lets ShowStatusText run unlocked; a
        // note added meanwhile waits for the next call.
        shown.swap(n.waiting);
    }
    for (const std::string& text : shown)
        ShowStatusText("%s", text.c_str());
    // The chart window shows its hint again only when it changes.
    TChartWindowState& s = ChartWindowState();
    if (!shown.empty()) s.lastShownHint = s.statusHint;
}

void SetStatusNoteNotice(ui::TLoopNotice* notice) {
    Notes& n = notes();
    std::lock_guard<std::mutex> lock(n.mutex);
    n.notice = notice;
    if (notice && !n.waiting.empty()) notice->Raise();
}

void ClearStatusNotes() {
    Notes& n = notes();
    std::lock_guard<std::mutex> lock(n.mutex);
    n.waiting.clear();
}
