/*
 * Converts byte vectors and lidar point lists to JSON strings and back. Raw bytes go through
 * encodeByteString and decodeByteString. Lidar points are written into a memory stream by
 * writeLaserPoints and then base64-encoded; reading them back means base64-decoding and then
 * calling readLaserPoints. Both readers turn empty input into an empty vector before decoding, and
 * throw invalid_argument when decoding fails.
 */
#include "kiro/system/serialization/byte_string_json.h"

#include <string>

#include "kiro/system/io/i_stream_io.h"
#include "kiro/system/io/memory_read_stream.h"
#include "kiro/system/io/memory_write_stream.h"
#include "kiro/system/util/base64.h"
#include "kiro/system/util/byte_codec.h"

namespace kiro {
namespace system {
namespace serialization {

using kiro::message::lidar::LidarScanPoint;

template <>
Json::Value convertToJson<std::vector<unsigned char>>(const std::vector<unsigned char>& object) {
    // An empty vector becomes an empty string without calling the encoder, matching the reader's
    // empty case.
    if (object.empty()) return Json::Value("");
    return Json::Value(kiro::system::util::encodeByteString(object));
}

template <>
std::vector<unsigned char> convertFromJson<std::vector<unsigned char>>(const Json::Value& value) {
    // Only a JSON string is accepted; null and numbers throw here.
    if (!value.isString()) throw std::invalid_argument("value");
    std::vector<unsigned char> bytes;
    // The text is taken as it is: a byte string never holds anything but base64 characters, but a
    // hostile one may, and the decoder reads any byte safely.
    const char* begin = nullptr;
    const char* end = nullptr;
    value.getString(&begin, &end);
    if (begin == end) return bytes;
    if (!kiro::system::util::decodeByteString(begin, static_cast<std::size_t>(end - begin), bytes))
        throw std::invalid_argument("value");
    return bytes;
}

template <>
Json::Value convertToJson<std::vector<LidarScanPoint>>(const std::vector<LidarScanPoint>& object) {
    kiro::system::io::MemoryWriteStream stream(512);
    kiro::system::io::writeLaserPoints(stream, object);
    std::string text;
    kiro::system::util::base64Encode(stream.data(), text, static_cast<std::uint32_t>(stream.size()));
    return Json::Value(text);
}

template <>
std::vector<LidarScanPoint> convertFromJson<std::vector<LidarScanPoint>>(const Json::Value& value) {
    const std::string text = json::asString(value);
    std::vector<LidarScanPoint> points;
    std::vector<unsigned char> bytes;
    kiro::system::util::base64Decode(text, bytes);
    // No decoded bytes give an empty list without opening a stream.
    if (bytes.empty()) return points;
    kiro::system::io::MemoryReadStream stream(bytes);
    if (!kiro::system::io::readLaserPoints(stream, points)) throw std::invalid_argument("value");
    return points;
}

}  // namespace serialization
}  // namespace system
}  // namespace kiro
