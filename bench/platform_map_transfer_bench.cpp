// Uploading (setCompositeMap, which ends with one read-back of the explore map) and then downloading
// (getCompositeMap) a composite map with a 2000 x 2000 explore grid through the core platform and the
// fake controller on loopback. The reference, timed in the same iteration, moves the same number of
// bytes each way over a raw loopback TCP connection (write all, read all). "ratio" = platform time /
// raw socket time: the cost of the JSON framing, base64 and map conversions on both ends.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include <boost/make_shared.hpp>

#include "kiro/features/location_provider/bitmap_map.h"
#include "kiro/robot_platforms/detail/objects/objects_json.h"
#include "kiro/robot_platforms/teravine_core_platform.h"
#include "kiro/system/serialization/json_helper.h"
#include "kiro/system/serialization/json_serialization.h"
#include "map_transfer_fixtures.h"
#include "support/fake_controller.h"

#include "bench_summary.h"

namespace {

namespace lp = kiro::features::location_provider;
namespace obj = kiro::robot_platforms::objects;
using Clock = std::chrono::steady_clock;
using kiro::test::FakeController;
using kiro::test::FakeReply;
using kiro::test::RecordedRequest;

constexpr int kSide = 2000;

// The controller's map reply, encoded once; each answer only adds its request id.
std::string encodedMapResult(const std::vector<std::uint8_t>& cells) {
    lp::BitmapMap bitmap = lp::BitmapMap::create();
    bitmap.setMapData(-50, -50, kSide, kSide, 0.05f, cells, 0);
    std::string text =
        kiro::system::serialization::json::writeCompact(kiro::system::serialization::toJson<lp::Map>(bitmap));
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

using kiro::bench::RawPair;

std::vector<std::uint8_t> gridCells(bool noisy) {
    return kiro::bench::gridCells(kSide, noisy);
}
obj::CompositeMap makeMap(const std::vector<std::uint8_t>& cells) {
    return kiro::bench::gridMap(cells, kSide);
}

void BM_UploadThenDownloadComposite2000(benchmark::State& state) {
    const std::vector<std::uint8_t> cells = gridCells(state.range(0) != 0);
    const obj::CompositeMap map = makeMap(cells);
    const std::string mapResult = encodedMapResult(cells);

    FakeController fake;
    const Json::Value accepted = [] {
        Json::Value v;
        v["code"] = 1;
        return v;
    }();
    fake.on("setpose", FakeReply::result(accepted));
    fake.on("setmapdata", FakeReply::result(accepted));
    Json::Value area;
    area["x"] = -50;
    area["y"] = -50;
    area["width"] = 100;
    area["height"] = 100;
    fake.on("getknownarea", FakeReply::result(area));
    fake.on("getmapkinds", FakeReply::result(Json::Value(Json::arrayValue)));
    std::atomic<std::size_t> downBytes{0};
    fake.on("getmapdata", [&mapResult, &downBytes](const RecordedRequest& r) {
        if (r.args["kind"].asInt() != 0) return FakeReply::error("unsupported_command");
        std::string text =
            "{\"request_id\":" + std::to_string(r.requestId) + ",\"result\":" + mapResult + "}";
        downBytes += text.size() + 4;
        return FakeReply::raw(std::move(text));
    });

    kiro::robot_platforms::TeravineCorePlatform platform =
        kiro::robot_platforms::TeravineCorePlatform::connect("127.0.0.1", fake.port(), 10000);
    RawPair raw;
    double platformSeconds = 0;
    double rawSeconds = 0;
    std::size_t bytesPerIteration = 0;
    for (auto _ : state) {
        fake.clearRequests();
        downBytes = 0;
        const Clock::time_point start = Clock::now();
        platform.setCompositeMap(map, kiro::core::Pose());
        const obj::CompositeMap back = platform.getCompositeMap();
        const Clock::time_point end = Clock::now();
        benchmark::DoNotOptimize(back.maps().size());
        platformSeconds += std::chrono::duration<double>(end - start).count();

        std::size_t upBytes = 0;
        for (const RecordedRequest& r : fake.requests()) upBytes += r.text.size() + 4;
        const std::vector<char> up(upBytes, 'u');
        const std::vector<char> down(downBytes, 'd');
        bytesPerIteration = upBytes + downBytes;
        const Clock::time_point rawStart = Clock::now();
        raw.exchange(up, down);
        rawSeconds += std::chrono::duration<double>(Clock::now() - rawStart).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["cells_MB"] = static_cast<double>(cells.size()) / 1e6;
    state.counters["MB_moved"] = static_cast<double>(bytesPerIteration) / 1e6;
    state.counters["platform_ms"] = platformSeconds * 1000 / n;
    state.counters["raw_socket_ms"] = rawSeconds * 1000 / n;
    state.counters["ratio"] = platformSeconds / rawSeconds;
    const bool noisy = state.range(0) != 0;
    kiro_bench::summaryTime(noisy ? "composite map 2000x2000 upload+download, noisy (vs raw socket)"
                                  : "composite map 2000x2000 upload+download, realistic (vs raw socket)",
                            n, platformSeconds, rawSeconds, noisy ? "<= 6x" : "<= 4x");
}
BENCHMARK(BM_UploadThenDownloadComposite2000)
    ->ArgName("noisy")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace

KIRO_BENCH_MAIN();
