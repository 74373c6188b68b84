#pragma once

#include <vector>

#include <boost/shared_ptr.hpp>

#include "kiro/core/feature.h"
#include "kiro/core/imu.h"
#include "kiro/core/location.h"
#include "kiro/core/pose.h"
#include "kiro/core/rectangle.h"
#include "kiro/features/location_provider/aux_localization.h"
#include "kiro/features/location_provider/map.h"
#include "kiro/features/location_provider/map_kind.h"
#include "kiro/features/location_provider/point_pdf.h"

namespace kiro {
namespace features {
namespace detail {
class LocationProviderImpl;
}  // namespace detail

/// The location provider feature: maps, pose, location, localization quality, home pose, map updates.
///
/// Copies share one implementation. Each operation makes one call of the implementation and lets its
/// exceptions pass unchanged (the client-backed implementation waits up to 30000 ms per request and
/// throws ConnectionTimeOutException after that). A handle without a location provider implementation
/// throws kiro::core::EmptyHandleException. Calls block the calling thread; do not call from a client
/// completion callback.
class LocationProvider : public kiro::core::Feature {
public:
    LocationProvider();
    /// Shares the feature's implementation, whatever its kind.
    LocationProvider(const kiro::core::Feature& feature);  // NOLINT: a plain handle conversion
    LocationProvider(const LocationProvider& other);
    explicit LocationProvider(boost::shared_ptr<detail::LocationProviderImpl> impl);
    LocationProvider& operator=(const LocationProvider& other);
    ~LocationProvider();

    std::vector<location_provider::MapKind> getAvailableMaps() const;
    location_provider::Map getMap(location_provider::MapType type, kiro::core::RectangleF area,
                                  location_provider::MapKind kind) const;
    bool setMap(const location_provider::Map& map, location_provider::MapType type,
                location_provider::MapKind kind, bool partially) const;
    bool setMapAndPose(const kiro::core::Pose& pose, const location_provider::Map& map,
                       location_provider::MapType type, location_provider::MapKind kind,
                       bool partially) const;
    kiro::core::RectangleF getKnownArea(location_provider::MapType type,
                                        location_provider::MapKind kind) const;
    bool clearMap(location_provider::MapKind kind) const;
    /// Clears map kind 0 (the explore map).
    bool clearMap() const;
    kiro::core::Location getLocation() const;
    kiro::core::Pose getPose() const;
    bool setPose(const kiro::core::Pose& pose) const;
    bool getMapLocalization() const;
    bool setMapLocalization(bool on) const;
    bool getMapUpdate(location_provider::MapKind kind) const;
    bool setMapUpdate(bool on, location_provider::MapKind kind) const;
    bool getLoopClosure() const;
    bool setLoopClosure(bool on) const;
    int getLocalizationQuality() const;
    location_provider::PointPDF getAuxLocation() const;
    /// Fills `pose` and returns true when the controller reported a home pose.
    bool getHomePose(kiro::core::Pose& pose) const;
    bool setHomePose(kiro::core::Pose pose) const;
    location_provider::AuxLocalizationStatus getAuxLocalizationStatus(
        location_provider::AuxLocalizationSource source) const;
    /// Fills `imu` and returns true when a reading was reported.
    bool getImuInRobotCoordinate(kiro::core::Imu& imu) const;
};

}  // namespace features
}  // namespace kiro
