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
// Images without NaN use the plain forms, which are single vector instructions.
template <typename T>
struct OrderedMaxOp {
    static T apply(T a, T b) { return a < b ? b : a; }
};
template <typename T>
struct OrderedMinOp {
    static T apply(T a, T b) { return b < a ? b : a; }
};
template <typename T>
struct MaxOp {
    using Ordered = OrderedMaxOp<T>;
    static T apply(T a, T b) { return (a < b || a != a) ? b : a; }
};
template <typename T>
struct MinOp {
    using Ordered = OrderedMinOp<T>;
    static T apply(T a, T b) { return (b < a || a != a) ? b : a; }
};

// Blocks of a fixed size with an int flag: the inner loop vectorises, and a NaN stops the scan.
template <typename T>
bool anyNaN(const T* values, std::size_t n) {
    constexpr std::size_t kBlock = 4096;
    for (std::size_t start = 0; start < n; start += kBlock) {
        const std::size_t end = std::min(n, start + kBlock);
        int found = 0;
        for (std::size_t i = start; i < end; ++i) found |= static_cast<int>(values[i] != values[i]);
        if (found != 0) return true;
    }
    return false;
}

// Small windows (SE known at compile time): each interior cell folds its 2 SE + 1 neighbours in
// one branch-free pass that the compiler vectorises; cells within SE of an edge fold only the
// neighbours that exist.
template <typename T, typename Op, std::size_t SE>
void foldRowDirect(const T* src, T* dst, std::size_t n) {
    auto clipped = [&](std::size_t j) {
        T acc = src[j];
        for (std::size_t d = 1; d <= SE; ++d) {
            if (j >= d) acc = Op::apply(acc, src[j - d]);
            if (j + d < n) acc = Op::apply(acc, src[j + d]);
        }
        dst[j] = acc;
    };
    for (std::size_t j = 0; j < SE && j < n; ++j) clipped(j);
    for (std::size_t j = SE; j + SE < n; ++j) {
        T acc = src[j];
        for (std::size_t d = 1; d <= SE; ++d) acc = Op::apply(acc, Op::apply(src[j - d], src[j + d]));
        dst[j] = acc;
    }
    for (std::size_t j = std::max(SE, n > SE ? n - SE : 0); j < n; ++j) clipped(j);
}

// Folds the row passes of rows [first, last] (clipped to the image) into one output row, in the
// same order whatever the row: the centre, then the pairs at distance 1, 2, ... SE.
template <typename T, typename Op, std::size_t SE, typename Slot>
void foldColumnsDirectRow(Slot slot, std::size_t i, std::size_t rows, std::size_t cols, T* out) {
    const T* mid = slot(i);
    if (i >= SE && i + SE < rows) {
        const T* up[SE];
        const T* down[SE];
        for (std::size_t d = 1; d <= SE; ++d) {
            up[d - 1] = slot(i - d);
            down[d - 1] = slot(i + d);
        }
        for (std::size_t j = 0; j < cols; ++j) {
            T acc = mid[j];
            for (std::size_t d = 0; d < SE; ++d) acc = Op::apply(acc, Op::apply(up[d][j], down[d][j]));
            out[j] = acc;
        }
        return;
    }
    std::copy(mid, mid + cols, out);
    for (std::size_t d = 1; d <= SE; ++d) {
        if (i >= d) {
            const T* up = slot(i - d);
            for (std::size_t j = 0; j < cols; ++j) out[j] = Op::apply(out[j], up[j]);
        }
        if (i + d < rows) {
            const T* down = slot(i + d);
            for (std::size_t j = 0; j < cols; ++j) out[j] = Op::apply(out[j], down[j]);
        }
    }
}

// Row passes go into a ring of 2 SE + 1 rows that stays in cache; an output row is written over
// its input once the row passes of every row that needs it are done.
template <typename T, typename Op, std::size_t SE>
void morphologyDirect(T* image, std::size_t rows, std::size_t cols) {
    constexpr std::size_t kWindow = 2 * SE + 1;
    std::vector<T> ring(kWindow * cols);
    const auto slot = [&](std::size_t row) { return &ring[(row % kWindow) * cols]; };
    std::size_t passed = 0;
    for (std::size_t i = 0; i < rows; ++i) {
        for (const std::size_t last = std::min(i + SE, rows - 1); passed <= last; ++passed) {
            foldRowDirect<T, Op, SE>(&image[passed * cols], slot(passed), cols);
        }
        foldColumnsDirectRow<T, Op, SE>(slot, i, rows, cols, &image[i * cols]);
    }
}

// Large windows (van Herk / Gil-Werman): the window [j - se, j + se] clipped to [0, n - 1] is never
// longer than w = 2 se + 1, so it spans at most two aligned blocks of w cells, and its extreme is
// the suffix extreme of its first block combined with the prefix extreme of its last. Three
// operations per cell whatever the window size.
template <typename T, typename Op>
void blockPrefixSuffix(const T* src, std::size_t n, std::size_t w, T* prefix, T* suffix) {
    for (std::size_t start = 0; start < n; start += w) {
        const std::size_t end = std::min(start + w, n);
        prefix[start] = src[start];
        for (std::size_t j = start + 1; j < end; ++j) prefix[j] = Op::apply(prefix[j - 1], src[j]);
        suffix[end - 1] = src[end - 1];
        for (std::size_t j = end - 1; j-- > start;) suffix[j] = Op::apply(suffix[j + 1], src[j]);
    }
}

template <typename T, typename Op>
void foldRowBlocks(const T* src, T* dst, std::size_t n, std::size_t se, std::vector<T>& prefix,
                   std::vector<T>& suffix) {
    const std::size_t w = 2 * se + 1;
    blockPrefixSuffix<T, Op>(src, n, w, prefix.data(), suffix.data());
    // Left edge: the clipped window [0, j + se] lies in block 0.
    const std::size_t left = std::min(se, n);
    for (std::size_t j = 0; j < left; ++j) dst[j] = prefix[std::min(j + se, n - 1)];
    // Interior: both ends inside; when they share a block, suffix and prefix both equal that block.
    for (std::size_t j = se; j + se < n; ++j) dst[j] = Op::apply(suffix[j - se], prefix[j + se]);
    // Right edge: the clipped window [j - se, n - 1].
    const std::size_t lastBlock = ((n - 1) / w) * w;
    for (std::size_t j = std::max(left, n > se ? n - se : 0); j < n; ++j) {
        const std::size_t a = j - se;
        dst[j] = a >= lastBlock ? suffix[a] : Op::apply(suffix[a], prefix[n - 1]);
    }
}

// The same along columns, one whole row at a time so memory is read in order.
template <typename T, typename Op>
void foldColumnsBlocks(const T* src, T* dst, std::size_t rows, std::size_t cols, std::size_t se) {
    const std::size_t w = 2 * se + 1;
    std::vector<T> prefix(rows * cols);
    std::vector<T> suffix(rows * cols);
    for (std::size_t start = 0; start < rows; start += w) {
        const std::size_t end = std::min(start + w, rows);
        std::copy(&src[start * cols], &src[start * cols] + cols, &prefix[start * cols]);
        for (std::size_t i = start + 1; i < end; ++i) {
            const T* in = &src[i * cols];
            const T* q = &prefix[(i - 1) * cols];
            T* p = &prefix[i * cols];
            for (std::size_t j = 0; j < cols; ++j) p[j] = Op::apply(q[j], in[j]);
        }
        std::copy(&src[(end - 1) * cols], &src[(end - 1) * cols] + cols, &suffix[(end - 1) * cols]);
        for (std::size_t i = end - 1; i-- > start;) {
            const T* in = &src[i * cols];
            const T* q = &suffix[(i + 1) * cols];
            T* s = &suffix[i * cols];
            for (std::size_t j = 0; j < cols; ++j) s[j] = Op::apply(q[j], in[j]);
        }
    }
    const std::size_t lastBlock = ((rows - 1) / w) * w;
    for (std::size_t i = 0; i < rows; ++i) {
        T* out = &dst[i * cols];
        const T* first = nullptr;
        const T* second = nullptr;
        if (i < se) {
            first = &prefix[std::min(i + se, rows - 1) * cols];
        } else if (i + se < rows) {
            first = &suffix[(i - se) * cols];
            second = &prefix[(i + se) * cols];
        } else if (i - se >= lastBlock) {
            first = &suffix[(i - se) * cols];
        } else {
            first = &suffix[(i - se) * cols];
            second = &prefix[(rows - 1) * cols];
        }
        if (second == nullptr) {
            std::copy(first, first + cols, out);
        } else {
            for (std::size_t j = 0; j < cols; ++j) out[j] = Op::apply(first[j], second[j]);
        }
    }
}

// The window extreme of every cell of a rows x cols image, in place; the arguments are valid.
template <typename T, typename Op>
void morphologyInPlace(T* image, std::size_t r, std::size_t c, std::size_t se) {
    if (se == 1) {
        morphologyDirect<T, Op, 1>(image, r, c);
    } else if (se == 3) {
        morphologyDirect<T, Op, 3>(image, r, c);
    } else {
        std::vector<T> rowPass(r * c);
        std::vector<T> prefix(c), suffix(c);
        for (std::size_t i = 0; i < r; ++i) {
            foldRowBlocks<T, Op>(&image[i * c], &rowPass[i * c], c, se, prefix, suffix);
        }
        foldColumnsBlocks<T, Op>(rowPass.data(), image, r, c, se);
    }
}

// Signed bytes run as unsigned ones with the sign bit flipped, in place: the flip keeps their
// order, and unsigned byte minimum and maximum are single vector instructions where signed ones
// are not. (Any object may be accessed through unsigned char.)
void flipSignBits(std::uint8_t* bytes, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) bytes[i] ^= 0x80u;
}

template <typename T, template <typename> class Op>
struct InPlace {
    static void run(T* image, std::size_t r, std::size_t c, std::size_t se) {
        // Measured: the 3 x 3 case runs as fast with the NaN-aware form, so it skips the scan.
        if (se == 1 || anyNaN(image, r * c)) {
            morphologyInPlace<T, Op<T>>(image, r, c, se);
        } else {
            morphologyInPlace<T, typename Op<T>::Ordered>(image, r, c, se);
        }
    }
};
template <template <typename> class Op>
struct InPlace<signed char, Op> {
    static void run(signed char* image, std::size_t r, std::size_t c, std::size_t se) {
        auto* bytes = reinterpret_cast<std::uint8_t*>(image);
        flipSignBits(bytes, r * c);
        morphologyInPlace<std::uint8_t, Op<std::uint8_t>>(bytes, r, c, se);
        flipSignBits(bytes, r * c);
    }
};

template <typename T, template <typename> class Op>
bool morphology(int rows, int cols, int seSize, std::vector<T>& image) {
    if (!imageFilterArgumentsValid(rows, cols, seSize, image.size())) return false;
    InPlace<T, Op>::run(image.data(), static_cast<std::size_t>(rows), static_cast<std::size_t>(cols),
                        static_cast<std::size_t>(seSize));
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

// The 3 x 3 median works on bytes with the sign bit flipped (order kept, and unsigned byte
// minimum and maximum are single vector instructions). Each column triple is sorted once per row
// and shared by the three windows that contain it; the median of the nine values is then the
// median of (largest low, median of middles, smallest high) of the window's three columns.
// By value, not std::min's reference: that keeps the row loops free of addresses so they vectorise.
inline std::uint8_t lower(std::uint8_t a, std::uint8_t b) {
    return a < b ? a : b;
}
inline std::uint8_t upper(std::uint8_t a, std::uint8_t b) {
    return a < b ? b : a;
}
inline std::uint8_t med3(std::uint8_t a, std::uint8_t b, std::uint8_t c) {
    return upper(lower(a, b), lower(upper(a, b), c));
}

// Sign-flipped forms of the conditional rule's tests on a signed value v.
inline int nearZeroBiased(std::uint8_t u) {
    return static_cast<int>(static_cast<std::uint8_t>(u - 125u) <= 6u);  // v in [-3, 3]
}
constexpr std::uint8_t kBiasedAbove22 = 128 + 22;  // v > 22
constexpr std::uint8_t kBiasedMinus3 = 128 - 3;    // v < -3

struct MedianRows {
    explicit MedianRows(std::size_t c) : lo(c), mid(c), hi(c), near(c) {}
    std::vector<std::uint8_t> lo, mid, hi, near;
};

// __restrict: the rows and the scratch never overlap, and saying so lets both loops vectorise.
template <bool Conditional>
void median3x3Row(const std::uint8_t* __restrict a, const std::uint8_t* __restrict b,
                  const std::uint8_t* __restrict d, std::uint8_t* __restrict out, std::size_t c,
                  MedianRows& t) {
    std::uint8_t* __restrict lo = t.lo.data();
    std::uint8_t* __restrict mid = t.mid.data();
    std::uint8_t* __restrict hi = t.hi.data();
    std::uint8_t* __restrict near = t.near.data();
    for (std::size_t j = 0; j < c; ++j) {
        const std::uint8_t x = lower(a[j], b[j]);
        const std::uint8_t y = upper(a[j], b[j]);
        lo[j] = lower(x, d[j]);
        const std::uint8_t z = upper(x, d[j]);
        mid[j] = lower(y, z);
        hi[j] = upper(y, z);
        if (Conditional) {
            near[j] =
                static_cast<std::uint8_t>(nearZeroBiased(a[j]) | nearZeroBiased(b[j]) | nearZeroBiased(d[j]));
        }
    }
    for (std::size_t j = 1; j + 1 < c; ++j) {
        const std::uint8_t maxLo = upper(upper(lo[j - 1], lo[j]), lo[j + 1]);
        const std::uint8_t minHi = lower(lower(hi[j - 1], hi[j]), hi[j + 1]);
        const std::uint8_t m = med3(maxLo, med3(mid[j - 1], mid[j], mid[j + 1]), minHi);
        if (Conditional) {
            const int anyNearZero = near[j - 1] | near[j] | near[j + 1];
            out[j] = (!anyNearZero && m > kBiasedAbove22 && b[j] < kBiasedMinus3) ? m : b[j];
        } else {
            out[j] = m;
        }
    }
}

bool median3x3(int rows, int cols, std::vector<signed char>& image, bool conditional) {
    if (!imageFilterArgumentsValid(rows, cols, 1, image.size())) return false;
    const std::size_t r = static_cast<std::size_t>(rows);
    const std::size_t c = static_cast<std::size_t>(cols);
    auto* biased = reinterpret_cast<std::uint8_t*>(image.data());
    flipSignBits(biased, image.size());
    // The border rows and columns keep their values.
    std::vector<signed char> result(image);
    auto* resultBytes = reinterpret_cast<std::uint8_t*>(result.data());
    MedianRows scratch(c);
    for (std::size_t i = 1; i + 1 < r; ++i) {
        const std::uint8_t* a = &biased[(i - 1) * c];
        const std::uint8_t* b = &biased[i * c];
        const std::uint8_t* d = &biased[(i + 1) * c];
        std::uint8_t* out = &resultBytes[i * c];
        if (conditional) {
            median3x3Row<true>(a, b, d, out, c, scratch);
        } else {
            median3x3Row<false>(a, b, d, out, c, scratch);
        }
    }
    flipSignBits(resultBytes, result.size());
    image.swap(result);
    return true;
}

}  // namespace

template <typename T>
bool dilateImage(int rows, int cols, int seSize, std::vector<T>& image) {
    return morphology<T, MaxOp>(rows, cols, seSize, image);
}

template <typename T>
bool erodeImage(int rows, int cols, int seSize, std::vector<T>& image) {
    return morphology<T, MinOp>(rows, cols, seSize, image);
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
    if (seSize == 1) return median3x3(rows, cols, image, false);
    return medianLike(rows, cols, seSize, image,
                      [](signed char, WindowHistogram& histogram) { return histogram.median(); });
}

bool conditionalMedianFilterImage(int rows, int cols, int seSize, std::vector<signed char>& image) {
    if (seSize == 1) return median3x3(rows, cols, image, true);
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
