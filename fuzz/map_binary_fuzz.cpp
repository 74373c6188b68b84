// Feeds arbitrary bytes to the binary form readers of the map value classes. The first byte
// picks the class (grid, points, image features, rectangle areas); the rest is its form. A map
// that reads is written back and must read again to the same bytes; a points map also has its
// grid computed.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "kiro/features/location_provider/bitmap_map.h"
#include "kiro/features/location_provider/image_features_map.h"
#include "kiro/features/location_provider/points_map.h"
#include "kiro/features/location_provider/rectangle_area_map.h"
#include "kiro/system/io/memory_read_stream.h"
#include "kiro/system/io/memory_write_stream.h"
#include "kiro/system/util/cell_limits.h"

using namespace kiro::features::location_provider;
using kiro::system::io::MemoryReadStream;
using kiro::system::io::MemoryReadStreamFlagBorrowBuffer;
using kiro::system::io::MemoryWriteStream;

namespace {

template <class M>
void roundTrip(const std::uint8_t* data, std::size_t size) {
    M map;
    MemoryReadStream in(data, size, MemoryReadStreamFlagBorrowBuffer);
    if (!map.readFrom(in)) return;
    MemoryWriteStream first;
    if (!map.writeTo(first)) std::abort();
    M again;
    MemoryReadStream back(first.data(), first.size(), MemoryReadStreamFlagBorrowBuffer);
    if (!again.readFrom(back)) std::abort();
    MemoryWriteStream second;
    if (!again.writeTo(second) || second.size() != first.size() ||
        std::memcmp(second.data(), first.data(), first.size()) != 0)
        std::abort();
}

// Renders the grid: its work is bounded, so even a hostile map finishes quickly or is refused
// with its own error.
void render(const std::uint8_t* data, std::size_t size) {
    PointsMap map;
    MemoryReadStream in(data, size, MemoryReadStreamFlagBorrowBuffer);
    if (!map.readFrom(in)) return;
    try {
        const Eigen::Vector2i dimension = map.getMapDimension();
        const std::size_t cells = map.getMapData().size();
        if (cells != static_cast<std::size_t>(dimension.x()) * static_cast<std::size_t>(dimension.y()))
            std::abort();
    } catch (const std::runtime_error& e) {
        static const char kRefused[] = "points map too large to render";
        if (std::strncmp(e.what(), kRefused, sizeof kRefused - 1) != 0) std::abort();
    }
}

}  // namespace

// Caps far below the defaults: every input, refused or rendered, stays well under the per-input
// time limit, while the refusals and the largest grids within the caps are still reached.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kiro::system::util::setMaxRenderCells(std::uint64_t(1) << 22);
    kiro::system::util::setMaxGridCells(std::uint64_t(1) << 24);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t* body = data + 1;
    const std::size_t bodySize = size - 1;
    switch (data[0] % 4) {
        case 0:
            roundTrip<Map>(body, bodySize);
            break;
        case 1:
            roundTrip<PointsMap>(body, bodySize);
            render(body, bodySize);
            break;
        case 2:
            roundTrip<ImageFeaturesMap>(body, bodySize);
            break;
        default:
            roundTrip<RectangleAreaMap>(body, bodySize);
            break;
    }
    return 0;
}
