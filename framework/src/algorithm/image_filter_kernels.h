// The loops of the morphology and 3 x 3 median filters. image_and_angle_projection.cpp includes
// this file twice, each time inside its own namespace and after the standard headers it needs:
// once with KIRO_FILTER_KERNEL empty (the baseline every x86-64 processor runs), and once with
// KIRO_FILTER_KERNEL a target attribute, so the same loops are also compiled for wider vectors
// and chosen at run time. Hence no include guard.

// Window maximum and minimum as semilattice operations with NaN as identity: the result over a
// window is then the same in any scan order, which the separable passes below rely on.
// Images without NaN use the plain forms, which are single vector instructions.
template <typename T>
struct OrderedMaxOp {
    KIRO_FILTER_KERNEL static T apply(T a, T b) { return a < b ? b : a; }
};
template <typename T>
struct OrderedMinOp {
    KIRO_FILTER_KERNEL static T apply(T a, T b) { return b < a ? b : a; }
};
template <typename T>
struct MaxOp {
    using Ordered = OrderedMaxOp<T>;
    KIRO_FILTER_KERNEL static T apply(T a, T b) { return (a < b || a != a) ? b : a; }
};
template <typename T>
struct MinOp {
    using Ordered = OrderedMinOp<T>;
    KIRO_FILTER_KERNEL static T apply(T a, T b) { return (b < a || a != a) ? b : a; }
};

template <typename T, bool Max>
using ExtremeOp = typename std::conditional<Max, MaxOp<T>, MinOp<T>>::type;

// Signed bytes can run as unsigned ones with the sign bit flipped: the flip keeps their order, and
// unsigned byte minimum and maximum are single instructions where signed ones are not (before
// AVX2). Loops given Flip = true flip each cell as they read it from the image and as they write
// it back, so the image itself keeps its signed values. (Any object may be accessed through
// unsigned char.)
template <bool Flip, typename T>
KIRO_FILTER_KERNEL T flipped(T v) {
    if constexpr (Flip) {
        return static_cast<T>(v ^ 0x80u);
    } else {
        return v;
    }
}

KIRO_FILTER_KERNEL inline void flipSignBits(std::uint8_t* bytes, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) bytes[i] ^= 0x80u;
}

// The fold of a cell within SE of a row's end: only the neighbours that exist.
template <typename T, typename Op, std::size_t SE, bool Flip>
KIRO_FILTER_KERNEL T foldClippedCell(const T* src, std::size_t n, std::size_t j) {
    T acc = flipped<Flip>(src[j]);
    for (std::size_t d = 1; d <= SE; ++d) {
        if (j >= d) acc = Op::apply(acc, flipped<Flip>(src[j - d]));
        if (j + d < n) acc = Op::apply(acc, flipped<Flip>(src[j + d]));
    }
    return acc;
}

// Small windows (SE known at compile time): each interior cell folds its 2 SE + 1 neighbours in
// one branch-free pass that the compiler vectorises; cells within SE of an edge fold only the
// neighbours that exist.
template <typename T, typename Op, std::size_t SE, bool Flip>
KIRO_FILTER_KERNEL void foldRowDirect(const T* __restrict src, T* __restrict dst, std::size_t n) {
    for (std::size_t j = 0; j < SE && j < n; ++j) dst[j] = foldClippedCell<T, Op, SE, Flip>(src, n, j);
    for (std::size_t j = SE; j + SE < n; ++j) {
        T acc = flipped<Flip>(src[j]);
        for (std::size_t d = 1; d <= SE; ++d) {
            acc = Op::apply(acc, Op::apply(flipped<Flip>(src[j - d]), flipped<Flip>(src[j + d])));
        }
        dst[j] = acc;
    }
    for (std::size_t j = std::max(SE, n > SE ? n - SE : 0); j < n; ++j) {
        dst[j] = foldClippedCell<T, Op, SE, Flip>(src, n, j);
    }
}

// Folds the row passes of rows [i - SE, i + SE] (clipped to the image), kept in a ring of
// 2 SE + 1 rows, into one output row, in the same order whatever the row: the centre, then the
// pairs at distance 1, 2, ... SE.
template <typename T, typename Op, std::size_t SE, bool Flip>
KIRO_FILTER_KERNEL void foldColumnsDirectRow(const T* ring, std::size_t i, std::size_t rows, std::size_t cols,
                                             T* __restrict out) {
    constexpr std::size_t kWindow = 2 * SE + 1;
    const T* mid = ring + (i % kWindow) * cols;
    if (i >= SE && i + SE < rows) {
        const T* up[SE];
        const T* down[SE];
        for (std::size_t d = 1; d <= SE; ++d) {
            up[d - 1] = ring + ((i - d) % kWindow) * cols;
            down[d - 1] = ring + ((i + d) % kWindow) * cols;
        }
        for (std::size_t j = 0; j < cols; ++j) {
            T acc = mid[j];
            for (std::size_t d = 0; d < SE; ++d) acc = Op::apply(acc, Op::apply(up[d][j], down[d][j]));
            out[j] = flipped<Flip>(acc);
        }
        return;
    }
    std::copy(mid, mid + cols, out);
    for (std::size_t d = 1; d <= SE; ++d) {
        if (i >= d) {
            const T* up = ring + ((i - d) % kWindow) * cols;
            for (std::size_t j = 0; j < cols; ++j) out[j] = Op::apply(out[j], up[j]);
        }
        if (i + d < rows) {
            const T* down = ring + ((i + d) % kWindow) * cols;
            for (std::size_t j = 0; j < cols; ++j) out[j] = Op::apply(out[j], down[j]);
        }
    }
    if (Flip) {
        for (std::size_t j = 0; j < cols; ++j) out[j] = flipped<Flip>(out[j]);
    }
}

// Row passes go into a ring of 2 SE + 1 rows that stays in cache; an output row is written over
// its input once the row passes of every row that needs it are done.
template <typename T, typename Op, std::size_t SE, bool Flip>
KIRO_FILTER_KERNEL void morphologyDirect(T* image, std::size_t rows, std::size_t cols) {
    constexpr std::size_t kWindow = 2 * SE + 1;
    std::vector<T> ring(kWindow * cols);
    std::size_t passed = 0;
    for (std::size_t i = 0; i < rows; ++i) {
        for (const std::size_t last = std::min(i + SE, rows - 1); passed <= last; ++passed) {
            foldRowDirect<T, Op, SE, Flip>(&image[passed * cols], &ring[(passed % kWindow) * cols], cols);
        }
        foldColumnsDirectRow<T, Op, SE, Flip>(ring.data(), i, rows, cols, &image[i * cols]);
    }
}

// Large windows (van Herk / Gil-Werman): the window [j - se, j + se] clipped to [0, n - 1] is never
// longer than w = 2 se + 1, so it spans at most two aligned blocks of w cells, and its extreme is
// the suffix extreme of its first block combined with the prefix extreme of its last. Three
// operations per cell whatever the window size.
template <typename T, typename Op>
KIRO_FILTER_KERNEL void blockPrefixSuffix(const T* src, std::size_t n, std::size_t w, T* prefix, T* suffix) {
    for (std::size_t start = 0; start < n; start += w) {
        const std::size_t end = std::min(start + w, n);
        prefix[start] = src[start];
        for (std::size_t j = start + 1; j < end; ++j) prefix[j] = Op::apply(prefix[j - 1], src[j]);
        suffix[end - 1] = src[end - 1];
        for (std::size_t j = end - 1; j-- > start;) suffix[j] = Op::apply(suffix[j + 1], src[j]);
    }
}

template <typename T, typename Op>
KIRO_FILTER_KERNEL void foldRowBlocks(const T* src, T* dst, std::size_t n, std::size_t se,
                                      std::vector<T>& prefix, std::vector<T>& suffix) {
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
KIRO_FILTER_KERNEL void foldColumnsBlocks(const T* src, T* dst, std::size_t rows, std::size_t cols,
                                          std::size_t se) {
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
// Flip: T is std::uint8_t and the image holds signed bytes (see flipped).
template <typename T, typename Op, bool Flip>
KIRO_FILTER_KERNEL void morphologyInPlace(T* image, std::size_t r, std::size_t c, std::size_t se) {
    if (se == 1) {
        morphologyDirect<T, Op, 1, Flip>(image, r, c);
    } else if (se == 3) {
        morphologyDirect<T, Op, 3, Flip>(image, r, c);
    } else {
        // The block passes read each cell once, so flipping the whole image costs little here.
        if constexpr (Flip) flipSignBits(image, r * c);
        std::vector<T> rowPass(r * c);
        std::vector<T> prefix(c), suffix(c);
        for (std::size_t i = 0; i < r; ++i) {
            foldRowBlocks<T, Op>(&image[i * c], &rowPass[i * c], c, se, prefix, suffix);
        }
        foldColumnsBlocks<T, Op>(rowPass.data(), image, r, c, se);
        if constexpr (Flip) flipSignBits(image, r * c);
    }
}

// The 3 x 3 median on bytes of type U: signed char as they are, or unsigned bytes holding signed
// values with the sign bit flipped (the flip keeps their order, and unsigned byte minimum and
// maximum are single instructions even where signed ones are not). Each column triple is sorted
// once per row and shared by the three windows that contain it; the median of the nine values is
// then the median of (largest low, median of middles, smallest high) of the window's three columns.
template <typename U>
struct MedianBytes {
    static constexpr std::uint8_t kFlip = std::is_signed<U>::value ? 0 : 0x80;
    /// The byte that holds the signed value v.
    static constexpr U encode(int v) { return static_cast<U>(static_cast<std::uint8_t>(v) ^ kFlip); }
    static constexpr U kMinus3 = encode(-3);
    static constexpr U kAbove22 = encode(22);
    /// 1 when the byte holds a value in [-3, 3], else 0.
    KIRO_FILTER_KERNEL static std::uint8_t nearZero(U u) {
        return static_cast<std::uint8_t>(static_cast<std::uint8_t>(static_cast<std::uint8_t>(u) -
                                                                   static_cast<std::uint8_t>(kMinus3)) <= 6u);
    }
    // By value, not std::min's reference: that keeps the row loops free of addresses so they
    // vectorise.
    KIRO_FILTER_KERNEL static U lower(U a, U b) { return a < b ? a : b; }
    KIRO_FILTER_KERNEL static U upper(U a, U b) { return a < b ? b : a; }
    KIRO_FILTER_KERNEL static U med3(U a, U b, U c) { return upper(lower(a, b), lower(upper(a, b), c)); }
};

// Copies one image row into the ring of rows, encoded, with its near-zero flags.
template <typename U, bool Conditional>
KIRO_FILTER_KERNEL void loadMedianRow(const U* __restrict in, U* __restrict row,
                                      std::uint8_t* __restrict near, std::size_t c) {
    using B = MedianBytes<U>;
    for (std::size_t j = 0; j < c; ++j) {
        const U u = static_cast<U>(static_cast<std::uint8_t>(in[j]) ^ B::kFlip);
        row[j] = u;
        if (Conditional) near[j] = B::nearZero(u);
    }
}

struct MedianScratchRows {
    explicit MedianScratchRows(std::size_t c) : lo(c), mid(c), hi(c), near(c) {}
    std::vector<std::uint8_t> lo, mid, hi, near;
};

// __restrict: the ring rows, the scratch and the output never overlap, and saying so lets both
// loops vectorise. Writes the interior columns of the output row.
template <typename U, bool Conditional>
KIRO_FILTER_KERNEL void median3x3Row(const U* __restrict a, const U* __restrict b, const U* __restrict d,
                                     const std::uint8_t* __restrict na, const std::uint8_t* __restrict nb,
                                     const std::uint8_t* __restrict nd, U* __restrict out, std::size_t c,
                                     MedianScratchRows& t) {
    using B = MedianBytes<U>;
    U* __restrict lo = reinterpret_cast<U*>(t.lo.data());
    U* __restrict mid = reinterpret_cast<U*>(t.mid.data());
    U* __restrict hi = reinterpret_cast<U*>(t.hi.data());
    std::uint8_t* __restrict near = t.near.data();
    for (std::size_t j = 0; j < c; ++j) {
        const U x = B::lower(a[j], b[j]);
        const U y = B::upper(a[j], b[j]);
        lo[j] = B::lower(x, d[j]);
        const U z = B::upper(x, d[j]);
        mid[j] = B::lower(y, z);
        hi[j] = B::upper(y, z);
        if (Conditional) near[j] = static_cast<std::uint8_t>(na[j] | nb[j] | nd[j]);
    }
    for (std::size_t j = 1; j + 1 < c; ++j) {
        const U maxLo = B::upper(B::upper(lo[j - 1], lo[j]), lo[j + 1]);
        const U minHi = B::lower(B::lower(hi[j - 1], hi[j]), hi[j + 1]);
        U m = B::med3(maxLo, B::med3(mid[j - 1], mid[j], mid[j + 1]), minHi);
        if (Conditional) {
            const int anyNearZero = near[j - 1] | near[j] | near[j + 1];
            m = (!anyNearZero && m > B::kAbove22 && b[j] < B::kMinus3) ? m : b[j];
        }
        out[j] = static_cast<U>(static_cast<std::uint8_t>(m) ^ B::kFlip);
    }
}

// In place: the ring keeps the input rows i - 1, i and i + 1 while row i is written, so no copy
// of the image is needed. The border rows and columns keep their values.
template <typename U, bool Conditional>
KIRO_FILTER_KERNEL void median3x3InPlace(U* image, std::size_t r, std::size_t c) {
    std::vector<U> ring(3 * c);
    std::vector<std::uint8_t> near(Conditional ? 3 * c : 0);
    MedianScratchRows scratch(c);
    for (std::size_t k = 0; k < r; ++k) {
        const std::size_t slot = (k % 3) * c;
        loadMedianRow<U, Conditional>(&image[k * c], &ring[slot], Conditional ? &near[slot] : nullptr, c);
        if (k < 2) continue;
        const std::size_t i = k - 1;
        const std::size_t sa = ((i - 1) % 3) * c, sb = (i % 3) * c, sd = slot;
        median3x3Row<U, Conditional>(&ring[sa], &ring[sb], &ring[sd], Conditional ? &near[sa] : nullptr,
                                     Conditional ? &near[sb] : nullptr, Conditional ? &near[sd] : nullptr,
                                     &image[i * c], c, scratch);
    }
}
