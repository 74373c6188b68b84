// Streams beside their references, measured in the same iteration over the same 16 MiB:
// the memory streams against memcpy, the file stream against plain read(2)/write(2) of a file.
// Each row reports our time (manual time), our throughput, ref_MBps and time_ratio = ours / ref.

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <boost/filesystem.hpp>

#include "kiro/system/io/file_stream.h"
#include "kiro/system/io/i_stream_io.h"
#include "kiro/system/io/memory_read_stream.h"
#include "kiro/system/io/memory_write_stream.h"

#include "bench_summary.h"

using namespace kiro::system::io;
using Clock = std::chrono::steady_clock;

namespace {

// Every benchmark moves exactly this many bytes per iteration, 16 << 20 = 16777216. The block
// loops step by chunk until done reaches kTotal, so they rely on chunk dividing it evenly: 4096
// gives 4096 blocks and 1 MiB gives 16.
constexpr std::size_t kTotal = std::size_t(16) << 20;

const std::vector<unsigned char>& payload() {
    // The vector is built once, on the first call, as a function-local static. Each byte comes
    // from a multiply and shift of its index, so the contents vary across the buffer.
    static const std::vector<unsigned char> bytes = [] {
        std::vector<unsigned char> b(kTotal);
        for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<unsigned char>(i * 2654435761u >> 13);
        return b;
    }();
    return bytes;
}

// The tag and the process id both go into the name, so the two file benchmarks and concurrent runs
// of this program each get their own file in the temp directory.
std::string scratchFile(const char* tag) {
    return (boost::filesystem::temp_directory_path() /
            (std::string("kiro-stream-bench-") + tag + "-" + std::to_string(::getpid())))
        .string();
}

double seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// A chunk of at least 1 MiB is labelled in whole MiB by shifting right by 20, and anything smaller
// in bytes. For example, 1 << 20 gives "1 MiB blocks" and 4096 gives "4096 B blocks".
std::string blocks(std::size_t chunk) {
    return chunk >= (std::size_t(1) << 20) ? std::to_string(chunk >> 20) + " MiB blocks"
                                           : std::to_string(chunk) + " B blocks";
}

// oursSec and refSec are sums over all iterations, so time_ratio compares totals. For example, 120
// ms of ours against 80 ms of memcpy gives 1.5.
void report(benchmark::State& state, double oursSec, double refSec, const std::string& figure,
            const char* goal) {
    kiro_bench::summaryThroughput(figure, static_cast<double>(kTotal),
                                  static_cast<double>(state.iterations()), oursSec, refSec, goal);
    // These are the bytes moved over the whole run. For example, 10 iterations give 167772160
    // bytes.
    const double total = static_cast<double>(kTotal) * static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(total));
    // The rate is in decimal megabytes (1e6 bytes) per second of reference time.
    state.counters["ref_MBps"] = total / refSec / 1e6;
    state.counters["time_ratio"] = oursSec / refSec;
}

// Reference: memcpy into a buffer of the final size.
double memcpyOnce(std::vector<unsigned char>& dst) {
    const auto t0 = Clock::now();
    // Only the copy falls between t0 and the returned end time. The two calls after it keep the
    // compiler from dropping a copy whose destination is never read.
    std::memcpy(dst.data(), payload().data(), kTotal);
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
    return seconds(t0, Clock::now());
}

void writeFd(const std::string& path, std::size_t chunk) {
    // O_TRUNC lets each call rewrite the same path from empty.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) throw std::runtime_error("open");
    for (std::size_t done = 0; done < kTotal; done += chunk) {
        // A short write throws instead of being retried, so the reference always writes whole
        // chunks.
        if (::write(fd, payload().data() + done, chunk) != static_cast<ssize_t>(chunk))
            throw std::runtime_error("write");
    }
    ::close(fd);
}

void readFd(const std::string& path, std::vector<unsigned char>& out, std::size_t chunk) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) throw std::runtime_error("open");
    for (std::size_t done = 0; done < kTotal; done += chunk) {
        // A short read throws, which also catches a file shorter than kTotal.
        if (::read(fd, out.data() + done, chunk) != static_cast<ssize_t>(chunk))
            throw std::runtime_error("read");
    }
    ::close(fd);
}

// Memory write stream, blocks of range(0) bytes, against memcpy into a buffer of the final size.
void BM_MemoryWriteStream(benchmark::State& state) {
    // Calling payload() here builds the static buffer, so the first timed iteration does not pay
    // for it.
    payload();  // built outside the timed loop
    const auto chunk = static_cast<std::size_t>(state.range(0));
    std::vector<unsigned char> ref(kTotal);
    double ours = 0, refSec = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        // The stream is constructed inside the timed span, but it is destroyed at the end of the
        // loop body. That is after o is taken, so freeing its buffer is not in ours.
        MemoryWriteStream out;
        for (std::size_t done = 0; done < kTotal; done += chunk)
            writeExact(out, payload().data() + done, chunk);
        benchmark::DoNotOptimize(out.data());
        const double o = seconds(t0, Clock::now());
        ours += o;
        // The reference runs in the same iteration right after ours and is summed separately. Only
        // o reaches SetIterationTime, which UseManualTime reports as the row's time.
        refSec += memcpyOnce(ref);
        state.SetIterationTime(o);
    }
    report(state, ours, refSec, "MemoryWriteStream bulk, " + blocks(chunk) + " (vs memcpy)", "<= 1.5x");
}

// The same bytes as 4-byte fields through operator<< (one virtual call per field).
void BM_MemoryWriteStreamUint32Fields(benchmark::State& state) {
    payload();  // built outside the timed loop
    std::vector<unsigned char> ref(kTotal);
    const auto* words = reinterpret_cast<const std::uint32_t*>(payload().data());
    double ours = 0, refSec = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        MemoryWriteStream out;
        // kTotal / 4 = 4194304 fields go through operator<< in each iteration.
        for (std::size_t i = 0; i < kTotal / 4; ++i) out << words[i];
        benchmark::DoNotOptimize(out.data());
        const double o = seconds(t0, Clock::now());
        ours += o;
        refSec += memcpyOnce(ref);
        state.SetIterationTime(o);
    }
    report(state, ours, refSec, "MemoryWriteStream uint32 fields (vs memcpy)", "<= 4x");
}

// Memory read stream (borrowed bytes), blocks of range(0) bytes, against memcpy.
void BM_MemoryReadStream(benchmark::State& state) {
    payload();  // built outside the timed loop
    const auto chunk = static_cast<std::size_t>(state.range(0));
    std::vector<unsigned char> dst(kTotal), ref(kTotal);
    double ours = 0, refSec = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        // The stream is made over the shared payload with the borrow flag, and its construction is
        // inside the timed span.
        MemoryReadStream in(payload().data(), kTotal, MemoryReadStreamFlagBorrowBuffer);
        for (std::size_t done = 0; done < kTotal; done += chunk) readExact(in, dst.data() + done, chunk);
        benchmark::DoNotOptimize(dst.data());
        // ClobberMemory makes the writes into dst count as done before the end time is taken.
        benchmark::ClobberMemory();
        const double o = seconds(t0, Clock::now());
        ours += o;
        refSec += memcpyOnce(ref);
        state.SetIterationTime(o);
    }
    report(state, ours, refSec, "MemoryReadStream bulk, " + blocks(chunk) + " (vs memcpy)", "-");
}

// The same bytes read back as one length-prefixed byte vector (the checked, bounded path).
void BM_MemoryReadStreamByteVector(benchmark::State& state) {
    payload();  // built outside the timed loop
    MemoryWriteStream form;
    // The serialized form is built once, outside the loop, so each iteration times only the read.
    // form.size() covers whatever the vector's encoding adds, while the reference still copies
    // kTotal.
    form << payload();
    std::vector<unsigned char> ref(kTotal);
    double ours = 0, refSec = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        MemoryReadStream in(form.data(), form.size(), MemoryReadStreamFlagBorrowBuffer);
        // A fresh, empty vector is used each iteration, so whatever storage the read needs is
        // acquired inside the timed span.
        std::vector<std::uint8_t> value;
        in >> value;
        benchmark::DoNotOptimize(value.data());
        const double o = seconds(t0, Clock::now());
        ours += o;
        refSec += memcpyOnce(ref);
        state.SetIterationTime(o);
    }
    report(state, ours, refSec, "MemoryReadStream byte vector (vs memcpy)", "-");
}

// File stream write (open, blocks of range(0) bytes, close) against write(2) in the same blocks.
void BM_FileStreamWrite(benchmark::State& state) {
    payload();  // built outside the timed loop
    const auto chunk = static_cast<std::size_t>(state.range(0));
    // Separate files keep ours and the reference from rewriting each other's data. Both are
    // unlinked once the loop ends.
    const std::string ours_path = scratchFile("w-ours"), ref_path = scratchFile("w-ref");
    double ours = 0, refSec = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        {
            FileStream out;
            // A failed open throws and ends the benchmark instead of timing nothing.
            if (!out.open(ours_path, FileOpenModeWrite)) throw std::runtime_error("open");
            for (std::size_t done = 0; done < kTotal; done += chunk)
                writeExact(out, payload().data() + done, chunk);
        }
        const auto t1 = Clock::now();
        // The reference also opens, writes in the same chunk size and closes, which matches what
        // ours is charged for.
        writeFd(ref_path, chunk);
        const auto t2 = Clock::now();
        ours += seconds(t0, t1);
        refSec += seconds(t1, t2);
        state.SetIterationTime(seconds(t0, t1));
    }
    ::unlink(ours_path.c_str());
    ::unlink(ref_path.c_str());
    report(state, ours, refSec, "FileStream write, " + blocks(chunk) + " (vs write(2))", "-");
}

// File stream read against read(2) of the same file in the same blocks (page cache warm).
void BM_FileStreamRead(benchmark::State& state) {
    payload();  // built outside the timed loop
    const auto chunk = static_cast<std::size_t>(state.range(0));
    const std::string path = scratchFile("r");
    // The file is written once up front in 1 MiB blocks, whatever the chunk size. Every iteration
    // then reads that same file twice.
    writeFd(path, std::size_t(1) << 20);
    std::vector<unsigned char> dst(kTotal);
    double ours = 0, refSec = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        {
            FileStream in;
            if (!in.open(path, FileOpenModeRead)) throw std::runtime_error("open");
            for (std::size_t done = 0; done < kTotal; done += chunk) readExact(in, dst.data() + done, chunk);
        }
        benchmark::DoNotOptimize(dst.data());
        const auto t1 = Clock::now();
        // The reference reads into the same dst, overwriting what ours read.
        readFd(path, dst, chunk);
        const auto t2 = Clock::now();
        ours += seconds(t0, t1);
        refSec += seconds(t1, t2);
        state.SetIterationTime(seconds(t0, t1));
    }
    ::unlink(path.c_str());
    report(state, ours, refSec, "FileStream read, " + blocks(chunk) + " (vs read(2))", "-");
}

}  // namespace

// Manual time makes the reported time ours alone, while the reference shows only in ref_MBps and
// time_ratio.
BENCHMARK(BM_MemoryWriteStream)
    ->Args({4096, 0})
    ->Args({1 << 20, 0})
    ->Args({1 << 20, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoryWriteStreamUint32Fields)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoryReadStream)->Arg(4096)->Arg(1 << 20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoryReadStreamByteVector)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileStreamWrite)->Arg(4096)->Arg(1 << 20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileStreamRead)->Arg(4096)->Arg(1 << 20)->UseManualTime()->Unit(benchmark::kMillisecond);

KIRO_BENCH_MAIN();
