// Conditional symbology procedures and the tables the built-in ones share.
//
// A procedure draws one chart object. TMapContext::Draw (context/TMapContext.h)
// is the only caller, and when a procedure runs:
//   - its MapObject holds window coordinates (pixels of the device context,
//     y up) for what its geometry type needs: types 1 and 3 the point in
//     bounds.left, bounds.top; type 2 the bounds; types 4 and 5 the bounds
//     and every point of every part; type 6 the bounds and the points of the
//     first part; type 0 nothing;
//   - the graphics layer's current device context is the context's, so the
//     GD_, pr and PL functions draw onto it;
//   - DrawLock is held by the calling thread; the procedure may call
//     TMapContext::Draw for other objects (aggregates do, for their members),
//     which takes the lock again on the same thread;
//   - it may read the object's attributes, parent and children, and the
//     context's scale exponent, detail level, presentation mode and depth
//     zones.
// A procedure reports nothing and keeps no pointer into the MapObject, which
// is cleared right after the call. It puts the layer's line width, area
// pattern and exclusive-or switch back (1, 0, off) before it returns.
//
// The tables the procedures share (presentation/CondSymbTables.h) are
// process-wide. They are written at library load (InitCondSymbProcs) and, for
// the procedure table, by TPresLib::setSymbProcedure; procedures read them
// under DrawLock.
#pragma once

#include "presentation/CondSymbTables.h"

// Fills the built-in tables, called by the library's entry point at the first
// attach: clears Int1CondSymbProcs, sets SymbolElementTop to 10 and symbol
// elements 1 to 10, and stores the procedure of every object code that has
// one (197 codes from 1 to 221). Entries 0 and 11 to 511 of SymbolElements
// are left as they are.
void InitCondSymbProcs();
