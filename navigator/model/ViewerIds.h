// The navigation program's ids in one table: the icon, bitmaps and cursors of
// its module, its commands, its dialog templates with their controls, the
// status bar's gadgets and the chart window's timer and message. The numbers
// are the program's own (templates, pictures, docs and tests name them); a
// new id goes here, next to its neighbours.
//
//   chart->SendMessage(ui::WM_COMMAND, CM_NEW_ROUTE);   // the tool box's 53
//   dialog.SetDlgItemText(kDepthText, "12.4 mtr");      // panel 24, item 2401
#pragma once

// ---- Resources of the program's module (resources/ViewerModule.h) ----------

inline constexpr int kViewerIcon = 20001;
// The chart window's symbol strip, also named "SYMBOLS_BG". The chart level
// buttons' glyphs are the bitmaps of their commands (111 to 118); the tool
// box's glyphs are listed with its buttons (resources/ToolBoxButtons.cpp).
inline constexpr int kSymbolStripBitmap = 200;
// The chart window's cursors, 32 x 32 (the cursor requests of
// model/ChartWindowState.h choose them).
inline constexpr int kChartCursor = 19994, kInformationCursor = 19995, kPickRouteCursor = 19996,
                     kDeleteCursor = 19997, kMoveCursor = 19998, kIdleCursor = 19999;

// ---- Commands ---------------------------------------------------------------

// The floating tool box's (resources/ToolBoxButtons.h), answered by the chart
// window.
inline constexpr int CM_CHANGE_ROUTE = 52, CM_NEW_ROUTE = 53, CM_END_EDITING = 55, CM_DELETE = 56,
                     CM_PLACE_SYMBOLS = 57, CM_CHOOSE_ROUTE = 97, CM_ILLUMINATION = 108,
                     CM_OBJECT_INFO = 119, CM_RELIEF = 131, CM_3D_VIEW = 132, CM_SOUNDINGS = 134;
// The illumination schemes, day to dark night (the MDI client).
inline constexpr int CM_SCHEME_DAY = 102, CM_SCHEME_DUSK = 103, CM_SCHEME_NIGHT = 104,
                     CM_SCHEME_DARK_NIGHT = 105;
// The chart levels' buttons of the control bar select levels 0 to 7
// (chart/pass/ChartLevels.h).
inline constexpr int kFirstLevelCommand = 111, kLastLevelCommand = 118;
// The application's: following own ship (also a tool-box button) and the help.
inline constexpr int CM_FOLLOW_OWN_SHIP = 120, CM_HELP = 135;

// ---- Dialog templates (resources/DialogTemplates.h) and their controls ------

inline constexpr int kObjectInfoTemplate = 3, kDbInfoTemplate = 4, kShortReadoutTemplate = 5;
inline constexpr int kPositionTemplate = 10, kHelpTemplate = 12, kListTemplate = 13,
                     kTideTemplate = 14, kBearingTemplate = 15, kSogCogTemplate = 16,
                     kDateTemplate = 18, kRouteInfo1Template = 19, kRouteInfo2Template = 20,
                     kGpsPosTemplate = 22, kDepthTemplate = 24, kWindTemplate = 25;

// 3, the chart objects under a click: the tree and the attribute text.
inline constexpr int kObjectTree = 301, kObjectAttributes = 302;
// 4, one of the user's objects: name, description, free text, the chart button.
inline constexpr int kDbInfoName = 401, kDbInfoDescription = 402, kDbInfoText = 403;
inline constexpr int kChartInfoButton = 404;
// 5, the short read-out: title and line.
inline constexpr int kShortReadoutTitle = 501, kShortReadoutLine = 502;
// 10, the position entry: four edits each, from these on (degrees, minutes,
// decimals of the minute, hemisphere).
inline constexpr int kPositionLatitude = 1001, kPositionLongitude = 1005;
inline constexpr int kPositionFieldCount = 8;
// 12, the help dialog: the manual's button.
inline constexpr int kHelpManualButton = 1202;
// 13, the list chooser.
inline constexpr int kListCombo = 1301, kListOk = 1302, kListReverse = 1303;
// 14, the tide dialog.
inline constexpr int kTideGraph = 1401, kTideDay = 1402, kTideMonth = 1403, kTideYear = 1404,
                     kTideDaySpin = 1405, kTideMonthSpin = 1406, kTideYearSpin = 1407,
                     kTideNewCurve = 1408, kTidePortName = 1410, kTideLatitude = 1411,
                     kTideLongitude = 1412, kTideZone = 1413, kTideHighHeight = 1415,
                     kTideLowHeight = 1416, kTideCursorTime = 1418, kTideCursorHeight = 1419,
                     kTideHighHour = 1420, kTideHighMinute = 1421, kTideLowHour = 1422,
                     kTideLowMinute = 1423;
// 15, bearing and distance to the cursor.
inline constexpr int kBearingText = 1501, kRelativeBearingText = 1502, kDistanceText = 1503,
                     kDistanceUnitText = 1504;
// 16, speed and course over ground.
inline constexpr int kSpeedText = 1601, kCourseText = 1602;
// 18, date and time.
inline constexpr int kDateTimeText = 1801;
// 19, the leg followed: bearing, range, cross-track error and its two gauges.
inline constexpr int kRouteBearingText = 1901, kRouteRangeText = 1902, kCrossTrackText = 1903,
                     kPortGauge = 1904, kStarboardGauge = 1905;
// 20, the route as a whole.
inline constexpr int kRouteEtaText = 2002, kRouteTotalText = 2003, kRouteNextText = 2004,
                     kRouteCountText = 2005, kRouteSpareText = 2006;
// 22, own ship's position.
inline constexpr int kOwnLatitudeText = 2201, kOwnLongitudeText = 2202;
// 24, the depth; 25, the wind.
inline constexpr int kDepthText = 2401, kWindText = 2501;

// ---- The status bar's gadgets (gadgets/TMyFrame.h) --------------------------

inline constexpr int kScaleGadget = 1001;
// Coordinate gadgets: latitude and longitude placed; a second pair kept unplaced.
inline constexpr int kLatitudeGadget = 1002, kLongitudeGadget = 1003, kSecondLatitudeGadget = 1004,
                     kSecondLongitudeGadget = 1005;
// Information gadgets: GPS state, elapsed time, trip distance, track.
inline constexpr int kGpsGadget = 1006, kElapsedGadget = 1007, kTripGadget = 1008,
                     kTrackGadget = 1009;

// ---- The chart window --------------------------------------------------------

// Its one timer.
inline constexpr unsigned kChartTimerId = 1;
// The message it posts to the frame after drawing the route overlay.
inline constexpr unsigned kRouteOverlayMessage = 301;
