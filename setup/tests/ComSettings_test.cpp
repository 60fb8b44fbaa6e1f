/*
 * Table test of ParseComSettings and FormatComSettings. Each port setting text is parsed into one
 * record of a six-port set, written back, and parsed again. Parse returns whether the text needed
 * repair. In the table, unreadable or missing fields come back as 4800, N, 8 or 1.
 */
#include "ports/ComSettings.h"
#include "os/tests/ScopedLocale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <string>

namespace {

// n is the port number, 1 to 6. device is what Parse stores in Device, empty when the text names
// the port's own COMn. repaired is Parse's return.
struct Case {
    int n;
    const char* text;
    // The record filled, then the text written back.
    unsigned baud;
    char parity;
    int dataBits;
    int stopBits;
    const char* device;
    bool repaired;
    const char* written;
};

const Case kCases[] = {
    {2, "COM2:4800,N,8,1", 4800, 'N', 8, 1, "", false, "COM2:4800,N,8,1"},
    {2, "COM2:480,N,8,1", 4800, 'N', 8, 1, "", true, "COM2:4800,N,8,1"},
    {2, "COM2:4800", 4800, 'N', 8, 1, "", true, "COM2:4800,N,8,1"},
    {2, "2:9600,e,7,2", 9600, 'E', 7, 2, "", false, "COM2:9600,E,7,2"},
    {2, "COM2:4800,N,0,0", 4800, 'N', 8, 1, "", true, "COM2:4800,N,8,1"},
    {3, "", 4800, 'N', 8, 1, "", false, "COM3:4800,N,8,1"},
    {4, "   ", 4800, 'N', 8, 1, "", false, "COM4:4800,N,8,1"},
    {1, "COM1:4800,None,8,1", 4800, 'N', 8, 1, "", true, "COM1:4800,N,8,1"},
    {1, "COM1:fast,N,8,1", 4800, 'N', 8, 1, "", true, "COM1:4800,N,8,1"},
    {1, "COM1:99999999999,N,8,1", 4800, 'N', 8, 1, "", true, "COM1:4800,N,8,1"},
    {1, "COM1:4800,N,8x,1", 4800, 'N', 8, 1, "", true, "COM1:4800,N,8,1"},
    {1, "COM1:4800,,8,1", 4800, 'N', 8, 1, "", true, "COM1:4800,N,8,1"},
    // The key's port is filled; the device named in the value is kept.
    {3, "COM5:9600,N,8,1", 9600, 'N', 8, 1, "COM5", false, "COM5:9600,N,8,1"},
    {1, "COM9:4800,N,8,1", 4800, 'N', 8, 1, "COM9", false, "COM9:4800,N,8,1"},
    {1, "COM10:19200,N,8,1", 19200, 'N', 8, 1, "COM10", false, "COM10:19200,N,8,1"},
    {2, "/dev/ttyUSB0:4800,n,8,1", 4800, 'N', 8, 1, "/dev/ttyUSB0", false,
     "/dev/ttyUSB0:4800,N,8,1"},
    {4, "com4:4800,N,8,1", 4800, 'N', 8, 1, "", false, "COM4:4800,N,8,1"},
    // No device: the port's own, and the text is repaired.
    {5, "4800,N,8,1", 4800, 'N', 8, 1, "", true, "COM5:4800,N,8,1"},
    {5, ":4800,N,8,1", 4800, 'N', 8, 1, "", true, "COM5:4800,N,8,1"},
    // Blanks around fields; a handshake field is kept.
    {6, " COM6 : 4800 , o , 8 , 2 ", 4800, 'O', 8, 2, "", false, "COM6:4800,O,8,2"},
    {1, "COM1:4800,N,8,1,P", 4800, 'N', 8, 1, "", false, "COM1:4800,N,8,1,P"},
    // Values the serial layer refuses are stored as given.
    {2, "COM2:12345,M,9,3", 12345, 'M', 9, 3, "", false, "COM2:12345,M,9,3"},
};

void runTable() {
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string("Comport") + std::to_string(c.n) + "=" + c.text);
        TComPorts ports;
        // ports[4] is port 5. Its sentinel baud shows whether a parse for another port leaves it
        // alone.
        ports[4].Baud = 38400; // a record the text must not touch
        // Odd ports are parsed as enabled and even ones as disabled, to check the flag that Format
        // hands back.
        const bool enabled = c.n % 2 == 1;
        EXPECT_EQ(ParseComSettings(ports, c.n, c.text, enabled), c.repaired);
        const TComPortRec& r = ports[static_cast<std::size_t>(c.n - 1)];
        EXPECT_EQ(r.Baud, c.baud);
        EXPECT_EQ(r.Parity, c.parity);
        EXPECT_EQ(r.DataBits, c.dataBits);
        EXPECT_EQ(r.StopBits, c.stopBits);
        EXPECT_EQ(r.Device, c.device);
        // Starts opposite to enabled, so the check below proves that Format set it.
        bool enabledAtLoad = !enabled;
        EXPECT_EQ(FormatComSettings(ports, c.n, &enabledAtLoad), c.written);
        EXPECT_EQ(enabledAtLoad, enabled);
        // Port 5's own cases fill ports[4], so the sentinel check is skipped for them.
        if (c.n != 5) {
            EXPECT_EQ(ports[4].Baud, 38400u) << "only the key's port is filled";
        }

        // What was written reads back the same, with nothing to repair.
        TComPorts again;
        EXPECT_FALSE(ParseComSettings(again, c.n, c.written, enabled));
        EXPECT_EQ(FormatComSettings(again, c.n), c.written);
    }
}

TEST(ComSettings, ParseAndFormatTable) {
    runTable();
}

TEST(ComSettings, ParseAndFormatTableUnderADecimalCommaLocale) {
    // Reruns the table with a decimal-comma locale set for LC_ALL. The test fails if neither
    // locale is installed.
    const ostest::ScopedLocale comma({"nb_NO.UTF-8", "de_DE.UTF-8"}, LC_ALL,
                                     ostest::ScopedLocale::CppToo);
    ASSERT_TRUE(comma) << "no decimal-comma locale installed (package locales-all)";
    runTable();
    // Six digits must come out plain under this locale, with no separator.
    EXPECT_EQ(PadBaud(115200), "115200");
}

TEST(ComSettings, PortNumbersOutsideTheSixChangeNothing) {
    TComPorts ports;
    const TComPorts before = ports;
    // 0, 7 and -1 lie outside 1..6: Parse reports no repair, and Format gives an empty text.
    for (int n : {0, 7, -1}) {
        EXPECT_FALSE(ParseComSettings(ports, n, "COM2:480,N,8,1", true));
        EXPECT_EQ(FormatComSettings(ports, n), "");
    }
    // No port record may have changed.
    for (std::size_t i = 0; i < ports.size(); ++i)
        EXPECT_EQ(FormatComSettings(ports, static_cast<int>(i + 1)),
                  FormatComSettings(before, static_cast<int>(i + 1)));
}

TEST(ComSettings, PadBaud) {
    // Zero-padded on the left to five digits: 4800 gives 04800 and 0 gives 00000. Longer numbers
    // are unchanged.
    EXPECT_EQ(PadBaud(4800), "04800");
    EXPECT_EQ(PadBaud(19200), "19200");
    EXPECT_EQ(PadBaud(115200), "115200");
    EXPECT_EQ(PadBaud(0), "00000");
}

} // namespace
