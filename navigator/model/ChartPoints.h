// The point types of the chart window's frames, one per frame, so that a
// point of one frame is never taken for a point of another. What each frame
// is, and the conversions between them, are in chart/ChartFrames.h:
//
//  - ClientPoint: pixels of the chart window's client area, origin at its top
//    left, y down;
//  - ChartPoint: chart units, one per pixel, origin at the client centre, y up;
//  - ScreenPoint: pixels of the screen, for placing the mouse cursor only.
#pragma once

struct ClientPoint {
    int x = 0, y = 0;
    bool operator==(const ClientPoint&) const = default;
};

struct ChartPoint {
    int x = 0, y = 0;
    bool operator==(const ChartPoint&) const = default;
};

struct ScreenPoint {
    int x = 0, y = 0;
    bool operator==(const ScreenPoint&) const = default;
};
