// The BMP writer: headers and padded bottom-up rows checked byte for byte against fixtures built
// field by field, and read back with OpenCV as an independent reader; sizes the format cannot hold;
// files that cannot be written.

#include "bitmap_image.h"

#include <cstdint>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include "app/tool_process.h"
#include "support/byte_builder.h"
#include "support/cout_capture.h"

namespace {

using kiro::app::bitmap_image;
using kiro::test::ByteBuilder;

using kiro::test::CoutCapture;

// A colour per pixel that tells rows, columns and channels apart.
unsigned char redOf(int x, int y) {
    return static_cast<unsigned char>(10 + 40 * y + x);
}
unsigned char greenOf(int x, int y) {
    return static_cast<unsigned char>(100 + 40 * y + x);
}
unsigned char blueOf(int x, int y) {
    return static_cast<unsigned char>(200 + 20 * y + x);
}

// The file as the format lays it out: both headers, then rows from the bottom of the picture up,
// each blue, green, red per pixel and zero-padded to a multiple of 4 bytes.
std::string expectedFile(int width, int height) {
    const std::uint32_t rowSize = static_cast<std::uint32_t>((width * 3 + 3) / 4 * 4);
    const std::uint32_t imageSize = rowSize * static_cast<std::uint32_t>(height);
    ByteBuilder b;
    b.text("BM").u32(54 + imageSize).u16(0).u16(0).u32(54);
    b.u32(40).i32(width).i32(height).u16(1).u16(24).u32(0).u32(imageSize).u32(0).u32(0).u32(0).u32(0);
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) b.u8(blueOf(x, y)).u8(greenOf(x, y)).u8(redOf(x, y));
        for (int pad = width * 3; pad % 4 != 0; ++pad) b.u8(0);
    }
    return std::string(b.bytes().begin(), b.bytes().end());
}

TEST(BitmapImage, SavedFileHasBothHeadersAndPaddedBottomUpRows) {
    struct Case {
        int width, height;
        std::size_t fileSize;
    };
    const Case cases[] = {
        {3, 2, 78},  // rows of 9 bytes padded to 12
        {4, 1, 66},  // rows of 12 bytes: no padding
        {1, 3, 66},  // rows of 3 bytes padded to 4
        {2, 2, 70},  // rows of 6 bytes padded to 8
        {5, 1, 70},  // rows of 15 bytes padded to 16
    };
    kiro::test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        bitmap_image image(c.width, c.height);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) image.set_pixel(x, y, redOf(x, y), greenOf(x, y), blueOf(x, y));
        const std::string path = dir.file("picture.bmp");
        ASSERT_TRUE(image.save_image(path));

        const std::string bytes = kiro::test::readFile(path);
        EXPECT_EQ(c.fileSize, bytes.size());
        EXPECT_EQ(expectedFile(c.width, c.height), bytes);

        // Row 0 of the picture is its top row for any reader.
        const cv::Mat read = cv::imread(path, cv::IMREAD_COLOR);
        ASSERT_EQ(c.height, read.rows);
        ASSERT_EQ(c.width, read.cols);
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                SCOPED_TRACE("pixel " + std::to_string(x) + "," + std::to_string(y));
                EXPECT_EQ(cv::Vec3b(blueOf(x, y), greenOf(x, y), redOf(x, y)), read.at<cv::Vec3b>(y, x));
            }
        }
    }
}

TEST(BitmapImage, UnsetPixelsOfAClearedPictureAreBlack) {
    kiro::test::TempDir dir;
    bitmap_image image(3, 2);
    image.set_pixel(2, 1, 1, 2, 3);
    ASSERT_TRUE(image.save_image(dir.file("black.bmp")));
    cv::Mat read = cv::imread(dir.file("black.bmp"), cv::IMREAD_COLOR);
    ASSERT_EQ(cv::Size(3, 2), read.size());
    EXPECT_EQ(cv::Vec3b(3, 2, 1), read.at<cv::Vec3b>(1, 2));
    read.at<cv::Vec3b>(1, 2) = cv::Vec3b(0, 0, 0);
    EXPECT_EQ(0, cv::countNonZero(read.reshape(1)));
}

TEST(BitmapImage, SizesTheFormatCannotHoldAreRefusedBeforeAllocating) {
    struct Case {
        std::int64_t width, height;
        bool fits;
    };
    const Case cases[] = {
        {0, 0, true},
        {1000, 1000, true},
        {-1, 2, false},
        {2, -1, false},
        // 54 + 4 x height must stay below 4 GiB.
        {1, 1073741810, true},
        {1, 1073741811, false},
        {0x7FFFFFFF, 1, false},
        {0x80000000LL, 0, false},
        {0x7FFFFFFF, 0x7FFFFFFF, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        EXPECT_EQ(c.fits, bitmap_image::fits(c.width, c.height));
    }
    EXPECT_THROW(bitmap_image(-1, 2), std::length_error);
    EXPECT_THROW(bitmap_image(0x7FFFFFFF, 0x7FFFFFFF, bitmap_image::uncleared), std::length_error);
}

TEST(BitmapImage, PixelsOutsideThePictureAreRefused) {
    bitmap_image image(3, 2);
    EXPECT_THROW(image.set_pixel(3, 0, 0, 0, 0), std::out_of_range);
    EXPECT_THROW(image.set_pixel(0, 2, 0, 0, 0), std::out_of_range);
    EXPECT_NO_THROW(image.set_pixel(2, 1, 0, 0, 0));
    bitmap_image empty(0, 0);
    EXPECT_THROW(empty.set_pixel(0, 0, 0, 0, 0), std::out_of_range);
}

TEST(BitmapImage, AFileThatCannotBeWrittenIsReportedAsAFailure) {
    kiro::test::TempDir dir;
    bitmap_image image(2, 2);
    {
        SCOPED_TRACE("missing directory");
        const std::string path = dir.file("missing/picture.bmp");
        CoutCapture out;
        EXPECT_FALSE(image.save_image(path));
        EXPECT_EQ("bitmap_image::save_image(): Error - Could not open file " + path + " for writing!\n",
                  out.text());
        EXPECT_FALSE(kiro::test::fileExists(path));
    }
    {
        SCOPED_TRACE("a directory");
        CoutCapture out;
        EXPECT_FALSE(image.save_image(dir.path().string()));
        EXPECT_NE(std::string::npos, out.text().find("Could not open file"));
    }
    if (kiro::test::fileExists("/dev/full")) {
        SCOPED_TRACE("a full device: opened, but the bytes do not reach it");
        CoutCapture out;
        EXPECT_FALSE(image.save_image("/dev/full"));
        EXPECT_EQ("bitmap_image::save_image(): Error - Could not write file /dev/full\n", out.text());
    }
}

}  // namespace
