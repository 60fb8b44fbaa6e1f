// The light flash animation's program-wide state: the table of the flashing
// lights in view and the eight phase counters. chart/LightAnimation.h builds
// the table and steps the lights.
#pragma once

#include <array>
#include <cstdint>

// A light's rhythm class when it has none (such lights are not kept).
inline constexpr std::uint8_t kNoRhythmClass = 9;
inline constexpr int kRhythmClassCount = 8;
// The table keeps at most this many lights; it has room for two more.
inline constexpr int kLightTableMax = 498, kLightTableRoom = 500;
// Periods of the rhythm classes, in steps of the timer's 200 ms.
inline constexpr std::array<int, kRhythmClassCount> kRhythmPeriods = {10, 15, 20, 25,
                                                                      30, 40, 50, 60};

// One light of the table.
struct TLightEntry {
    std::uint8_t drawn = 0; // its mark is on the window
    std::uint8_t lit = 0;   // the rhythm state at the last step: 1 lit, 0 dark
    // Sector limits, tenths of a degree (0 and 0: no sector, all round).
    std::int32_t sectorStart = 0, sectorEnd = 0;
    std::uint8_t rhythmClass = kNoRhythmClass; // 0 to 7, or kNoRhythmClass
    std::uint8_t colourCode = 0;               // the first colour of the light
    std::uint8_t rhythmBits = 0;
    std::int32_t x = 0, y = 0; // the light's point, client pixels
};

// The program-wide state of the animation: the table with its count, and
// the phase counters (counter k runs from 0 to kRhythmPeriods[k] - 1).
struct TLightAnimation {
    std::array<TLightEntry, kLightTableRoom> entries{};
    int count = 0;
    std::array<std::uint8_t, kRhythmClassCount> phases{};
};
TLightAnimation& LightAnimation();
