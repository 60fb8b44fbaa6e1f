/*
 * Implements both lock kinds with open-file-description locks on files in the per-user runtime
 * folder. Each lock object opens its lock file and tries a write lock without waiting. It keeps
 * the descriptor only on success, because closing the descriptor drops the lock. PresenceLock also
 * binds a datagram socket beside its lock file: requestActivation sends single bytes to it and
 * takeActivationRequests drains them. PresenceLock also writes its process id into the lock file
 * for presenceLockHolder. The free query functions only test a lock with F_OFD_GETLK and never
 * take it.
 */
#include "os/instanceLocks.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace os {

namespace {

// Letters, digits, '-', '.' and '_' stay as they are; every other byte becomes '%' plus two
// capital hex digits. For example, "Nav 1" gives "Nav%201", and '/' or '@' in a title can never
// appear unencoded in the file name.
std::string percentEncoded(const std::string& text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char ch : text) {
        const auto b = static_cast<unsigned char>(ch);
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') ||
            b == '-' || b == '.' || b == '_') {
            out += ch;
        } else {
            out += '%';
            out += kHex[b >> 4];
            out += kHex[b & 15];
        }
    }
    return out;
}

// 64-bit FNV-1a of the text, as 16 hex digits.
std::string hashText(const std::string& text) {
    // The fixed 16-digit result keeps the file name short and free of '/', whatever the length or
    // content of the name.
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (char ch : text) {
        h ^= static_cast<unsigned char>(ch);
        h *= 0x100000001b3ull;
    }
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
    return out;
}

int openLockFile(const std::string& path) {
    // O_NOFOLLOW refuses a symbolic link planted at the lock path. O_CREAT with 0600 makes the
    // file at its first use; its content plays no part in the lock.
    return ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
}

flock wholeFile(short type) {
    flock lock{};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return lock; // start 0, length 0: the whole file; pid 0 as OFD locks need
}

// Takes the lock on an open lock file without waiting.
LockResult lockFile(int fd) {
    flock lock = wholeFile(F_WRLCK);
    // EAGAIN or EACCES report a conflicting lock; any other error means the lock could not be
    // tried at all.
    if (::fcntl(fd, F_OFD_SETLK, &lock) == 0) return LockResult::Acquired;
    return errno == EAGAIN || errno == EACCES ? LockResult::HeldElsewhere : LockResult::Failed;
}

// Whether anyone holds the lock of the file at `path`, without taking it.
bool isLocked(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    // A missing file means nobody holds the lock, since every holder creates the file.
    if (fd < 0) return false;
    flock lock = wholeFile(F_WRLCK);
    // F_OFD_GETLK leaves l_type at F_UNLCK when the write lock could be taken; any other type
    // means another open file holds a lock. That includes one opened by this process, since this
    // descriptor is a new open file description.
    const bool held = ::fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

bool socketAddress(const std::string& path, sockaddr_un& address) {
    address = sockaddr_un{};
    address.sun_family = AF_UNIX;
    // sun_path must also hold the NUL; a cut path would name another socket, so a path that does
    // not fit is refused.
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

std::string presenceBase(const std::string& title) {
    const std::string folder = runtimeFolder();
    if (folder.empty()) return "";
    const std::string desktop = desktopName();
    // "@" never stands unencoded in either part, so no two pairs share a name.
    return folder + "window-" + percentEncoded(title) +
           (desktop.empty() ? "" : "@" + percentEncoded(desktop));
}

} // namespace

std::string desktopName() {
    const char* x = std::getenv("DISPLAY");
    if (x && *x) {
        std::string display = x;
        // ":0.1" and ":0" are the one display :0.
        const std::size_t colon = display.rfind(':');
        // rfind takes the last ':', so dots in a host name stay, and "box.local:0.1" becomes
        // "box.local:0".
        if (colon != std::string::npos) {
            const std::size_t dot = display.find('.', colon);
            if (dot != std::string::npos) display.erase(dot);
        }
        return display;
    }
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return wayland && *wayland ? wayland : "";
}

std::string runtimeFolder() {
    std::string folder;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // Only an absolute value is used; an empty or relative one falls back to the temporary folder.
    if (runtime && runtime[0] == '/') {
        folder = std::string(runtime) + "/solvanor";
    } else {
        const char* tmp = std::getenv("TMPDIR");
        folder = std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/solvanor-" +
                 std::to_string(::getuid());
    }
    // An existing entry is accepted here; the checks below decide whether it may be used.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return "";
    struct stat st;
    // lstat does not follow links, so a symbolic link to someone else's folder fails the folder
    // test.
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return "";
    // The mask drops the type bits, so any permissions other than exactly 0700 are narrowed, and
    // the folder is refused if that fails.
    if ((st.st_mode & 07777) != 0700 && ::chmod(folder.c_str(), 0700) != 0) return "";
    return folder + "/";
}

SingleInstanceLock::~SingleInstanceLock() {
    release();
}

void SingleInstanceLock::release() {
    // Closing the only descriptor of this open file description drops the lock.
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

LockResult SingleInstanceLock::acquire(const std::string& name) {
    release();
    const std::string folder = runtimeFolder();
    if (folder.empty()) return LockResult::Failed;
    const int fd = openLockFile(folder + "instance-" + hashText(name) + ".lock");
    if (fd < 0) return LockResult::Failed;
    const LockResult result = lockFile(fd);
    if (result == LockResult::Acquired)
        fd_ = fd;
    else
        ::close(fd);
    return result;
}

PresenceLock::~PresenceLock() {
    release();
}

void PresenceLock::release() {
    if (socket_ >= 0) {
        ::unlink(socketPath_.c_str()); // ours while the lock is held
        ::close(socket_);
    }
    if (fd_ >= 0) ::close(fd_);
    // Both descriptors are marked closed, so a second release or the destructor closes nothing
    // twice.
    socket_ = fd_ = -1;
    socketPath_.clear();
}

LockResult PresenceLock::acquire(const std::string& title) {
    release();
    if (title.empty()) return LockResult::Failed;
    const std::string base = presenceBase(title);
    sockaddr_un address;
    // The socket name is checked before the lock file is created, so a title too long for a socket
    // leaves no file behind.
    if (base.empty() || !socketAddress(base + ".sock", address)) return LockResult::Failed;
    const int fd = openLockFile(base + ".lock");
    if (fd < 0) return LockResult::Failed;
    const LockResult result = lockFile(fd);
    if (result != LockResult::Acquired) {
        ::close(fd);
        return result;
    }
    // Holding the lock, any socket of that name was left by a holder that ended.
    ::unlink(address.sun_path);
    // The socket is non-blocking, so draining it in takeActivationRequests can never stall the
    // event loop.
    const int s = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (s < 0 || ::bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if (s >= 0) ::close(s);
        ::close(fd);
        return LockResult::Failed;
    }
    // Who holds it, for the message of a second start.
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Truncating first keeps an older, longer text from staying after the new process id.
    const bool noted =
        ::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.data(), pid.size(), 0) == ssize_t(pid.size());
    (void)noted; // the lock holds all the same; only that message loses the process
    fd_ = fd;
    socket_ = s;
    socketPath_ = address.sun_path;
    return LockResult::Acquired;
}

int PresenceLock::takeActivationRequests() {
    if (socket_ < 0) return 0;
    int count = 0;
    // Each datagram counts as one request, whatever its size. The loop ends when recv fails, which
    // it does with EAGAIN once the queue is empty.
    char byte[16];
    while (::recv(socket_, byte, sizeof byte, MSG_DONTWAIT) >= 0)
        ++count;
    return count;
}

std::string presenceLockPath(const std::string& title) {
    const std::string base = title.empty() ? "" : presenceBase(title);
    return base.empty() ? "" : base + ".lock";
}

long presenceLockHolder(const std::string& title) {
    const std::string path = presenceLockPath(title);
    // The file is read only while it is locked, so a process id left by a holder that ended gives
    // 0.
    if (path.empty() || !isLocked(path)) return 0;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return 0;
    char text[24] = {};
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    long pid = 0;
    // Only the leading digits are read, so "4711\n" gives 4711; the cap stops the sum before a
    // long can overflow.
    for (ssize_t i = 0; i < n && text[i] >= '0' && text[i] <= '9' && pid < 1'000'000'000; ++i)
        pid = pid * 10 + (text[i] - '0');
    return pid;
}

bool isWindowPresent(const char* title) {
    if (!title || !*title) return false;
    const std::string base = presenceBase(title);
    return !base.empty() && isLocked(base + ".lock");
}

bool isWindowPresent(const std::string& title) {
    return isWindowPresent(title.c_str());
}

bool requestActivation(const std::string& title) {
    if (title.empty()) return false;
    const std::string base = presenceBase(title);
    sockaddr_un address;
    if (base.empty() || !socketAddress(base + ".sock", address)) return false;
    const int s = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (s < 0) return false;
    const char request = 1;
    // MSG_DONTWAIT means a holder that is not reading never blocks the sender. With no socket
    // bound, sendto fails, and the result is false.
    const ssize_t n = ::sendto(s, &request, 1, MSG_DONTWAIT,
                               reinterpret_cast<const sockaddr*>(&address), sizeof address);
    // A full queue already holds requests the holder has yet to see.
    const bool delivered = n == 1 || (n < 0 && errno == EAGAIN);
    ::close(s);
    return delivered;
}

} // namespace os
