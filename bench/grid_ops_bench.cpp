// Grid image operations on 2000 x 2000 grids, each beside a reference measured in the same
// iteration on the same image:
// - morphology and median filters against OpenCV's dilate / erode / open / medianBlur;
// - the operational map filter (100 lines) against the straightforward form (sort each window,
//   test every cell centre against every capsule) and against OpenCV's median of the whole map.
// Each row reports our time (manual time) and time_ratio = ours / reference. OpenCV runs on one
// thread, as our filters do. Our filters work in place, so each iteration first restores the input
// untimed: the reference reads an unchanged source and writes a separate output, and charging us
// the restore would time a copy the reference never makes.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "kiro/algorithm/image_and_angle_projection.h"
#include "kiro/algorithm/operational_map_filter.h"
#include "kiro/features/location_provider/bitmap_map.h"

#include "bench_summary.h"
#include "bench_support.h"

namespace {

using kiro::features::location_provider::BitmapMap;
using kiro::features::location_provider::Map;
using kiro_bench::Clock;
using kiro_bench::seconds;

const int kSide = 2000;

// An occupancy-like grid: mostly free (0), walls and unknown patches, and noise.
std::vector<signed char> gridImage() {
    // The fixed seed makes every run build the same image, so ours and the reference are timed on
    // identical input from run to run.
    std::mt19937 random(17);
    std::uniform_int_distribution<int> noise(0, 99);
    std::vector<signed char> image(static_cast<std::size_t>(kSide) * kSide, 0);
    for (int i = 0; i < kSide; ++i) {
        for (int j = 0; j < kSide; ++j) {
            signed char& v = image[static_cast<std::size_t>(i) * kSide + j];
            // Unknown patches are 50-row by 70-column blocks whose block sum is a multiple of 7;
            // for example, rows 0–49 by columns 0–69 give (0 + 0) % 7 == 0. Walls are assigned
            // afterwards, so they overwrite unknown cells.
            if ((i / 50 + j / 70) % 7 == 0) v = -1;  // unknown
            // Walls are two-cell-thick lines: rows 0–1 of every 97 and columns 0–1 of every 131.
            if (i % 97 < 2 || j % 131 < 2) v = 100;  // walls
            // About 3 in 100 cells are flipped by 100 - v: free 0 becomes 100, a wall becomes 0,
            // and unknown -1 becomes 101. About 1 in 100 cells take a second draw shifted into
            // -50..49.
            const int n = noise(random);
            if (n < 3) v = static_cast<signed char>(100 - v);
            if (n == 3) v = static_cast<signed char>(noise(random) - 50);
        }
    }
    return image;
}

template <typename T>
std::vector<T> converted(const std::vector<signed char>& image) {
    // Copies element by element. For float every signed char value is exact, so both element types
    // hold the same grid.
    return std::vector<T>(image.begin(), image.end());
}

// The overload is picked by the T() argument. With CV_8U, OpenCV reads each signed byte as
// unsigned (-1 reads as 255), and its output is only timed, never compared.
int cvType(signed char) {
    return CV_8U;  // timing only: OpenCV has no signed 8-bit morphology or median
}
int cvType(float) {
    return CV_32F;
}

template <typename Restore, typename Ours, typename Ref>
void runPair(benchmark::State& state, const std::string& figure, const char* goal, Restore restore, Ours ours,
             Ref ref) {
    // The restore, ours and the reference are handed over together. The returned totals are used
    // in seconds: for example, a ref total of 0.5 over 100 iterations gives ref_ms = 5.
    const kiro_bench::PairTime time = kiro_bench::timePairRestored(state, restore, ours, ref);
    kiro_bench::summaryTime(figure, static_cast<double>(state.iterations()), time.ours, time.ref, goal);
    state.counters["ref_ms"] = 1e3 * time.ref / static_cast<double>(state.iterations());
    state.counters["time_ratio"] = time.ours / time.ref;
}

// The enumerators travel as state.range(0) and are cast back, so their order must match the
// ArgsProduct lists.
enum Op { kDilate, kErode, kOpen };

template <typename T>
void BM_Morphology_vs_OpenCV(benchmark::State& state) {
    // range(1) is the radius, and the window side is 2 * se + 1: se 1 gives 3x3 and se 3 gives
    // 7x7.
    const Op op = static_cast<Op>(state.range(0));
    const int se = static_cast<int>(state.range(1));
    const std::vector<T> input = converted<T>(gridImage());
    std::vector<T> image;
    // The Mat wraps input's buffer. The const_cast only satisfies the constructor, since
    // morphologyEx reads source and writes into result, which OpenCV allocates on its first call
    // and reuses.
    cv::Mat source(kSide, kSide, cvType(T()), const_cast<T*>(input.data())), result;
    const cv::Mat kernel = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(2 * se + 1, 2 * se + 1));
    const char* const opName = op == kDilate ? "dilate" : op == kErode ? "erode" : "open";
    const std::string size = std::to_string(2 * se + 1);
    runPair(
        state,
        std::string("morphology ") + opName + " " + (sizeof(T) == 1 ? "int8" : "float") + " " + size + "x" +
            size + " (vs OpenCV)",
        "<= 1.5x", [&] { image = input; },
        [&] {
            // Our filters rewrite image in place, which is why the restore lambda refills it from
            // input before each call. A false return means the filter refused the arguments.
            const bool ok = op == kDilate  ? kiro::algorithm::dilateImage(kSide, kSide, se, image)
                            : op == kErode ? kiro::algorithm::erodeImage(kSide, kSide, se, image)
                                           : kiro::algorithm::openImage(kSide, kSide, se, image);
            if (!ok) state.SkipWithError("refused");
            benchmark::DoNotOptimize(image.data());
        },
        [&] {
            cv::morphologyEx(source, result,
                             op == kDilate  ? cv::MORPH_DILATE
                             : op == kErode ? cv::MORPH_ERODE
                                            : cv::MORPH_OPEN,
                             kernel);
            benchmark::DoNotOptimize(result.data);
        });
}

void BM_Median_vs_OpenCV(benchmark::State& state) {
    const bool conditional = state.range(0) != 0;
    const int se = static_cast<int>(state.range(1));
    const std::vector<signed char> input = gridImage();
    std::vector<signed char> image;
    cv::Mat source(kSide, kSide, CV_8U, const_cast<signed char*>(input.data())), result;
    const std::string size = std::to_string(2 * se + 1);
    // A goal is set only for the 3x3 window; the 7x7 row reports "-".
    runPair(
        state,
        std::string(conditional ? "conditional median " : "median ") + size + "x" + size + " (vs medianBlur)",
        se == 1 ? "<= 1.5x" : "-", [&] { image = input; },
        [&] {
            const bool ok = conditional
                                ? kiro::algorithm::conditionalMedianFilterImage(kSide, kSide, se, image)
                                : kiro::algorithm::medianFilterImage(kSide, kSide, se, image);
            if (!ok) state.SkipWithError("refused");
            benchmark::DoNotOptimize(image.data());
        },
        [&] {
            // The aperture 2 * se + 1 matches our window, 3 or 7, on the same bytes read as CV_8U.
            cv::medianBlur(source, result, 2 * se + 1);
            benchmark::DoNotOptimize(result.data);
        });
}

// Seed 23 and 100 segments. Each starts uniformly in [0, extent) on both axes and ends within ±8
// per axis, so an end may lie outside the map.
std::vector<kiro::core::Line> randomLines(float extent) {
    std::mt19937 random(23);
    std::uniform_real_distribution<float> position(0.0f, extent), offset(-8.0f, 8.0f);
    std::vector<kiro::core::Line> lines;
    for (int i = 0; i < 100; ++i) {
        const float x = position(random), y = position(random);
        lines.emplace_back(kiro::core::Point(x, y),
                           kiro::core::Point(x + offset(random), y + offset(random)));
    }
    return lines;
}

// The filter as it reads: whole-image filter by sorting every window, then every cell centre
// against the capsules in line order.
std::vector<std::uint8_t> straightforwardFilter(const std::vector<kiro::core::Line>& lines,
                                                const std::vector<std::uint8_t>& cells, float resolution,
                                                const kiro::algorithm::OperationalMapFilterParameters& p) {
    const int n = kSide, se = p.windowSize;
    // Windows read from in while results go to working, so a cell already filtered never feeds a
    // later window. Casting the cells back restores the signed values they were made from.
    std::vector<signed char> in(cells.begin(), cells.end()), working(in);
    std::vector<signed char> window;
    if (p.mode == 1) {
        kiro::algorithm::openImage(n, n, se, working);
    } else {
        // Cells within se of an edge are never visited and keep their input value; with se 1, i
        // and j run from 1 to 1998.
        for (int i = se; i + se < n; ++i) {
            for (int j = se; j + se < n; ++j) {
                window.clear();
                for (int k = i - se; k <= i + se; ++k) {
                    for (int l = j - se; l <= j + se; ++l)
                        window.push_back(in[static_cast<std::size_t>(k) * n + l]);
                }
                const signed char cell = in[static_cast<std::size_t>(i) * n + j];
                // In modes other than 0 (1 has taken the other branch), any window holding a value
                // in [-3, 3] leaves its cell unchanged.
                if (p.mode != 0 && std::any_of(window.begin(), window.end(),
                                               [](signed char v) { return v >= -3 && v <= 3; })) {
                    continue;
                }
                std::sort(window.begin(), window.end());
                // After sorting, the middle element is the median: a 3x3 window has 9 values, so
                // index 4.
                const signed char m = window[window.size() / 2];
                // Mode 0 writes every median. The other mode replaces only a cell below -3 whose
                // median exceeds 22; for example, a cell of -50 in a wall-dominated window becomes
                // 100.
                if (p.mode == 0 || (m > 22 && cell < -3)) working[static_cast<std::size_t>(i) * n + j] = m;
            }
        }
    }
    // Both lists follow line order, so index i gives the expand and purge areas of the same line.
    const auto expand = kiro::algorithm::buildLineBoundingAreas(lines, p.expandRadius);
    const auto purge = kiro::algorithm::buildLineBoundingAreas(lines, p.forcePurgeRadius);
    std::vector<std::uint8_t> out(cells);
    // The first line whose expand area holds the cell centre decides the cell: 127 if that line's
    // purge area also holds it, else the filtered value. Cells outside every area keep their
    // input.
    for (std::size_t m = 0; m < cells.size(); ++m) {
        const std::size_t column = m % n, row = m / n;
        // The centre is half a cell in from the corner: cell 0 is at (0.025, 0.025) with
        // resolution 0.05.
        const Eigen::Vector2f centre(static_cast<float>((column + 0.5) * resolution),
                                     static_cast<float>((row + 0.5) * resolution));
        for (std::size_t i = 0; i < expand.size(); ++i) {
            if (!expand[i].contains(centre)) continue;
            // A negative filtered value wraps on the cast to uint8, so -1 is stored as 255.
            out[m] = purge[i].contains(centre) ? 127 : static_cast<std::uint8_t>(working[m]);
            break;
        }
    }
    return out;
}

void BM_OperationalMapFilter_vs_Straightforward(benchmark::State& state) {
    const float resolution = 0.05f;
    const std::vector<signed char> grid = gridImage();
    const std::vector<std::uint8_t> cells(grid.begin(), grid.end());
    // 2000 cells at 0.05 give a map extent of 100, the range the line starts are drawn from.
    const std::vector<kiro::core::Line> lines = randomLines(kSide * resolution);
    kiro::algorithm::OperationalMapFilterParameters p;
    p.windowSize = 1;
    p.expandRadius = 0.4f;
    p.forcePurgeRadius = 0.1f;
    p.mode = static_cast<int>(state.range(0));
    BitmapMap map = BitmapMap::create();
    std::vector<std::uint8_t> reference;
    double oursSec = 0, refSec = 0, medianSec = 0;
    cv::Mat source(kSide, kSide, CV_8U, const_cast<std::uint8_t*>(cells.data())), median;
    for (auto _ : state) {
        state.PauseTiming();
        // The map is reloaded untimed each iteration because the filter changes it; the check
        // below reads the result back through map, not through handle.
        map.setMapData(0, 0, kSide, kSide, resolution, cells, 1);
        Map handle = map;
        state.ResumeTiming();
        // All three spans are measured by hand. Only ours becomes the iteration time, while each
        // span is also summed for the ratios after the loop.
        const auto t0 = Clock::now();
        if (!kiro::algorithm::filterOperationalMap(lines, handle, p)) state.SkipWithError("refused");
        const auto t1 = Clock::now();
        reference = straightforwardFilter(lines, cells, resolution, p);
        const auto t2 = Clock::now();
        cv::medianBlur(source, median, 2 * p.windowSize + 1);
        const auto t3 = Clock::now();
        oursSec += seconds(t0, t1);
        refSec += seconds(t1, t2);
        medianSec += seconds(t2, t3);
        state.SetIterationTime(seconds(t0, t1));
        // Our output must equal the straightforward form byte for byte in every mode.
        if (map.getMapData() != reference) state.SkipWithError("differs from the straightforward form");
    }
    state.counters["ref_ms"] = 1e3 * refSec / static_cast<double>(state.iterations());
    state.counters["time_ratio"] = oursSec / refSec;
    // This compares ours with OpenCV's median of the whole map, with no lines involved.
    state.counters["ratio_vs_cv_median"] = oursSec / medianSec;
}

// Three operations by two radii register six rows per element type.
BENCHMARK_TEMPLATE(BM_Morphology_vs_OpenCV, signed char)
    ->ArgsProduct({{kDilate, kErode, kOpen}, {1, 3}})
    ->ArgNames({"op", "se"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Morphology_vs_OpenCV, float)
    ->ArgsProduct({{kDilate, kErode, kOpen}, {1, 3}})
    ->ArgNames({"op", "se"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Median_vs_OpenCV)
    ->ArgsProduct({{0, 1}, {1, 3}})
    ->ArgNames({"conditional", "se"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
// DenseRange gives modes 0, 1 and 2, each run for a single iteration.
BENCHMARK(BM_OperationalMapFilter_vs_Straightforward)
    ->ArgName("mode")
    ->DenseRange(0, 2)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    cv::setNumThreads(1);
    benchmark::Initialize(&argc, argv);
    // Flags left after Initialize are unknown, and the run stops with status 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Printed after all benchmarks, so the summary lines gathered by summaryTime come at the end
    // of the output.
    kiro_bench::printSummary();
    return 0;
}
