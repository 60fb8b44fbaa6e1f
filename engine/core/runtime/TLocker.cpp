/*
 * Implements the lock on a recursive mutex; threads whose first try fails are counted in an atomic
 * while they block, so waiters() can report them.
 */
#include "runtime/TLocker.h"

#include <atomic>
#include <mutex>

namespace TOS {

struct TLocker::TSection {
    std::recursive_mutex mutex;
    std::atomic<int> waiting{0};
};

TLocker::TLocker() : cs_(std::make_unique<TSection>()) {}

TLocker::~TLocker() = default;

void TLocker::lock() {
    if (cs_->mutex.try_lock()) return;
    ++cs_->waiting;
    cs_->mutex.lock();
    --cs_->waiting;
}

void TLocker::unlock() { cs_->mutex.unlock(); }

bool TLocker::tryLock() { return cs_->mutex.try_lock(); }

int TLocker::waiters() const { return cs_->waiting.load(); }

} // namespace TOS
