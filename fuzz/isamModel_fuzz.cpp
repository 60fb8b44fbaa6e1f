// Record-file calls chosen by the input, checked against a model after every
// step; a difference is a finding.
#include "fuzzFiles.h"
#include "isam/tests/modelDriver.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <cstdio>

namespace {

// SQLite's own memory, reused through free lists of power-of-two sizes: SQLite
// is not what this target checks, and its allocations through the sanitizer's
// allocator took a fifth of the time. Blocks carry their size class in front.
struct Pool {
    static constexpr int kClasses = 17; // 16 bytes to 1 MiB
    std::vector<void*> free[kClasses];
};
// Never destroyed: SQLite frees into it while the files close at exit.
Pool& pool() {
    static Pool* p = new Pool;
    return *p;
}
int classOf(int size) {
    int c = 0;
    while ((16 << c) < size && c < Pool::kClasses)
        ++c;
    return c;
}
void* poolMalloc(int size) {
    const int c = classOf(size + 16);
    void* block = nullptr;
    if (c < Pool::kClasses && !pool().free[c].empty()) {
        block = pool().free[c].back();
        pool().free[c].pop_back();
    } else {
        block = std::malloc(c < Pool::kClasses ? std::size_t(16) << c : std::size_t(size) + 16);
        if (!block) return nullptr;
    }
    static_cast<std::int64_t*>(block)[0] = c;
    static_cast<std::int64_t*>(block)[1] = size;
    return static_cast<char*>(block) + 16;
}
void poolFree(void* p) {
    if (!p) return;
    void* block = static_cast<char*>(p) - 16;
    const auto c = static_cast<int>(static_cast<std::int64_t*>(block)[0]);
    if (c < Pool::kClasses)
        pool().free[c].push_back(block);
    else
        std::free(block);
}
int poolSize(void* p) {
    return static_cast<int>(static_cast<std::int64_t*>(static_cast<void*>(static_cast<char*>(p) - 16))[1]);
}
void* poolRealloc(void* p, int size) {
    void* q = poolMalloc(size);
    if (q && p) std::memcpy(q, p, static_cast<std::size_t>(std::min(size, poolSize(p))));
    poolFree(p);
    return q;
}
int poolRoundup(int size) {
    return (size + 7) & ~7;
}
int poolInit(void*) {
    return SQLITE_OK;
}
void poolShutdown(void*) {}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static const sqlite3_mem_methods methods = {poolMalloc, poolFree,     poolRealloc, poolSize,
                                                poolRoundup, poolInit, poolShutdown, nullptr};
    sqlite3_config(SQLITE_CONFIG_MALLOC, &methods);
    sqlite3_config(SQLITE_CONFIG_SINGLETHREAD);
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Each step is three bytes; longer inputs add time, not new paths.
    if (size > 3 * 128) return 0;
    // Each input starts from the two sets of the input before, emptied, and
    // the files are compared as they stand at its end: a close and an open
    // cost more than a hundred steps, and the steps reopen them when the
    // input asks.
    isammodel::Driver driver(fuzzFolder(), true);
    driver.run(data, size, false);
    if (!driver.error().empty()) std::fprintf(stderr, "%s\n", driver.error().c_str());
    fuzzCheck(driver.error().empty());
    return 0;
}
