#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <algorithm>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>
#include <random>
#include <sstream>
#include <termios.h>
#include <thread>
#include <unistd.h>

#include "NmeaTestSupport.h"
#include "os/Clock.h"
#include "os/SerialPort.h"
#include "os/tests/PseudoTerminal.h"
#include "serial/SerialPorts.h"

namespace {

using namespace std::chrono_literals;

using Pty = ostest::PseudoTerminal;
using DeviceLink = ostest::DeviceLink;

bool waitFor(const std::function<bool(const NavShared&)>& done,
             std::chrono::milliseconds timeout = 20000ms) {
    auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        if (done(NavSnapshot())) return true;
        std::this_thread::sleep_for(5ms);
    }
    return done(NavSnapshot());
}

std::string readSampleTrack() {
    std::ifstream in(NMEA_SAMPLE_DIR "/bergen_departure.nmea", std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// What the ports told, in order.
class ToldTexts {
  public:
    ToldTexts() {
        SetPortStatusListener([this](int port, const std::string& text) {
            std::lock_guard<std::mutex> lock(mutex_);
            texts_.push_back("port " + std::to_string(port) + ": " + text);
        });
    }
    ~ToldTexts() { SetPortStatusListener(nullptr); }
    std::vector<std::string> take() {
        std::lock_guard<std::mutex> lock(mutex_);
        return std::exchange(texts_, {});
    }

  private:
    std::mutex mutex_;
    std::vector<std::string> texts_;
};

class SerialPortsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetNmeaInput();
        SetNavClock(&clock);
    }
    void TearDown() override {
        for (int port = 0; port < kNmeaPortCount; ++port)
            CloseComPort(port);
        SetPortRetriesDriven(false);
        SetNavClock(nullptr);
        resetNmeaInput();
    }
    os::FakeClock clock;
};

TEST_F(SerialPortsTest, SettingsThatCannotBeUsedAreToldOnceAndGetNoThread) {
    Pty pty;
    const struct {
        int port;
        std::string settings;
        std::string told; // "" for a refusal before any port is named
    } cases[] = {
        {0, "COM1:0,n,8,1",
         "port 0: Comport1: ubrukelig innstilling \xAB"
         "COM1:0,n,8,1\xBB "
         "(ugyldig baudrate \xAB"
         "0\xBB)"},
        {1, pty.name + ":48OO,N,8,1",
         "port 1: Comport2: ubrukelig innstilling \xAB" + pty.name +
             ":48OO,N,8,1\xBB (ugyldig baudrate \xAB"
             "48OO\xBB)"},
        {2, "garbage",
         "port 2: Comport3: ubrukelig innstilling \xAB"
         "garbage\xBB (ufullstendig, "
         "ventet enhet:baud,paritet,data,stopp)"},
        {3, pty.name + ":4800,n,9,1",
         "port 3: Comport4: ubrukelig innstilling \xAB" + pty.name +
             ":4800,n,9,1\xBB (ugyldig antall databiter \xAB"
             "9\xBB)"},
        {4, "XYZ7:4800,n,8,1",
         "port 4: Comport5: ubrukelig innstilling \xAB"
         "XYZ7:4800,n,8,1\xBB (ukjent port \xAB"
         "XYZ7\xBB)"},
        {6, pty.name + ":4800,n,8,1", ""},
        {-1, pty.name + ":4800,n,8,1", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        ToldTexts told;
        EXPECT_FALSE(OpenComPort(c.port, c.settings.c_str()));
        EXPECT_EQ(CloseComPort(c.port), -1);
        EXPECT_FALSE(ComPortIsOpen(c.port));
        EXPECT_EQ(told.take(),
                  c.told.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.told});
    }
    EXPECT_FALSE(OpenComPort(2, nullptr));
    for (int port = -1; port <= 6; ++port)
        EXPECT_EQ(CloseComPort(port), -1) << port;
}

// A receiver plugged in 5 s after the start is read within 3 s: with the
// tries driven, each round stands for 2 s; the device appears between the
// rounds of 4 s and 6 s and is read after the round of 6 s.
TEST_F(SerialPortsTest, AReceiverPluggedInLaterIsOpenedAtTheNextTry) {
    SetPortRetriesDriven(true);
    ToldTexts told;
    DeviceLink gps;
    ASSERT_TRUE(OpenComPort(1, (gps.path + ":4800,n,8,1").c_str()));
    EXPECT_FALSE(ComPortIsOpen(1));
    EXPECT_EQ(told.take(),
              std::vector<std::string>{"port 1: Comport2 (" + gps.path + "): finnes ikke"});
    DrivePortRetries(); // 2 s
    DrivePortRetries(); // 4 s
    EXPECT_FALSE(ComPortIsOpen(1));
    EXPECT_EQ(told.take(), std::vector<std::string>{}); // told once

    Pty receiver; // 5 s
    ASSERT_TRUE(gps.pointAt(receiver.name));
    DrivePortRetries(); // 6 s
    EXPECT_TRUE(ComPortIsOpen(1));
    EXPECT_EQ(told.take(),
              std::vector<std::string>{"port 1: Comport2 (" + gps.path + "): \xE5pnet 4800,N,8,1"});
    receiver.send(line("SDDPT,7.5,0.0"));
    EXPECT_TRUE(waitFor([](const NavShared& s) { return s.nav.depth == 7.5f; }, 20000ms));
    EXPECT_EQ(CloseComPort(1), 0);
    EXPECT_EQ(CloseComPort(1), -1);
}

// The same with the clock: the port tries every 2 s by itself. The bound is
// generous; the test waits for the value, not for the time.
TEST_F(SerialPortsTest, AReceiverPluggedInLaterIsReadWithoutBeingDriven) {
    ToldTexts told;
    DeviceLink gps;
    ASSERT_TRUE(OpenComPort(0, (gps.path + ":4800,n,8,1").c_str()));
    Pty receiver;
    ASSERT_TRUE(gps.pointAt(receiver.name));
    bool read = false;
    const auto end = std::chrono::steady_clock::now() + 30s;
    while (!read && std::chrono::steady_clock::now() < end) {
        receiver.send(line("SDDPT,9.5,0.0"));
        read = waitFor([](const NavShared& s) { return s.nav.depth == 9.5f; }, 200ms);
    }
    EXPECT_TRUE(read);
    EXPECT_EQ(told.take(), (std::vector<std::string>{
                               "port 0: Comport1 (" + gps.path + "): finnes ikke",
                               "port 0: Comport1 (" + gps.path + "): \xE5pnet 4800,N,8,1"}));
}

TEST_F(SerialPortsTest, AFileThatIsNoSerialLineIsToldAndTriedAgain) {
    SetPortRetriesDriven(true);
    ToldTexts told;
    ASSERT_TRUE(OpenComPort(1, "/dev/null:4800,n,8,1"));
    DrivePortRetries();
    EXPECT_FALSE(ComPortIsOpen(1));
    EXPECT_EQ(told.take(),
              std::vector<std::string>{"port 1: Comport2 (/dev/null): er ingen seriellport"});
    EXPECT_EQ(CloseComPort(1), 0);
}

TEST_F(SerialPortsTest, ComNamesOpenTheirMappedDevicesAtTheirSettings) {
    Pty third, tenth;
    ASSERT_TRUE(os::setSerialDevicePath(3, third.name));
    ASSERT_TRUE(os::setSerialDevicePath(10, tenth.name));
    ASSERT_TRUE(OpenComPort(2, "COM3:9600,n,8,1"));
    ASSERT_TRUE(OpenComPort(5, "COM10:19200,N,8,2"));
    termios t{};
    ASSERT_EQ(::tcgetattr(third.slave, &t), 0);
    EXPECT_EQ(::cfgetispeed(&t), static_cast<speed_t>(B9600));
    ASSERT_EQ(::tcgetattr(tenth.slave, &t), 0);
    EXPECT_EQ(::cfgetispeed(&t), static_cast<speed_t>(B19200));
    EXPECT_TRUE(t.c_cflag & CSTOPB);
    tenth.send(line("SDDPT,3.5,0.0"));
    EXPECT_TRUE(waitFor([](const NavShared& s) { return s.nav.depth == 3.5f; }, 5000ms));
    EXPECT_EQ(CloseComPort(2), 0);
    EXPECT_EQ(CloseComPort(5), 0);
    os::setSerialDevicePath(3, "");
    os::setSerialDevicePath(10, "");
}

TEST_F(SerialPortsTest, AnIdlePortClosesPromptlyAndHasNoWriter) {
    Pty pty;
    ASSERT_TRUE(OpenComPort(2, (pty.name + ":9600,n,8,1").c_str()));
    SignalPortWriter("$GPRMC,no writer yet\r\n");
    EXPECT_EQ(pty.receive(1, 300ms), "");
    std::this_thread::sleep_for(100ms); // the reader is waiting in its read now
    auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(CloseComPort(2), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 1000ms);
    EXPECT_EQ(CloseComPort(2), -1);
    // Opening twice replaces the first reader.
    ASSERT_TRUE(OpenComPort(2, (pty.name + ":9600,n,8,1").c_str()));
    ASSERT_TRUE(OpenComPort(2, (pty.name + ":4800,n,8,1").c_str()));
    pty.send(line("SDDPT,8.5,0.0"));
    EXPECT_TRUE(waitFor([](const NavShared& s) { return s.nav.depth == 8.5f; }, 5000ms));
    EXPECT_EQ(CloseComPort(2), 0);
}

TEST_F(SerialPortsTest, AReceiverThatComesBackIsReadAgain) {
    SetPortRetriesDriven(true);
    ToldTexts told;
    DeviceLink link;
    auto first = std::make_unique<Pty>();
    ASSERT_TRUE(link.pointAt(first->name));
    ASSERT_TRUE(OpenComPort(4, (link.path + ":4800,n,8,1").c_str()));
    first->send(line("SDDPT,11.0,0.0"));
    ASSERT_TRUE(waitFor([](const NavShared& s) { return s.nav.depth == 11.0f; }, 20000ms));

    // Unplugged: the line hangs up. Plugged in again as another device. The
    // link names the new device before the old one goes: a freed
    // pseudo-terminal number may at once be taken by another process running
    // in parallel, so a reopen through the old name could reach its line.
    Pty second;
    ASSERT_TRUE(link.pointAt(second.name));
    first->hangUp();
    // The reader sees the hang-up, then tries at the next round.
    const std::string lost = "port 4: Comport5 (" + link.path + "): forbindelsen brutt";
    std::vector<std::string> texts;
    const auto end = std::chrono::steady_clock::now() + 20s;
    while (std::find(texts.begin(), texts.end(), lost) == texts.end() &&
           std::chrono::steady_clock::now() < end) {
        for (std::string& t : told.take())
            texts.push_back(std::move(t));
        std::this_thread::sleep_for(5ms);
    }
    DrivePortRetries();
    for (std::string& t : told.take())
        texts.push_back(std::move(t));
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "port 4: Comport5 (" + link.path + "): \xE5pnet 4800,N,8,1", lost,
                         "port 4: Comport5 (" + link.path + "): tilkoblet igjen"}));
    EXPECT_TRUE(ComPortIsOpen(4));
    second.send(line("SDDPT,22.0,0.0"));
    EXPECT_TRUE(waitFor([](const NavShared& s) { return s.nav.depth == 22.0f; }, 20000ms));
    EXPECT_EQ(CloseComPort(4), 0);
}

// The sample track fed in one go on one thread: every committed position lies
// on the track, none jumps, and the corrupted sentences never commit.
TEST(SampleTrackTest, CommitsFollowTheTrack) {
    resetNmeaInput();
    os::FakeClock clock;
    SetNavClock(&clock);
    std::string log = readSampleTrack();
    ASSERT_GT(log.size(), 100000u);
    int commits = 0;
    double lastLat = 0, lastLon = 0;
    std::size_t at = 0;
    while (at < log.size()) {
        std::size_t end = log.find('\n', at);
        end = end == std::string::npos ? log.size() : end + 1;
        int committed = feed(0, std::string_view(log).substr(at, end - at));
        at = end;
        if (!committed) continue;
        NavShared s = NavSnapshot();
        ++commits;
        EXPECT_GT(s.nav.latitude, 60.39);
        EXPECT_LT(s.nav.latitude, 60.47);
        EXPECT_GT(s.nav.longitude, 5.23);
        EXPECT_LT(s.nav.longitude, 5.33);
        if (lastLat != 0) {
            EXPECT_LT(std::fabs(s.nav.latitude - lastLat), 0.003);
            EXPECT_LT(std::fabs(s.nav.longitude - lastLon), 0.006);
        }
        lastLat = s.nav.latitude;
        lastLon = s.nav.longitude;
    }
    // 600 seconds, 20 of them without a fix, the first fix only primes.
    EXPECT_GE(commits, 570) << commits;
    EXPECT_LE(commits, 580) << commits;
    NavShared s = NavSnapshot();
    EXPECT_EQ(s.outputPort, 0);
    EXPECT_NEAR(s.nav.speedOverGround, 14.0, 1e-4);
    EXPECT_GE(s.satelliteCount, 7);
    SetNavClock(nullptr);
    resetNmeaInput();
}

// The sample track written into a pseudo-terminal in chunks of random sizes,
// while a second port sends depth only: the reader threads reach the same
// state as the one-thread feed, the GPS port becomes the output port, and the
// writer sends on it.
TEST_F(SerialPortsTest, EndToEndThroughPseudoTerminals) {
    std::string log = readSampleTrack();
    ASSERT_FALSE(log.empty());
    feed(5, log);
    const NavShared expected = NavSnapshot();
    resetNmeaInput();

    Pty gps, sounder;
    ASSERT_TRUE(OpenComPort(0, (gps.name + ":4800,n,8,1").c_str()));
    ASSERT_TRUE(OpenComPort(1, (sounder.name + ":4800,n,8,1").c_str()));

    std::atomic<bool> stopSounder{false};
    std::thread sounding([&] {
        std::mt19937 rng(7);
        const std::string dbt = line("SDDBT,109.4,f,33.3,M,18.2,F");
        while (!stopSounder) {
            std::uniform_int_distribution<std::size_t> size(1, dbt.size());
            for (std::size_t at = 0; at < dbt.size();) {
                std::size_t n = std::min(size(rng), dbt.size() - at);
                sounder.send(dbt.substr(at, n));
                at += n;
            }
            std::this_thread::sleep_for(1ms);
        }
    });

    std::mt19937 rng(2026);
    std::uniform_int_distribution<std::size_t> size(1, 200);
    for (std::size_t at = 0; at < log.size();) {
        std::size_t n = std::min(size(rng), log.size() - at);
        gps.send(log.substr(at, n));
        at += n;
    }
    bool same = waitFor([&](const NavShared& s) {
        return s.nav.latitude == expected.nav.latitude &&
               s.nav.longitude == expected.nav.longitude &&
               s.parse.seconds == expected.parse.seconds &&
               s.parse.minutes == expected.parse.minutes &&
               s.nav.windDirection == expected.nav.windDirection;
    });
    stopSounder = true;
    sounding.join();
    EXPECT_TRUE(same);
    NavShared s = NavSnapshot();
    EXPECT_EQ(s.outputPort, 0);
    EXPECT_DOUBLE_EQ(s.nav.latitude, expected.nav.latitude);
    EXPECT_DOUBLE_EQ(s.nav.longitude, expected.nav.longitude);
    EXPECT_EQ(s.nav.courseOverGround, expected.nav.courseOverGround);
    EXPECT_EQ(s.nav.speedOverGround, expected.nav.speedOverGround);
    EXPECT_EQ(s.nav.windSpeed, expected.nav.windSpeed);
    EXPECT_EQ(s.lastRawLatitude, expected.lastRawLatitude);
    EXPECT_EQ(s.newFix, 1);
    EXPECT_EQ(s.fixSinceTimeout, 1);
    EXPECT_NE(s.nav.fixCount, 0);

    // The depth port is heard too.
    sounder.send(line("SDDPT,42.0,0.0"));
    EXPECT_TRUE(waitFor([](const NavShared& n) { return n.nav.depth == 42.0f; }, 5000ms));

    // The writer was started by the first committed fix and sends on the GPS port only.
    const std::string out = "$GPRMC,080959,A,6027.900,N,00514.100,E,14.0,330.0,120626,1,W*00\r\n";
    SignalPortWriter(out.c_str());
    EXPECT_EQ(gps.receive(out.size(), 3000ms), out);
    EXPECT_EQ(sounder.receive(1, 200ms), "");

    EXPECT_EQ(CloseComPort(1), 0);
    EXPECT_EQ(CloseComPort(0), 0);
    EXPECT_EQ(CloseComPort(0), -1);
}

} // namespace
