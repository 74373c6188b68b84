// Morphology and median filters against OpenCV on the same images, the conditional median against
// a direct per-cell oracle, and the angle wrapping helpers. The filters are checked with both of
// their loop sets (AVX2 where the processor has it, and the baseline).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "kiro/algorithm/image_and_angle_projection.h"

namespace {

using namespace kiro::algorithm;

// Signed bytes go through OpenCV as unsigned ones: flipping the top bit keeps their order.
cv::Mat toMat(const std::vector<signed char>& image, int rows, int cols) {
    // Each signed byte is XORed with 0x80, so -128 becomes 0, -1 (0xFF) becomes 127 and 0 becomes
    // 128, which keeps the order OpenCV's max, min and median rely on; the Mat is row-major and
    // single-channel, so cell i of the vector is data[i].
    cv::Mat mat(rows, cols, CV_8U);
    for (int i = 0; i < rows * cols; ++i) mat.data[i] = static_cast<unsigned char>(image[i] ^ 0x80);
    return mat;
}
// Reads the result as one block of total() cells and undoes the XOR, so 128 comes back as 0; this
// relies on the Mat being continuous, which holds for the freshly allocated outputs of
// morphologyEx and medianBlur used here.
void fromMat(const cv::Mat& mat, std::vector<signed char>& image) {
    image.resize(mat.total());
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<signed char>(mat.data[i] ^ 0x80);
}
cv::Mat toMat(const std::vector<float>& image, int rows, int cols) {
    // The Mat first wraps the vector's buffer without copying, and clone() then gives OpenCV its
    // own storage, so nothing it does can write into the caller's vector; the const_cast is only
    // there because that Mat constructor takes a non-const pointer.
    return cv::Mat(rows, cols, CV_32F, const_cast<float*>(image.data())).clone();
}
void fromMat(const cv::Mat& mat, std::vector<float>& image) {
    image.assign(mat.ptr<float>(), mat.ptr<float>() + mat.total());
}

// Runs check() once with the loops the processor gets by default and once with the baseline ones.
template <typename Check>
void forEachKernelSet(Check check) {
    // The default set runs first, then the baseline; a failing ASSERT inside check() returns from
    // check() only, so the loop still reaches the second set and the reset below.
    for (const bool wide : {true, false}) {
        SCOPED_TRACE(wide ? "default kernels" : "baseline kernels");
        allowAvx2ImageKernels(wide);
        check();
    }
    // Restores the default so later tests get the same kernels whatever order gtest runs them in.
    allowAvx2ImageKernels(true);
}

// Values are drawn as integers in [-128, 127] for both element types, so float images hold small
// whole numbers and exact equality against OpenCV is meaningful; the fixed seed makes every run
// draw the same image.
template <typename T>
std::vector<T> randomImage(int rows, int cols, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> value(-128, 127);
    std::vector<T> image(static_cast<std::size_t>(rows * cols));
    for (T& v : image) v = static_cast<T>(value(random));
    return image;
}

// OpenCV's default morphology border ignores cells outside the image, as ours does.
template <typename T>
std::vector<T> opencvMorphology(int op, const std::vector<T>& image, int rows, int cols, int seSize) {
    const cv::Mat kernel =
        cv::getStructuringElement(cv::MORPH_RECT, cv::Size(2 * seSize + 1, 2 * seSize + 1));
    cv::Mat out;
    cv::morphologyEx(toMat(image, rows, cols), out, op, kernel);
    std::vector<T> result;
    fromMat(out, result);
    return result;
}

// seSize is the half-width: the window side is 2 * seSize + 1, so seSize 1 gives 3 x 3 and seSize
// 5 gives 11 x 11.
struct Shape {
    int rows, cols, seSize;
};
// Besides small images: 3-row and 3-column strips (the fewest a 3 x 3 window allows), and widths
// one past a multiple of the vector widths (16 and 32 bytes, 4 and 8 floats), so the vector loops
// end with a partial block next to the right border.
const Shape kShapes[] = {{3, 3, 1},   {5, 7, 1},   {9, 4, 1},  {16, 13, 1}, {7, 7, 3},   {20, 31, 3},
                         {23, 40, 5}, {11, 11, 5}, {3, 67, 1}, {67, 3, 1},  {6, 33, 1},  {5, 17, 1},
                         {7, 71, 3},  {71, 7, 3},  {9, 65, 3}, {13, 97, 5}, {40, 129, 1}};

template <typename T>
void expectMorphologyMatchesOpenCV() {
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(testing::Message() << s.rows << "x" << s.cols << " se " << s.seSize);
        // The seed differs per shape, for example 5 x 7 gets 5 * 31 + 7 = 162, so shapes do not
        // share images.
        const std::vector<T> input =
            randomImage<T>(s.rows, s.cols, static_cast<unsigned>(s.rows * 31 + s.cols));
        // The filters work in place, so each of the three operations starts from a fresh copy of
        // the same input; the opening is compared with OpenCV's MORPH_OPEN, an erosion followed by
        // a dilation.
        std::vector<T> image = input;
        ASSERT_TRUE(dilateImage(s.rows, s.cols, s.seSize, image));
        EXPECT_EQ(image, opencvMorphology(cv::MORPH_DILATE, input, s.rows, s.cols, s.seSize));
        image = input;
        ASSERT_TRUE(erodeImage(s.rows, s.cols, s.seSize, image));
        EXPECT_EQ(image, opencvMorphology(cv::MORPH_ERODE, input, s.rows, s.cols, s.seSize));
        image = input;
        ASSERT_TRUE(openImage(s.rows, s.cols, s.seSize, image));
        EXPECT_EQ(image, opencvMorphology(cv::MORPH_OPEN, input, s.rows, s.cols, s.seSize));
    }
}

TEST(ImageMorphology, SignedBytesMatchOpenCVIncludingBorders) {
    forEachKernelSet(expectMorphologyMatchesOpenCV<signed char>);
}

TEST(ImageMorphology, FloatsMatchOpenCVIncludingBorders) {
    forEachKernelSet(expectMorphologyMatchesOpenCV<float>);
}

TEST(ImageMorphology, SinglePeakExamples) {
    // Cell 12 is row 2, column 2, the centre of the 5 x 5 image; a 3 x 3 dilation spreads the 9
    // over rows and columns 1 to 3.
    std::vector<signed char> image(25, 0);
    image[12] = 9;
    const std::vector<signed char> peak = image;
    ASSERT_TRUE(dilateImage(5, 5, 1, image));
    for (int i = 0; i < 5; ++i) {
        for (int j = 0; j < 5; ++j) {
            EXPECT_EQ(image[i * 5 + j], (i >= 1 && i <= 3 && j >= 1 && j <= 3) ? 9 : 0) << i << "," << j;
        }
    }
    // Eroding that 3 x 3 block leaves only its centre, the one cell whose whole window lies inside
    // the block, which gives back the single peak.
    ASSERT_TRUE(erodeImage(5, 5, 1, image));
    EXPECT_EQ(image, peak);
    image = peak;
    // The opening erodes first, and the lone peak sees zeros in its window, so it vanishes and the
    // dilation has nothing to spread.
    ASSERT_TRUE(openImage(5, 5, 1, image));
    EXPECT_EQ(image, std::vector<signed char>(25, 0));

    std::vector<signed char> corner(25, 0);
    // Cell 24 is the bottom-right corner; since cells outside the image are ignored, the dilation
    // reaches only cells 18, 19, 23 and 24.
    corner[24] = 9;
    ASSERT_TRUE(dilateImage(5, 5, 1, corner));
    std::vector<signed char> expected(25, 0);
    expected[18] = expected[19] = expected[23] = expected[24] = 9;
    EXPECT_EQ(corner, expected);
}

TEST(ImageMorphology, NaNDepthsDoNotSpreadAndDoNotDependOnScanOrder) {
    forEachKernelSet([] {
        const float nan = std::numeric_limits<float>::quiet_NaN();
        std::vector<float> image(25, 1.0f);
        // Cell 0's window (cells 0, 1, 5 and 6) holds the NaN and three 1s, so the dilation must
        // give 1 there, while cell 6 at row 1, column 1 sees the 5 at cell 12.
        image[0] = nan;
        image[12] = 5.0f;
        ASSERT_TRUE(dilateImage(5, 5, 1, image));
        EXPECT_EQ(image[0], 1.0f);
        EXPECT_EQ(image[6], 5.0f);
        std::vector<float> allNan(9, nan);
        ASSERT_TRUE(erodeImage(3, 3, 1, allNan));
        EXPECT_TRUE(std::isnan(allNan[4]));
    });
}

// The window extreme with NaNs ignored, cell by cell (NaN only when the whole window is NaN).
std::vector<float> nanIgnoringOracle(const std::vector<float>& in, int rows, int cols, int se, bool max) {
    // acc starts as NaN, and the first non-NaN value in the window replaces it whatever the
    // comparison; the window is clipped to the image by the max and min bounds, matching the
    // border rule of the filters.
    std::vector<float> out(in.size());
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < cols; ++j) {
            float acc = std::numeric_limits<float>::quiet_NaN();
            for (int k = std::max(0, i - se); k <= std::min(rows - 1, i + se); ++k) {
                for (int l = std::max(0, j - se); l <= std::min(cols - 1, j + se); ++l) {
                    const float v = in[static_cast<std::size_t>(k * cols + l)];
                    if (std::isnan(v)) continue;
                    if (std::isnan(acc) || (max ? v > acc : v < acc)) acc = v;
                }
            }
            out[static_cast<std::size_t>(i * cols + j)] = acc;
        }
    }
    return out;
}

// The four-iterator form of std::equal returns false for vectors of different lengths; two NaNs
// count as equal, which plain == would never allow.
bool sameFloats(const std::vector<float>& a, const std::vector<float>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](float x, float y) { return x == y || (std::isnan(x) && std::isnan(y)); });
}

// Depth images with many NaNs, including all-NaN windows, on widths that end in partial vectors.
TEST(ImageMorphology, NaNDepthsMatchTheNaNIgnoringRuleOnWideImages) {
    const Shape shapes[] = {{5, 37, 1}, {3, 9, 1}, {9, 41, 3}, {12, 50, 5}};
    forEachKernelSet([&] {
        for (const Shape& s : shapes) {
            SCOPED_TRACE(testing::Message() << s.rows << "x" << s.cols << " se " << s.seSize);
            // Seeding with the width gives each shape its own fixed pattern of depths and NaNs.
            std::mt19937 random(static_cast<unsigned>(s.cols));
            std::uniform_real_distribution<float> depth(-5.0f, 5.0f);
            std::uniform_int_distribution<int> percent(0, 99);
            std::vector<float> input(static_cast<std::size_t>(s.rows * s.cols));
            for (std::size_t m = 0; m < input.size(); ++m) {
                // A NaN block in the top-left corner, and scattered NaNs elsewhere.
                const bool block = m % static_cast<std::size_t>(s.cols) < 4 && m / s.cols < 4;
                // Inside the block the || short-circuits and no percent is drawn; elsewhere about
                // 30 of every 100 cells become NaN.
                input[m] =
                    block || percent(random) < 30 ? std::numeric_limits<float>::quiet_NaN() : depth(random);
            }
            for (const bool max : {true, false}) {
                std::vector<float> image = input;
                // Dilation and erosion each run on a fresh copy and are checked against the oracle
                // with max true and false respectively.
                ASSERT_TRUE(max ? dilateImage(s.rows, s.cols, s.seSize, image)
                                : erodeImage(s.rows, s.cols, s.seSize, image));
                EXPECT_TRUE(sameFloats(image, nanIgnoringOracle(input, s.rows, s.cols, s.seSize, max)))
                    << (max ? "dilate" : "erode");
            }
        }
    });
}

TEST(ImageFilters, RefuseBadArgumentsAndLeaveTheImageUnchanged) {
    struct Row {
        int rows, cols, seSize;
        std::size_t cells;
    };
    const Row rows[] = {
        {5, 5, 2, 25},          // even window
        {5, 5, 0, 25},          // no window
        {5, 5, -1, 25},         // negative window
        {2, 5, 1, 10},          // fewer rows than the window
        {5, 2, 1, 10},          // fewer columns
        {7, 7, 3, 49},          // the one valid row: a 7 x 7 window exactly fits
        {5, 5, 1, 24},          // one cell short
        {-5, -5, 1, 25},        // negative dimensions whose product matches
        {65536, 65536, 1, 25},  // a product beyond 32 bits
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.rows << "x" << row.cols << " se " << row.seSize);
        // Only the 7 x 7 row is valid: a 7-wide window (seSize 3) fits the image and 49 cells
        // match its size.
        const bool valid = row.rows == 7;
        // The image is built as one row of row.cells values, so its length can differ from rows *
        // cols on purpose.
        std::vector<signed char> image = randomImage<signed char>(1, static_cast<int>(row.cells), 5);
        const std::vector<signed char> input = image;
        // In the valid row the five filters run one after another on the same image, so only their
        // return values are checked there; in every other row each call must refuse and leave the
        // bytes untouched.
        EXPECT_EQ(dilateImage(row.rows, row.cols, row.seSize, image), valid);
        EXPECT_EQ(erodeImage(row.rows, row.cols, row.seSize, image), valid);
        EXPECT_EQ(openImage(row.rows, row.cols, row.seSize, image), valid);
        EXPECT_EQ(medianFilterImage(row.rows, row.cols, row.seSize, image), valid);
        EXPECT_EQ(conditionalMedianFilterImage(row.rows, row.cols, row.seSize, image), valid);
        if (!valid) {
            EXPECT_EQ(image, input);
        }
        // The float overload of openImage must refuse the same arguments.
        std::vector<float> floats(row.cells, 1.0f);
        EXPECT_EQ(openImage(row.rows, row.cols, row.seSize, floats), valid);
    }
}

// OpenCV's median replicates the border; ours leaves cells within seSize of an edge as they were.
TEST(ImageMedian, InteriorMatchesOpenCVAndBorderIsKept) {
    // The shapes include 3-wide strips and widths such as 65 and 97 that end in a partial vector
    // block, so the vector loops are checked up to the right border.
    const Shape shapes[] = {{3, 3, 1},   {4, 9, 1},  {17, 12, 1}, {40, 33, 1}, {9, 9, 3},
                            {25, 30, 3}, {3, 67, 1}, {67, 3, 1},  {5, 97, 1},  {6, 65, 1}};
    forEachKernelSet([&] {
        for (const Shape& s : shapes) {
            SCOPED_TRACE(testing::Message() << s.rows << "x" << s.cols << " se " << s.seSize);
            const std::vector<signed char> input =
                randomImage<signed char>(s.rows, s.cols, static_cast<unsigned>(s.cols));
            std::vector<signed char> image = input;
            ASSERT_TRUE(medianFilterImage(s.rows, s.cols, s.seSize, image));
            cv::Mat reference;
            // The OpenCV window side 2 * seSize + 1 matches ours; its replicated border values are
            // ignored below because only interior cells are compared.
            cv::medianBlur(toMat(input, s.rows, s.cols), reference, 2 * s.seSize + 1);
            std::vector<signed char> expected;
            fromMat(reference, expected);
            for (int i = 0; i < s.rows; ++i) {
                for (int j = 0; j < s.cols; ++j) {
                    // A cell is interior when its whole window fits in the image; in a 3 x 3 image
                    // with seSize 1 only the centre (1, 1) qualifies.
                    const bool interior =
                        i >= s.seSize && j >= s.seSize && i + s.seSize < s.rows && j + s.seSize < s.cols;
                    const std::size_t m = static_cast<std::size_t>(i * s.cols + j);
                    // ASSERT_EQ leaves the lambda at the first mismatch, so one bad cell does not
                    // print the whole image.
                    ASSERT_EQ(image[m], interior ? expected[m] : input[m]) << i << "," << j;
                }
            }
        }
    });
}

// The conditional median, cell by cell as its rule reads.
std::vector<signed char> conditionalOracle(const std::vector<signed char>& in, int rows, int cols, int se) {
    // out starts as a copy, so border cells and every cell the rule skips keep their input values.
    std::vector<signed char> out = in;
    for (int i = se; i + se < rows; ++i) {
        for (int j = se; j + se < cols; ++j) {
            std::vector<signed char> window;
            for (int k = i - se; k <= i + se; ++k) {
                for (int l = j - se; l <= j + se; ++l) window.push_back(in[k * cols + l]);
            }
            // Any window value in [-3, 3] leaves the centre as it was, whatever the other values
            // are.
            if (std::any_of(window.begin(), window.end(), [](signed char v) { return v >= -3 && v <= 3; }))
                continue;
            std::sort(window.begin(), window.end());
            // The window always has an odd size (9 for seSize 1), so the element at size / 2 after
            // sorting is the exact median, index 4 for nine values.
            const signed char m = window[window.size() / 2];
            // A cell changes only when both hold: the median is above 22 and the centre itself is
            // below -3.
            if (m > 22 && in[i * cols + j] < -3) out[i * cols + j] = m;
        }
    }
    return out;
}

TEST(ImageMedian, ConditionalMedianFollowsItsRuleCellByCell) {
    // The generator lives outside forEachKernelSet, so the baseline pass draws new images rather
    // than repeating those of the default pass.
    std::mt19937 random(11);
    // Values mostly far from zero and often above 22, so every branch of the rule is taken.
    std::discrete_distribution<int> pick({40, 1, 60});
    bool changed = false;
    // The three ranges split the byte values at the rule's thresholds: at most -4, from -3 to 3,
    // and at least 23.
    std::uniform_int_distribution<int> low(-128, -4), near(-3, 3), high(23, 127);
    forEachKernelSet([&] {
        for (const Shape& s : {Shape{3, 3, 1}, Shape{12, 15, 1}, Shape{30, 20, 1}, Shape{14, 9, 3},
                               Shape{3, 70, 1}, Shape{8, 97, 1}, Shape{65, 4, 1}}) {
            std::vector<signed char> input(static_cast<std::size_t>(s.rows * s.cols));
            for (signed char& v : input) {
                const int which = pick(random);
                v = static_cast<signed char>(which == 0   ? low(random)
                                             : which == 1 ? near(random)
                                                          : high(random));
            }
            std::vector<signed char> image = input;
            ASSERT_TRUE(conditionalMedianFilterImage(s.rows, s.cols, s.seSize, image));
            EXPECT_EQ(image, conditionalOracle(input, s.rows, s.cols, s.seSize));
            // changed gathers results over both kernel sets and every shape; the check after the
            // loop fails if the replacing branch never fired, since matching the oracle alone
            // would also pass for a filter that changes nothing.
            changed = changed || image != input;
        }
    });
    EXPECT_TRUE(changed) << "no cell changed: the fixture misses the rule's main branch";
}

TEST(ImageMedian, ZeroInWindowKeepsTheCentre) {
    // The 3 x 3 window holds the 0 at cell 8, which lies in [-3, 3], so the centre -50 must stay.
    std::vector<signed char> image = {100, 100, 100, 100, -50, 100, 100, 100, 0};
    ASSERT_TRUE(conditionalMedianFilterImage(3, 3, 1, image));
    EXPECT_EQ(image[4], -50);
    // With the 0 replaced, the sorted window is -50 then eight 100s; the median 100 is above 22
    // and the centre -50 is below -3, so the centre becomes 100.
    image[8] = 100;
    ASSERT_TRUE(conditionalMedianFilterImage(3, 3, 1, image));
    EXPECT_EQ(image[4], 100);
    // Sorted, these values read -7, 1, 2, 3, 4, 5, 6, 8, 9, so the centre 3 becomes the median 4;
    // the eight border cells are kept.
    std::vector<signed char> plain = {5, 1, 9, -7, 3, 8, 2, 6, 4};
    ASSERT_TRUE(medianFilterImage(3, 3, 1, plain));
    EXPECT_EQ(plain, std::vector<signed char>({5, 1, 9, -7, 4, 8, 2, 6, 4}));
}

TEST(AngleWrap, Table) {
    // 3.14159274f is the float closest to pi, so both ends of the range are exactly representable.
    const float pi = 3.14159274f;
    struct Row {
        float lo, hi, value, expected;
    };
    // pi wraps to -pi, so the range is half-open at hi; with the bounds reversed, 7 is expected at
    // 3, one span of 4 lower, and -1 with bounds 1 and 5 is expected at 3, one span higher.
    const Row rows[] = {
        {-pi, pi, pi, -pi},         {-pi, pi, -pi, -pi},      {5.0f, 1.0f, 7.0f, 3.0f},
        {1.0f, 5.0f, -1.0f, 3.0f},  {2.0f, 2.0f, 7.5f, 7.5f},  // empty range: unchanged
        {0.0f, 1.0f, 0.25f, 0.25f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.lo << " " << row.hi << " " << row.value);
        EXPECT_FLOAT_EQ(wrapToRange(row.lo, row.hi, row.value), row.expected);
    }
    EXPECT_EQ(normalizeAngle(pi), -pi);
    EXPECT_EQ(normalizeAngle(-pi), -pi);
    // 3 * pi is rounded in float, so the result only comes near -pi, hence EXPECT_NEAR; -2.5 * pi
    // comes back as -0.5 * pi after one full turn.
    EXPECT_NEAR(normalizeAngle(3 * pi), -pi, 1e-5f);
    EXPECT_NEAR(normalizeAngle(-0.5f * pi - 2 * pi), -0.5f * pi, 1e-5f);
}

}  // namespace
