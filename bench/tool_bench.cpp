// Wall time of the console tool's three modes run as a process against the fake controller, beside
// the floor its fixed pauses impose and beside the cost of starting a process that does nothing.
// The counter "overhead_ms" is the tool's own time (wall time minus the floor); "overhead_per_spawn"
// sets it against starting a process that does nothing, measured in the same run.

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/tool_fixtures.h"
#include "app/tool_process.h"
#include "support/fake_controller.h"

namespace {

using kiro::test::FakeController;
using kiro::test::FakeReply;
using kiro::test::ToolEndpoint;
using kiro::test::ToolRun;
using kiro::test::ToolSandbox;

// The tool beside this benchmark in the build tree: <build>/bench/tool_bench -> <build>/app/locator_tool.
std::string toolPath() {
    char self[4096];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return std::string();
    self[n] = '\0';
    std::string dir(self);
    dir = dir.substr(0, dir.rfind('/'));
    return dir + "/../app/locator_tool";
}

// A fake controller scripted for every request of the three modes, and a map file to upload.
struct ToolBench {
    ToolBench() {
        kiro::test::scriptConnection(fake);
        kiro::test::scriptUploadAndRecovery(fake);
        fake.on("getlaserscan", FakeReply::result(kiro::test::laserScanResult(
                                    {{1.0f, 0.1f, true}, {2.0f, 0.3f, true}, {0.5f, -0.2f, true}})));
        // The first quality read improves once per sampling run, the rest do not: one pause per run.
        fake.on("getlocalizationquality", FakeReply::result(Json::Value(85)));
        Json::Value location(Json::objectValue);
        location["x"] = 1.6;
        location["y"] = 1.0;
        location["z"] = 0.0;
        fake.on("getlocation", FakeReply::result(location));
        std::string error;
        kiro::test::writeMapFile(box.file("site.pxqr"),
                                 kiro::test::siteMap({kiro::test::poseEntry("dock_front", 2.0, 1.0),
                                                      kiro::test::poseEntry("z1", 0.0, 0.0),
                                                      kiro::test::poseEntry("z2", 1.0, 0.0)}),
                                 error);
    }
    FakeController fake;
    ToolSandbox box;
};

void runMode(benchmark::State& state, const std::vector<std::string>& args, double floorMs) {
    const std::string tool = toolPath();
    if (!kiro::test::fileExists(tool)) {
        state.SkipWithError(("build the tool first: " + tool).c_str());
        return;
    }
    ToolBench bench;
    const ToolEndpoint endpoint = ToolEndpoint::loopback(bench.fake.port());
    // The reference in the same run: starting and reaping a process that does nothing.
    const int spawns = 5;
    const auto spawnStart = std::chrono::steady_clock::now();
    for (int i = 0; i < spawns; ++i) bench.box.runProgram("/bin/true", {}, ToolEndpoint::none());
    const double spawnMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - spawnStart).count() /
        spawns;
    double totalMs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const ToolRun run = bench.box.runProgram(tool, args, endpoint);
        totalMs +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (run.exitStatus != 0) {
            state.SkipWithError(("the tool failed: " + run.out + run.err).c_str());
            break;
        }
    }
    const double perRunMs = state.iterations() > 0 ? totalMs / static_cast<double>(state.iterations()) : 0;
    state.counters["floor_ms"] = floorMs;
    state.counters["overhead_ms"] = perRunMs - floorMs;
    state.counters["spawn_ms"] = spawnMs;
    state.counters["overhead_per_spawn"] = spawnMs > 0 ? (perRunMs - floorMs) / spawnMs : 0;
}

// Reference: starting and reaping a process that does nothing.
void BM_SpawnTrueReference(benchmark::State& state) {
    ToolSandbox box;
    for (auto _ : state) {
        const ToolRun run = box.runProgram("/bin/true", {}, ToolEndpoint::none());
        benchmark::DoNotOptimize(run.exitStatus);
    }
}
BENCHMARK(BM_SpawnTrueReference)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

// -i: connect, two version lines, the map-update switch. No pause.
void BM_ToolConnectionCheck(benchmark::State& state) {
    runMode(state, {"-i"}, 0.0);
}
BENCHMARK(BM_ToolConnectionCheck)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

// -t: ten laser passes, each followed by a 100 ms pause.
void BM_ToolLaserDistance(benchmark::State& state) {
    runMode(state, {"-t", "out.txt"}, 10 * 100.0);
}
BENCHMARK(BM_ToolLaserDistance)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(4);

// -l: upload, then two sampling runs that agree, each with one improved quality and its 100 ms
// pause (the recovery action is final at its first status poll, so its 1000 ms poll interval
// never runs).
void BM_ToolRelocalization(benchmark::State& state) {
    runMode(state, {"-l", "site", "dock_front", "out.txt"}, 2 * 100.0);
}
BENCHMARK(BM_ToolRelocalization)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(8);

}  // namespace

BENCHMARK_MAIN();
