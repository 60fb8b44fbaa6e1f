// Reading the navigation program's settings (model/ViewerSettings.h) from
// SOLVNV.INI in its current folder at start, and the presence lock that keeps
// a second copy from starting.
//
//   if (!LoadSettings()) return -1;   // a box has said why
//   const TViewerSettings& s = ViewerSettings();
#pragma once

#include "model/ViewerSettings.h"

namespace os {
class PresenceLock;
}

// Reads SOLVNV.INI of the current folder (its name in any case), in order:
//  1. KV71ROOT; missing or empty: the box "ERROR" titled "solvnv.ini", false.
//  2. KV71CAT, KV71CHRLIST, DBROOT, HELP, the dictionary folder, TIDES.
//  3. The presence lock "Solvanor V lite", held from here until the program
//     ends; held by another copy: the box "is active" titled "Solvanor V lite",
//     that copy is asked to come to the front, false. Without a runtime folder
//     the program goes on without the lock.
//  4. The three store file bases.
//  5. The 3D viewer exchange (LoadViewerExchange); without its library the
//     exchange stays off.
//  6. Comport1 to Comport6, kept for the ports that open once the main window
//     and its chart window exist.
//  7. CrsMinutes (default 3) and dwMaxBuffSize (default 256; 0 or below, or
//     not a number, gives 256; the bytes are clamped to the cache's limit); the
//     NMEA position source AUTO.
// Every value is read whole, however long. Returns true to go on.
bool LoadSettings();

// The presence lock that LoadSettings takes (held while the program runs).
os::PresenceLock& ViewerPresenceLock();
