/*
 * Holds a 24-bit picture in a heap buffer of blue, green, red bytes, rows top-down and unpadded,
 * and writes it out as a bitmap file. fits() keeps every byte count within the format's 32-bit
 * size fields, and the constructor refuses any size it rejects, so save_image can narrow its sizes
 * without overflow. save_image builds both headers in one 54-byte array with the little-endian
 * writers, then writes the rows bottom-up through one zero-padded row buffer. OutputFile closes
 * the file on every path.
 */
#include "bitmap_image.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <stdexcept>
#include <vector>

#include "kiro/system/util/file_utils.h"

namespace kiro {
namespace app {

namespace {

const std::uint32_t C_FILE_HEADER_SIZE = 14;
const std::uint32_t C_INFO_HEADER_SIZE = 40;
const std::uint32_t C_HEADERS_SIZE = C_FILE_HEADER_SIZE + C_INFO_HEADER_SIZE;
// Largest value a 32-bit size field of the file header can hold.
const std::uint64_t C_MAX_FILE_SIZE = 0xFFFFFFFFu;

// Each row is width x 3 bytes rounded up to a multiple of 4. For width 5: (15 + 3) / 4 * 4 = 16.
std::uint64_t paddedRowSize(std::uint64_t width) {
    return (width * 3 + 3) / 4 * 4;
}

// Writes little-endian and advances the caller's pointer, so successive calls fill the header
// fields in order.
void put16(unsigned char*& out, std::uint16_t value) {
    *out++ = static_cast<unsigned char>(value & 0xFF);
    *out++ = static_cast<unsigned char>(value >> 8);
}

void put32(unsigned char*& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) *out++ = static_cast<unsigned char>((value >> shift) & 0xFF);
}

// Closes on every path; close() reports whether buffered bytes reached the file.
class OutputFile {
public:
    explicit OutputFile(const std::string& path) : file_(kiro::system::util::openFile(path, "wb")) {}
    ~OutputFile() {
        if (file_ != nullptr) std::fclose(file_);
    }
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    bool isOpen() const { return file_ != nullptr; }
    // A zero length counts as written without calling fwrite.
    bool write(const unsigned char* data, std::size_t length) {
        return length == 0 || std::fwrite(data, 1, length, file_) == length;
    }
    // Reports the flush and the close separately and clears file_ so the destructor does not close
    // again. Call it only on an open file.
    bool close() {
        const bool flushed = std::fflush(file_) == 0;
        const bool closed = std::fclose(file_) == 0;
        file_ = nullptr;
        return flushed && closed;
    }

private:
    std::FILE* file_;
};

}  // namespace

bitmap_image::bitmap_image(int width, int height) : bitmap_image(width, height, true) {}

bitmap_image::bitmap_image(int width, int height, uncleared_t) : bitmap_image(width, height, false) {}

bitmap_image::bitmap_image(int width, int height, bool clear) : width_(width), height_(height) {
    if (!fits(width, height))
        throw std::length_error("bitmap_image: a picture of " + std::to_string(width) + " x " +
                                std::to_string(height) + " pixels cannot be stored");
    // fits() has already bounded the size, so these products stay below 2^32 and cannot overflow
    // size_t.
    row_increment_ = static_cast<std::size_t>(width) * bytes_per_pixel_;
    length_ = row_increment_ * static_cast<std::size_t>(height);
    // The trailing () value-initializes the array to zero, which gives a black picture.
    data_.reset(clear ? new unsigned char[length_]() : new unsigned char[length_]);
}

bool bitmap_image::fits(std::int64_t width, std::int64_t height) {
    if (width < 0 || height < 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF) return false;
    const std::uint64_t row = paddedRowSize(static_cast<std::uint64_t>(width));
    // Height 0 skips the division. For width 1000 the row takes 3000 bytes, so heights up to
    // (0xFFFFFFFF - 54) / 3000 = 1431655 pass.
    return height == 0 || row <= (C_MAX_FILE_SIZE - C_HEADERS_SIZE) / static_cast<std::uint64_t>(height);
}

void bitmap_image::set_pixel(unsigned int x, unsigned int y, unsigned char red, unsigned char green,
                             unsigned char blue) {
    if (x >= static_cast<unsigned int>(width_) || y >= static_cast<unsigned int>(height_))
        throw std::out_of_range("bitmap_image::set_pixel: pixel outside the picture");
    // Bytes are stored blue, green, red, which is the file's own byte order, so save_image copies
    // rows unchanged.
    unsigned char* pixel = &data_[y * row_increment_ + x * bytes_per_pixel_];
    pixel[0] = blue;
    pixel[1] = green;
    pixel[2] = red;
}

bool bitmap_image::save_image(const std::string& file_name) const {
    OutputFile file(file_name);
    if (!file.isOpen()) {
        std::cout << "bitmap_image::save_image(): Error - Could not open file " << file_name
                  << " for writing!" << std::endl;
        return false;
    }
    const std::size_t paddedRow = static_cast<std::size_t>(paddedRowSize(static_cast<std::uint64_t>(width_)));
    // fits() guarantees this product plus the headers stays within 32 bits.
    const std::uint32_t imageSize = static_cast<std::uint32_t>(paddedRow * static_cast<std::size_t>(height_));

    unsigned char headers[C_HEADERS_SIZE];
    unsigned char* out = headers;
    put16(out, 0x4D42);  // "BM"
    put32(out, C_HEADERS_SIZE + imageSize);
    put16(out, 0);
    put16(out, 0);
    put32(out, C_HEADERS_SIZE);
    put32(out, C_INFO_HEADER_SIZE);
    put32(out, static_cast<std::uint32_t>(width_));
    put32(out, static_cast<std::uint32_t>(height_));  // positive: rows stored bottom-up
    put16(out, 1);                                    // planes
    put16(out, 24);                                   // bits per pixel
    put32(out, 0);                                    // no compression
    put32(out, imageSize);
    put32(out, 0);  // horizontal resolution
    put32(out, 0);  // vertical resolution
    put32(out, 0);  // colours used
    put32(out, 0);  // important colours

    bool written = file.write(headers, sizeof headers);
    // Only the first row_increment_ bytes are overwritten per row, so the padding bytes stay zero.
    std::vector<unsigned char> row(paddedRow, 0);
    // Rows are written from the bottom up because the header holds a positive height. The loop
    // stops at the first failed write.
    for (int y = height_ - 1; written && y >= 0; --y) {
        // Width 0 gives an empty buffer, so the copy is skipped instead of indexing into it.
        if (row_increment_ != 0)
            std::memcpy(row.data(), &data_[static_cast<std::size_t>(y) * row_increment_], row_increment_);
        written = file.write(row.data(), row.size());
    }
    // close() runs even after a failed write, so the file is always released, and either failure
    // makes the result false.
    written = file.close() && written;
    if (!written)
        std::cout << "bitmap_image::save_image(): Error - Could not write file " << file_name << std::endl;
    return written;
}

}  // namespace app
}  // namespace kiro
