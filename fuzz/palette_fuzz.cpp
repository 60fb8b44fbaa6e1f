// Fuzz target of the palette file: the input is ECPALETT.INI. It is loaded as
// the program loads it; the table never numbers more than 256 entries, a
// palette exists exactly when it numbers any, every entry the palette gets is
// changeable, and the schemes switch (4 and -1 are refused).
#include "model/ViewerPalette.h"

#include "fuzzFiles.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& folder = fuzzFolder();
    writeFuzzFile(folder + "/ECPALETT.INI", data, size);
    LoadPalettes(folder.c_str());

    const int count = PaletteTableCount();
    fuzzCheck(count >= 0 && count <= 256);
    fuzzCheck((ProgramPalette() != nullptr) == (count > 0));
    for (int scheme = 0; scheme < 4; ++scheme)
        for (int i = -1; i <= count; ++i)
            (void)PaletteTableColour(i, scheme);
    fuzzCheck(PaletteTableColour(count, 0) == PaletteTableColour(-1, 0));

    std::vector<gdi::PaletteEntry> entries(kFreePaletteEntries + 4);
    FillPaletteEntries(entries);
    for (int i = 0; i < kFreePaletteEntries; ++i)
        fuzzCheck(entries[static_cast<std::size_t>(i)].flags == gdi::kPaletteReserved);
    if (count > 0) {
        for (int scheme : {2, 0})
            fuzzCheck(SelectPaletteScheme(scheme) == 0 && CurrentPaletteScheme() == scheme);
        fuzzCheck(SelectPaletteScheme(4) == -1 && SelectPaletteScheme(-1) == -1);
    } else {
        fuzzCheck(SelectPaletteScheme(1) == -1);
    }
    return 0;
}
