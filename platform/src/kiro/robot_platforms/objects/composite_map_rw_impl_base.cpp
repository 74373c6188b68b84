/*
 * Provides the byte-level codecs shared by the composite map reader and writer. exactRead and
 * exactWrite move a whole block in one stream call and throw the given word on any short transfer.
 * The signature helpers stamp and test the first bytes of the 16-byte file header.
 * getCompressionType turns the "compression" metadata value into a code, and doCompressAppend and
 * doDecompressAppend accept only the RLE code. Strings are framed as a little-endian u16 length
 * followed by their bytes; memory parsing advances a cursor bounded by an end pointer, and stream
 * parsing adds each read to an optional consumed counter.
 */
#include "kiro/robot_platforms/objects/composite_map_rw_impl_base.h"

#include <algorithm>
#include <limits>

#include "kiro/system/util/large_buffer.h"
#include "kiro/system/util/rle.h"

namespace kiro {
namespace robot_platforms {
namespace objects {

namespace {
const char kSignature[4] = {'P', 'X', 'Q', 'R'};
}  // namespace

void CompositeMapRwImplBase::exactRead(void* buffer, std::size_t length, kiro::system::io::IStream& stream,
                                       const char* word, std::uint64_t* consumed) {
    if (length == 0) return;
    // The stream reports counts as int, so a length above 0x7FFFFFFF could not be compared with
    // its result; such a length throws before the stream is touched.
    if (length > C_MAX_EXACT_TRANSFER) KIRO_THROW_COMPOSITE_MAP(word);
    // A short count, a negative error or end of stream throws at once with no retry, so a stream
    // that delivers data in pieces fails here.
    if (stream.read(buffer, length) != static_cast<int>(length)) KIRO_THROW_COMPOSITE_MAP(word);
    if (consumed) *consumed += length;
}

void CompositeMapRwImplBase::exactWrite(const void* buffer, std::size_t length,
                                        kiro::system::io::IStream& stream, const char* word) {
    if (length == 0) return;
    if (length > C_MAX_EXACT_TRANSFER) KIRO_THROW_COMPOSITE_MAP(word);
    if (stream.write(buffer, length) != static_cast<int>(length)) KIRO_THROW_COMPOSITE_MAP(word);
}

void CompositeMapRwImplBase::fillFileHeaderSignature(std::uint8_t* header16) {
    // All 16 bytes are zeroed first, so header fields the caller does not set stay zero; the
    // signature takes the first four bytes.
    std::memset(header16, 0, C_FILE_HEADER_SIZE);
    std::memcpy(header16, kSignature, sizeof kSignature);
}

bool CompositeMapRwImplBase::checkFileHeaderSignature(const std::uint8_t* header16) {
    // Only the four signature bytes are compared; the other header fields are left to the caller.
    return std::memcmp(header16, kSignature, sizeof kSignature) == 0;
}

int CompositeMapRwImplBase::getCompressionType(const Metadata& metadata) {
    const auto it = metadata.find("compression");
    if (it == metadata.end() || it->second.empty() || it->second == "no_compression") return kCompressionNone;
    if (it->second == "rle") return kCompressionRle;
    // Any other text, including "RLE" in another case, gives -1, which both compress and
    // decompress then reject.
    return kCompressionUnsupported;
}

void CompositeMapRwImplBase::doCompressAppend(int type, std::vector<std::uint8_t>& output,
                                              const std::uint8_t* source, std::size_t length) {
    if (type != kCompressionRle) KIRO_THROW_COMPOSITE_MAP("CompressTypeNotSupported");
    // The coder works with 32-bit lengths and needs 16 bytes of slack for its header.
    if (length >= 0xFFFFFFFFull - 16) KIRO_THROW_COMPOSITE_MAP("failed to RLEEncode()");
    // When length is 0 the source may be null, so the encoder is given this byte's address
    // instead.
    static const std::uint8_t kEmpty = 0;
    try {
        kiro::system::util::rleEncodeAppend(length ? source : &kEmpty, length, output);
    } catch (const std::length_error&) {
        KIRO_THROW_COMPOSITE_MAP("failed to RLEEncode()");
    }
}

void CompositeMapRwImplBase::doDecompressAppend(int type, std::vector<std::uint8_t>& output,
                                                const std::uint8_t* source, std::size_t length) {
    if (type != kCompressionRle) KIRO_THROW_COMPOSITE_MAP("DecompressTypeNotSupported");
    // The source must hold at least the RLE header, and staying below C_MAX_EXACT_TRANSFER keeps
    // the uint32 casts below exact.
    if (length < kiro::system::util::C_RLE_HEADER_SIZE || length >= C_MAX_EXACT_TRANSFER)
        KIRO_THROW_COMPOSITE_MAP("failed to RLEDecode()");
    // Ask for the announced length first (capacity 0); the decoder checks it against what the
    // block's items can produce before we size anything for it.
    std::uint32_t plain = 0;
    std::uint8_t probe = 0;
    int rc = kiro::system::util::RLEDecode(source, static_cast<std::uint32_t>(length), &probe, plain);
    // A well-formed empty block decodes to nothing, so nothing is appended.
    if (rc == kiro::system::util::C_RLE_DECODE_OK && plain == 0) return;
    // Any result other than "destination too small" means the block itself is malformed.
    if (rc != kiro::system::util::C_RLE_DECODE_DST_TOO_SMALL)
        KIRO_THROW_COMPOSITE_MAP("failed to RLEDecode()");
    // Reject what the items cannot produce (at most 255 bytes per 3-byte item) before allocating.
    const std::uint64_t itemBytes = length - kiro::system::util::C_RLE_HEADER_SIZE;
    // Each 3-byte item yields at most 255 bytes, i.e. 85 per item byte: 30 item bytes can announce
    // at most 2550 plain bytes, and anything larger throws.
    if (plain > itemBytes * 85 || plain > kiro::system::util::C_RLE_MAX_DECODED_LENGTH)
        KIRO_THROW_COMPOSITE_MAP("failed to RLEDecode()");
    const std::size_t oldSize = output.size();
    // An empty output is sized with resizeLarge; an output already holding data grows with resize,
    // and the decoded bytes land after the first oldSize bytes.
    if (oldSize == 0) {
        kiro::system::util::resizeLarge(output, plain);
    } else {
        output.resize(oldSize + plain);
    }
    // capacity is in and out: it passes the room available and comes back as the count actually
    // decoded.
    std::uint32_t capacity = plain;
    rc = kiro::system::util::RLEDecode(source, static_cast<std::uint32_t>(length), output.data() + oldSize,
                                       capacity);
    if (rc != kiro::system::util::C_RLE_DECODE_OK) {
        // On failure the output is cut back to oldSize, so the caller's earlier bytes stay as they
        // were before the throw.
        output.resize(oldSize);
        KIRO_THROW_COMPOSITE_MAP("failed to RLEDecode()");
    }
    // Trims to the count the decoder really produced.
    output.resize(oldSize + capacity);
}

void CompositeMapRwImplBase::serializeStrAppToMem(std::vector<std::uint8_t>& buffer,
                                                  const std::string& value) {
    // The check runs before any resize, so an overlong string leaves the buffer untouched; 0xFFFF
    // is the largest u16 length.
    if (value.size() > C_MAX_UTF8_STRING_LEN) KIRO_THROW_COMPOSITE_MAP("Utf8StringTooLong");
    const std::size_t at = buffer.size();
    // Two length bytes plus the content: "abc" appends 03 00 61 62 63, and an empty string appends
    // only 00 00.
    buffer.resize(at + 2 + value.size());
    storeLe<std::uint16_t>(buffer.data() + at, static_cast<std::uint16_t>(value.size()));
    if (!value.empty()) std::memcpy(buffer.data() + at + 2, value.data(), value.size());
}

const std::uint8_t* CompositeMapRwImplBase::deserializeStrFromMem(std::string& value,
                                                                  const std::uint8_t* cursor,
                                                                  const std::uint8_t* end) {
    std::uint16_t length = 0;
    cursor = deserializeNumValFromMem_T(length, cursor, end, "ReadUtf8StringLenFailed");
    // The length is checked against the bytes left, so a truncated buffer throws instead of
    // reading past end.
    if (static_cast<std::size_t>(end - cursor) < length)
        KIRO_THROW_COMPOSITE_MAP("ReadUtf8StringContentFailed");
    value.assign(reinterpret_cast<const char*>(cursor), length);
    // Returns the position just past the string, so calls can chain field by field.
    return cursor + length;
}

void CompositeMapRwImplBase::deserializeStrFromStream(std::string& value, kiro::system::io::IStream& stream,
                                                      std::uint64_t* consumed) {
    std::uint8_t lengthBytes[2];
    exactRead(lengthBytes, 2, stream, "ReadUtf8StringLenFailed", consumed);
    const std::uint16_t length = loadLe<std::uint16_t>(lengthBytes);
    // The string is sized first so its content is read straight into its storage; length is at
    // most 65535.
    value.assign(length, '\0');
    if (length) exactRead(&value[0], length, stream, "ReadUtf8StringContentFailed", consumed);
}

}  // namespace objects
}  // namespace robot_platforms
}  // namespace kiro
