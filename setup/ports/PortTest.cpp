/*
 * TPortTest keeps at most one test port open through TMOpenComm, tracking it in open_ and handle_,
 * with polling tied to the view's Timer1. OpenTestPort always closes the current port first and
 * then opens the new one. Timer1Timer hands any received bytes to text_ and the view. TstCOMClick
 * picks the port under test, CmbChange reopens it with edited fields, and ProbePorts opens each
 * port in turn without polling.
 */
#include "ports/PortTest.h"

#include "os/TMComm.h"
#include "os/asciiText.h"

#include <cstdio>

namespace {

// The read buffer of the test-port library: 256 bytes and a NUL.
constexpr std::size_t kReadBuffer = 257;

} // namespace

TPortTest::~TPortTest() {
    if (open_) TMCloseComm(handle_);
}

void TPortTest::setPolling(bool on) {
    polling_ = on;
    view_.SetTimer1(on);
}

void TPortTest::OpenTestPort(int n, const TComPortRec& record, bool startPolling) {
    if (open_) {
        TMCloseComm(handle_);
        handle_ = 0;
        open_ = false;
        setPolling(false);
    }
    // Only ports 1 to 6 are opened. For any other number, the port stays closed and polling is
    // switched off.
    if (n >= 1 && n <= 6) {
        std::string text = ComDevice(record, n);
        text += ':';
        text += PadBaud(record.Baud);
        text += ',';
        text += record.Parity;
        text +=
            ',' + std::to_string(record.DataBits) + ',' + std::to_string(record.StopBits) + ",X";
        const std::int32_t handle = TMOpenComm(text.c_str());
        // Only a handle from 1 to 999 counts as open.
        open_ = handle > 0 && handle < 1000;
        handle_ = open_ ? handle : 0;
    }
    setPolling(startPolling && open_);
}

void TPortTest::CloseTestPort() {
    if (!open_) return;
    TMCloseComm(handle_);
    handle_ = 0;
    open_ = false;
    setPolling(false);
}

void TPortTest::Timer1Timer() {
    if (!open_) return;
    char buffer[kReadBuffer] = {};
    // The handle goes in as decimal text, and the same buffer then holds the received bytes passed
    // on below.
    std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(handle_));
    const std::int32_t count = TMReadComm(buffer);
    if (count <= 0) return;
    // The count is capped at the buffer's 257 bytes.
    const std::size_t received = static_cast<std::size_t>(count) < kReadBuffer
                                     ? static_cast<std::size_t>(count)
                                     : kReadBuffer;
    text_.AddReceived(buffer, received);
    view_.ShowTestText(text_);
}

void TPortTest::TstCOMClick(int n, const TComPorts& ports) {
    if (n < 1 || n > static_cast<int>(ports.size())) return;
    testPort_ = n;
    OpenTestPort(n, ports[static_cast<std::size_t>(n - 1)], true);
}

bool TPortTest::CmbChange(const TComPorts& ports, std::string_view baud, std::string_view parity,
                          std::string_view dataBits, std::string_view stopBits) {
    if (testPort_ >= 1 && testPort_ <= static_cast<int>(ports.size())) {
        // A copy is edited, so the shown fields do not change ports. The result is true in every
        // case.
        TComPortRec record = ports[static_cast<std::size_t>(testPort_ - 1)];
        ParseComFields(record, baud, parity, dataBits, stopBits);
        OpenTestPort(testPort_, record, true);
    }
    return true;
}

TPortProbe TPortTest::ProbePorts(TComPorts& ports, std::string_view alarmOn) {
    TPortProbe probe;
    for (int n = 1; n <= static_cast<int>(ports.size()); ++n) {
        const std::size_t i = static_cast<std::size_t>(n - 1);
        OpenTestPort(n, ports[i], false);
        const std::string name = "COM" + std::to_string(n);
        probe.Opened[i] = open_;
        // The port named in alarmOn, compared case-insensitively with "COMn", is opened but not
        // marked usable. It is still listed among the alarm items.
        probe.Usable[i] = open_ && !os::equalNoCase(alarmOn, name);
        ports[i].Usable = probe.Usable[i];
        if (open_) probe.AlarmItems.push_back(name);
    }
    // Each OpenTestPort closes the port before it, so only the last one is still open here.
    CloseTestPort();
    return probe;
}
