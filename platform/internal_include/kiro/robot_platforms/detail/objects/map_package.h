#pragma once

#include <cstdint>

#include "kiro/core/rectangle.h"
#include "kiro/features/location_provider/map.h"
#include "kiro/features/location_provider/map_kind.h"
#include "kiro/system/io/i_serializable.h"

namespace kiro {
namespace robot_platforms {
namespace detail {
namespace objects {

/// What one map request or map transfer carries: a map, its class (type), which of the
/// controller's maps it concerns (kind), an area of interest and two flags. Travels as JSON
/// (keys "type", "kind", "partially", "area", "map") and in the binary form of readFrom/writeTo:
/// has-map byte, partially byte, i32 type, i32 kind, then the map's own binary form chosen by
/// the type. Plain value; no locking.
struct MapPackage : public virtual kiro::system::io::ISerializable {
    /// A package about to be read: no map, zero area, type and kind 0, flags false.
    MapPackage();
    /// "getmapdata": no map, both flags false.
    MapPackage(kiro::features::location_provider::MapType type, const kiro::core::RectangleF& area,
               kiro::features::location_provider::MapKind kind);
    /// "getknownarea": no map, zero area, both flags false.
    MapPackage(kiro::features::location_provider::MapType type,
               kiro::features::location_provider::MapKind kind);
    /// "setmapdata", "setmapandpose": shares `map` (the handle is copied, not the map); zero area;
    /// has map true.
    MapPackage(const kiro::features::location_provider::Map& map,
               kiro::features::location_provider::MapType type,
               kiro::features::location_provider::MapKind kind, bool partially);
    ~MapPackage() override;
    MapPackage(const MapPackage&) = default;
    MapPackage& operator=(const MapPackage&) = default;

    /// Reads the binary form. Type must be 0 to 3 and kind one of 0, 10, 20, 50, 80; types 1
    /// to 3 first replace the map with a new map of that class. Returns the map's readFrom result;
    /// false for a refused type or kind, a short stream or any exception (never throws). Fields
    /// accepted before a failure keep their new values.
    bool readFrom(kiro::system::io::IStream& stream) override;
    /// Writes the binary form; returns the map's writeTo result, false (after the ten prefix bytes)
    /// for a type outside 0 to 3, for types 1 to 3 a map of another class than the type names, and
    /// for type 0 a map that is neither a bitmap map nor a points map (whose rendered grid goes).
    /// Stream exceptions (std::runtime_error) pass to the caller.
    bool writeTo(kiro::system::io::IStream& stream) override;

    kiro::features::location_provider::Map map;
    kiro::features::location_provider::MapType type;
    kiro::features::location_provider::MapKind kind;
    kiro::core::RectangleF area;
    bool hasMap;
    bool partially;
};

}  // namespace objects
}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
