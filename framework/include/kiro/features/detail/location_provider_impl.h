#pragma once

#include <string>
#include <vector>

#include "kiro/core/detail/feature_impl.h"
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

/// Implementation interface of the location provider: maps, pose, localization. Slots 1 to 3 are
/// answered here; every other operation is the implementation's.
class LocationProviderImpl : public kiro::core::detail::FeatureImpl {
public:
    ~LocationProviderImpl() override;
    /// "kiro.features.location_provider"
    std::string getFeatureId() override;
    std::string getDescription() override;
    /// Empty.
    std::vector<std::string> getDependencies() override;

    /*  6 */ virtual std::vector<location_provider::MapKind> getAvailableMaps() = 0;
    /*  7 */ virtual location_provider::Map getMap(location_provider::MapType type,
                                                   kiro::core::RectangleF area,
                                                   location_provider::MapKind kind) = 0;
    /*  8 */ virtual bool setMap(const location_provider::Map& map, location_provider::MapType type,
                                 location_provider::MapKind kind, bool partially) = 0;
    /*  9 */ virtual bool setMapAndPose(const kiro::core::Pose& pose, const location_provider::Map& map,
                                        location_provider::MapType type, location_provider::MapKind kind,
                                        bool partially) = 0;
    /* 10 */ virtual kiro::core::RectangleF getKnownArea(location_provider::MapType type,
                                                         location_provider::MapKind kind) = 0;
    /* 11 */ virtual bool clearMap(location_provider::MapKind kind) = 0;
    /* 12 */ virtual kiro::core::Location getLocation() = 0;
    /* 13 */ virtual kiro::core::Pose getPose() = 0;
    /* 14 */ virtual bool setPose(const kiro::core::Pose& pose) = 0;
    /// True when localization against the map is switched on.
    /* 15 */ virtual bool getMapLocalization() = 0;
    /* 16 */ virtual bool setMapLocalization(bool on) = 0;
    /// True when map updating is switched on for the kind.
    /* 17 */ virtual bool getMapUpdate(location_provider::MapKind kind) = 0;
    /* 18 */ virtual bool setMapUpdate(bool on, location_provider::MapKind kind) = 0;
    /* 19 */ virtual bool getLoopClosure() = 0;
    /* 20 */ virtual bool setLoopClosure(bool on) = 0;
    /* 21 */ virtual int getLocalizationQuality() = 0;
    /* 22 */ virtual location_provider::PointPDF getAuxLocation() = 0;
    /// Fills `pose` and returns true when the controller reported a home pose.
    /* 23 */ virtual bool getHomePose(kiro::core::Pose& pose) = 0;
    /* 24 */ virtual bool setHomePose(kiro::core::Pose pose) = 0;
    /* 25 */ virtual location_provider::AuxLocalizationStatus getAuxLocalizationStatus(
        location_provider::AuxLocalizationSource source) = 0;
    /// Fills `imu` and returns true when a reading was reported.
    /* 26 */ virtual bool getImuInRobotCoordinate(kiro::core::Imu& imu) = 0;
};

}  // namespace detail
}  // namespace features
}  // namespace kiro
