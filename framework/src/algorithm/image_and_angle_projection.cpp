/*
 * Provides morphology (dilation, erosion, opening) on signed byte and float images, median and
 * conditional median filters on signed byte images, and angle wrapping. Each public filter first
 * checks its arguments with imageFilterArgumentsValid and leaves the image untouched when they
 * fail. It then runs the loops of either the baseline or the AVX2 build of image_filter_kernels.h,
 * chosen per call by useAvx2Kernels from the processor's support and the flag set by
 * allowAvx2ImageKernels. Medians with larger windows use a sliding histogram that writes into a
 * copy, so only interior cells change.
 */
#include "kiro/algorithm/image_and_angle_projection.h"

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace kiro {
namespace algorithm {

// Accepts only a positive odd half-width, non-negative sizes whose product is the element count,
// and sides of at least 2 seSize + 1. For example, seSize 1 needs at least a 3 x 3 image, and
// seSize 3 at least 7 x 7.
bool imageFilterArgumentsValid(long long rows, long long cols, long long seSize, std::size_t imageSize) {
    if (seSize <= 0 || seSize % 2 != 1) return false;
    if (rows < 0 || cols < 0) return false;
    // Inputs are int-sized, so none of these products or sums can overflow 64 bits.
    if (static_cast<unsigned long long>(rows) * static_cast<unsigned long long>(cols) != imageSize)
        return false;
    return rows >= 2 * seSize + 1 && cols >= 2 * seSize + 1;
}

namespace {

// The filter loops, compiled twice: for the baseline every x86-64 processor runs, and for AVX2,
// chosen at run time when the processor has it. AVX2 also brings signed byte minimum and maximum,
// so signed images need no sign flip there.
namespace baseline {
#define KIRO_FILTER_KERNEL
#include "image_filter_kernels.h"
#undef KIRO_FILTER_KERNEL
}  // namespace baseline

#if defined(__x86_64__) || defined(__i386__)
#define KIRO_HAVE_AVX2_KERNELS 1
namespace avx2 {
#define KIRO_FILTER_KERNEL __attribute__((target("avx2")))
#include "image_filter_kernels.h"
#undef KIRO_FILTER_KERNEL
}  // namespace avx2
#endif

// A single switch for the whole process. Relaxed order is enough because the flag only selects a
// loop build and guards no other data.
std::atomic<bool> wideKernelsAllowed{true};

bool useAvx2Kernels() {
#ifdef KIRO_HAVE_AVX2_KERNELS
    // The processor check runs once, on the first call. Later calls read only the cached result
    // and the flag.
    static const bool available = __builtin_cpu_supports("avx2") != 0;
    return available && wideKernelsAllowed.load(std::memory_order_relaxed);
#else
    return false;
#endif
}

// Blocks of a fixed size with an int flag: the inner loop vectorises, and a NaN stops the scan.
template <typename T>
bool anyNaN(const T* values, std::size_t n) {
    constexpr std::size_t kBlock = 4096;
    for (std::size_t start = 0; start < n; start += kBlock) {
        const std::size_t end = std::min(n, start + kBlock);
        int found = 0;
        // The test is true only for NaN, so for integer types the scan always returns false.
        for (std::size_t i = start; i < end; ++i) found |= static_cast<int>(values[i] != values[i]);
        if (found != 0) return true;
    }
    return false;
}

// Max chooses dilation (the window maximum) or erosion (the minimum).
template <typename T, bool Max>
struct InPlace {
    // The Ordered operation leaves out the NaN test, so it is used only when the scan found no NaN
    // in the image.
    static void run(T* image, std::size_t r, std::size_t c, std::size_t se) {
        // Measured: the 3 x 3 case runs as fast with the NaN-aware form, so it skips the scan.
        const bool nanAware = se == 1 || anyNaN(image, r * c);
#ifdef KIRO_HAVE_AVX2_KERNELS
        if (useAvx2Kernels()) {
            if (nanAware) {
                avx2::morphologyInPlace<T, avx2::ExtremeOp<T, Max>, false>(image, r, c, se);
            } else {
                avx2::morphologyInPlace<T, typename avx2::ExtremeOp<T, Max>::Ordered, false>(image, r, c, se);
            }
            return;
        }
#endif
        if (nanAware) {
            baseline::morphologyInPlace<T, baseline::ExtremeOp<T, Max>, false>(image, r, c, se);
        } else {
            baseline::morphologyInPlace<T, typename baseline::ExtremeOp<T, Max>::Ordered, false>(image, r, c,
                                                                                                 se);
        }
    }
};
template <bool Max>
struct InPlace<signed char, Max> {
    // Signed bytes have no NaN, so only the Ordered operation is needed. The AVX2 build works on
    // them directly, while the baseline reads the same storage as unsigned bytes with Flip on.
    static void run(signed char* image, std::size_t r, std::size_t c, std::size_t se) {
#ifdef KIRO_HAVE_AVX2_KERNELS
        if (useAvx2Kernels()) {
            avx2::morphologyInPlace<signed char, typename avx2::ExtremeOp<signed char, Max>::Ordered, false>(
                image, r, c, se);
            return;
        }
#endif
        baseline::morphologyInPlace<std::uint8_t, typename baseline::ExtremeOp<std::uint8_t, Max>::Ordered,
                                    true>(reinterpret_cast<std::uint8_t*>(image), r, c, se);
    }
};

template <typename T, bool Max>
bool morphology(int rows, int cols, int seSize, std::vector<T>& image) {
    if (!imageFilterArgumentsValid(rows, cols, seSize, image.size())) return false;
    InPlace<T, Max>::run(image.data(), static_cast<std::size_t>(rows), static_cast<std::size_t>(cols),
                         static_cast<std::size_t>(seSize));
    return true;
}

// Running histogram of a signed 8-bit window with its median tracked incrementally (Huang):
// sliding one column costs 2 (2 se + 1) updates plus the median's few steps.
class WindowHistogram {
public:
    // rank_ is the zero-based sorted position of the median. A 5 x 5 window has count 25 and rank
    // 12, which is the 13th smallest value.
    explicit WindowHistogram(std::size_t count) : rank_(count / 2) {}

    void reset() {
        std::fill(std::begin(bins_), std::end(bins_), 0u);
        median_ = 0;
        below_ = 0;
    }
    // Values are stored at bin v + 128, so -128 goes to bin 0. below_ counts only values in bins
    // strictly below median_, and add and remove keep that count in step.
    void add(signed char v) {
        const int b = v + 128;
        ++bins_[b];
        if (b < median_) ++below_;
    }
    void remove(signed char v) {
        const int b = v + 128;
        --bins_[b];
        if (b < median_) --below_;
    }
    /// The value at position count / 2 of the sorted window.
    signed char median() {
        // The walk stops at the bin b where below_ <= rank_ < below_ + bins_[b]. Because the
        // window changes by only one column, median_ usually moves just a few bins. For example,
        // with rank 12, below_ 10 and two values in the current bin, 12 <= 12 holds, so the walk
        // moves up one bin.
        while (below_ > rank_) {
            --median_;
            below_ -= bins_[median_];
        }
        while (below_ + bins_[median_] <= rank_) {
            below_ += bins_[median_];
            ++median_;
        }
        return static_cast<signed char>(median_ - 128);
    }
    /// Number of window values in [-3, 3].
    std::size_t nearZero() const {
        std::size_t n = 0;
        // Bins 125 to 131 hold the values -3 to 3.
        for (int b = 125; b <= 131; ++b) n += bins_[b];
        return n;
    }

private:
    std::size_t bins_[256] = {};
    std::size_t rank_;
    int median_ = 0;
    std::size_t below_ = 0;
};

// Runs `decide(cell value, histogram)` for every interior cell, results into a copy.
template <typename Decide>
bool medianLike(int rows, int cols, int seSize, std::vector<signed char>& image, Decide decide) {
    if (!imageFilterArgumentsValid(rows, cols, seSize, image.size())) return false;
    const std::size_t r = static_cast<std::size_t>(rows);
    const std::size_t c = static_cast<std::size_t>(cols);
    const std::size_t se = static_cast<std::size_t>(seSize);
    const std::size_t w = 2 * se + 1;
    // Reads always come from the unchanged image. Cells outside the interior rows and columns keep
    // their original values through this copy.
    std::vector<signed char> result(image);
    WindowHistogram histogram(w * w);
    // Only interior rows are processed, so i runs from se up to r - se - 1.
    for (std::size_t i = se; i + se < r; ++i) {
        histogram.reset();
        for (std::size_t k = i - se; k <= i + se; ++k) {
            for (std::size_t l = 0; l < w; ++l) histogram.add(image[k * c + l]);
        }
        // The loop breaks after writing the last interior column, c - se - 1, so the window never
        // slides past the right edge.
        for (std::size_t j = se;; ++j) {
            result[i * c + j] = decide(image[i * c + j], histogram);
            if (j + se + 1 >= c) break;
            // Each step drops column j - se and adds column j + se + 1 in every window row.
            for (std::size_t k = i - se; k <= i + se; ++k) {
                histogram.remove(image[k * c + j - se]);
                histogram.add(image[k * c + j + se + 1]);
            }
        }
    }
    image.swap(result);
    return true;
}

// Both builds leave the border rows and columns unchanged. The baseline uses the sign-flipped
// unsigned encoding of MedianBytes, while AVX2 compares signed bytes directly.
bool median3x3(int rows, int cols, std::vector<signed char>& image, bool conditional) {
    if (!imageFilterArgumentsValid(rows, cols, 1, image.size())) return false;
    const std::size_t r = static_cast<std::size_t>(rows);
    const std::size_t c = static_cast<std::size_t>(cols);
#ifdef KIRO_HAVE_AVX2_KERNELS
    if (useAvx2Kernels()) {
        if (conditional) {
            avx2::median3x3InPlace<signed char, true>(image.data(), r, c);
        } else {
            avx2::median3x3InPlace<signed char, false>(image.data(), r, c);
        }
        return true;
    }
#endif
    auto* bytes = reinterpret_cast<std::uint8_t*>(image.data());
    if (conditional) {
        baseline::median3x3InPlace<std::uint8_t, true>(bytes, r, c);
    } else {
        baseline::median3x3InPlace<std::uint8_t, false>(bytes, r, c);
    }
    return true;
}

}  // namespace

template <typename T>
bool dilateImage(int rows, int cols, int seSize, std::vector<T>& image) {
    return morphology<T, true>(rows, cols, seSize, image);
}

template <typename T>
bool erodeImage(int rows, int cols, int seSize, std::vector<T>& image) {
    return morphology<T, false>(rows, cols, seSize, image);
}

template <typename T>
bool openImage(int rows, int cols, int seSize, std::vector<T>& image) {
    // If erosion rejects the arguments, the image is left untouched and dilation is never run.
    if (!erodeImage(rows, cols, seSize, image)) return false;
    return dilateImage(rows, cols, seSize, image);
}

// Only signed char and float are built, so other element types fail to link.
template bool dilateImage<signed char>(int, int, int, std::vector<signed char>&);
template bool dilateImage<float>(int, int, int, std::vector<float>&);
template bool erodeImage<signed char>(int, int, int, std::vector<signed char>&);
template bool erodeImage<float>(int, int, int, std::vector<float>&);
template bool openImage<signed char>(int, int, int, std::vector<signed char>&);
template bool openImage<float>(int, int, int, std::vector<float>&);

bool medianFilterImage(int rows, int cols, int seSize, std::vector<signed char>& image) {
    // A half-width of 1 goes to the 3 x 3 kernel, which needs no histogram.
    if (seSize == 1) return median3x3(rows, cols, image, false);
    return medianLike(rows, cols, seSize, image,
                      [](signed char, WindowHistogram& histogram) { return histogram.median(); });
}

bool conditionalMedianFilterImage(int rows, int cols, int seSize, std::vector<signed char>& image) {
    if (seSize == 1) return median3x3(rows, cols, image, true);
    return medianLike(rows, cols, seSize, image, [](signed char cell, WindowHistogram& histogram) {
        // The 3 x 3 kernel applies the same rule. The cell is replaced only when no window value
        // lies in [-3, 3], the median is above 22 and the cell is below -3. For example, median 40
        // and cell -10 give 40, while cell 0 stays 0.
        if (histogram.nearZero() != 0) return cell;
        const signed char m = histogram.median();
        return (m > 22 && cell < -3) ? m : cell;
    });
}

void allowAvx2ImageKernels(bool allow) {
    // The new value affects only later calls. AVX2 loops still run only on processors that support
    // them.
    wideKernelsAllowed.store(allow, std::memory_order_relaxed);
}

float wrapToRange(float lo, float hi, float value) {
    // Swapped bounds are put in order first, and the range is half-open, [lo, hi).
    if (lo > hi) return wrapToRange(hi, lo, value);
    if (lo <= value && value < hi) return value;
    const float range = hi - lo;
    // Ranges too narrow to wrap into return the value unchanged.
    if (range < FLT_EPSILON) return value;
    // The second fmod and the added range move negative remainders into range. For lo 0 and hi 10:
    // -3 gives fmod -3, plus 10 gives 7, so the result is 7. For 23: fmod gives 3, plus 10 gives
    // 13, fmod gives 3, so the result is 3.
    return std::fmod(std::fmod(value - lo, range) + range, range) + lo;
}

float normalizeAngle(float angle) {
    // The result lies in [-pi, pi), so an input of exactly pi maps to -pi.
    const float pi = 3.14159274f;
    return wrapToRange(-pi, pi, angle);
}

}  // namespace algorithm
}  // namespace kiro
