#include "kiro/system/util/byte_codec.h"

#include <limits>
#include <stdexcept>

#include "kiro/system/util/base64.h"
#include "kiro/system/util/large_buffer.h"
#include "kiro/system/util/rle.h"

namespace kiro {
namespace system {
namespace util {

namespace {

// The run-length block between the bytes and their text, one per thread: a map's block of a few MB
// is taken once instead of fresh (and faulted in page by page) on every transfer; a larger one is
// given back when its call is done, a kept one 10 s after its last call (by the keep reclaimer's
// thread, with no further call on this one).
KeptVector& threadBlock() {
    static thread_local KeptVector block(KeepPolicy{std::size_t(8) << 20, std::chrono::seconds(10)});
    return block;
}

}  // namespace

std::string encodeByteString(const std::uint8_t* data, std::size_t len) {
    std::string text;
    if (len == 0) return text;
    KeptVector& kept = threadBlock();
    const KeptVectorUse use{kept};
    std::vector<std::uint8_t>& block = kept.beginUse();
    rleEncodeAppend(data, len, block);
    if (block.size() > std::numeric_limits<std::uint32_t>::max() / 4 * 3) {
        throw std::length_error("byte string exceeds 4 GiB");
    }
    base64Encode(block.data(), text, static_cast<std::uint32_t>(block.size()));
    return text;
}

bool decodeByteString(const char* text, std::size_t len, std::vector<std::uint8_t>& out) {
    out.clear();
    if (len == 0) return true;
    if (len > std::numeric_limits<std::uint32_t>::max()) return false;
    KeptVector& kept = threadBlock();
    const KeptVectorUse use{kept};
    std::vector<std::uint8_t>& block = kept.beginUse();
    if (!base64Decode(text, static_cast<std::uint32_t>(len), block)) return false;
    return rleDecodeBlock(block, out);
}

bool decodeByteString(const std::string& text, std::vector<std::uint8_t>& out) {
    return decodeByteString(text.data(), text.size(), out);
}

}  // namespace util
}  // namespace system
}  // namespace kiro
