// What the wire converters add on top of jsoncpp, in the same run and on the same text:
//  - to_text: toJson<T> + json::writeCompact, against Json::FastWriter writing the same JSON value;
//  - from_text: json::parse + fromJson<T>, against Json::Reader parsing the same text.
// Objects: a 3,600-point laser scan and a 4000x4000 grid map (map-like cells: long runs of free
// and unknown space with scattered obstacle edges). Each row reports our time per object (manual
// time), the reference's and time_ratio = ours / ref.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "kiro/robot_platforms/detail/objects/objects_json.h"

#include "bench_summary.h"

namespace {

namespace ser = kiro::system::serialization;
namespace lp = kiro::features::location_provider;
namespace sr = kiro::features::system_resource;
using Clock = std::chrono::steady_clock;

// Builds 3600 points at 0.1 degree steps, so the angles run from 0 to 359.9 degrees in radians.
// Each range is 2 + sin(7 * angle), which keeps it between 1 and 3. Every thirteenth point (i = 0,
// 13, 26, ...) gets false as its third argument.
sr::LaserScan makeScan() {
    std::vector<kiro::core::LaserPoint> points;
    for (int i = 0; i < 3600; ++i) {
        const float angle = static_cast<float>(i) * 0.1f * 3.14159265f / 180.0f;
        points.emplace_back(2.0f + std::sin(angle * 7.0f), angle, i % 13 != 0);
    }
    sr::LaserScan scan(points);
    scan.setValid(true);
    scan.setScanPose(kiro::core::Pose(kiro::core::Location(1.5, -2.25, 0), kiro::core::Rotation(0.5, 0, 0)));
    return scan;
}

// Fills 4000 x 4000 = 16,000,000 cells, all starting at 0.
lp::BitmapMap makeGrid() {
    const int side = 4000;
    std::vector<std::uint8_t> cells(static_cast<std::size_t>(side) * side, 0);
    for (int r = 0; r < side; ++r) {
        for (int c = 0; c < side; ++c) {
            std::uint8_t& cell = cells[static_cast<std::size_t>(r) * side + c];
            const int dx = c - side / 2, dy = r - side / 2;
            // The largest squared distance is 2 * 2000^2 = 8,000,000, which fits in an int. Cells
            // more than 1800 cells from the centre are set here.
            if (dx * dx + dy * dy > 1800 * 1800) cell = 0x7F;  // unknown outside the explored disc
            // This runs after the disc test, so walls overwrite 0x7F outside the disc too. Rows
            // that are multiples of 97 skip every fifth column, and columns that are multiples of
            // 211 skip every third row.
            if ((r % 97 == 0 && c % 5 != 0) || (c % 211 == 0 && r % 3 != 0)) cell = 0xFF;  // walls
        }
    }
    lp::BitmapMap map = lp::BitmapMap::create();
    map.setMapData(-100.0f, -100.0f, side, side, 0.05f, cells, 12345);
    return map;
}

// Both timings are averaged over the iterations and given in milliseconds. refName lets each
// caller label its reference counter. A time_ratio above 1 means our side took longer.
void report(benchmark::State& state, double oursSec, double refSec, const char* refName) {
    const double n = static_cast<double>(state.iterations());
    state.counters["ms_per_object"] = oursSec / n * 1e3;
    state.counters[refName] = refSec / n * 1e3;
    state.counters["time_ratio"] = oursSec / refSec;
}

template <class T>
void toText(benchmark::State& state, const T& object, const char* figure = nullptr) {
    Json::FastWriter reference;
    // The reference writes this prebuilt value, while our timed side redoes toJson each iteration.
    // That conversion is the cost the row measures on top of jsoncpp. text_bytes comes from one
    // untimed write.
    const Json::Value value = ser::toJson(object);
    state.counters["text_bytes"] = static_cast<double>(ser::json::writeCompact(value).size());
    double oursSec = 0, refSec = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        std::string ours = ser::json::writeCompact(ser::toJson(object));
        benchmark::DoNotOptimize(ours);
        const auto t1 = Clock::now();
        std::string ref = reference.write(value);
        benchmark::DoNotOptimize(ref);
        const auto t2 = Clock::now();
        const double o = std::chrono::duration<double>(t1 - t0).count();
        oursSec += o;
        refSec += std::chrono::duration<double>(t2 - t1).count();
        // Under UseManualTime only our part becomes the iteration time. The reference time is kept
        // separately in refSec for the counters.
        state.SetIterationTime(o);
    }
    report(state, oursSec, refSec, "ref_fastwriter_ms");
    // Only the grid to-text row passes a figure. It adds a summary line with the averaged times,
    // the ratio and the "<= 6x" goal text.
    if (figure) {
        const double n = static_cast<double>(state.iterations());
        kiro_bench::summary(figure, kiro_bench::duration(oursSec / n), kiro_bench::duration(refSec / n),
                            oursSec / refSec, "<= 6x");
    }
}

template <class T>
void fromText(benchmark::State& state, const T& object) {
    // The text is produced once by our writer, so both parsers read identical input.
    const std::string text = ser::json::writeCompact(ser::toJson(object));
    double oursSec = 0, refSec = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        // The targets are constructed inside each timed section, so each side pays for its own
        // setup.
        Json::Value parsed;
        ser::json::parse(text, parsed);
        T ours = ser::fromJson<T>(parsed);
        benchmark::DoNotOptimize(ours);
        const auto t1 = Clock::now();
        Json::Reader reader;
        Json::Value ref;
        // False tells Json::Reader not to collect comments.
        benchmark::DoNotOptimize(reader.parse(text, ref, false));
        const auto t2 = Clock::now();
        const double o = std::chrono::duration<double>(t1 - t0).count();
        oursSec += o;
        refSec += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(o);
    }
    report(state, oursSec, refSec, "ref_reader_ms");
}

void BM_LaserScan3600_ToText(benchmark::State& state) {
    toText(state, makeScan());
}
void BM_LaserScan3600_FromText(benchmark::State& state) {
    fromText(state, makeScan());
}
void BM_Grid4000_ToText(benchmark::State& state) {
    toText(state, makeGrid(), "4000x4000 grid to JSON text (vs jsoncpp writer)");
}
void BM_Grid4000_FromText(benchmark::State& state) {
    fromText(state, makeGrid());
}

BENCHMARK(BM_LaserScan3600_ToText)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LaserScan3600_FromText)->UseManualTime()->Unit(benchmark::kMicrosecond);
// Each grid object is large, so these rows run a fixed 8 iterations. The scan rows leave the count
// to the library.
BENCHMARK(BM_Grid4000_ToText)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK(BM_Grid4000_FromText)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);

}  // namespace

KIRO_BENCH_MAIN();
