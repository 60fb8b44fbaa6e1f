// What the program tells the user without a box: problems met at the start
// (a chart root that is not there, a palette file that cannot be read) and
// the state of its serial ports. A note goes to the status bar's hint field,
// where it stays until the chart window shows its next hint (a click, a new
// mode); problems go to standard error as well. No note ever waits for an
// answer, so an unattended start never blocks.
//
//   TellProblem("Kartroten \xABC:\\KV71\\\xBB finnes ikke");
//   ShowStatusNote("COM1 (/dev/ttyUSB0): \xE5pnet 4800,N,8,1");
#pragma once

#include <string>

namespace ui {
class TLoopNotice;
}

// Shows the note (Windows-1252) in the status bar's hint field. Any thread may
// call it: the field is written on the GUI thread, once the frame exists and
// the loop runs (notes given before then wait, and are shown in order, the
// last one staying).
void ShowStatusNote(const std::string& text);

// Writes "vardekka: " and the text (as UTF-8) on standard error at once, and
// shows it as a note.
void TellProblem(const std::string& text);

// Shows the waiting notes now (on the GUI thread) and keeps the chart window
// from covering the last one with the hint it already showed.
void ShowWaitingStatusNotes();

// The notice that wakes the GUI thread for a note (null: none, the notes wait).
// The application sets it once its frame exists and takes it back before it
// destroys it.
void SetStatusNoteNotice(ui::TLoopNotice* notice);

// Drops the waiting notes (tests, and an application that ends).
void ClearStatusNotes();
