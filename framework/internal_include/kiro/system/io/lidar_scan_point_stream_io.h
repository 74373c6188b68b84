#pragma once

// Raw binary form of one lidar return: distance (float), angle (float), valid (one byte, 1 or 0),
// little-endian, no padding: 9 bytes. The text member is not carried.

#include "kiro/message/lidar/lidar_scan_point.h"
#include "kiro/system/io/i_stream.h"

namespace kiro {
namespace system {
namespace io {

/// True when every field was written whole.
bool writeRaw(IStream& stream, const message::lidar::LidarScanPoint& value);
/// True when every field arrived; distance, angle and valid change only then (any non-zero byte
/// reads as valid). The text member is left as it was.
bool readRaw(IStream& stream, message::lidar::LidarScanPoint& value);

}  // namespace io
}  // namespace system
}  // namespace kiro
