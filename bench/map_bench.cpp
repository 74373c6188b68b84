// A 4096 x 4096 grid map's binary form written and read through a memory stream and through a
// file stream, each beside a reference measured in the same iteration: memcpy of the same bytes
// for the memory stream, plain write(2) / read(2) of the same bytes for the file stream.
// Each row reports our time (manual time), the reference's throughput and time_ratio = ours / ref.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "kiro/features/location_provider/bitmap_map.h"
#include "kiro/system/io/file_stream.h"
#include "kiro/system/io/memory_read_stream.h"
#include "kiro/system/io/memory_write_stream.h"

#include "bench_summary.h"
#include "bench_support.h"

namespace {

using kiro::features::location_provider::BitmapMap;
using kiro::features::location_provider::Map;
using namespace kiro::system::io;
using Bytes = std::vector<std::uint8_t>;

// Side length in cells: 4096 x 4096 = 16,777,216 one-byte cells before the form adds its own
// header.
const int C_SIDE = 4096;

// The fixed seed 3 makes the cells identical on every run. Each cell is 255 when rng() % 3 == 0,
// which is about one cell in three, and 0 otherwise.
BitmapMap gridMap() {
    Bytes cells(static_cast<std::size_t>(C_SIDE) * C_SIDE);
    std::mt19937 rng(3);
    for (auto& c : cells) c = static_cast<std::uint8_t>(rng() % 3 == 0 ? 255 : 0);
    BitmapMap map = BitmapMap::create();
    map.setMapData(-100.0f, -100.0f, C_SIDE, C_SIDE, 0.05f, cells, 1);
    return map;
}

// Serializes the map once into a memory stream and copies its bytes out. Their count is the byte
// figure for throughput, and the reference buffers are sized from it.
Bytes formOf(BitmapMap& map) {
    MemoryWriteStream out;
    map.writeTo(out);
    return Bytes(out.data(), out.data() + out.size());
}

// Uses TMPDIR when it is set and /tmp otherwise. The process id in the name keeps runs that happen
// at the same time from sharing files.
std::string tempPath(const char* name) {
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir ? dir : "/tmp") + "/kiro_map_bench_" + std::to_string(::getpid()) + "_" + name;
}

// Both callables go to timePair. Throughput and the summary line, with goal "<= 1.5x", are derived
// from the same byte count and iteration count, so ours and the reference are compared per byte.
template <class Ours, class Ref>
void runPair(benchmark::State& state, std::size_t bytes, const char* figure, Ours ours, Ref ref) {
    const kiro_bench::PairTime time = kiro_bench::timePair(state, ours, ref);
    kiro_bench::reportThroughput(state, bytes, time);
    kiro_bench::summaryThroughput(figure, static_cast<double>(bytes), static_cast<double>(state.iterations()),
                                  time.ours, time.ref, "<= 1.5x");
}

void BM_GridWriteMemory_vs_Memcpy(benchmark::State& state) {
    BitmapMap map = gridMap();
    const Bytes form = formOf(map);
    Bytes copy(form.size());
    runPair(
        state, form.size(), "grid map form to memory (vs memcpy)",
        [&] {
            MemoryWriteStream out(form.size());
            // A failed write marks the benchmark as errored rather than reporting a throughput for
            // work that did not complete.
            if (!map.writeTo(out)) state.SkipWithError("write failed");
            benchmark::DoNotOptimize(out.data());
        },
        [&] {
            std::memcpy(copy.data(), form.data(), form.size());
            // ClobberMemory keeps the compiler from dropping the copy, since nothing reads copy
            // afterwards.
            benchmark::ClobberMemory();
        });
}

void BM_GridReadMemory_vs_Memcpy(benchmark::State& state) {
    BitmapMap source = gridMap();
    const Bytes form = formOf(source);
    Bytes copy(form.size());
    runPair(
        state, form.size(), "grid map form from memory (vs memcpy)",
        [&] {
            // The stream reads straight from form, which outlives it, because both live for the
            // whole callable.
            MemoryReadStream in(form.data(), form.size(), MemoryReadStreamFlagBorrowBuffer);
            Map map;
            if (!map.readFrom(in)) state.SkipWithError("read failed");
            // Passing the decoded cells to DoNotOptimize keeps the whole read from being treated
            // as dead code.
            benchmark::DoNotOptimize(map.getMapData().data());
        },
        [&] {
            std::memcpy(copy.data(), form.data(), form.size());
            benchmark::ClobberMemory();
        });
}

void BM_GridWriteFile_vs_Write2(benchmark::State& state) {
    BitmapMap map = gridMap();
    const Bytes form = formOf(map);
    const std::string ours = tempPath("ours");
    const std::string ref = tempPath("ref");
    runPair(
        state, form.size(), "grid map form to file (vs write(2))",
        [&] {
            FileStream out;
            // Opening, writing and closing all sit inside the timed callable. The reference
            // likewise pays for open with O_TRUNC and for close, so file setup costs count on both
            // sides.
            if (!out.open(ours, FileOpenModeWrite) || !map.writeTo(out)) state.SkipWithError("write failed");
            out.close();
        },
        [&] {
            const int fd = ::open(ref.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            std::size_t done = 0;
            // Loops over partial writes until every byte is out. It stops on an error or a zero
            // return, and does nothing if the open failed.
            while (fd >= 0 && done < form.size()) {
                const ssize_t n = ::write(fd, form.data() + done, form.size() - done);
                if (n <= 0) break;
                done += static_cast<std::size_t>(n);
            }
            if (fd >= 0) ::close(fd);
        });
    // Both scratch files are removed once timing ends. A skipped run still reaches here.
    std::remove(ours.c_str());
    std::remove(ref.c_str());
}

void BM_GridReadFile_vs_Read2(benchmark::State& state) {
    BitmapMap source = gridMap();
    const Bytes form = formOf(source);
    const std::string path = tempPath("read");
    {
        FileStream out;
        out.open(path, FileOpenModeWrite);
        source.writeTo(out);
    }
    Bytes buffer(form.size());
    runPair(
        state, form.size(), "grid map form from file (vs read(2))",
        [&] {
            FileStream in;
            Map map;
            if (!in.open(path, FileOpenModeRead) || !map.readFrom(in)) state.SkipWithError("read failed");
            benchmark::DoNotOptimize(map.getMapData().data());
        },
        [&] {
            const int fd = ::open(path.c_str(), O_RDONLY);
            std::size_t done = 0;
            // Reads the file in as few calls as the kernel allows, into a buffer the size of the
            // form. It stops early on end of file or an error.
            while (fd >= 0 && done < buffer.size()) {
                const ssize_t n = ::read(fd, buffer.data() + done, buffer.size() - done);
                if (n <= 0) break;
                done += static_cast<std::size_t>(n);
            }
            if (fd >= 0) ::close(fd);
            benchmark::ClobberMemory();
        });
    std::remove(path.c_str());
}

}  // namespace

// Manual time means the reported time is the one timePair sets for ours, shown in milliseconds
// because a single pass over 16 MiB of cells takes that long.
BENCHMARK(BM_GridWriteMemory_vs_Memcpy)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridReadMemory_vs_Memcpy)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridWriteFile_vs_Write2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridReadFile_vs_Read2)->UseManualTime()->Unit(benchmark::kMillisecond);

KIRO_BENCH_MAIN();
