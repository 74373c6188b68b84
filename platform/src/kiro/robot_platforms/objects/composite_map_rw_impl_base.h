#pragma once

// Byte-level codecs shared by the composite map reader and writer: exact stream transfers,
// little-endian numbers, strings, the file signature and run-length (de)compression of bodies.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <boost/current_function.hpp>
#include <boost/endian/conversion.hpp>

#include "kiro/robot_platforms/objects/composite_map.h"
#include "kiro/system/io/i_stream.h"

#define KIRO_THROW_COMPOSITE_MAP(word)                                                                      \
    throw ::kiro::robot_platforms::objects::CompositeMapException((word), __FILE__, BOOST_CURRENT_FUNCTION, \
                                                                  __LINE__)

namespace kiro {
namespace robot_platforms {
namespace objects {

class CompositeMapRwImplBase {
public:
    static constexpr std::size_t C_MAX_UTF8_STRING_LEN = 0xFFFF;
    static constexpr std::size_t C_METADATA_MAX_ENTRY_CNT = 0xFFFF;
    static constexpr std::size_t C_MAX_TAG_CNT_IN_POSE_ENTRY = 255;
    static constexpr std::size_t C_FILE_HEADER_SIZE = 16;
    static constexpr std::size_t C_MAX_EXACT_TRANSFER = 0x7FFFFFFF;

    enum CompressionType { kCompressionUnsupported = -1, kCompressionNone = 0, kCompressionRle = 1 };

    /// Reads exactly `length` bytes with one stream call, else throws `word`. Length 0 does
    /// nothing. `consumed`, when given, grows by the bytes read.
    static void exactRead(void* buffer, std::size_t length, kiro::system::io::IStream& stream,
                          const char* word, std::uint64_t* consumed = nullptr);
    /// Writes exactly `length` bytes with one stream call, else throws `word`.
    static void exactWrite(const void* buffer, std::size_t length, kiro::system::io::IStream& stream,
                           const char* word);

    static void fillFileHeaderSignature(std::uint8_t* header16);
    static bool checkFileHeaderSignature(const std::uint8_t* header16);

    /// 0 none (absent, empty, "no_compression"), 1 "rle", -1 anything else.
    static int getCompressionType(const Metadata& metadata);

    /// Appends the compressed form of the source ("CompressTypeNotSupported", "failed to RLEEncode()").
    static void doCompressAppend(int type, std::vector<std::uint8_t>& output, const std::uint8_t* source,
                                 std::size_t length);
    /// Appends the plain form of a compressed source ("DecompressTypeNotSupported",
    /// "failed to RLEDecode()"). The plain length the block announces is checked against what
    /// its items can produce before anything is allocated.
    static void doDecompressAppend(int type, std::vector<std::uint8_t>& output, const std::uint8_t* source,
                                   std::size_t length);

    /// Appends u16 length + bytes ("Utf8StringTooLong" above 0xFFFF bytes, buffer unchanged).
    static void serializeStrAppToMem(std::vector<std::uint8_t>& buffer, const std::string& value);
    static const std::uint8_t* deserializeStrFromMem(std::string& value, const std::uint8_t* cursor,
                                                     const std::uint8_t* end);
    static void deserializeStrFromStream(std::string& value, kiro::system::io::IStream& stream,
                                         std::uint64_t* consumed = nullptr);

    template <class T>
    static const std::uint8_t* deserializeNumValFromMem_T(T& value, const std::uint8_t* cursor,
                                                          const std::uint8_t* end, const char* word) {
        if (static_cast<std::size_t>(end - cursor) < sizeof(T)) KIRO_THROW_COMPOSITE_MAP(word);
        value = loadLe<T>(cursor);
        return cursor + sizeof(T);
    }

    template <class T>
    static std::uint8_t* serializeNumValAppToMem_T(std::uint8_t* position, T value) {
        storeLe<T>(position, value);
        return position + sizeof(T);
    }

    /// Appends one number in file order.
    template <class T>
    static void appendNum(std::vector<std::uint8_t>& buffer, T value) {
        const std::size_t at = buffer.size();
        buffer.resize(at + sizeof(T));
        storeLe<T>(buffer.data() + at, value);
    }

    template <class T>
    static T loadLe(const std::uint8_t* from) {
        if constexpr (std::is_same<T, float>::value) {
            std::uint32_t bits = loadLe<std::uint32_t>(from);
            float value;
            std::memcpy(&value, &bits, sizeof value);
            return value;
        } else {
            T value;
            std::memcpy(&value, from, sizeof value);
            return boost::endian::little_to_native(value);
        }
    }

    template <class T>
    static void storeLe(std::uint8_t* to, T value) {
        if constexpr (std::is_same<T, float>::value) {
            std::uint32_t bits;
            std::memcpy(&bits, &value, sizeof bits);
            storeLe<std::uint32_t>(to, bits);
        } else {
            const T little = boost::endian::native_to_little(value);
            std::memcpy(to, &little, sizeof little);
        }
    }
};

}  // namespace objects
}  // namespace robot_platforms
}  // namespace kiro
