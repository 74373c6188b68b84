/*
 * Writes and reads a LidarScanPoint as its distance, angle and valid fields in that fixed order,
 * using the raw helpers for each field.
 */
#include "kiro/system/io/lidar_scan_point_stream_io.h"

#include "kiro/system/io/i_stream_io.h"

namespace kiro {
namespace system {
namespace io {

bool writeRaw(IStream& stream, const message::lidar::LidarScanPoint& value) {
    return writeRaw(stream, value.distance) && writeRaw(stream, value.angle) && writeRaw(stream, value.valid);
}

// The fields are read into locals, so value is left unchanged if any field fails.
bool readRaw(IStream& stream, message::lidar::LidarScanPoint& value) {
    float distance = 0.0f;
    float angle = 0.0f;
    bool valid = false;
    if (!readRaw(stream, distance) || !readRaw(stream, angle) || !readRaw(stream, valid)) return false;
    value.distance = distance;
    value.angle = angle;
    value.valid = valid;
    return true;
}

}  // namespace io
}  // namespace system
}  // namespace kiro
