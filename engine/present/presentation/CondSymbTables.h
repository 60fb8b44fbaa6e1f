// The process-wide tables of conditional symbology: the built-in procedure
// table, the symbol elements and the structure anchors the aggregate
// procedures share. TPresLib points at the procedure table, the symbol
// renderer reads the symbol elements, and the procedures
// (procedures/CondSymbProcs.h, whose contract every procedure keeps) read and
// write them all under DrawLock. InitCondSymbProcs fills them at library load.
#pragma once

#include "geo/Point.h"

#include <cstdint>

class TMapContext;
class GdbObject;
class MapObject;

// A conditional symbology procedure: the drawing pass's context, the object
// and its geometry in window coordinates.
typedef void (*CondSymbProc)(TMapContext* context, GdbObject* object, MapObject* geometry);

// Entries of the built-in procedure table: object codes 0 to 255.
inline constexpr unsigned kInt1CondSymbProcCount = 256;

// The built-in procedure table, indexed by object code; a null entry draws
// nothing. Every presentation library of the name "INT1Pres" points at this
// one table, so a procedure installed through one of them shows in all.
extern CondSymbProc Int1CondSymbProcs[kInt1CondSymbProcCount];

// One symbol element drawn by PLDrawSymbol.
struct SymbolElement {
    // 0 nothing, 1 one glyph, 2 composite, 3 vector glyph.
    std::int32_t kind;
    union {
        // Kinds 1 and 3: a font number of GD_SelFont.
        std::int32_t font;
        // Kind 2: the parts list, a part count followed by that many parts of
        // five values (font number, character, colour number, x offset, y
        // offset).
        const std::int32_t* parts;
    };
    // Character code of kinds 1 and 3.
    std::int32_t character;
    // Anchor points in pixels relative to the symbol's reference point (x
    // right, y up), where procedures attach further glyphs.
    Point anchors[4];
};

inline constexpr int kSymbolElementCount = 512;

// The symbol elements: all zero at load, entries 1 to 10 filled by
// InitCondSymbProcs. SymbolElementTop is the highest valid index: an index
// below 0 or above it draws nothing, and a procedure reading an anchor of an
// entry beyond it takes (0, 0).
extern SymbolElement SymbolElements[kSymbolElementCount];
extern std::int32_t SymbolElementTop;

// Offsets (pixels, y up) from the point of the structure whose members an
// aggregate draws: set by Int1ProcAggregate, read by its members' procedures.
// All (0, 0) at load.
extern Point StructureAnchors[4];
// Flares drawn on the current structure so far: restarted by
// Int1ProcAggregate, advanced by the light procedure. 0 at load.
extern std::int32_t LightStackCount;
