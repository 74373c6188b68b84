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
#include <cstdio>
#include <memory>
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

// Bytes the client asks of the allocator: malloc, calloc and realloc of this process are counted, except
// on the fake controller's thread (marked once it has answered). Counted only while `counting` is set.
namespace {
std::atomic<bool> counting{false};
std::atomic<std::size_t> allocatedBytes{0};
thread_local bool fakeThread = false;
inline void countAllocation(std::size_t n) {
    if (counting.load(std::memory_order_relaxed) && !fakeThread)
        allocatedBytes.fetch_add(n, std::memory_order_relaxed);
}
}  // namespace

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* malloc(std::size_t n) {
    countAllocation(n);
    return __libc_malloc(n);
}
void* calloc(std::size_t count, std::size_t n) {
    countAllocation(count * n);
    return __libc_calloc(count, n);
}
void* realloc(void* p, std::size_t n) {
    countAllocation(n);
    return __libc_realloc(p, n);
}
}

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

// The fake controller, a connected platform and the raw socket pair of one benchmark run.
struct Transfer {
    explicit Transfer(bool noisy)
        : cells(gridCells(noisy)),
          map(makeMap(cells)),
          replyBody(std::make_shared<const std::string>(encodedMapResult(cells) + "}")),
          platform(setUp(fake, replyBody, downBytes)) {}

    static kiro::robot_platforms::TeravineCorePlatform setUp(
        FakeController& fake, const std::shared_ptr<const std::string>& replyBody,
        std::atomic<std::size_t>& downBytes) {
        const Json::Value accepted = [] {
            Json::Value v;
            v["code"] = 1;
            return v;
        }();
        fake.on("setpose", FakeReply::result(accepted));
        fake.on("setmapdata", [accepted](const RecordedRequest&) {
            fakeThread = true;
            return FakeReply::result(accepted);
        });
        Json::Value area;
        area["x"] = -50;
        area["y"] = -50;
        area["width"] = 100;
        area["height"] = 100;
        fake.on("getknownarea", FakeReply::result(area));
        fake.on("getmapkinds", FakeReply::result(Json::Value(Json::arrayValue)));
        fake.on("getmapdata", [replyBody, &downBytes](const RecordedRequest& r) {
            fakeThread = true;
            if (r.args["kind"].asInt() != 0) return FakeReply::error("unsupported_command");
            // The encoded map is written from where it is kept, as a controller sends a map it holds.
            std::string head = "{\"request_id\":" + std::to_string(r.requestId) + ",\"result\":";
            downBytes += head.size() + replyBody->size() + 4;
            return FakeReply::raw(std::move(head), replyBody);
        });
        return kiro::robot_platforms::TeravineCorePlatform::connect("127.0.0.1", fake.port(), 10000);
    }

    // One upload and download through the platform, then the same bytes each way over the raw socket:
    // {platform seconds, raw seconds}.
    std::pair<double, double> once() {
        fake.clearRequests();
        downBytes = 0;
        allocatedBytes = 0;
        counting = true;
        const Clock::time_point start = Clock::now();
        platform.setCompositeMap(map, kiro::core::Pose());
        const Clock::time_point downStart = Clock::now();
        const std::size_t allocatedUp = allocatedBytes;
        const obj::CompositeMap back = platform.getCompositeMap();
        const Clock::time_point end = Clock::now();
        counting = false;
        allocated = allocatedBytes;
        allocatedDown = allocated - allocatedUp;
        downSeconds = std::chrono::duration<double>(end - downStart).count();
        benchmark::DoNotOptimize(back.maps().size());

        std::size_t upBytes = 0;
        for (const RecordedRequest& r : fake.requests()) upBytes += r.text.size() + 4;
        const std::vector<char> up(upBytes, 'u');
        const std::vector<char> down(downBytes, 'd');
        bytesMoved = upBytes + downBytes;
        const Clock::time_point rawStart = Clock::now();
        raw.exchange(up, down);
        const Clock::time_point rawEnd = Clock::now();
        raw.exchange(std::vector<char>(), down);
        rawDownSeconds = std::chrono::duration<double>(Clock::now() - rawEnd).count();
        return {std::chrono::duration<double>(end - start).count(),
                std::chrono::duration<double>(rawEnd - rawStart).count()};
    }

    const std::vector<std::uint8_t> cells;
    const obj::CompositeMap map;
    const std::shared_ptr<const std::string> replyBody;  // the encoded map result and the closing brace
    std::atomic<std::size_t> downBytes{0};               // before the fake, whose responder counts into it
    FakeController fake;
    kiro::robot_platforms::TeravineCorePlatform platform;
    RawPair raw;
    std::size_t bytesMoved = 0;
    std::size_t allocated = 0;  // by the client in the last transfer
    // The download alone (getCompositeMap) of the last transfer, beside the raw socket moving its bytes.
    std::size_t allocatedDown = 0;
    double downSeconds = 0;
    double rawDownSeconds = 0;
};

const char* figureName(bool noisy, bool cold) {
    if (noisy) {
        return cold ? "composite map 2000x2000 upload+download, noisy, cold (vs raw socket)"
                    : "composite map 2000x2000 upload+download, noisy, warm (vs raw socket)";
    }
    return cold ? "composite map 2000x2000 upload+download, realistic, cold (vs raw socket)"
                : "composite map 2000x2000 upload+download, realistic, warm (vs raw socket)";
}
const char* goal(bool noisy) {
    return noisy ? "<= 4x" : "<= 3x";
}

// Warm: after one untimed transfer, as an application that moves maps again and again meets it.
void BM_UploadThenDownloadComposite2000(benchmark::State& state) {
    const bool noisy = state.range(0) != 0;
    Transfer transfer(noisy);
    transfer.once();
    double platformSeconds = 0;
    double rawSeconds = 0;
    double downSeconds = 0;
    double rawDownSeconds = 0;
    for (auto _ : state) {
        const std::pair<double, double> t = transfer.once();
        platformSeconds += t.first;
        rawSeconds += t.second;
        downSeconds += transfer.downSeconds;
        rawDownSeconds += transfer.rawDownSeconds;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["cells_MB"] = static_cast<double>(transfer.cells.size()) / 1e6;
    state.counters["MB_moved"] = static_cast<double>(transfer.bytesMoved) / 1e6;
    state.counters["platform_ms"] = platformSeconds * 1000 / n;
    state.counters["raw_socket_ms"] = rawSeconds * 1000 / n;
    state.counters["ratio"] = platformSeconds / rawSeconds;
    state.counters["down_ms"] = downSeconds * 1000 / n;
    state.counters["raw_down_ms"] = rawDownSeconds * 1000 / n;
    state.counters["down_allocated_MB"] = static_cast<double>(transfer.allocatedDown) / 1e6;
    kiro_bench::summaryTime(figureName(noisy, false), n, platformSeconds, rawSeconds, goal(noisy));
    // Fresh memory per transfer: all the client asked of the allocator in the last one, beside the cells.
    const double cellsMb = static_cast<double>(transfer.cells.size()) / 1e6;
    const double allocatedMb = static_cast<double>(transfer.allocated) / 1e6;
    state.counters["allocated_MB"] = allocatedMb;
    char ours[32];
    char ref[32];
    std::snprintf(ours, sizeof ours, "%.1f MB", allocatedMb);
    std::snprintf(ref, sizeof ref, "%.1f MB cells", cellsMb);
    kiro_bench::summary(noisy ? "composite map 2000x2000 transfer, noisy: memory allocated / cells"
                              : "composite map 2000x2000 transfer, realistic: memory allocated / cells",
                        ours, ref, allocatedMb / cellsMb, "<= 2x");
}
BENCHMARK(BM_UploadThenDownloadComposite2000)
    ->ArgName("noisy")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// Cold: the first transfer of a fresh process.
KIRO_BENCH_COLD(figureName(false, true), goal(false), [] { return Transfer(false).once(); });
KIRO_BENCH_COLD(figureName(true, true), goal(true), [] { return Transfer(true).once(); });

}  // namespace

KIRO_BENCH_MAIN();
