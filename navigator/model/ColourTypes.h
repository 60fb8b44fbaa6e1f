// The colour numbers of the user's objects (an ID record's colour, the rows of
// the symbol strip) and the colour types of the program's texts: one set of
// numbers, 1 to 6. A text of type 0 has the button text's colour
// (gadgets/GadgetTexts.h). gadgets/ReadoutText.h turns a type into a text
// colour (TextColourByType) and into a chart palette colour
// (PaletteColourByType).
#pragma once

enum ColourType : int {
    kColourRed = 1,
    kColourBlue = 2,
    kColourGreen = 3,
    kColourYellow = 4,
    kColourMagenta = 5,
    kColourBlack = 6,
};
