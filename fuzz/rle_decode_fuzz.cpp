// Feeds arbitrary bytes to the run-length decoder as a block from a file or a controller reply.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "kiro/system/util/rle.h"
#include "kiro/system/util/rle_dispatch.h"

using namespace kiro::system::util;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> plain;
    if (!rleDecodeBlock(data, size, plain)) return 0;
    if (plain.size() > C_RLE_MAX_DECODED_LENGTH) std::abort();
    // Whatever decodes must survive a round trip through the encoder.
    std::vector<std::uint8_t> again;
    if (!rleDecodeBlock(rleEncodeBlock(plain), again) || again != plain) std::abort();

    // The block encoder's vector loops must give the same bytes as the plain item-by-item one.
    const auto len = static_cast<std::uint32_t>(plain.size());
    std::vector<std::uint8_t> oneByOne(C_RLE_HEADER_SIZE + 8 + static_cast<std::size_t>(len) * 4);
    std::uint32_t oneByOneLen = static_cast<std::uint32_t>(oneByOne.size());
    std::uint8_t esc = C_RLE_DEFAULT_ESCAPE, sw = C_RLE_DEFAULT_SWITCH;
    std::uint32_t srcPos = 0, dstPos = 0;
    if (RLEEncode(plain.data(), len, oneByOne.data(), oneByOneLen, esc, sw, srcPos, dstPos) !=
        C_RLE_ENCODE_DONE)
        std::abort();
    oneByOne.resize(oneByOneLen);
    for (bool avx2 : {true, false}) {
        detail::rleAllowAvx2(avx2);
        if (rleEncodeBlock(plain) != oneByOne) std::abort();
    }

    // An exact-capacity decode must agree and stay inside the buffer.
    std::vector<std::uint8_t> exact(plain.size());
    auto cap = static_cast<std::uint32_t>(exact.size());
    if (RLEDecode(data, static_cast<std::uint32_t>(size), exact.data(), cap) != C_RLE_DECODE_OK ||
        exact != plain) {
        std::abort();
    }
    return 0;
}
