// Two pieces of work timed in the same run, batch after batch in turn, so a
// busy machine slows both alike and their ratio stays meaningful.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace samerun {

// Each benchmark iteration runs first(), then second(), each doing `items`
// items, and times both. Counters: each one's throughput in items per second
// under its name, and "first/second", the first's throughput over the
// second's (above 1: the first is faster). The benchmark's own time covers
// both.
template <class First, class Second>
void compare(benchmark::State& state, std::size_t items, const std::string& firstName, First first,
             const std::string& secondName, Second second) {
    using clock = std::chrono::steady_clock;
    std::chrono::duration<double> a{0}, b{0};
    std::size_t done = 0;
    for (auto _ : state) {
        const auto t0 = clock::now();
        first();
        const auto t1 = clock::now();
        second();
        const auto t2 = clock::now();
        a += t1 - t0;
        b += t2 - t1;
        done += items;
    }
    const double n = static_cast<double>(done);
    state.counters[firstName + "/s"] = n / a.count();
    state.counters[secondName + "/s"] = n / b.count();
    state.counters[firstName + "/" + secondName] = b.count() / a.count();
}

// Each benchmark iteration runs before() untimed, then work(), then floor()
// (the least the same result can cost, such as the fill of the same
// picture), and times the two. Counters: "<work>_ms" and "<floor>_ms", the
// medians of their times over the iterations in milliseconds, and
// "x_<floor>", the work's median over the floor's. The benchmark's own time
// covers both.
template <class Before, class Work, class Floor>
void besideFloor(benchmark::State& state, Before before, const std::string& workName, Work work,
                 const std::string& floorName, Floor floor) {
    using clock = std::chrono::steady_clock;
    std::vector<double> a, b;
    for (auto _ : state) {
        state.PauseTiming();
        before();
        state.ResumeTiming();
        const auto t0 = clock::now();
        work();
        const auto t1 = clock::now();
        floor();
        const auto t2 = clock::now();
        a.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        b.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
    }
    const auto median = [](std::vector<double>& v) {
        if (v.empty()) return 0.0;
        std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    const double workMs = median(a), floorMs = median(b);
    state.counters[workName + "_ms"] = workMs;
    state.counters[floorName + "_ms"] = floorMs;
    state.counters["x_" + floorName] = floorMs > 0 ? workMs / floorMs : 0;
}

} // namespace samerun
