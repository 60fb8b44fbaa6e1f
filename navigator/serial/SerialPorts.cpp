#include "serial/SerialPorts.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "model/NavState.h"
#include "nmea/NmeaInput.h"
#include "nmea/NmeaOutput.h"
#include "os/SerialPort.h"
#include "os/codePage.h"

namespace {

constexpr auto kRetryInterval = std::chrono::milliseconds(kPortRetryMs);
constexpr int kReadWaitMs = 2000;

struct PortSlot {
    os::SerialPort device;
    std::atomic<bool> inService{false}; // written by the opening thread only
    std::thread reader;
    // Under the table's mutex.
    bool stop = false;
    bool waiting = false;         // the reader waits for the device to open
    std::uint64_t triedRound = 0; // the driven round of its last try
    // Written by the opening thread before the reader starts, then by the
    // reader alone until it is joined.
    std::string label; // "COM1 (/dev/ttyUSB0)"
    std::string told;  // the last status text told
    bool everOpened = false;
};

struct Writer {
    std::mutex mutex;
    std::condition_variable wake; // exists before anyone can signal it
    std::string output;           // the text handed over, under mutex
    bool pending = false;
    bool stop = false;
    int port = -1;
    std::thread thread;
};

struct PortTable {
    PortSlot slots[kNmeaPortCount];
    Writer writer;
    // The stop flags, the waits for the device and the driven rounds.
    std::mutex mutex;
    std::condition_variable signal;
    bool retriesDriven = false;
    std::uint64_t round = 0;
    // The status listener, called under its own lock.
    std::mutex listenerMutex;
    TPortStatusListener listener;
    // Threads must be joined before the process ends.
    ~PortTable() {
        for (int port = 0; port < kNmeaPortCount; ++port)
            CloseComPort(port);
    }
};

// Made on first use, so no static initialiser elsewhere can find it unbuilt.
PortTable& ports() {
    static PortTable table;
    return table;
}

bool stopRequested(PortSlot& slot) {
    std::lock_guard<std::mutex> lock(ports().mutex);
    return slot.stop;
}

// The port waits for its device from the current round on.
void startWaiting(PortSlot& slot) {
    PortTable& t = ports();
    std::lock_guard<std::mutex> lock(t.mutex);
    slot.waiting = true;
    slot.triedRound = t.round;
}

// Waits until the next try is due (2 s, or the next driven round); true when
// the port is being stopped instead.
bool waitForNextTry(PortSlot& slot, std::uint64_t& round) {
    PortTable& t = ports();
    std::unique_lock<std::mutex> lock(t.mutex);
    const auto due = std::chrono::steady_clock::now() + kRetryInterval;
    for (;;) {
        if (slot.stop) return true;
        if (t.retriesDriven) {
            if (t.round > slot.triedRound) {
                round = t.round;
                return false;
            }
            t.signal.wait(lock);
        } else if (t.signal.wait_until(lock, due) == std::cv_status::timeout) {
            round = t.round;
            return slot.stop;
        }
    }
}

// Notes a try of the round; a device that opened ends the wait.
void triedAt(PortSlot& slot, std::uint64_t round, bool opened) {
    PortTable& t = ports();
    {
        std::lock_guard<std::mutex> lock(t.mutex);
        if (round > slot.triedRound) slot.triedRound = round;
        if (opened) slot.waiting = false;
    }
    t.signal.notify_all();
}

// Tells a status text once: standard error and the listener.
void tell(int port, PortSlot& slot, const std::string& text) {
    if (text == slot.told) return;
    slot.told = text;
    std::fprintf(stderr, "vardekka: %s\n", os::cp1252ToUtf8(text).c_str());
    PortTable& t = ports();
    std::lock_guard<std::mutex> lock(t.listenerMutex);
    if (t.listener) t.listener(port, text);
}

// "COM1 (/dev/ttyUSB0)" for a COM name, "Comport2 (/dev/pts/3)" for a path.
std::string portLabel(int port, const os::SerialSettings& settings) {
    const std::string path = os::serialDevicePath(settings.device);
    const bool isPath = !settings.device.empty() && settings.device[0] == '/';
    const std::string name = isPath ? "Comport" + std::to_string(port + 1) : settings.device;
    return path.empty() || path == name ? name : name + " (" + path + ")";
}

// Why the device did not open, in the program's words (Windows-1252).
std::string openFailure(const os::SerialPort& device) {
    switch (device.lastErrorNumber()) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return "finnes ikke";
    case EACCES:
    case EPERM:
        return "ingen tilgang";
    case EBUSY:
        return "er i bruk";
    case ENOTTY:
        return "er ingen seriellport";
    default:
        return "kan ikke \xE5pnes (" + device.lastError() + ")";
    }
}

// Why a settings text cannot be used; "" when it can.
std::string settingsRefusal(const char* settings) {
    os::SerialSettings parsed;
    os::SerialSettingsFault fault;
    if (os::parseSerialSettings(settings, parsed, nullptr, &fault)) {
        if (os::serialDevicePath(parsed.device).empty())
            return "ukjent port \xAB" + parsed.device + "\xBB";
        return "";
    }
    const std::string field = "\xAB" + fault.field + "\xBB";
    switch (fault.kind) {
    case os::SerialSettingsFault::Baud:
        return "ugyldig baudrate " + field;
    case os::SerialSettingsFault::Parity:
        return "ugyldig paritet " + field;
    case os::SerialSettingsFault::DataBits:
        return "ugyldig antall databiter " + field;
    case os::SerialSettingsFault::StopBits:
        return "ugyldig antall stoppbiter " + field;
    case os::SerialSettingsFault::Handshake:
        return "ugyldig h\xE5ndtrykk " + field;
    default:
        return "ufullstendig, ventet enhet:baud,paritet,data,stopp";
    }
}

// The device opened: "åpnet 4800,N,8,1" the first time, "tilkoblet igjen"
// (back) after that.
void tellOpened(int port, PortSlot& slot) {
    if (std::exchange(slot.everOpened, true)) {
        tell(port, slot, slot.label + ": tilkoblet igjen");
        return;
    }
    const os::SerialSettings& s = slot.device.settings();
    char line[40];
    std::snprintf(line, sizeof line, "%u,%c,%d,%d", s.baud, s.parity, s.dataBits, s.stopBits);
    tell(port, slot, slot.label + ": \xE5pnet " + line);
}

void stopWriter(int port) {
    Writer& w = ports().writer;
    std::thread thread;
    {
        std::lock_guard<std::mutex> lock(w.mutex);
        if (w.port != port || !w.thread.joinable()) return;
        w.stop = true;
        thread = std::move(w.thread);
    }
    w.wake.notify_all();
    thread.join();
    std::lock_guard<std::mutex> lock(w.mutex);
    w.port = -1;
}

} // namespace

bool OpenComPort(int port, const char* settings) {
    if (port < 0 || port >= kNmeaPortCount || !settings) return false;
    PortTable& t = ports();
    PortSlot& slot = t.slots[port];
    if (slot.inService) CloseComPort(port);
    slot.told.clear();
    slot.everOpened = false;
    const std::string refusal = settingsRefusal(settings);
    if (!refusal.empty()) {
        slot.label = "Comport" + std::to_string(port + 1);
        tell(port, slot,
             slot.label + ": ubrukelig innstilling \xAB" + settings + "\xBB (" + refusal + ")");
        return false;
    }
    os::SerialSettings parsed;
    os::parseSerialSettings(settings, parsed);
    slot.label = portLabel(port, parsed);

    const bool opened = slot.device.open(settings);
    *NmeaPort(port) = NmeaPortState();
    {
        std::lock_guard<std::mutex> lock(t.mutex);
        slot.stop = false;
        slot.waiting = !opened;
        slot.triedRound = t.round;
    }
    if (opened)
        tellOpened(port, slot);
    else
        tell(port, slot, slot.label + ": " + openFailure(slot.device));
    slot.inService = true;
    slot.reader = std::thread(PortReaderThread, port);
    // What the NMEA output builds goes to the output port's writer.
    SetNmeaOutputSink(SignalPortWriter);
    return true;
}

int CloseComPort(int port) {
    if (port < 0 || port >= kNmeaPortCount) return -1;
    PortTable& t = ports();
    PortSlot& slot = t.slots[port];
    if (!slot.inService) return -1;
    {
        std::lock_guard<std::mutex> lock(t.mutex);
        slot.stop = true;
    }
    t.signal.notify_all();
    slot.device.wake();
    if (slot.reader.joinable()) slot.reader.join();
    stopWriter(port);
    slot.device.close();
    {
        std::lock_guard<std::mutex> lock(t.mutex);
        slot.waiting = false;
    }
    t.signal.notify_all(); // a driven round no longer waits for this port
    slot.inService = false;
    return 0;
}

bool ComPortIsOpen(int port) {
    if (port < 0 || port >= kNmeaPortCount) return false;
    PortSlot& slot = ports().slots[port];
    return slot.inService && slot.device.isOpen();
}

bool StartPortWriter(int which) {
    if (which != 0) return false;
    int port = NavSnapshot().outputPort;
    if (port < 0 || port >= kNmeaPortCount || !ports().slots[port].inService) return false;
    Writer& w = ports().writer;
    std::lock_guard<std::mutex> lock(w.mutex);
    if (w.thread.joinable()) return false;
    w.port = port;
    w.stop = false;
    w.pending = false; // a new writer waits for the next output, like a fresh event
    w.thread = std::thread(PortWriterThread);
    return true;
}

void SignalPortWriter(const char* text) {
    Writer& w = ports().writer;
    {
        std::lock_guard<std::mutex> lock(w.mutex);
        w.output = text ? text : "";
        w.pending = true;
    }
    w.wake.notify_all();
}

int PortReaderThread(int port) {
    if (port < 0 || port >= kNmeaPortCount) return 1;
    PortSlot& slot = ports().slots[port];
    NmeaPortState& state = *NmeaPort(port);
    while (!stopRequested(slot)) {
        if (!slot.device.isOpen()) {
            // Not there yet, or gone (an unplugged receiver): try every 2 s.
            std::uint64_t round = 0;
            if (waitForNextTry(slot, round)) break;
            const bool opened = slot.device.reopen();
            if (opened)
                tellOpened(port, slot);
            else
                tell(port, slot, slot.label + ": " + openFailure(slot.device));
            triedAt(slot, round, opened);
            continue;
        }
        long n = slot.device.read(state.readBuffer, kNmeaReadBufferSize, kReadWaitMs);
        if (n < 0) {
            if (stopRequested(slot)) break;
            slot.device.close();
            startWaiting(slot);
            tell(port, slot, slot.label + ": forbindelsen brutt");
            continue;
        }
        if (n == 0) continue;
        state.readCount = static_cast<std::uint32_t>(n);
        if (ParseNmeaBuffer(port) == 1) {
            // The first committed fix chose the output port: its writer
            // starts before the fix is marked, so whoever sees the mark finds
            // the writer running.
            StartPortWriter(0);
            UpdateNavShared([](NavShared& s) {
                s.newFix = 1;
                s.fixSinceTimeout = 1;
                ++s.nav.fixCount;
            });
        }
    }
    return 1;
}

int PortWriterThread() {
    Writer& w = ports().writer;
    std::string text;
    for (;;) {
        int port;
        {
            std::unique_lock<std::mutex> lock(w.mutex);
            w.wake.wait(lock, [&] { return w.pending || w.stop; });
            if (w.stop) break;
            w.pending = false;
            text = w.output;
            port = w.port;
        }
        if (!text.empty() && port >= 0 && port < kNmeaPortCount)
            ports().slots[port].device.write(text.data(), text.size()); // a failed write is dropped
    }
    return 1;
}

void SetPortStatusListener(TPortStatusListener listener) {
    PortTable& t = ports();
    std::lock_guard<std::mutex> lock(t.listenerMutex);
    t.listener = std::move(listener);
}

void SetPortRetriesDriven(bool driven) {
    PortTable& t = ports();
    {
        std::lock_guard<std::mutex> lock(t.mutex);
        t.retriesDriven = driven;
    }
    t.signal.notify_all();
}

void DrivePortRetries() {
    PortTable& t = ports();
    std::unique_lock<std::mutex> lock(t.mutex);
    const std::uint64_t target = ++t.round;
    t.signal.notify_all();
    t.signal.wait(lock, [&] {
        for (const PortSlot& slot : t.slots)
            if (slot.waiting && !slot.stop && slot.triedRound < target) return false;
        return true;
    });
}
