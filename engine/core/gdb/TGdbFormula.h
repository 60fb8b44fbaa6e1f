// The filter record of a query: eleven words, filled by name. The kind, the
// class lists and the options start empty, so a formula names only what it
// sets, e.g.
//   const TGdbFormula drawing{.maskA = mask, .maskB = 0x0FFFFFFF,
//                             .firstLayer = 2, .lastLayer = 1, .ascending = 1};
// The two class lists are native pointers (a 32-bit word cannot hold a
// pointer here).
#pragma once

#include <cstdint>

struct TGdbFormula {
    std::uint32_t kind = 0;                 // must be 0
    std::uint32_t maskA;                    // display mask A (all ones without a formula)
    std::uint32_t maskB;                    // display mask B (all ones without a formula)
    std::int32_t firstLayer;                // first priority layer, taken when >= 0
    std::int32_t lastLayer;                 // last priority layer, taken when >= 0
    std::uint32_t ascending;                // non-zero ascending priorities, 0 descending
    std::uint32_t includeCount = 0;         // object classes to include ...
    const std::uint32_t* include = nullptr; // ... their codes
    std::uint32_t excludeCount = 0;         // object classes to exclude ...
    const std::uint32_t* exclude = nullptr; // ... their codes
    std::uint32_t options = 0;              // bit 0: also return child objects
};

// Option bit of TGdbFormula::options: child objects are returned too.
inline constexpr std::uint32_t GdbFormulaChildren = 1;
