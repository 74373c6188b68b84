// Reading and writing a composite map with one 8192 x 8192 grid layer (64 MiB of cells), plain
// and run-length compressed, in memory and through a file. Each benchmark times its reference in
// the same iteration: memcpy of the cells for the in-memory forms, plain read(2)/write(2) (+ the
// same fsync the writer does) of the same file for the file forms; the read from memory copies into
// fresh memory, as the reader has to take its cells new. "ratio" = SDK time / reference.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <boost/filesystem.hpp>
#include <boost/make_shared.hpp>
#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include "kiro/robot_platforms/objects/composite_map_reader.h"
#include "kiro/robot_platforms/objects/composite_map_writer.h"
#include "kiro/system/io/memory_read_stream.h"
#include "kiro/system/serialization/buffer_stream_adaptor.h"

#include "bench_summary.h"

using namespace kiro::robot_platforms::objects;
using Clock = std::chrono::steady_clock;

namespace {

// 8192 * 8192 = 67,108,864 one-byte cells, that is 64 MiB.
constexpr int kSide = 8192;

/// An occupancy grid as a robot builds it: long runs of unknown, free and occupied cells.
boost::shared_ptr<CompositeMap> makeMap(bool compressed) {
    auto map = boost::make_shared<CompositeMap>();
    auto grid = boost::make_shared<GridMapLayer>();
    grid->setType(kGridMapLayerType);
    grid->setUsage("explore");
    grid->setOrigin(kiro::core::Location(-204.8, -204.8, 0));
    grid->setDimension(Eigen::Vector2i(kSide, kSide));
    grid->setResolution(Eigen::Vector2f(0.05f, 0.05f));
    // The "rle" metadata is the only difference between the two arguments' maps.
    if (compressed) grid->metadata()["compression"] = "rle";
    auto& cells = grid->mapData();
    cells.resize(static_cast<std::size_t>(kSide) * kSide);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            // Cells outside the square 1001..6999 stay unknown. Inside it a cell is occupied when
            // (x / 37 + y / 53) % 11 == 0. For x = 1036, y = 1060 that is (28 + 20) % 11 = 4, so
            // the cell is free.
            std::uint8_t v = 0x7F;  // unknown
            if (x > 1000 && x < 7000 && y > 1000 && y < 7000) v = ((x / 37 + y / 53) % 11 == 0) ? 0xFF : 0x00;
            cells[static_cast<std::size_t>(y) * kSide + x] = v;
        }
    }
    map->maps().push_back(grid);
    return map;
}

double seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// Throughput uses `bytesPerIteration` over the summed seconds, in units of 1e6 bytes. It also
// records the SUMMARY figure, whose ratio is sdk / reference.
void report(benchmark::State& state, double sdk, double reference, std::size_t bytesPerIteration,
            const std::string& figure, const char* goal) {
    const double n = static_cast<double>(state.iterations());
    kiro_bench::summaryThroughput(figure, static_cast<double>(bytesPerIteration), n, sdk, reference, goal);
    const double mb = static_cast<double>(bytesPerIteration) / 1e6;
    state.counters["MB/s"] = mb * n / sdk;
    state.counters["ref_MB/s"] = mb * n / reference;
    state.counters["ratio"] = sdk / reference;
}

// Encodes the whole map into a byte vector with the same writer the benchmarks time.
std::vector<std::uint8_t> encode(const CompositeMap& map) {
    std::vector<std::uint8_t> out;
    kiro::system::serialization::BufferStreamAdaptor stream(out);
    CompositeMapWriter().saveToStream(stream, map);
    return out;
}

void BM_WriteToMemory(benchmark::State& state) {
    const bool compressed = state.range(0) != 0;
    auto map = makeMap(compressed);
    const auto& cells = boost::dynamic_pointer_cast<GridMapLayer>(map->maps()[0])->mapData();
    std::vector<std::uint8_t> copy(cells.size());
    CompositeMapWriter writer;
    // Touch the output's pages once, as the reference's copy buffer is: the first write into fresh
    // pages would otherwise charge the page faults of the benchmark's own buffer to the writer.
    std::vector<std::uint8_t> out(cells.size() + 4096, 0);
    // Times are summed over all iterations; report divides by the iteration count.
    double sdk = 0, reference = 0;
    for (auto _ : state) {
        // clear() keeps the pages touched above, so every iteration writes into memory that is
        // already mapped.
        out.clear();
        kiro::system::serialization::BufferStreamAdaptor stream(out);
        auto t0 = Clock::now();
        writer.saveToStream(stream, *map);
        auto t1 = Clock::now();
        std::memcpy(copy.data(), cells.data(), cells.size());
        benchmark::DoNotOptimize(copy.data());
        auto t2 = Clock::now();
        sdk += seconds(t0, t1);
        reference += seconds(t1, t2);
        state.SetIterationTime(seconds(t0, t1));
    }
    // The size of the last encoding, which shows how much the rle form shrinks the grid.
    state.counters["file_bytes"] = static_cast<double>(out.size());
    // Throughput is counted in grid cells, not output bytes, so the plain and rle rows compare on
    // the same basis.
    report(state, sdk, reference, cells.size(),
           std::string("composite map write to memory, ") + (compressed ? "rle" : "plain") +
               " 64 MiB grid (vs memcpy)",
           "-");
}

// One load of the encoded map from memory, then the reference: a copy of the cells into fresh memory of
// the same size (the load, too, has to take its cells' memory new). {load seconds, copy seconds}.
std::pair<double, double> readFromMemoryOnce(CompositeMapReader& reader,
                                             const std::vector<std::uint8_t>& file,
                                             const std::vector<std::uint8_t>& cells) {
    kiro::system::io::MemoryReadStream stream(file.data(), file.size(),
                                              kiro::system::io::MemoryReadStreamFlagBorrowBuffer);
    auto t0 = Clock::now();
    auto loaded = reader.loadFromStream(stream);
    auto t1 = Clock::now();
    // The copy allocates inside its timing, matching the load, which builds its cells anew.
    std::unique_ptr<std::uint8_t[]> fresh(new std::uint8_t[cells.size()]);
    std::memcpy(fresh.get(), cells.data(), cells.size());
    benchmark::DoNotOptimize(fresh.get());
    auto t2 = Clock::now();
    // Keeps the loaded map alive until after t2, so freeing it falls outside both timings.
    benchmark::DoNotOptimize(loaded.get());
    return {seconds(t0, t1), seconds(t1, t2)};
}

// One figure name for the warm benchmark and the cold case, with only "warm" or "cold" differing.
std::string readFigure(bool compressed, bool cold) {
    return std::string("composite map read from memory, ") + (compressed ? "rle" : "plain") +
           " 64 MiB grid, " + (cold ? "cold" : "warm") + " (vs memcpy into fresh memory)";
}

void BM_ReadFromMemory(benchmark::State& state) {
    const bool compressed = state.range(0) != 0;
    auto map = makeMap(compressed);
    const auto& cells = boost::dynamic_pointer_cast<GridMapLayer>(map->maps()[0])->mapData();
    const std::vector<std::uint8_t> file = encode(*map);
    CompositeMapReader reader;
    double sdk = 0, reference = 0;
    for (auto _ : state) {
        const std::pair<double, double> t = readFromMemoryOnce(reader, file, cells);
        sdk += t.first;
        reference += t.second;
        state.SetIterationTime(t.first);
    }
    // Only the plain grid carries a goal; the rle row is shown without one.
    report(state, sdk, reference, cells.size(), readFigure(compressed, false), compressed ? "-" : "<= 1.5x");
}

// Only the plain grid has a cold case. Building and encoding the map happen before the timed load.
KIRO_BENCH_COLD(readFigure(false, true), "<= 1.5x", [] {
    auto map = makeMap(false);
    const std::vector<std::uint8_t> file = encode(*map);
    CompositeMapReader reader;
    return readFromMemoryOnce(reader, file,
                              boost::dynamic_pointer_cast<GridMapLayer>(map->maps()[0])->mapData());
});

// unique_path replaces each '%' in the pattern with a random character, so runs do not collide on
// the file name.
std::string benchPath(const char* name) {
    return (boost::filesystem::temp_directory_path() / boost::filesystem::unique_path(name)).string();
}

void BM_SaveFile(benchmark::State& state) {
    const bool compressed = state.range(0) != 0;
    auto map = makeMap(compressed);
    const std::vector<std::uint8_t> file = encode(*map);
    const std::string path = benchPath("kiro_bench_%%%%%%.pxqr");
    const std::string refPath = path + ".ref";
    CompositeMapWriter writer;
    double sdk = 0, reference = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        // The writer's result is not checked; a failed save would still be timed.
        writer.saveFile(path, *map);
        auto t1 = Clock::now();
        // The reference writes the in-memory encoding from encode() to a separate file, so it
        // moves the same byte count used for the throughput.
        const int fd = ::open(refPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::size_t done = 0;
        while (done < file.size()) {
            const ssize_t n = ::write(fd, file.data() + done, file.size() - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        ::fsync(fd);
        ::close(fd);
        auto t2 = Clock::now();
        sdk += seconds(t0, t1);
        reference += seconds(t1, t2);
        state.SetIterationTime(seconds(t0, t1));
    }
    ::unlink(path.c_str());
    ::unlink(refPath.c_str());
    // Save throughput counts encoded bytes, so the rle row moves fewer bytes than the plain one.
    report(state, sdk, reference, file.size(),
           std::string("composite map save, ") + (compressed ? "rle" : "plain") +
               " 64 MiB grid (vs write(2)+fsync)",
           "-");
}

void BM_LoadFile(benchmark::State& state) {
    const bool compressed = state.range(0) != 0;
    auto map = makeMap(compressed);
    const std::string path = benchPath("kiro_bench_%%%%%%.pxqr");
    // The file is written once, before timing, and its size on disk sets both the read buffer and
    // the throughput.
    CompositeMapWriter().saveFile(path, *map);
    const std::size_t size = boost::filesystem::file_size(path);
    std::vector<std::uint8_t> buffer(size);
    CompositeMapReader reader;
    double sdk = 0, reference = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        // The loaded map is freed when the iteration's body ends, after t2, so neither timing
        // includes freeing it.
        auto loaded = reader.loadFile(path);
        auto t1 = Clock::now();
        // The reference reads the same file into a buffer allocated once, before the loop.
        const int fd = ::open(path.c_str(), O_RDONLY);
        std::size_t done = 0;
        while (done < size) {
            const ssize_t n = ::read(fd, buffer.data() + done, size - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        ::close(fd);
        auto t2 = Clock::now();
        benchmark::DoNotOptimize(loaded.get());
        sdk += seconds(t0, t1);
        reference += seconds(t1, t2);
        state.SetIterationTime(seconds(t0, t1));
    }
    ::unlink(path.c_str());
    report(state, sdk, reference, size,
           std::string("composite map load, ") + (compressed ? "rle" : "plain") + " 64 MiB grid (vs read(2))",
           compressed ? "-" : "<= 1.5x");
}

}  // namespace

// Fixed iteration counts, 5 for the in-memory forms and 3 for the file forms, bound the run time
// of the 64 MiB cases.
BENCHMARK(BM_WriteToMemory)
    ->ArgName("rle")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_ReadFromMemory)
    ->ArgName("rle")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_SaveFile)
    ->ArgName("rle")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_LoadFile)
    ->ArgName("rle")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Runs these benchmarks, then the cold read case in a new process, then prints every SUMMARY line.
KIRO_BENCH_MAIN();
