#pragma once
// Grey-level morphology and median filters on row-major images, and the index and angle helpers
// of the raster routines. Nothing here keeps state, logs or throws (except std::bad_alloc).
//
// Every filter takes the image's rows and columns, the window's half size `seSize` (the window is
// (2 * seSize + 1) x (2 * seSize + 1) cells) and the image, which it replaces in place. A filter
// refuses, returning false and leaving the image unchanged, unless: the image holds exactly
// rows * cols cells, seSize > 0, seSize is odd, rows >= 2 * seSize + 1 and
// cols >= 2 * seSize + 1 (all computed in 64 bits, so no size can overflow).
//
// Instances: T = signed char (grid maps, cells read as -128..127) and T = float (depths).

#include <cstddef>
#include <vector>

namespace kiro {
namespace algorithm {

/// Index of the cell in row i, column j of a row-major image with `cols` columns.
inline std::size_t rowMajorIndex(std::size_t i, std::size_t j, std::size_t cols) {
    return i * cols + j;
}

/// True when a filter accepts these arguments (see above).
bool imageFilterArgumentsValid(long long rows, long long cols, long long seSize, std::size_t imageSize);

/// Each cell becomes the largest value of its window, clipped to the image. Float NaNs are
/// ignored (a window of NaNs only gives NaN), so the result does not depend on scan order.
template <typename T>
bool dilateImage(int rows, int cols, int seSize, std::vector<T>& image);

/// Each cell becomes the smallest value of its window, clipped to the image; NaNs as in dilation.
template <typename T>
bool erodeImage(int rows, int cols, int seSize, std::vector<T>& image);

/// Erosion followed by dilation with the same window.
template <typename T>
bool openImage(int rows, int cols, int seSize, std::vector<T>& image);

/// Cells at least seSize away from every edge take the median of their window (the value at
/// position count / 2 of the sorted window); the others keep their value.
bool medianFilterImage(int rows, int cols, int seSize, std::vector<signed char>& image);

/// Like the median filter, but a cell changes only when no window value lies in [-3, 3], the
/// window's median is above 22 and the cell itself is below -3.
bool conditionalMedianFilterImage(int rows, int cols, int seSize, std::vector<signed char>& image);

/// The filters run loops compiled for AVX2 when the processor has it, and baseline x86-64 loops
/// otherwise; both give the same results. false forces the baseline loops (tests run both), true
/// (the default) restores the choice. Safe to call from any thread.
void allowAvx2ImageKernels(bool allow);

/// Wraps `value` into [lo, hi) (the bounds are swapped when lo > hi); a value already inside, or
/// a range narrower than FLT_EPSILON, is returned unchanged.
float wrapToRange(float lo, float hi, float value);

/// Wraps an angle into [-pi, pi) with pi the float 3.14159274.
float normalizeAngle(float angle);

}  // namespace algorithm
}  // namespace kiro
