// The setup program's ids, named once: the editions and the setup program's
// own icon flag, the kinds of installation a folder holds, the languages, the
// kinds of chart CD a copy takes and the depth units' list positions. The
// values are those the files (Ostrel.INI, SOLVNV.INI), the forms and the
// navigation program's installations have always used; only the names are
// new, so a value read from a file compares with them as it is.
#pragma once

#include <cstdint>

// The editions, as indexes of TSetupData::Vektor (the first three), of the
// tab flags and of the icon flags.
enum TEdition : int { kVector = 0, kBathymetric = 1, kElvo = 2, kRaster = 3 };
// The setup program's own icon flag (after the four editions').
inline constexpr int kIconSetup = 4;

// The kind of navigation-program installation a folder holds
// (InstallationKind, shell/Installation.h, says how each is told).
enum TInstallationKind : int {
    kNoInstallation = 0,
    kVInstallation = 1,     // the V edition
    kRInstallation = 3,     // the R edition
    kRLiteInstallation = 5, // the R lite edition
};

// The program's languages (Ostrel.INI [CONFIG] LANGUAGE); a text is picked by
// the language, anything but kEnglish counts as Norwegian.
enum TLanguage : std::uint8_t { kNorwegian = 1, kEnglish = 2 };

// The kinds of chart CD a chart copy takes (chartcopy/ChartCopier.h): every
// kind but kNextChartCd replaces the destination tree.
inline constexpr char kFirstChartCd = '1';  // the first chart CD
inline constexpr char kNextChartCd = '2';   // the second or third: adds its files over the tree
inline constexpr char kBathymetricCd = 'B'; // the bathymetric database CD
inline constexpr char kFisheriesCd = 'F';   // the fisheries database CD

// The V edition's depth units (DepthUnit), as positions in its list.
enum TDepthUnitIndex : std::uint8_t { kDepthMetre = 0, kDepthFoot = 1, kDepthFathom = 2 };
