/*
 * Checks the locks that keep one copy of a program, and one window title per desktop, running, all
 * kept in a per-user runtime folder. It also checks the socket through which another copy asks the
 * holder to come forward. A forked child holds the locks so their release on process death can be
 * seen. The fixture points the runtime folder at a temporary one and hides any desktop.
 */
#include "os/instanceLocks.h"

#include "os/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using os::LockResult;
using ostest::TempFolder;

// Every test gets its own runtime folder, so parallel runs never meet.
class InstanceLocks : public ::testing::Test {
  protected:
    // The three variables are saved before they change, so TearDown can restore them.
    void SetUp() override {
        for (const char* name : {"XDG_RUNTIME_DIR", "DISPLAY", "WAYLAND_DISPLAY"})
            if (const char* old = std::getenv(name)) saved.emplace_back(name, old);
        ::setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
        // No desktop unless a test chooses one.
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
    }
    // All three are unset first, so a variable that was unset before the test ends unset again.
    void TearDown() override {
        for (const char* name : {"XDG_RUNTIME_DIR", "DISPLAY", "WAYLAND_DISPLAY"})
            ::unsetenv(name);
        for (const auto& [name, value] : saved)
            ::setenv(name.c_str(), value.c_str(), 1);
    }
    TempFolder dir;
    std::vector<std::pair<std::string, std::string>> saved;
};

// A child process that takes both kinds of lock and then waits to be killed.
pid_t startHolder(const std::string& name, const std::string& title) {
    // The pipe makes the parent wait until the child holds both locks or has failed. If the child
    // dies or fork fails, read sees end of file, so held is false.
    int ready[2];
    if (::pipe(ready) != 0) return -1;
    const pid_t pid = ::fork();
    // The child never returns into the test; it keeps the locks until it is killed.
    if (pid == 0) {
        ::close(ready[0]);
        os::SingleInstanceLock instance;
        os::PresenceLock presence;
        const bool held = instance.acquire(name) == LockResult::Acquired &&
                          presence.acquire(title) == LockResult::Acquired;
        const char answer = held ? 'y' : 'n';
        (void)!::write(ready[1], &answer, 1);
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char answer = 0;
    const bool held = ::read(ready[0], &answer, 1) == 1 && answer == 'y';
    ::close(ready[0]);
    // A child that could not lock is killed and reaped so that none is left running; a failed fork
    // has pid -1 and gives -1.
    if (!held && pid > 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        return -1;
    }
    return pid;
}

// SIGKILL gives the holder no chance to clean up, so the locks are seen to come free only because
// the process ended.
TEST_F(InstanceLocks, AHolderThatDiesLeavesNoLockBehind) {
    const std::string name = "/opt/solvanor/bin/ostrel";
    const std::string title = "Solvanor V lite";
    EXPECT_FALSE(os::isWindowPresent(title));

    const pid_t holder = startHolder(name, title);
    ASSERT_GT(holder, 0);
    os::SingleInstanceLock instance;
    os::PresenceLock presence;
    EXPECT_EQ(instance.acquire(name), LockResult::HeldElsewhere);
    EXPECT_TRUE(os::isWindowPresent(title));
    EXPECT_TRUE(os::isWindowPresent(title.c_str()));
    // A title matches only as a whole: "Solvanor V" is not "Solvanor V lite".
    EXPECT_FALSE(os::isWindowPresent("Solvanor V"));
    EXPECT_EQ(presence.acquire(title), LockResult::HeldElsewhere);
    EXPECT_EQ(presence.activationFd(), -1);
    EXPECT_TRUE(os::requestActivation(title));
    // Asking does not take the lock: the holder still holds it.
    EXPECT_TRUE(os::isWindowPresent(title));

    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    EXPECT_FALSE(os::isWindowPresent(title));
    EXPECT_FALSE(os::requestActivation(title)) << "nobody listens on the stale socket";
    EXPECT_EQ(instance.acquire(name), LockResult::Acquired);
    EXPECT_EQ(presence.acquire(title), LockResult::Acquired);
    EXPECT_TRUE(os::isWindowPresent(title));
    // The new holder's socket starts empty; the request sent to the dead holder is not counted.
    EXPECT_EQ(presence.takeActivationRequests(), 0) << "the dead holder's request is gone";

    // A second object in this process is refused as well.
    os::SingleInstanceLock second;
    // The lock refuses a second object even in the same process, until the first one releases it.
    EXPECT_EQ(second.acquire(name), LockResult::HeldElsewhere);
    instance.release();
    EXPECT_EQ(second.acquire(name), LockResult::Acquired);
}

TEST_F(InstanceLocks, ARequestMakesTheDescriptorReadable) {
    os::PresenceLock presence;
    // The space, slash, colon and byte F8 are percent-encoded in the file names checked below.
    const std::string title = "Solvanor 3D/View: \xF8";
    ASSERT_EQ(presence.acquire(title), LockResult::Acquired);
    ASSERT_GE(presence.activationFd(), 0);
    pollfd p{presence.activationFd(), POLLIN, 0};
    EXPECT_EQ(::poll(&p, 1, 0), 0);
    EXPECT_TRUE(os::requestActivation(title));
    EXPECT_TRUE(os::requestActivation(title));
    EXPECT_EQ(::poll(&p, 1, 1000), 1);
    // Each request counts once, and taking them empties the descriptor again.
    EXPECT_EQ(presence.takeActivationRequests(), 2);
    EXPECT_EQ(presence.takeActivationRequests(), 0);
    EXPECT_EQ(::poll(&p, 1, 0), 0);

    presence.release();
    EXPECT_FALSE(os::isWindowPresent(title));
    // release removes the socket but leaves the lock file.
    EXPECT_FALSE(
        std::filesystem::exists(dir / "solvanor/window-Solvanor%203D%2FView%3A%20%F8.sock"));
    EXPECT_TRUE(
        std::filesystem::exists(dir / "solvanor/window-Solvanor%203D%2FView%3A%20%F8.lock"));

    EXPECT_EQ(presence.acquire(""), LockResult::Failed);
    EXPECT_FALSE(os::isWindowPresent(""));
    EXPECT_FALSE(os::isWindowPresent(static_cast<const char*>(nullptr)));
    // Two hundred characters make the socket path longer than a Unix socket address can hold.
    EXPECT_EQ(presence.acquire(std::string(200, 'x')), LockResult::Failed)
        << "socket name too long";
}

TEST_F(InstanceLocks, OnlyTheUsersOwnRuntimeFolderIsUsed) {
    // The folder is made with mode 0700, and a wider mode found later is narrowed back.
    EXPECT_EQ(os::runtimeFolder(), dir / "solvanor/");
    struct stat st;
    ASSERT_EQ(::stat((dir / "solvanor").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    ASSERT_EQ(::chmod((dir / "solvanor").c_str(), 0755), 0);
    EXPECT_EQ(os::runtimeFolder(), dir / "solvanor/");
    ASSERT_EQ(::stat((dir / "solvanor").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u) << "narrowed again";

    // A link, even to a folder of our own, is refused.
    std::filesystem::remove_all(dir / "solvanor");
    std::filesystem::create_directory(dir / "elsewhere");
    ASSERT_EQ(::symlink("elsewhere", (dir / "solvanor").c_str()), 0);
    EXPECT_EQ(os::runtimeFolder(), "");
    os::SingleInstanceLock instance;
    os::PresenceLock presence;
    EXPECT_EQ(instance.acquire("x"), LockResult::Failed);
    EXPECT_EQ(presence.acquire("x"), LockResult::Failed);
    EXPECT_FALSE(std::filesystem::exists(dir / "elsewhere/window-x.lock"));

    // Someone else's folder is refused.
    std::filesystem::remove(dir / "solvanor");
    std::filesystem::create_directory(dir / "solvanor");
    // Giving a folder to another user needs administrator rights; without them the test ends here,
    // so the TMPDIR check below runs only with them.
    if (::chown((dir / "solvanor").c_str(), ::getuid() + 1, ::getgid()) != 0)
        GTEST_SKIP() << "cannot give a folder away without administrator rights";
    EXPECT_EQ(os::runtimeFolder(), "");
    EXPECT_EQ(instance.acquire("x"), LockResult::Failed);

    // Without $XDG_RUNTIME_DIR the folder lies in the temporary folder.
    ::unsetenv("XDG_RUNTIME_DIR");
    ::setenv("TMPDIR", dir.path().c_str(), 1);
    // Without XDG_RUNTIME_DIR, the folder is "solvanor-" plus the user id, under TMPDIR.
    EXPECT_EQ(os::runtimeFolder(), dir / ("solvanor-" + std::to_string(::getuid()) + "/"));
    ::unsetenv("TMPDIR");
}

// A window's presence is per desktop: copies on two displays both start, a
// second copy on one display is refused and learns who holds the lock.
TEST_F(InstanceLocks, PresenceIsPerDesktop) {
    const std::string title = "Solvanor V lite";
    const auto on = [](const char* display) { ::setenv("DISPLAY", display, 1); };
    on(":1");
    EXPECT_EQ(os::desktopName(), ":1");
    os::PresenceLock first;
    ASSERT_EQ(first.acquire(title), LockResult::Acquired);
    // The percent-encoded desktop name follows an @ in the lock file's name; presenceLockHolder
    // gives the holder's process id, or 0 when nobody holds it.
    EXPECT_EQ(os::presenceLockPath(title), dir / "solvanor/window-Solvanor%20V%20lite@%3A1.lock");
    EXPECT_EQ(os::presenceLockHolder(title), long(::getpid()));

    on(":2");
    EXPECT_FALSE(os::isWindowPresent(title));
    EXPECT_EQ(os::presenceLockHolder(title), 0);
    os::PresenceLock other;
    EXPECT_EQ(other.acquire(title), LockResult::Acquired);
    EXPECT_FALSE(os::requestActivation("Solvanor V")) << "nobody of that title";

    on(":1.0"); // the same display, another screen
    // The screen number after the dot is dropped, so :1.0 is the same desktop as :1.
    EXPECT_EQ(os::desktopName(), ":1");
    EXPECT_TRUE(os::isWindowPresent(title));
    os::PresenceLock second;
    EXPECT_EQ(second.acquire(title), LockResult::HeldElsewhere);

    // Without an X display, the Wayland display; without either, none.
    ::unsetenv("DISPLAY");
    ::setenv("WAYLAND_DISPLAY", "wayland-1", 1);
    EXPECT_EQ(os::desktopName(), "wayland-1");
    EXPECT_FALSE(os::isWindowPresent(title));
    ::unsetenv("WAYLAND_DISPLAY");
    // With no desktop, the name has no @ part, and an empty title has no path.
    EXPECT_EQ(os::presenceLockPath(title), dir / "solvanor/window-Solvanor%20V%20lite.lock");
    EXPECT_EQ(os::presenceLockPath(""), "");
}

} // namespace
