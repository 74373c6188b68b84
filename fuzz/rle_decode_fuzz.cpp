// Feeds arbitrary bytes to the run-length decoder as a block from a file or a controller reply.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "kiro/system/util/rle.h"

using namespace kiro::system::util;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> plain;
    if (!rleDecodeBlock(data, size, plain)) return 0;
    if (plain.size() > C_RLE_MAX_DECODED_LENGTH) std::abort();
    // Whatever decodes must survive a round trip through the encoder.
    std::vector<std::uint8_t> again;
    if (!rleDecodeBlock(rleEncodeBlock(plain), again) || again != plain) std::abort();

    // An exact-capacity decode must agree and stay inside the buffer.
    std::vector<std::uint8_t> exact(plain.size());
    auto cap = static_cast<std::uint32_t>(exact.size());
    if (RLEDecode(data, static_cast<std::uint32_t>(size), exact.data(), cap) != C_RLE_DECODE_OK ||
        exact != plain) {
        std::abort();
    }
    return 0;
}
