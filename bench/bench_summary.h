#pragma once

// One summary line per headline figure, printed after all benchmarks of a program have run:
//   SUMMARY <figure> | <ours> | <reference> | <ratio> | <goal>
// scripts/bench.sh collects these lines from every program and judges each ratio against its goal.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

extern char** environ;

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

/// A figure measured cold: once, in a fresh process of this program, so that nothing (memory the
/// allocator kept, faulted pages, caches) is left over from earlier runs; users meet this case first.
/// `once` builds what it needs, then times ours and the reference a single time each and returns
/// {ours seconds, reference seconds}.
struct ColdCase {
    std::string figure;
    std::string goal;
    std::function<std::pair<double, double>()> once;
};

inline std::vector<ColdCase>& coldCases() {
    static std::vector<ColdCase> cases;
    return cases;
}

/// Registers a cold figure at static initialisation; see KIRO_BENCH_COLD.
struct ColdRegistration {
    ColdRegistration(const std::string& figure, const std::string& goal,
                     std::function<std::pair<double, double>()> once) {
        coldCases().push_back(ColdCase{figure, goal, std::move(once)});
    }
};

// Names the cold case a child process runs.
constexpr const char* C_COLD_VARIABLE = "KIRO_BENCH_COLD_CASE";

/// In a child started by runColdCases: runs the one case named by the environment and prints its two
/// times. Returns false when this process is not such a child.
inline bool runColdChild() {
    const char* index = std::getenv(C_COLD_VARIABLE);
    if (index == nullptr) return false;
    const std::size_t i = static_cast<std::size_t>(std::strtoul(index, nullptr, 10));
    if (i >= coldCases().size()) return true;
    const std::pair<double, double> t = coldCases()[i].once();
    std::printf("COLD %.9f %.9f\n", t.first, t.second);
    std::fflush(stdout);
    return true;
}

/// Runs every cold case in a fresh child process of this program and records its figure.
inline void runColdCases() {
    for (std::size_t i = 0; i < coldCases().size(); ++i) {
        const ColdCase& c = coldCases()[i];
        int fds[2];
        if (::pipe(fds) != 0) return;
        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
        env.push_back(std::string(C_COLD_VARIABLE) + "=" + std::to_string(i));
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(&e[0]);
        envp.push_back(nullptr);
        char self[] = "/proc/self/exe";
        char* argv[] = {self, nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        pid_t child = 0;
        const int rc = posix_spawn(&child, self, &actions, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        std::string out;
        char buffer[256];
        ssize_t n = 0;
        while (rc == 0 && (n = ::read(fds[0], buffer, sizeof buffer)) > 0)
            out.append(buffer, static_cast<std::size_t>(n));
        ::close(fds[0]);
        int status = 0;
        if (rc == 0) ::waitpid(child, &status, 0);
        double ours = 0, ref = 0;
        const std::size_t at = out.find("COLD ");
        if (rc != 0 || at == std::string::npos ||
            std::sscanf(out.c_str() + at, "COLD %lf %lf", &ours, &ref) != 2 || ref <= 0) {
            std::printf("%s: the cold run failed\n", c.figure.c_str());
            continue;
        }
        std::printf("%-70s cold: ours %s, reference %s, ratio %.2f\n", c.figure.c_str(),
                    duration(ours).c_str(), duration(ref).c_str(), ours / ref);
        summary(c.figure, duration(ours), duration(ref), ours / ref, c.goal);
    }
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

#define KIRO_BENCH_CAT_(a, b) a##b
#define KIRO_BENCH_CAT(a, b) KIRO_BENCH_CAT_(a, b)
/// Registers a cold figure: KIRO_BENCH_COLD("figure, cold", "<= 3x", [] { ...; return {ours, ref}; });
#define KIRO_BENCH_COLD(figure, goal, once) \
    static ::kiro_bench::ColdRegistration KIRO_BENCH_CAT(kiroBenchCold, __LINE__)(figure, goal, once)

/// BENCHMARK_MAIN that also runs the cold cases, each in a fresh process, and prints the summary lines.
#define KIRO_BENCH_MAIN()                                                   \
    int main(int argc, char** argv) {                                       \
        if (::kiro_bench::runColdChild()) return 0;                         \
        ::benchmark::Initialize(&argc, argv);                               \
        if (::benchmark::ReportUnrecognizedArguments(argc, argv)) return 1; \
        ::benchmark::RunSpecifiedBenchmarks();                              \
        ::benchmark::Shutdown();                                            \
        ::kiro_bench::runColdCases();                                       \
        ::kiro_bench::printSummary();                                       \
        return 0;                                                           \
    }                                                                       \
    int main(int, char**)
