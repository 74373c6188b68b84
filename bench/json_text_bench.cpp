// The JSON text layer beside jsoncpp's classic classes on the same document, in the same run:
// json::writeCompact against Json::FastWriter, json::parse against Json::Reader (comments dropped).
// Document: a reply-like object with 2,000 poses and a 256 KiB base64-like string.
// Each row reports our time per document (manual time), the reference's and time_ratio = ours / ref.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "kiro/core/pose.h"
#include "kiro/system/serialization/core_objects_json.h"

#include "bench_summary.h"

namespace {

namespace ser = kiro::system::serialization;
using Clock = std::chrono::steady_clock;

// Builds the shared document with a fixed request_id, the 2,000 poses serialized through
// ser::toJson under result.poses, and a 256 KiB string under result.map_data. No randomness is
// involved, so every call yields the same content, and the writer and the parser benchmarks work
// on identical data.
Json::Value makeDocument() {
    std::vector<kiro::core::Pose> poses;
    for (int i = 0; i < 2000; ++i)
        poses.push_back(kiro::core::Pose(kiro::core::Location(i * 0.01, -i * 0.02, 0),
                                         kiro::core::Rotation(i * 0.001, 0, 0)));
    Json::Value doc;
    doc["request_id"] = 65536;
    doc["result"]["poses"] = ser::toJson(poses);
    std::string blob(256 * 1024, 'A');
    // Every seventh byte becomes 'a' + i % 26: i = 0 gives 'a', i = 7 gives 'h', i = 14 gives 'o'.
    // The string is therefore not one repeated character, but it still has no character that JSON
    // must escape.
    for (std::size_t i = 0; i < blob.size(); i += 7) blob[i] = static_cast<char>('a' + i % 26);
    doc["result"]["map_data"] = blob;
    return doc;
}

// Per-document figures divide the summed seconds by the iteration count. For example, 200
// iterations totalling 0.1 s give us_per_doc = 500. The reference column is named by refName, and
// time_ratio assumes refSec is above zero.
void report(benchmark::State& state, double oursSec, double refSec, const char* refName, const char* figure) {
    const double n = static_cast<double>(state.iterations());
    kiro_bench::summaryTime(figure, n, oursSec, refSec, "-");
    state.counters["us_per_doc"] = oursSec / n * 1e6;
    state.counters[refName] = refSec / n * 1e6;
    state.counters["time_ratio"] = oursSec / refSec;
}

void BM_WriteCompact(benchmark::State& state) {
    const Json::Value doc = makeDocument();
    Json::FastWriter reference;
    double oursSec = 0, refSec = 0;
    // Each iteration times ours and then the reference, back to back on the same document. Only
    // our span goes to SetIterationTime, so the reported manual time is ours alone, while refSec
    // accumulates beside it for the counters.
    for (auto _ : state) {
        const auto t0 = Clock::now();
        std::string ours = ser::json::writeCompact(doc);
        benchmark::DoNotOptimize(ours);
        const auto t1 = Clock::now();
        std::string ref = reference.write(doc);
        benchmark::DoNotOptimize(ref);
        const auto t2 = Clock::now();
        const double o = std::chrono::duration<double>(t1 - t0).count();
        oursSec += o;
        refSec += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(o);
    }
    report(state, oursSec, refSec, "ref_fastwriter_us",
           "JSON reply document to text (vs jsoncpp FastWriter)");
}
BENCHMARK(BM_WriteCompact)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_Parse(benchmark::State& state) {
    // The text parsed is our own compact output of the document, so both parsers read exactly the
    // same bytes on every iteration.
    const std::string text = ser::json::writeCompact(makeDocument());
    double oursSec = 0, refSec = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        Json::Value ours;
        benchmark::DoNotOptimize(ser::json::parse(text, ours));
        const auto t1 = Clock::now();
        // The Reader and its Value are created inside the reference's timed span, as our Value is
        // inside ours. The final false tells jsoncpp not to collect comments.
        Json::Reader reader;
        Json::Value ref;
        benchmark::DoNotOptimize(reader.parse(text, ref, false));
        const auto t2 = Clock::now();
        const double o = std::chrono::duration<double>(t1 - t0).count();
        oursSec += o;
        refSec += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(o);
    }
    report(state, oursSec, refSec, "ref_reader_us", "JSON reply document from text (vs jsoncpp Reader)");
}
BENCHMARK(BM_Parse)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

KIRO_BENCH_MAIN();
