/*
 * Turns a settings text such as "COM1:4800,n,8,1" into SerialSettings, maps COM names to device
 * paths and runs SerialPort on a non-blocking descriptor. openLocked parses text_, resolves the
 * path through serialDevicePath and its mutex-guarded table, opens the device and applies
 * setRawTermios. read() waits in poll on both the line and a self-pipe that wake() writes to, so
 * another thread can cut a wait short. Writes, open, close and purge take mutex_, while read()
 * only loads fd_.
 */
#include "os/SerialPort.h"

#include "os/asciiText.h"
#include "os/platformFile.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace os {

namespace {

// Both the parser's check and setRawTermios search kBaudRates, so a rate is accepted only if it
// also has a termios speed code.
struct BaudEntry {
    unsigned rate;
    speed_t code;
};

constexpr BaudEntry kBaudRates[] = {
    {50, B50},       {75, B75},         {110, B110},       {134, B134},       {150, B150},
    {200, B200},     {300, B300},       {600, B600},       {1200, B1200},     {1800, B1800},
    {2400, B2400},   {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},
    {57600, B57600}, {115200, B115200}, {230400, B230400}, {460800, B460800}, {921600, B921600},
};

// A whole field of decimal digits; false for anything else or an overflow.
bool parseUnsigned(const std::string& field, unsigned& value) {
    // At most nine digits keeps v below 10^9, so with a 32-bit unsigned the multiply never wraps;
    // "0004800" still passes.
    if (field.empty() || field.size() > 9) return false;
    unsigned v = 0;
    for (char c : field) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + static_cast<unsigned>(c - '0');
    }
    value = v;
    return true;
}

bool fail(std::string* error, const std::string& message) {
    if (error) *error = message;
    return false;
}

bool refuse(std::string* error, SerialSettingsFault* fault, SerialSettingsFault::Kind kind,
            const std::string& field, const std::string& message) {
    if (fault) *fault = SerialSettingsFault{kind, field};
    return fail(error, message);
}

// Never destroyed: a reader may reopen its line while the process ends.
std::mutex& deviceTableMutex() {
    static auto* m = new std::mutex;
    return *m;
}

std::array<std::string, 100>& deviceTable() {
    // Index n holds the override for COMn; slot 0 is never used because comNumber returns 0 for
    // any name that is not a COM name. Never destroyed, like its mutex.
    static auto* table = new std::array<std::string, 100>;
    return *table;
}

// "COMn" with n 1 to 99 (case-insensitive); 0 for anything else.
int comNumber(const std::string& device) {
    // Only four or five characters pass, so "COM100" is refused; the device[3] check refuses
    // "COM05" even though it parses as 5.
    if (device.size() < 4 || device.size() > 5) return 0;
    if (!startsWithNoCase(device, "COM")) return 0;
    unsigned n = 0;
    if (!parseUnsigned(device.substr(3), n) || n < 1 || n > 99 || device[3] == '0') return 0;
    return static_cast<int>(n);
}

} // namespace

bool parseSerialSettings(const char* text, SerialSettings& out, std::string* error,
                         SerialSettingsFault* fault) {
    using K = SerialSettingsFault::Kind;
    if (fault) *fault = SerialSettingsFault{};
    if (!text) return refuse(error, fault, K::Form, "", "no serial settings");
    std::string s(text);
    // Only the first colon splits, so everything after it, colons included, is field text.
    std::size_t colon = s.find(':');
    if (colon == std::string::npos)
        return refuse(error, fault, K::Form, s, "serial settings without \":\": " + s);
    SerialSettings r;
    r.device = trimSpace(std::string_view(s).substr(0, colon));
    if (r.device.empty())
        return refuse(error, fault, K::Form, s, "serial settings without a device: " + s);

    std::string fields[6];
    int count = 0;
    std::size_t start = colon + 1;
    // Stops at six so a sixth field makes count 6 and fails the check below; with no further
    // comma, comma - start is huge and substr takes the rest. Example: "COM1:4800,n,8,1" gives
    // fields 4800, n, 8, 1 and count 4.
    while (count < 6) {
        std::size_t comma = s.find(',', start);
        fields[count++] = trimSpace(std::string_view(s).substr(start, comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (count < 4 || count > 5)
        return refuse(error, fault, K::Form, s,
                      "serial settings need rate, parity, data and stop bits: " + s);

    unsigned baud = 0;
    if (!parseUnsigned(fields[0], baud))
        return refuse(error, fault, K::Baud, fields[0], "bad baud rate: " + fields[0]);
    bool known = false;
    for (const BaudEntry& e : kBaudRates)
        known = known || e.rate == baud;
    if (!known)
        return refuse(error, fault, K::Baud, fields[0], "unsupported baud rate: " + fields[0]);
    r.baud = baud;

    // The letter is stored upper-cased, so setRawTermios only tests 'O', 'E', 'M' and 'S'; 'N'
    // falls to its default.
    if (fields[1].size() != 1 || !std::strchr("NOEMS", upperAscii(fields[1][0])))
        return refuse(error, fault, K::Parity, fields[1], "bad parity: " + fields[1]);
    r.parity = upperAscii(fields[1][0]);

    unsigned bits = 0;
    if (!parseUnsigned(fields[2], bits) || bits < 5 || bits > 8)
        return refuse(error, fault, K::DataBits, fields[2], "bad data bits: " + fields[2]);
    r.dataBits = static_cast<int>(bits);

    if (!parseUnsigned(fields[3], bits) || (bits != 1 && bits != 2))
        return refuse(error, fault, K::StopBits, fields[3], "bad stop bits: " + fields[3]);
    r.stopBits = static_cast<int>(bits);

    if (count == 5) {
        // A field longer than one character becomes 0 and fails the test, so "XX" is refused;
        // without a fifth field handshake keeps its default 0.
        char h = fields[4].size() == 1 ? upperAscii(fields[4][0]) : 0;
        if (h != 'X' && h != 'P')
            return refuse(error, fault, K::Handshake, fields[4], "bad handshake: " + fields[4]);
        r.handshake = h;
    }
    // out is assigned only here, so a refused text leaves it as it was.
    out = r;
    return true;
}

std::string serialDevicePath(const std::string& device) {
    if (!device.empty() && device[0] == '/') return device;
    int n = comNumber(device);
    if (n == 0) return std::string();
    {
        std::lock_guard<std::mutex> lock(deviceTableMutex());
        // The lock covers only the table read; platformPortPath is called outside it.
        const std::string& mapped = deviceTable()[static_cast<std::size_t>(n)];
        if (!mapped.empty()) return mapped;
    }
    const std::string configured = platformPortPath(n);
    // COM numbers start at 1 and ttyS devices at 0: COM1 with no override and no configured path
    // gives /dev/ttyS0.
    return configured.empty() ? "/dev/ttyS" + std::to_string(n - 1) : configured;
}

bool setSerialDevicePath(int n, const std::string& path) {
    if (n < 1 || n > 99) return false;
    std::lock_guard<std::mutex> lock(deviceTableMutex());
    deviceTable()[static_cast<std::size_t>(n)] = path;
    return true;
}

void setRawTermios(const SerialSettings& settings, termios& t) {
    ::cfmakeraw(&t);
    // A rate missing from kBaudRates leaves B4800.
    speed_t code = B4800;
    for (const BaudEntry& e : kBaudRates)
        if (e.rate == settings.baud) code = e.code;
    ::cfsetispeed(&t, code);
    ::cfsetospeed(&t, code);
    // Every flag set below is cleared first, so nothing from the line's earlier setup survives.
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    t.c_cflag |= CLOCAL | CREAD;
    static constexpr tcflag_t kSizes[] = {CS5, CS6, CS7, CS8};
    // kSizes is indexed by dataBits - 5, so 7 data bits picks CS7; an out-of-range count falls
    // back to CS8.
    t.c_cflag |=
        settings.dataBits >= 5 && settings.dataBits <= 8 ? kSizes[settings.dataBits - 5] : CS8;
    if (settings.stopBits == 2) t.c_cflag |= CSTOPB;
    switch (settings.parity) {
    case 'O':
        t.c_cflag |= PARENB | PARODD;
        break;
    case 'E':
        t.c_cflag |= PARENB;
        break;
    // CMSPAR makes the parity bit fixed: with PARODD it is always 1 (mark), without it always 0
    // (space).
    case 'M':
        t.c_cflag |= PARENB | PARODD | CMSPAR;
        break;
    case 'S':
        t.c_cflag |= PARENB | CMSPAR;
        break;
    default:
        break;
    }
    t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    if (settings.handshake == 'X') t.c_iflag |= IXON | IXOFF;
    if (settings.handshake == 'P') t.c_cflag |= CRTSCTS;
    // With VMIN and VTIME at 0 a read returns at once with whatever is queued; all waiting is done
    // by poll in SerialPort::read.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
}

SerialPort::~SerialPort() {
    close();
    // The wake pipe outlives close() and reopen(), so only the destructor closes it.
    for (int& fd : wakePipe_)
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
}

bool SerialPort::ensureWakePipe() {
    // Made once per port and then reused; non-blocking so wake() never blocks on a full pipe and
    // read() can drain it until empty.
    if (wakePipe_[0] >= 0) return true;
    return ::pipe2(wakePipe_, O_NONBLOCK | O_CLOEXEC) == 0;
}

bool SerialPort::open(const std::string& settingsText) {
    std::lock_guard<std::mutex> lock(mutex_);
    closeLocked();
    // text_ is kept even if the open fails, so reopen() retries the same text.
    text_ = settingsText;
    return openLocked();
}

bool SerialPort::reopen() {
    std::lock_guard<std::mutex> lock(mutex_);
    closeLocked();
    return openLocked();
}

bool SerialPort::openLocked() {
    SerialSettings s;
    std::string why;
    // Reset first so a text refused by the parser or the device map leaves 0.
    errorNumber_ = 0;
    if (!parseSerialSettings(text_.c_str(), s, &why)) {
        error_ = why;
        return false;
    }
    settings_ = s;
    std::string path = serialDevicePath(s.device);
    if (path.empty()) {
        error_ = "unknown serial device: " + s.device;
        return false;
    }
    if (!ensureWakePipe()) {
        errorNumber_ = errno;
        error_ = std::string("cannot make a wake-up pipe: ") + std::strerror(errno);
        return false;
    }
    // With O_NONBLOCK, reads and writes return EAGAIN instead of blocking; write() then waits in
    // poll, and read() reads only after poll reports input.
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        errorNumber_ = errno;
        error_ = path + ": " + std::strerror(errno);
        return false;
    }
    // No sharing: other processes cannot open the line while we hold it.
    (void)::ioctl(fd, TIOCEXCL);

    termios t{};
    if (::tcgetattr(fd, &t) != 0) {
        errorNumber_ = errno;
        error_ = path + ": not a serial line: " + std::strerror(errno);
        ::close(fd);
        return false;
    }
    setRawTermios(s, t);
    if (::tcsetattr(fd, TCSANOW, &t) != 0) {
        errorNumber_ = errno;
        error_ = path + ": cannot set the line: " + std::strerror(errno);
        ::close(fd);
        return false;
    }
    // Raise DTR and RTS; pseudo-terminals have no modem lines and refuse this.
    int lines = TIOCM_DTR | TIOCM_RTS;
    (void)::ioctl(fd, TIOCMBIS, &lines);
    // fd_ is set only once the line is fully set up, so read() never sees a half-configured
    // descriptor.
    fd_ = fd;
    error_.clear();
    return true;
}

void SerialPort::close() {
    std::lock_guard<std::mutex> lock(mutex_);
    closeLocked();
}

void SerialPort::closeLocked() {
    // exchange makes the port look closed to read() before teardown, and a second close finds -1
    // and returns.
    int fd = fd_.exchange(-1);
    if (fd < 0) return;
    int lines = TIOCM_DTR | TIOCM_RTS;
    (void)::ioctl(fd, TIOCMBIC, &lines);
    (void)::tcflush(fd, TCIOFLUSH);
    // The exclusive mark belongs to the line, not to our descriptor: it would
    // outlive the close while anyone else keeps the line open and refuse every
    // later open, our own reopen included.
    (void)::ioctl(fd, TIOCNXCL);
    ::close(fd);
}

bool SerialPort::isOpen() const {
    return fd_.load() >= 0;
}

long SerialPort::read(char* buffer, std::size_t size, int timeoutMs) {
    int fd = fd_.load();
    if (fd < 0) return -1;
    pollfd p[2] = {{fd, POLLIN, 0}, {wakePipe_[0], POLLIN, 0}};
    // A negative timeout polls without waiting; an interrupted poll counts as a time-out.
    int r = ::poll(p, 2, timeoutMs < 0 ? 0 : timeoutMs);
    if (r < 0) return errno == EINTR ? 0 : -1;
    // The pipe is drained completely so several wake() calls make only one read return 0; line
    // input that arrived at the same time is still read below.
    if (p[1].revents & POLLIN) {
        char drain[16];
        while (::read(wakePipe_[0], drain, sizeof drain) > 0) {
        }
        if (!(p[0].revents & POLLIN)) return 0;
    }
    if (r == 0) return 0;
    if (p[0].revents & POLLIN) {
        ssize_t n = ::read(fd, buffer, size);
        if (n > 0) return static_cast<long>(n);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) return 0;
        return -1; // end of file: the other side hung up
    }
    if (p[0].revents & (POLLHUP | POLLERR | POLLNVAL)) return -1;
    return 0;
}

bool SerialPort::write(const char* data, std::size_t size, int timeoutMs) {
    // The mutex is held for the whole write, poll waits included, so two writers never interleave
    // their bytes and close() waits until the write ends.
    std::lock_guard<std::mutex> lock(mutex_);
    const int fd = fd_.load();
    if (fd < 0) return false;
    std::size_t done = 0;
    while (done < size) {
        ssize_t n = ::write(fd, data + done, size - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        // A return of 0 or EAGAIN falls through to poll for room; timeoutMs applies to each wait,
        // not to the whole write.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) return false;
        pollfd p{fd, POLLOUT, 0};
        int r = ::poll(&p, 1, timeoutMs);
        if (r <= 0 || (p.revents & (POLLERR | POLLHUP | POLLNVAL))) return false;
    }
    return true;
}

void SerialPort::purge() {
    std::lock_guard<std::mutex> lock(mutex_);
    const int fd = fd_.load();
    if (fd >= 0) (void)::tcflush(fd, TCIOFLUSH);
}

void SerialPort::wake() {
    std::lock_guard<std::mutex> lock(mutex_);
    // When the pipe is full the byte is dropped, but the unread bytes already there still wake the
    // reader.
    if (wakePipe_[1] >= 0) {
        char c = 1;
        (void)!::write(wakePipe_[1], &c, 1);
    }
}

} // namespace os
