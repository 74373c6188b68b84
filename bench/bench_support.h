#pragma once

// Timing shared by the benchmarks that measure our code beside a reference in the same iteration.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace kiro_bench {

using Clock = std::chrono::steady_clock;

inline double seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

/// Seconds spent in our code and in the reference over all iterations of a run.
struct PairTime {
    double ours = 0;
    double ref = 0;
};

/// Runs restore() untimed, then ours() and ref() in every iteration; the benchmark's manual time is
/// ours alone. restore() puts back what an in-place ours() changed.
template <class Restore, class Ours, class Ref>
PairTime timePairRestored(benchmark::State& state, Restore restore, Ours ours, Ref ref) {
    PairTime time;
    for (auto _ : state) {
        restore();
        const auto t0 = Clock::now();
        ours();
        const auto t1 = Clock::now();
        ref();
        const auto t2 = Clock::now();
        time.ours += seconds(t0, t1);
        time.ref += seconds(t1, t2);
        state.SetIterationTime(seconds(t0, t1));
    }
    return time;
}

/// Runs ours() then ref() in every iteration; the benchmark's manual time is ours alone.
template <class Ours, class Ref>
PairTime timePair(benchmark::State& state, Ours ours, Ref ref) {
    return timePairRestored(
        state, [] {}, ours, ref);
}

/// Reports `bytes` per iteration as our throughput, the reference's throughput ("ref_MiB/s") and
/// time_ratio = ours / ref.
inline void reportThroughput(benchmark::State& state, std::size_t bytes, const PairTime& time) {
    const double total = static_cast<double>(bytes) * static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(total));
    state.counters["ref_MiB/s"] = total / time.ref / (1024.0 * 1024.0);
    state.counters["time_ratio"] = time.ours / time.ref;
}

}  // namespace kiro_bench
