// Uploading (setCompositeMap, which ends with one read-back of the explore map) and then downloading
// (getCompositeMap) a composite map with a 2000 x 2000 explore grid, in the same iteration:
//   - through the agent platform over TLS to the fake REST controller (binary map packages),
//   - through the core platform over TCP to the fake controller (JSON with run-length coded base64),
//   - and, as the floor, the agent's map bytes moved each way over a raw loopback TCP connection.
// Prints "SUMMARY <figure> | <ours> | <reference> | <ratio> | <goal>" lines at the end.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>
#include <boost/make_shared.hpp>

#include "kiro/features/location_provider/bitmap_map.h"
#include "kiro/robot_platforms/detail/objects/objects_json.h"
#include "kiro/robot_platforms/teravine_agent_platform.h"
#include "kiro/robot_platforms/teravine_core_platform.h"
#include "kiro/system/serialization/json_helper.h"
#include "kiro/system/serialization/json_serialization.h"
#include "map_transfer_fixtures.h"
#include "support/fake_controller.h"
#include "support/fake_rest_controller.h"
#include "support/json_text.h"
#include "support/scratch_directory.h"
#include "support/test_tls.h"

namespace {

namespace lp = kiro::features::location_provider;
namespace obj = kiro::robot_platforms::objects;
using Clock = std::chrono::steady_clock;
using kiro::test::FakeController;
using kiro::test::FakeHttpReply;
using kiro::test::FakeReply;
using kiro::test::FakeRestController;
using kiro::test::RecordedHttpRequest;
using kiro::test::RecordedRequest;

// 2000 x 2000 gives 4,000,000 cells per explore grid.
constexpr int kSide = 2000;

// Filled by both arguments of the benchmark under keys such as "robot.agent" and "noisy.raw". It
// is read by the counters at the end of each run and by summary after all runs.
std::map<std::string, std::vector<double> > g_samples;  // figure -> milliseconds per sample

double millis(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// Takes a copy so it can sort. For an even count it returns the upper middle value, so {1, 2, 3,
// 4} gives 3. An empty series gives 0.
double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Served by both fake controllers for their known-area query.
Json::Value knownArea() {
    return kiro::test::parseJson(R"({"x":-50,"y":-50,"width":100,"height":100})");
}

using kiro::bench::RawPair;

// Fixes the side at kSide, so that every grid here is 2000 x 2000.
std::vector<std::uint8_t> gridCells(bool noisy) {
    return kiro::bench::gridCells(kSide, noisy);
}
obj::CompositeMap makeMap(const std::vector<std::uint8_t>& cells) {
    return kiro::bench::gridMap(cells, kSide);
}

// The REST controller over TLS: keeps the uploaded explore package and serves it back.
struct AgentSide {
    // The CA file is written into the scratch directory before the platform connects, because
    // options.caFile points at it. Every route is registered before connect, so the platform finds
    // all of them from its first request.
    AgentSide() : fake(FakeRestController::Tls) {
        kiro::test::TestTls::writeFile(scratch.file("ca.pem"), kiro::test::TestTls::instance().caPem());
        const FakeHttpReply yes = FakeHttpReply::json(Json::Value(true));
        fake.on("POST", "/teravine/locationprovider/pose", yes);
        fake.on("GET", "/teravine/locationprovider/knownarea", FakeHttpReply::json(knownArea()));
        fake.on("GET", "/teravine/locationprovider/mapkinds",
                FakeHttpReply::json(Json::Value(Json::arrayValue)));
        // Keeps only the latest uploaded package. The lock orders this write against the download
        // handler's read and its byte count.
        fake.on("POST", "/teravine/locationprovider/map", [this](const RecordedHttpRequest& r) {
            std::lock_guard<std::mutex> lock(mutex);
            explorePackage = r.body;
            return FakeHttpReply::json(Json::Value(true));
        });
        fake.on("GET", "/teravine/locationprovider/map", [this](const RecordedHttpRequest& r) {
            // Only map kind 0 gets the stored package. Each download adds the package's size to
            // downBytes, which the benchmark resets every iteration.
            if (kiro::test::parseJson(r.body)["kind"].asInt() != 0) return FakeHttpReply::status(404);
            std::lock_guard<std::mutex> lock(mutex);
            downBytes += explorePackage.size();
            return FakeHttpReply::status(200, explorePackage);
        });
        // Walls, tracks, home pose and points of interest: 404, that is nothing stored.
        kiro::robot_platforms::TeravineAgentTlsOptions options;
        options.caFile = scratch.file("ca.pem");
        platform = kiro::robot_platforms::TeravineAgentPlatform::connect("127.0.0.1", fake.port(), options);
    }

    // Sums the bodies of every recorded request, pose and queries included, not just the map
    // upload. It counts one iteration only because the loop clears the requests first.
    std::size_t upBytes() const {
        std::size_t bytes = 0;
        for (const RecordedHttpRequest& r : fake.requests()) bytes += r.body.size();
        return bytes;
    }

    kiro::test::ScratchDirectory scratch;
    FakeRestController fake;
    std::mutex mutex;
    std::string explorePackage;
    std::size_t downBytes = 0;
    kiro::robot_platforms::TeravineAgentPlatform platform;
};

// The TCP controller, answering the read-back and the download with the map's JSON form.
struct CoreSide {
    // The map's JSON form is built once here, outside the timed loop, so the fake spends nothing
    // on encoding during a download.
    explicit CoreSide(const std::vector<std::uint8_t>& cells) {
        lp::BitmapMap bitmap = lp::BitmapMap::create();
        bitmap.setMapData(-50, -50, kSide, kSide, 0.05f, cells, 0);
        mapResult = kiro::system::serialization::json::writeCompact(
            kiro::system::serialization::toJson<lp::Map>(bitmap));
        while (!mapResult.empty() && mapResult.back() == '\n') mapResult.pop_back();
        Json::Value accepted;
        accepted["code"] = 1;
        fake.on("setpose", FakeReply::result(accepted));
        fake.on("setmapdata", FakeReply::result(accepted));
        fake.on("getknownarea", FakeReply::result(knownArea()));
        fake.on("getmapkinds", FakeReply::result(Json::Value(Json::arrayValue)));
        // Kinds other than 0 get an error reply. Kind 0 returns the cached JSON under the
        // request's own id.
        fake.on("getmapdata", [this](const RecordedRequest& r) {
            if (r.args["kind"].asInt() != 0) return FakeReply::error("unsupported_command");
            return FakeReply::raw(kiro::bench::mapReplyText(r.requestId, mapResult));
        });
        platform = kiro::robot_platforms::TeravineCorePlatform::connect("127.0.0.1", fake.port(), 10000);
    }

    std::string mapResult;
    FakeController fake;
    kiro::robot_platforms::TeravineCorePlatform platform;
};

// range(0) picks the grid: 0 for the robot-like one, nonzero for the noisy one. The name chosen
// from it prefixes every sample key.
void BM_UploadThenDownloadComposite2000(benchmark::State& state) {
    const bool noisy = state.range(0) != 0;
    const std::vector<std::uint8_t> cells = gridCells(noisy);
    const obj::CompositeMap map = makeMap(cells);
    // Both fakes and the raw pair are built once per argument, outside the timed loop.
    AgentSide agent;
    CoreSide core(cells);
    RawPair raw;
    const std::string name = noisy ? "noisy" : "robot";

    std::size_t agentBytes = 0;
    for (auto _ : state) {
        // Resets both byte counts so they measure this iteration alone.
        agent.fake.clearRequests();
        agent.downBytes = 0;
        // The agent figure spans t0 to t1: the upload with its read-back, then the download. The
        // "uploaded" stamp splits off the upload part.
        const Clock::time_point t0 = Clock::now();
        agent.platform.setCompositeMap(map, kiro::core::Pose());
        const Clock::time_point uploaded = Clock::now();
        const boost::shared_ptr<obj::CompositeMap> agentBack = agent.platform.getCompositeMap();
        const Clock::time_point t1 = Clock::now();
        // The core platform runs the same upload and download between t1 and t2.
        core.platform.setCompositeMap(map, kiro::core::Pose());
        const obj::CompositeMap coreBack = core.platform.getCompositeMap();
        const Clock::time_point t2 = Clock::now();
        benchmark::DoNotOptimize(agentBack->maps().size());
        benchmark::DoNotOptimize(coreBack.maps().size());

        // The raw floor moves as many bytes as the agent sent and received, with placeholder
        // contents. Only the byte count matches, not the data.
        const std::vector<char> up(agent.upBytes(), 'u');
        const std::vector<char> down(agent.downBytes, 'd');
        agentBytes = up.size() + down.size();
        const Clock::time_point t3 = Clock::now();
        raw.exchange(up, down);
        const Clock::time_point t4 = Clock::now();

        g_samples[name + ".agent"].push_back(millis(t0, t1));
        g_samples[name + ".agent_up"].push_back(millis(t0, uploaded));
        g_samples[name + ".core"].push_back(millis(t1, t2));
        g_samples[name + ".raw"].push_back(millis(t3, t4));
        // The manual time that the benchmark library reports is the agent's round trip only. The
        // core and raw times appear only as counters and in the SUMMARY lines.
        state.SetIterationTime(millis(t0, t1) / 1000);
    }
    // Taken from the last iteration; each iteration moves the same map, so it stands for all of
    // them.
    state.counters["agent_MB_moved"] = static_cast<double>(agentBytes) / 1e6;
    // Medians over every sample stored under this name, so a repeated run of the same argument
    // would add to the earlier samples.
    state.counters["agent_ms"] = median(g_samples[name + ".agent"]);
    state.counters["agent_upload_ms"] = median(g_samples[name + ".agent_up"]);
    state.counters["core_ms"] = median(g_samples[name + ".core"]);
    state.counters["raw_ms"] = median(g_samples[name + ".raw"]);
}
BENCHMARK(BM_UploadThenDownloadComposite2000)
    ->ArgName("noisy")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseManualTime();

// Prints the medians of two sample series and their ratio ours / reference. The ratio is 0 when
// the reference median is 0, such as when it has no samples.
void summary(const char* figure, const std::string& ours, const std::string& ref, const char* goal) {
    const double o = median(g_samples[ours]);
    const double r = median(g_samples[ref]);
    std::printf("SUMMARY %s | %.1f ms | %.1f ms | %.2f | %s\n", figure, o, r, r > 0 ? o / r : 0.0, goal);
}

}  // namespace

// The SUMMARY lines come after RunSpecifiedBenchmarks, because g_samples is filled only while the
// benchmarks run.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    std::printf("\n");
    // The robot grid's long runs shrink the core platform's run-length coded JSON, while the agent's
    // binary map package carries every cell: that figure compares the two wire forms more than our code.
    summary("composite map 2000x2000 up+down, robot grid, median (agent TLS vs core TCP)", "robot.agent",
            "robot.core", "informational");
    summary("composite map 2000x2000 up+down, noisy grid, median (agent TLS vs core TCP)", "noisy.agent",
            "noisy.core", "<= 1.0");
    summary("composite map 2000x2000 up+down, robot grid, median (agent TLS vs raw socket, same bytes)",
            "robot.agent", "robot.raw", "informational");
    summary("composite map 2000x2000 up+down, noisy grid, median (agent TLS vs raw socket, same bytes)",
            "noisy.agent", "noisy.raw", "informational");
    return 0;
}
