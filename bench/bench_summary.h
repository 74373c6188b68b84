#pragma once

// One summary line per headline figure, printed after all benchmarks of a program have run:
//   SUMMARY <figure> | <ours> | <reference> | <ratio> | <goal>
// scripts/bench.sh collects these lines from every program and judges each ratio against its goal.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace kiro_bench {

struct SummaryLine {
    std::string ours;
    std::string reference;
    double ratio = 0;
    std::string goal;
};

/// Figures recorded so far, by name; a later run of the same benchmark (the one with the most
/// iterations) replaces the earlier, shorter ones.
inline std::map<std::string, SummaryLine>& summaryLines() {
    static std::map<std::string, SummaryLine> lines;
    return lines;
}

/// Records a figure; `goal` reads like "<= 2x" or ">= 0.5x", or "-" for a figure shown without one.
inline void summary(const std::string& figure, const std::string& ours, const std::string& reference,
                    double ratio, const std::string& goal) {
    summaryLines()[figure] = SummaryLine{ours, reference, ratio, goal};
}

/// "1.23 GB/s" for `bytes` moved in `sec` seconds.
inline std::string gbps(double bytes, double sec) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f GB/s", sec > 0 ? bytes / sec / 1e9 : 0.0);
    return text;
}

/// "12.3 us" or "4.56 ms" for a time in seconds.
inline std::string duration(double sec) {
    char text[32];
    if (sec < 1e-3) {
        std::snprintf(text, sizeof text, "%.2f us", sec * 1e6);
    } else {
        std::snprintf(text, sizeof text, "%.2f ms", sec * 1e3);
    }
    return text;
}

/// A figure in GB/s from `bytes` per iteration and the total seconds of ours and the reference.
inline void summaryThroughput(const std::string& figure, double bytes, double iterations, double oursSec,
                              double refSec, const std::string& goal) {
    summary(figure, gbps(bytes * iterations, oursSec), gbps(bytes * iterations, refSec), oursSec / refSec,
            goal);
}

/// A figure as time per iteration from the total seconds of ours and the reference.
inline void summaryTime(const std::string& figure, double iterations, double oursSec, double refSec,
                        const std::string& goal) {
    summary(figure, duration(oursSec / iterations), duration(refSec / iterations), oursSec / refSec, goal);
}

inline void printSummary() {
    for (const auto& entry : summaryLines()) {
        const SummaryLine& s = entry.second;
        std::printf("SUMMARY %s | %s | %s | %.2fx | %s\n", entry.first.c_str(), s.ours.c_str(),
                    s.reference.c_str(), s.ratio, s.goal.c_str());
    }
    std::fflush(stdout);
}

}  // namespace kiro_bench

/// BENCHMARK_MAIN that also prints the summary lines.
#define KIRO_BENCH_MAIN()                                                   \
    int main(int argc, char** argv) {                                       \
        ::benchmark::Initialize(&argc, argv);                               \
        if (::benchmark::ReportUnrecognizedArguments(argc, argv)) return 1; \
        ::benchmark::RunSpecifiedBenchmarks();                              \
        ::benchmark::Shutdown();                                            \
        ::kiro_bench::printSummary();                                       \
        return 0;                                                           \
    }                                                                       \
    int main(int, char**)
