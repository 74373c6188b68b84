#pragma once
// A 24-bit picture in memory and its Windows bitmap (".bmp") file form: the 14-byte file header,
// the 40-byte information header, then the rows bottom-up, each padded to a multiple of 4 bytes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace kiro {
namespace app {

/// A 24-bit picture, row 0 at the top, pixels stored blue, green, red. Not thread-safe; nothing
/// here waits.
class bitmap_image {
public:
    /// Tag of the constructor that leaves the pixels as allocated.
    struct uncleared_t {};
    static constexpr uncleared_t uncleared{};

    /// A black picture of width x height pixels. Throws std::length_error when !fits(width, height).
    bitmap_image(int width, int height);
    /// The same without clearing the pixels: for callers that then set every pixel.
    bitmap_image(int width, int height, uncleared_t);

    bitmap_image(const bitmap_image&) = delete;
    bitmap_image& operator=(const bitmap_image&) = delete;

    /// True when a picture of this size can be held and saved: no negative side, and a file of
    /// at most 4 GiB - 1 bytes (the format's sizes are 32-bit).
    static bool fits(std::int64_t width, std::int64_t height);

    int width() const { return width_; }
    int height() const { return height_; }

    /// Sets pixel (x, y), y counted from the top. Throws std::out_of_range outside the picture.
    void set_pixel(unsigned int x, unsigned int y, unsigned char red, unsigned char green,
                   unsigned char blue);

    /// Creates or truncates `file_name` and writes the picture. On failure writes a line naming the
    /// file to standard output ("bitmap_image::save_image(): Error - Could not open file <name> for
    /// writing!" when it cannot be opened) and returns false; a file that was opened may then hold
    /// part of the picture.
    bool save_image(const std::string& file_name) const;

private:
    bitmap_image(int width, int height, bool clear);

    static const unsigned int bytes_per_pixel_ = 3;
    int width_;
    int height_;
    std::size_t row_increment_;  // width x 3 bytes
    std::size_t length_;         // row increment x height
    std::unique_ptr<unsigned char[]> data_;
};

}  // namespace app
}  // namespace kiro
