#pragma once

// Binary payloads inside JSON: byte arrays, packed plain records and the packed lidar point block.
// Include this header wherever toJson/fromJson meets std::vector<unsigned char> or a lidar point
// vector: without it the generic vector form (an array of numbers) would be used instead.
// Everything here is a pure function of its argument and runs on the caller's thread.

#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "kiro/message/lidar/lidar_scan_point.h"
#include "kiro/system/serialization/json_serialization.h"

namespace kiro {
namespace system {
namespace serialization {

/// A byte array as one JSON string: the run-length block of the bytes, then base64; "" for none.
/// Reading: the value must be a string, and a non-empty text must decode to a valid run-length
/// block, else std::invalid_argument("value"). The length a block announces is checked against
/// what it can produce (and a 512 MiB ceiling) before anything is allocated.
template <>
Json::Value convertToJson<std::vector<unsigned char>>(const std::vector<unsigned char>& object);
template <>
std::vector<unsigned char> convertFromJson<std::vector<unsigned char>>(const Json::Value& value);

/// Lidar points as the base64 text of the packed lidar point block (count, validity bitmap,
/// angles, distances of the valid points); never run-length coded. Null or "" reads as no points;
/// a block that is shorter than its count requires raises std::invalid_argument("value"). A value
/// that is not a string raises std::runtime_error.
KIRO_JSON_DECLARE_CONVERTERS(std::vector<kiro::message::lidar::LidarScanPoint>);

/// A sequence of plain fixed-size records as one byte string of their raw bytes (machine order,
/// little-endian), in the byte-array form above.
template <class R>
Json::Value toJsonPacked(const std::vector<R>& records) {
    static_assert(std::is_trivially_copyable<R>::value, "packed records are copied bytewise");
    std::vector<unsigned char> bytes(records.size() * sizeof(R));
    if (!bytes.empty()) std::memcpy(bytes.data(), records.data(), bytes.size());
    return toJson<std::vector<unsigned char>>(bytes);
}

/// One record in the packed form of a one-record sequence.
template <class R>
Json::Value toJsonPacked(const R& record) {
    return toJsonPacked(std::vector<R>(1, record));
}

/// The records of a packed byte string; trailing bytes that do not fill a record are dropped.
/// Raises what the byte-array reader raises.
template <class R>
std::vector<R> fromJsonPacked(const Json::Value& value) {
    static_assert(std::is_trivially_copyable<R>::value, "packed records are copied bytewise");
    const std::vector<unsigned char> bytes = fromJson<std::vector<unsigned char>>(value);
    std::vector<R> records(bytes.size() / sizeof(R));
    if (!records.empty()) std::memcpy(records.data(), bytes.data(), records.size() * sizeof(R));
    return records;
}

/// The first record of a packed byte string; std::runtime_error("invalid_data") when it holds none.
template <class R>
R fromJsonPackedRecord(const Json::Value& value) {
    const std::vector<R> records = fromJsonPacked<R>(value);
    if (records.empty()) throw std::runtime_error("invalid_data");
    return records.front();
}

}  // namespace serialization
}  // namespace system
}  // namespace kiro
