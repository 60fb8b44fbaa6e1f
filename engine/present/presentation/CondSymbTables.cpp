#include "presentation/CondSymbTables.h"

// Zero-initialised storage: the tables hold nothing until the library's
// entry point fills them.
CondSymbProc Int1CondSymbProcs[kInt1CondSymbProcCount];
SymbolElement SymbolElements[kSymbolElementCount];
std::int32_t SymbolElementTop;
Point StructureAnchors[4];
std::int32_t LightStackCount;
