// Feeds arbitrary text to the base64 decoder and to the byte-string reader built on it.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "kiro/system/util/base64.h"
#include "kiro/system/util/byte_codec.h"

using namespace kiro::system::util;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Copy into an exact-size buffer so that any read past the text is caught.
    std::vector<char> text(data, data + size);
    std::vector<unsigned char> bytes;
    const bool ok = base64Decode(text.data(), static_cast<std::uint32_t>(text.size()), bytes);
    if (ok != (size > 0)) std::abort();
    if (bytes.size() > size / 4 * 3 + 2) std::abort();
    if (!bytes.empty()) {
        std::string encoded;
        base64Encode(bytes.data(), encoded, static_cast<std::uint32_t>(bytes.size()));
        std::vector<unsigned char> again;
        if (!base64Decode(encoded, again) || again != bytes) std::abort();
    }
    std::vector<std::uint8_t> plain;
    (void)decodeByteString(std::string(text.begin(), text.end()), plain);
    return 0;
}
