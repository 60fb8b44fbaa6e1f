// The engine's lock: a re-entrant mutual-exclusion object with a scoped guard.
#pragma once

#include <memory>

namespace TOS {

// A re-entrant lock: the thread that holds it may take it again and must
// release it as often as it took it.
class TLocker {
public:
    TLocker();
    ~TLocker();
    TLocker(const TLocker&) = delete;
    TLocker& operator=(const TLocker&) = delete;

    void lock();
    void unlock();
    // Takes the lock when no other thread holds it and answers true; answers
    // false at once otherwise.
    bool tryLock();
    // The number of threads blocked in lock() at this moment, waiting for
    // another thread to release it: tests see a thread wait on it this way
    // rather than by the time it takes.
    int waiters() const;

    // Scoped guard: takes the lock on construction (when given one) and
    // releases it on destruction, also when an exception leaves the scope.
    class TLock {
    public:
        explicit TLock(TLocker* locker) : locker_(locker) {
            if (locker_) locker_->lock();
        }
        ~TLock() {
            if (locker_) locker_->unlock();
        }
        TLock(const TLock&) = delete;
        TLock& operator=(const TLock&) = delete;

    private:
        TLocker* locker_;
    };

private:
    struct TSection;
    std::unique_ptr<TSection> cs_;
};

} // namespace TOS
