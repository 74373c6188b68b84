#include "kiro/algorithm/image_and_angle_projection.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

namespace kiro {
namespace algorithm {

bool imageFilterArgumentsValid(long long rows, long long cols, long long seSize, std::size_t imageSize) {
    if (seSize <= 0 || seSize % 2 != 1) return false;
    if (rows < 0 || cols < 0) return false;
    // Inputs are int-sized, so none of these products or sums can overflow 64 bits.
    if (static_cast<unsigned long long>(rows) * static_cast<unsigned long long>(cols) != imageSize)
        return false;
    return rows >= 2 * seSize + 1 && cols >= 2 * seSize + 1;
}

namespace {

// Window maximum and minimum as semilattice operations with NaN as identity: the result over a
// window is then the same in any scan order, which the separable passes below rely on.
template <typename T>
struct MaxOp {
    static T apply(T a, T b) { return (a < b || a != a) ? b : a; }
};
template <typename T>
struct MinOp {
    static T apply(T a, T b) { return (b < a || a != a) ? b : a; }
};

// The window [j - se, j + se] clipped to [0, n - 1] is never longer than w = 2 se + 1, so it
// spans at most two aligned blocks of w cells: its extreme is the suffix extreme of its first
// block combined with the prefix extreme of its last (van Herk / Gil-Werman). Each cell costs
// three operations whatever the window size.
template <typename T, typename Op>
void filterRow(const T* src, T* dst, std::size_t n, std::size_t se, std::vector<T>& prefix,
               std::vector<T>& suffix) {
    const std::size_t w = 2 * se + 1;
    for (std::size_t j = 0; j < n; ++j) prefix[j] = (j % w == 0) ? src[j] : Op::apply(prefix[j - 1], src[j]);
    for (std::size_t j = n; j-- > 0;) {
        suffix[j] = (j == n - 1 || (j + 1) % w == 0) ? src[j] : Op::apply(suffix[j + 1], src[j]);
    }
    for (std::size_t j = 0; j < n; ++j) {
        const std::size_t a = j >= se ? j - se : 0;
        const std::size_t b = std::min(n - 1, j + se);
        if (a / w != b / w) {
            dst[j] = Op::apply(suffix[a], prefix[b]);
        } else {
            // Only windows clipped at an edge fit in one block.
            dst[j] = (a % w == 0) ? prefix[b] : suffix[a];
        }
    }
}

// The same along columns, one whole row at a time so memory is read in order.
template <typename T, typename Op>
void filterColumns(const std::vector<T>& src, std::vector<T>& dst, std::size_t rows, std::size_t cols,
                   std::size_t se) {
    const std::size_t w = 2 * se + 1;
    std::vector<T> prefix(src.size());
    std::vector<T> suffix(src.size());
    for (std::size_t i = 0; i < rows; ++i) {
        const T* in = &src[i * cols];
        T* p = &prefix[i * cols];
        if (i % w == 0) {
            std::copy(in, in + cols, p);
        } else {
            const T* q = p - cols;
            for (std::size_t j = 0; j < cols; ++j) p[j] = Op::apply(q[j], in[j]);
        }
    }
    for (std::size_t i = rows; i-- > 0;) {
        const T* in = &src[i * cols];
        T* s = &suffix[i * cols];
        if (i == rows - 1 || (i + 1) % w == 0) {
            std::copy(in, in + cols, s);
        } else {
            const T* q = s + cols;
            for (std::size_t j = 0; j < cols; ++j) s[j] = Op::apply(q[j], in[j]);
        }
    }
    for (std::size_t i = 0; i < rows; ++i) {
        const std::size_t a = i >= se ? i - se : 0;
        const std::size_t b = std::min(rows - 1, i + se);
        T* out = &dst[i * cols];
        if (a / w != b / w) {
            const T* s = &suffix[a * cols];
            const T* p = &prefix[b * cols];
            for (std::size_t j = 0; j < cols; ++j) out[j] = Op::apply(s[j], p[j]);
        } else {
            const T* from = (a % w == 0) ? &prefix[b * cols] : &suffix[a * cols];
            std::copy(from, from + cols, out);
        }
    }
}

template <typename T, typename Op>
bool morphology(int rows, int cols, int seSize, std::vector<T>& image) {
    if (!imageFilterArgumentsValid(rows, cols, seSize, image.size())) return false;
    const std::size_t r = static_cast<std::size_t>(rows);
    const std::size_t c = static_cast<std::size_t>(cols);
    const std::size_t se = static_cast<std::size_t>(seSize);
    std::vector<T> rowPass(image.size());
    std::vector<T> prefix(c), suffix(c);
    for (std::size_t i = 0; i < r; ++i) {
        filterRow<T, Op>(&image[i * c], &rowPass[i * c], c, se, prefix, suffix);
    }
    filterColumns<T, Op>(rowPass, image, r, c, se);
    return true;
}

// Running histogram of a signed 8-bit window with its median tracked incrementally (Huang):
// sliding one column costs 2 (2 se + 1) updates plus the median's few steps.
class WindowHistogram {
public:
    explicit WindowHistogram(std::size_t count) : rank_(count / 2) {}

    void reset() {
        std::fill(std::begin(bins_), std::end(bins_), 0u);
        median_ = 0;
        below_ = 0;
    }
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
    std::vector<signed char> result(image);
    WindowHistogram histogram(w * w);
    for (std::size_t i = se; i + se < r; ++i) {
        histogram.reset();
        for (std::size_t k = i - se; k <= i + se; ++k) {
            for (std::size_t l = 0; l < w; ++l) histogram.add(image[k * c + l]);
        }
        for (std::size_t j = se;; ++j) {
            result[i * c + j] = decide(image[i * c + j], histogram);
            if (j + se + 1 >= c) break;
            for (std::size_t k = i - se; k <= i + se; ++k) {
                histogram.remove(image[k * c + j - se]);
                histogram.add(image[k * c + j + se + 1]);
            }
        }
    }
    image.swap(result);
    return true;
}

}  // namespace

template <typename T>
bool dilateImage(int rows, int cols, int seSize, std::vector<T>& image) {
    return morphology<T, MaxOp<T>>(rows, cols, seSize, image);
}

template <typename T>
bool erodeImage(int rows, int cols, int seSize, std::vector<T>& image) {
    return morphology<T, MinOp<T>>(rows, cols, seSize, image);
}

template <typename T>
bool openImage(int rows, int cols, int seSize, std::vector<T>& image) {
    if (!erodeImage(rows, cols, seSize, image)) return false;
    return dilateImage(rows, cols, seSize, image);
}

template bool dilateImage<signed char>(int, int, int, std::vector<signed char>&);
template bool dilateImage<float>(int, int, int, std::vector<float>&);
template bool erodeImage<signed char>(int, int, int, std::vector<signed char>&);
template bool erodeImage<float>(int, int, int, std::vector<float>&);
template bool openImage<signed char>(int, int, int, std::vector<signed char>&);
template bool openImage<float>(int, int, int, std::vector<float>&);

bool medianFilterImage(int rows, int cols, int seSize, std::vector<signed char>& image) {
    return medianLike(rows, cols, seSize, image,
                      [](signed char, WindowHistogram& histogram) { return histogram.median(); });
}

bool conditionalMedianFilterImage(int rows, int cols, int seSize, std::vector<signed char>& image) {
    return medianLike(rows, cols, seSize, image, [](signed char cell, WindowHistogram& histogram) {
        if (histogram.nearZero() != 0) return cell;
        const signed char m = histogram.median();
        return (m > 22 && cell < -3) ? m : cell;
    });
}

float wrapToRange(float lo, float hi, float value) {
    if (lo > hi) return wrapToRange(hi, lo, value);
    if (lo <= value && value < hi) return value;
    const float range = hi - lo;
    if (range < FLT_EPSILON) return value;
    return std::fmod(std::fmod(value - lo, range) + range, range) + lo;
}

float normalizeAngle(float angle) {
    const float pi = 3.14159274f;
    return wrapToRange(-pi, pi, angle);
}

}  // namespace algorithm
}  // namespace kiro
