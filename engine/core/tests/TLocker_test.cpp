#include "runtime/TLocker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

namespace {

// Whether another thread can take the lock now.
bool freeForAnotherThread(TOS::TLocker& locker) {
    bool taken = false;
    std::thread other([&] {
        taken = locker.tryLock();
        if (taken) locker.unlock();
    });
    other.join();
    return taken;
}

TEST(TLocker, IsReentrantAndExcludesOtherThreads) {
    TOS::TLocker locker;
    EXPECT_TRUE(freeForAnotherThread(locker));
    locker.lock();
    locker.lock(); // the owner takes it again
    EXPECT_TRUE(locker.tryLock());
    locker.unlock();
    EXPECT_FALSE(freeForAnotherThread(locker));
    locker.unlock();
    EXPECT_FALSE(freeForAnotherThread(locker)); // still held once
    locker.unlock();
    EXPECT_TRUE(freeForAnotherThread(locker));
}

// A thread that asks for a held lock waits in lock() until it is released.
TEST(TLocker, AWaitingThreadIsSeenWaitingAndGetsInAtTheRelease) {
    TOS::TLocker locker;
    EXPECT_EQ(locker.waiters(), 0);
    locker.lock();
    std::atomic<bool> otherGotIn{false};
    std::thread other([&] {
        TOS::TLocker::TLock guard(&locker);
        otherGotIn = true;
    });
    while (locker.waiters() == 0)
        std::this_thread::yield();
    EXPECT_FALSE(otherGotIn);
    locker.unlock();
    other.join();
    EXPECT_TRUE(otherGotIn);
    EXPECT_EQ(locker.waiters(), 0);
}

TEST(TLocker, GuardReleasesWhenAnExceptionLeaves) {
    TOS::TLocker locker;
    EXPECT_THROW(
        {
            TOS::TLocker::TLock guard(&locker);
            throw std::runtime_error("out");
        },
        std::runtime_error);
    std::atomic<bool> taken{false};
    std::thread other([&] {
        locker.lock();
        taken = true;
        locker.unlock();
    });
    other.join();
    EXPECT_TRUE(taken);
    TOS::TLocker::TLock none(nullptr); // a null guard does nothing
}

} // namespace
