// navscript: the navigation program's NMEA input, own ship, route following
// and NMEA output without a display, driven by a script on standard input.
//
//   navscript [--data DIR] < script
//
// It makes the program's frame, MDI client and chart window on Qt's offscreen
// platform over the sample chart (DIR/sample/kv71 with DIR/dict and
// DIR/ECPALETT.INI; DIR is the data folder of the source tree it was built
// from unless --data names another), at chart level 3 (1:100 000, detail word
// 4) over Bergen with the automatic chart choice off, and drives the chart
// window's own timer handler. Standard output gets every text the program
// hands to its output port's writer, one sentence a line without CR LF, and
// nothing else. Script lines (blank lines and lines starting with "#" are
// skipped):
//
//   nmea SENTENCE        the sentence and CR LF into port 1 (COM1) through
//                        ParseNmeaBuffer in reads of at most 80 bytes; without
//                        "*hh" its checksum is appended first
//   route LAT LON LAT LON [...]
//                        decimal degrees, north and east positive: the route
//                        table filled as from a stored route, and following
//                        asked for as the follow command asks (it starts at
//                        the next tick); only after a committed fix
//   tick N               N ticks of the chart window's 100 ms timer
//
// The clock is a fake one from 2027-03-28 12:00:00 UTC, 100 ms on per tick;
// the GPS may set it as it would set the machine's. Nothing is written to
// disk. Status 0; 2 for a line it cannot read or a bad argument, with a
// message naming the line on standard error; 1 when the chart or its
// dictionaries cannot be read.
#include "gadgets/TMyFrame.h"
#include "resources/ViewerModule.h"
#include "model/ViewerPalette.h"
#include "chart/ChartPainting.h"
#include "model/ChartWindowState.h"
#include "chart/KVViewerMDIClient.h"
#include "chart/TMapWindow.h"
#include "geo/GeoPoint.h"
#include "geo/geodesy.h"
#include "kv71/TKV71Db.h"
#include "kv71/TKV71Dictionary.h"
#include "nmea/GpsClock.h"
#include "model/NavState.h"
#include "nmea/NmeaInput.h"
#include "nmea/NmeaOutput.h"
#include "os/Clock.h"
#include "presentation/TPresLib.h"
#include "route/RouteFollowing.h"
#include "ui/Application.h"

#include <QApplication>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Chart level 3 (command 114): 1:100 000, detail word 4.
constexpr int kLevelCommand = 114;
// The view: Bergen, on the sample chart.
constexpr double kViewLongitude = 5.32, kViewLatitude = 60.39;
constexpr int kFrameWidth = 640, kFrameHeight = 480;
// The route's id in the (absent) store: any id above 0 marks an active route.
constexpr std::int32_t kRouteId = 1;
constexpr int kTickMs = 100;
constexpr long kMaxTicks = 10000000;

os::SystemTime startTime() {
    return os::SystemTime{2027, 3, 28, 12, 0, 0, 0};
}

struct ScriptError {
    std::string message;
};

// Events pending (paints, posted messages) handled, as the program's loop would.
void settle() {
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents(QEventLoop::AllEvents);
}

// What the output port's writer is handed, once an output port is chosen.
void sendAndPrint() {
    SendNmeaOutput();
    if (NavSnapshot().outputPort < 0) return;
    const std::string& text = NmeaOutputText();
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos) end = text.size();
        std::fwrite(text.data() + at, 1, end - at, stdout);
        std::fputc('\n', stdout);
        at = end + 2;
    }
    std::fflush(stdout);
}

// The sentence with its checksum when it has none, then CR LF.
std::string sentenceBytes(const std::string& sentence) {
    if (sentence.empty() || sentence[0] != '$') throw ScriptError{"a sentence starts with \"$\""};
    if (sentence.find('*') != std::string::npos) return sentence + "\r\n";
    unsigned x = 0;
    for (std::size_t i = 1; i < sentence.size(); ++i)
        x ^= static_cast<unsigned char>(sentence[i]);
    char tail[8];
    std::snprintf(tail, sizeof tail, "*%02X\r\n", x & 0xFFu);
    return sentence + tail;
}

// The bytes into port 1 (index 0) as its reader passes them, with the
// reader's marks of a committed fix.
void feedPort(const std::string& bytes) {
    NmeaPortState& port = *NmeaPort(0);
    bool committed = false;
    for (std::size_t at = 0; at < bytes.size(); at += kNmeaReadBufferSize) {
        const std::size_t n = std::min<std::size_t>(kNmeaReadBufferSize, bytes.size() - at);
        std::memcpy(port.readBuffer, bytes.data() + at, n);
        port.readCount = static_cast<std::uint32_t>(n);
        committed |= ParseNmeaBuffer(0) == 1;
    }
    if (committed)
        UpdateNavShared([](NavShared& s) {
            s.newFix = 1;
            s.fixSinceTimeout = 1;
            ++s.nav.fixCount;
        });
}

double number(const std::string& word) {
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(word.c_str(), &end);
    if (word.empty() || *end != 0 || errno != 0 || !std::isfinite(v))
        throw ScriptError{"\"" + word + "\" is not a number"};
    return v;
}

// The route table filled as the chart window fills it from a stored route:
// the points with their client points, each leg's length and course from
// IPC, limits 0; then following asked for as the follow command asks.
void startRoute(TMapWindow& w, const std::vector<double>& values) {
    if (values.size() < 4 || values.size() % 2 != 0)
        throw ScriptError{"a route needs at least two points of latitude and longitude"};
    if (values.size() / 2 > std::size_t(kRoutePointMax))
        throw ScriptError{"a route has at most 500 points"};
    if (NavSnapshot().outputPort < 0) throw ScriptError{"a route needs a committed fix first"};
    std::vector<GeoPoint> points;
    for (std::size_t i = 0; i < values.size(); i += 2) {
        const double lat = values[i], lon = values[i + 1];
        if (std::fabs(lat) > 90 || std::fabs(lon) > 180)
            throw ScriptError{"a latitude lies within 90 degrees, a longitude within 180"};
        points.push_back(GeoPoint{deg2nrm(lon), deg2nrm(lat)});
    }

    TChartWindowState& s = ChartWindowState();
    StopRouteFollowing(s);
    s.routeTotal = 0;
    const ui::TRect client = w.GetClientRect();
    for (std::size_t i = 0; i < points.size(); ++i) {
        RoutePoint& r = s.routePoints[i];
        const ClientPoint c = w.map ? ClientPointOf(*w.map, points[i], client) : ClientPoint{};
        r = RoutePoint{points[i].lon, points[i].lat, c.x, c.y, 0, 0, 0};
        if (i > 0) {
            double distance = 0, course = 0;
            IPC(points[i - 1], points[i], distance, course);
            RoutePoint& before = s.routePoints[i - 1];
            before.legLength = static_cast<float>(distance);
            before.legCourse = static_cast<float>(course * 180 / GeoPi);
            s.routeTotal += distance;
        }
    }
    s.routePointCount = static_cast<int>(points.size());
    s.activeRouteId = kRouteId;
    s.forwardFlag = 1;
    s.routeTableFill = 0;
    s.followRouteRequest = 1;
    s.redrawRequest = 1;
}

struct Session {
    os::FakeClock clock;
    TMapWindow* chart = nullptr;

    void tick(long n) {
        for (long i = 0; i < n; ++i) {
            clock.advance(kTickMs);
            chart->EvTimer(kChartTimerId);
            settle();
        }
    }

    void run(const std::string& line) {
        std::istringstream words(line);
        std::string verb;
        words >> verb;
        if (verb == "nmea") {
            std::string sentence;
            std::getline(words >> std::ws, sentence);
            feedPort(sentenceBytes(sentence));
        } else if (verb == "route") {
            std::vector<double> values;
            for (std::string w; words >> w;)
                values.push_back(number(w));
            startRoute(*chart, values);
        } else if (verb == "tick") {
            std::string count, extra;
            words >> count >> extra;
            const double n = number(count);
            if (!extra.empty() || n < 1 || n > kMaxTicks || n != std::floor(n))
                throw ScriptError{"tick takes one whole number from 1 to 10000000"};
            tick(static_cast<long>(n));
        } else {
            throw ScriptError{"unknown command \"" + verb + "\" (nmea, route, tick)"};
        }
    }
};

int usage(const char* message) {
    std::fprintf(stderr, "navscript: %s\nusage: navscript [--data DIR] < script\n", message);
    return 2;
}

} // namespace

namespace {

int runScript(const std::string& data) {
    ui::EnsureQtApplication();
    Session session;
    session.clock.setNow(startTime());
    SetNavClock(&session.clock);
    SetChartClock(&session.clock);
    SetClockFromGps(true);

    ui::TApplication app("navscript");
    LoadPalettes(data.c_str());
    TKV71Dictionary dictionary{"KV71Dictionary", (data + "dict/").c_str()};
    TPresLib presentation{&dictionary, "INT1Pres", (data + "dict/").c_str()};
    dictionary.SetPresentation(&presentation);
    auto database =
        std::make_unique<TKV71Db>(dictionary, (data + "sample/kv71").c_str(), 64ul << 20, nullptr);
    SetChartDatabase(database.get());

    // No store (nothing is written), and the output printed as it is handed over.
    ChartWindowCalls().makeStore = [](TMapWindow&) -> ui::TWindow* { return nullptr; };
    ChartWindowCalls().sendNmeaOutput = sendAndPrint;
    SetChartWindowFactory(
        [&](ui::TMDIClient& client, const char* title, int level, double lon, double lat) {
            session.chart = new TMapWindow(client, title, level, lon, lat);
            return session.chart;
        });

    auto* client = new KVViewerMDIClient(nullptr);
    auto* frame = new TMyFrame(*client, &ViewerModule());
    frame->Attr.W = kFrameWidth;
    frame->Attr.H = kFrameHeight;
    app.SetMainWindow(frame);
    int status = 0;
    if (!frame->Create() || !session.chart) {
        std::fprintf(stderr, "navscript: the chart window could not be made\n");
        status = 1;
    } else {
        // The script's ticks are the only ones.
        session.chart->KillTimer(kChartTimerId);
        ChartWindowState().followFlag = 0;
        client->SelectLevel(kLevelCommand);
        session.chart->MoveCentre(kViewLongitude, kViewLatitude, true);
        frame->ShowWindow(ui::SW_SHOWNORMAL);
        settle();

        std::string line;
        for (int number = 1; std::getline(std::cin, line); ++number) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            const std::size_t start = line.find_first_not_of(" \t");
            if (start == std::string::npos || line[start] == '#') continue;
            try {
                session.run(line.substr(start));
            } catch (const ScriptError& e) {
                std::fprintf(stderr, "navscript: line %d: %s: %s\n", number, e.message.c_str(),
                             line.c_str());
                status = 2;
                break;
            }
        }
    }

    SetChartWindowFactory(nullptr);
    ChartWindowCalls() = TChartWindowCalls{};
    SetChartDatabase(nullptr);
    SetNavClock(nullptr);
    SetChartClock(nullptr);
    return status;
}

} // namespace

int main(int argc, char** argv) {
    std::string data = NAVSCRIPT_DATA_DIR;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--data" && i + 1 < argc)
            data = argv[++i];
        else
            return usage(("unknown argument " + a).c_str());
    }
    if (!data.empty() && data.back() != '/') data += '/';

    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // A box or dialog that would wait for a user takes its default and says so.
    ::setenv("UI_NONINTERACTIVE", "1", 1);
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    int status = 1;
    try {
        status = runScript(data);
    } catch (const char* text) {
        std::fprintf(stderr, "navscript: %s\n", text ? text : "");
    } catch (int code) {
        std::fprintf(stderr, "navscript: the look-up tables could not be read (%d)\n", code);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "navscript: %s\n", e.what());
    }
    ui::ShutdownQtApplication();
    return status;
}
