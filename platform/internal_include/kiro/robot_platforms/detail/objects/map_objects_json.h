#pragma once

// JSON forms of the TCP request and response records, the map package and the location
// provider's map values. Readers follow json_serialization.h: a missing member reads as null
// (zero, false, empty); a value of the wrong kind raises std::runtime_error.
//
// Map replies come from a peer, so the map readers also refuse content that cannot be a map:
// negative grid dimensions or dimensions whose cell count differs from the cell bytes, and an
// image-features block that does not parse (std::invalid_argument).

#include <boost/shared_ptr.hpp>

#include "kiro/features/location_provider/bitmap_map.h"
#include "kiro/features/location_provider/image_features_map.h"
#include "kiro/features/location_provider/map.h"
#include "kiro/features/location_provider/map_kind.h"
#include "kiro/features/location_provider/point_pdf.h"
#include "kiro/features/location_provider/points_map.h"
#include "kiro/features/location_provider/rectangle_area_map.h"
#include "kiro/robot_platforms/detail/objects/map_package.h"
#include "kiro/robot_platforms/detail/tcp/teravine_tcp_request.h"
#include "kiro/robot_platforms/detail/tcp/teravine_tcp_response.h"
#include "kiro/system/serialization/byte_string_json.h"
#include "kiro/system/serialization/core_objects_json.h"

namespace kiro {
namespace system {
namespace serialization {

/// {"command", "args"}; the connection adds "request_id" itself.
KIRO_JSON_DECLARE_CONVERTERS(boost::shared_ptr<kiro::robot_platforms::detail::TeravineTcpRequest>);
/// {"request_id", "result"}. The reader returns an empty pointer when either member is missing or
/// null (an illegal reply for the caller to report); a "request_id" that is not an unsigned
/// 32-bit number and a message that is not an object raise std::runtime_error.
KIRO_JSON_DECLARE_CONVERTERS(boost::shared_ptr<kiro::robot_platforms::detail::TeravineTcpResponse>);

/// Bare numbers.
KIRO_JSON_DECLARE_CONVERTERS(kiro::features::location_provider::MapType);
KIRO_JSON_DECLARE_CONVERTERS(kiro::features::location_provider::MapKind);

/// {"type", "kind", "partially", "map"? (when it holds a map), "area"? (otherwise, unless the area
/// is empty)}. Read through "map" when present, else "area", else neither.
KIRO_JSON_DECLARE_CONVERTERS(kiro::robot_platforms::detail::objects::MapPackage);

/// The object of the map's own class with "type" (the map type number) added; null for an empty
/// handle or an unknown type. Read by "type": 1 points, 2 image features, 3 rectangle areas, and
/// the bitmap form for anything else (also without "type").
KIRO_JSON_DECLARE_CONVERTERS(kiro::features::location_provider::Map);
/// {"real_x", "real_y", "dimension_x", "dimension_y", "resolution", "map_data" (byte string)};
/// "timestamp" is read, never written. Null for an empty handle.
KIRO_JSON_DECLARE_CONVERTERS(kiro::features::location_provider::BitmapMap);
/// {"points": [point...]}; "timestamp" is read, never written.
KIRO_JSON_DECLARE_CONVERTERS(kiro::features::location_provider::PointsMap);
/// {"id", "location", "circular_error_probability", "tags"}.
KIRO_JSON_DECLARE_CONVERTERS(kiro::features::location_provider::PointPDF);
/// {"timestamp" (decimal text), "points" (byte string of the map's binary form)}.
KIRO_JSON_DECLARE_CONVERTERS(kiro::features::location_provider::ImageFeaturesMap);
/// {"timestamp" (decimal text), "id", "areas": [rectangle area...]}; an area that fails to
/// convert is skipped.
KIRO_JSON_DECLARE_CONVERTERS(kiro::features::location_provider::RectangleAreaMap);

}  // namespace serialization
}  // namespace system
}  // namespace kiro
