// Byte codecs beside their references, measured in the same iteration:
// base64 against OpenSSL's EVP_EncodeBlock/EVP_DecodeBlock, run-length coding against memcpy.
// Each row reports our time (manual time), the reference's throughput and time_ratio = ours / ref.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "kiro/system/util/base64.h"
#include "kiro/system/util/rle.h"

#include "bench_summary.h"
#include "bench_support.h"

namespace {

using namespace kiro::system::util;
using Bytes = std::vector<std::uint8_t>;

// The fixed seed gives the same bytes on every run. Each byte is the low 8 bits of one generator
// output.
Bytes randomBytes(std::size_t n) {
    Bytes b(n);
    std::mt19937 rng(1);
    for (auto& x : b) x = static_cast<std::uint8_t>(rng());
    return b;
}

// Occupancy-grid-like: long runs of free/unknown cells with scattered occupied edges.
Bytes mapLike(std::size_t n) {
    Bytes b;
    b.reserve(n);
    std::mt19937 rng(2);
    while (b.size() < n) {
        // Each round appends a run of 20 to 419 bytes, either 0xFF (one chance in four) or 0x00,
        // then 1 to 3 bytes of 100. A draw of 385 for the length gives 385 % 400 + 20 = 405 bytes.
        b.insert(b.end(), rng() % 400 + 20, (rng() % 4 == 0) ? 0xFF : 0x00);
        b.insert(b.end(), rng() % 3 + 1, 100);
    }
    // Trims the last round so the result is exactly n bytes.
    b.resize(n);
    return b;
}

// Times the pair with timePair, then reports `bytes` per iteration as the throughput of both.
template <class Ours, class Ref>
void runPair(benchmark::State& state, std::size_t bytes, Ours ours, Ref ref) {
    kiro_bench::reportThroughput(state, bytes, kiro_bench::timePair(state, ours, ref));
}

void BM_Base64Encode_vs_OpenSsl(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    const Bytes plain = randomBytes(n);
    std::string text;
    // EVP_EncodeBlock writes 4 characters per started 3-byte group, plus a terminating NUL. For 1
    // MiB that is 4 * 349526 + 1 = 1398105 bytes.
    std::vector<unsigned char> ref(4 * ((n + 2) / 3) + 1);
    runPair(
        state, n,
        [&] {
            base64Encode(plain.data(), text, static_cast<std::uint32_t>(n));
            benchmark::DoNotOptimize(text.data());
        },
        [&] {
            benchmark::DoNotOptimize(EVP_EncodeBlock(ref.data(), plain.data(), static_cast<int>(n)));
            benchmark::ClobberMemory();
        });
}

void BM_Base64Decode_vs_OpenSsl(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    const Bytes plain = randomBytes(n);
    std::string text;
    // The text is encoded once, outside the timing, and both decoders read the same text.
    base64Encode(plain.data(), text, static_cast<std::uint32_t>(n));
    std::vector<unsigned char> out;
    // EVP_DecodeBlock writes 3 bytes per 4 input characters, padding included, so this holds its
    // whole output.
    std::vector<unsigned char> ref(text.size() / 4 * 3);
    runPair(
        state, n,
        [&] {
            base64Decode(text, out);
            benchmark::DoNotOptimize(out.data());
        },
        [&] {
            benchmark::DoNotOptimize(EVP_DecodeBlock(ref.data(),
                                                     reinterpret_cast<const unsigned char*>(text.data()),
                                                     static_cast<int>(text.size())));
            benchmark::ClobberMemory();
        });
}

// Warm: the block goes into a vector kept from the previous iteration, as the byte-string encoder keeps
// one per thread; the reference copies into a buffer kept as well.
void rleEncodePair(benchmark::State& state, const Bytes& plain, const char* figure = nullptr,
                   const char* goal = "-") {
    Bytes copy(plain.size());
    Bytes blk;
    const kiro_bench::PairTime time = kiro_bench::timePair(
        state,
        [&] {
            // clear() keeps the vector's capacity, so each encode after the first writes into
            // memory already allocated and touched.
            blk.clear();
            rleEncodeAppend(plain.data(), plain.size(), blk);
            benchmark::DoNotOptimize(blk.data());
        },
        [&] {
            std::memcpy(copy.data(), plain.data(), plain.size());
            benchmark::ClobberMemory();
        });
    kiro_bench::reportThroughput(state, plain.size(), time);
    // Only callers that pass a figure (the 16 MiB rows) add a SUMMARY line.
    if (figure) {
        kiro_bench::summaryThroughput(figure, static_cast<double>(plain.size()),
                                      static_cast<double>(state.iterations()), time.ours, time.ref, goal);
    }
    // One extra, untimed encode gives the block-to-plain size ratio; 0.1 would mean the block is a
    // tenth of the input.
    state.counters["block/plain"] = static_cast<double>(rleEncodeBlock(plain).size()) / plain.size();
}

// Cold: the first encode of a fresh process, into a new block, beside a copy into new memory of the
// input's size. {encode seconds, copy seconds}.
std::pair<double, double> rleEncodeColdOnce(const Bytes& plain) {
    // The timing includes allocating the new block, since rleEncodeBlock returns a fresh vector.
    const auto t0 = kiro_bench::Clock::now();
    Bytes blk = rleEncodeBlock(plain);
    benchmark::DoNotOptimize(blk.data());
    const auto t1 = kiro_bench::Clock::now();
    // The reference allocates its target inside the timing too, so both sides pay for fresh
    // memory.
    std::unique_ptr<std::uint8_t[]> fresh(new std::uint8_t[plain.size()]);
    std::memcpy(fresh.get(), plain.data(), plain.size());
    benchmark::DoNotOptimize(fresh.get());
    const auto t2 = kiro_bench::Clock::now();
    return {kiro_bench::seconds(t0, t1), kiro_bench::seconds(t1, t2)};
}

void rleDecodePair(benchmark::State& state, const Bytes& plain) {
    const Bytes blk = rleEncodeBlock(plain);
    Bytes out(plain.size());
    Bytes copy(plain.size());
    runPair(
        state, plain.size(),
        [&] {
            // cap is a fresh local built from out's size on every call, so each decode starts from
            // the full capacity.
            auto cap = static_cast<std::uint32_t>(out.size());
            benchmark::DoNotOptimize(
                RLEDecode(blk.data(), static_cast<std::uint32_t>(blk.size()), out.data(), cap));
            benchmark::ClobberMemory();
        },
        [&] {
            std::memcpy(copy.data(), plain.data(), plain.size());
            benchmark::ClobberMemory();
        });
}

// 16 << 20 equals the 16 * kMiB argument, so only the 16 MiB row records a summary figure.
void BM_RleEncodeMapLike_vs_Memcpy(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    rleEncodePair(
        state, mapLike(n),
        n == (std::size_t(16) << 20) ? "run-length encode, map-like 16 MiB, warm (vs memcpy)" : nullptr,
        "<= 2.5x");
}
void BM_RleEncodeRandom_vs_Memcpy(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    rleEncodePair(
        state, randomBytes(n),
        n == (std::size_t(16) << 20) ? "run-length encode, noisy 16 MiB, warm (vs memcpy)" : nullptr,
        "<= 3x");
}
// Registered at static initialisation and each run once in a child process by KIRO_BENCH_MAIN.
// Building the input is outside the two timings that rleEncodeColdOnce returns.
KIRO_BENCH_COLD("run-length encode, map-like 16 MiB, cold (vs memcpy into fresh memory)", "<= 2.5x",
                [] { return rleEncodeColdOnce(mapLike(std::size_t(16) << 20)); });
KIRO_BENCH_COLD("run-length encode, noisy 16 MiB, cold (vs memcpy into fresh memory)", "<= 3x",
                [] { return rleEncodeColdOnce(randomBytes(std::size_t(16) << 20)); });
void BM_RleDecodeMapLike_vs_Memcpy(benchmark::State& state) {
    rleDecodePair(state, mapLike(static_cast<std::size_t>(state.range(0))));
}
void BM_RleDecodeRandom_vs_Memcpy(benchmark::State& state) {
    rleDecodePair(state, randomBytes(static_cast<std::size_t>(state.range(0))));
}

// 1 << 20 = 1,048,576 bytes; every benchmark runs at 1 MiB and 16 MiB.
constexpr std::int64_t kMiB = 1 << 20;

// Manual time makes each row's reported time ours alone. The reference shows up only as ref_MiB/s
// and time_ratio.
BENCHMARK(BM_Base64Encode_vs_OpenSsl)
    ->Arg(kMiB)
    ->Arg(16 * kMiB)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Base64Decode_vs_OpenSsl)
    ->Arg(kMiB)
    ->Arg(16 * kMiB)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RleEncodeMapLike_vs_Memcpy)
    ->Arg(kMiB)
    ->Arg(16 * kMiB)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RleEncodeRandom_vs_Memcpy)
    ->Arg(kMiB)
    ->Arg(16 * kMiB)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RleDecodeMapLike_vs_Memcpy)
    ->Arg(kMiB)
    ->Arg(16 * kMiB)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RleDecodeRandom_vs_Memcpy)
    ->Arg(kMiB)
    ->Arg(16 * kMiB)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

// Runs the warm benchmarks, then the cold cases each in a new process, and last prints the summary
// lines.
KIRO_BENCH_MAIN();
