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
/// @ingroup api_location
class LocationProviderImpl : public kiro::core::detail::FeatureImpl {
public:
    /// Releases the implementation.
    ~LocationProviderImpl() override;
    /// The feature's dotted id.
    /// @return "kiro.features.location_provider".
    std::string getFeatureId() override;
    std::string getDescription() override;
    /// The features this one needs.
    /// @return Empty.
    std::vector<std::string> getDependencies() override;

    /// The map kinds this platform offers: always the explore map (kind 0) alone.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @return A list holding MapKindExploreMap.
    /*  6 */ virtual std::vector<location_provider::MapKind> getAvailableMaps() = 0;
    /// Reads a map, or the part of it inside `area`, from the controller (core platform: command
    /// "getmapdata"). Kind 60 (operational map) is not kept by the controller: it is the explore map filtered
    /// around the virtual tracks with the filter settings of the robot configuration ("mapping" /
    /// "operational_map_filter_parameters"), so it takes three requests (explore map, robot configuration,
    /// virtual tracks). A configuration that is no JSON text or lacks those settings leaves the defaults.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @param type Implementation type of the map the controller should use (bitmap 0, points 1, image
    ///     features 2, rectangle area 3).
    /// @param area The part to read, in metres, map frame; an empty rectangle reads the whole map.
    /// @param kind Which of the controller's maps (see MapKind).
    /// @return The map: cells, position in metres, resolution in metres per cell, timestamp.
    /*  7 */ virtual location_provider::Map getMap(location_provider::MapType type,
                                                   kiro::core::RectangleF area,
                                                   location_provider::MapKind kind) = 0;
    /// Sends a map to the controller (core platform: command "setmapdata").
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @param map The map to send; its cells, position (metres) and resolution (metres per cell) travel as
    ///     they are.
    /// @param type Implementation type of the map the controller should use (bitmap 0, points 1, image
    ///     features 2, rectangle area 3).
    /// @param kind Which of the controller's maps (see MapKind).
    /// @param partially True to merge the map into the controller's map over its area; false to replace the
    ///     whole map.
    /// @return The controller's answer: true when it took the map.
    /*  8 */ virtual bool setMap(const location_provider::Map& map, location_provider::MapType type,
                                 location_provider::MapKind kind, bool partially) = 0;
    /// Sends a map and the robot's pose on it in one request (core platform: command "setmapandpose").
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @param pose The robot's pose on the new map: position in metres, yaw, pitch, roll in radians.
    /// @param map The map to send; its cells, position (metres) and resolution (metres per cell) travel as
    ///     they are.
    /// @param type Implementation type of the map the controller should use (bitmap 0, points 1, image
    ///     features 2, rectangle area 3).
    /// @param kind Which of the controller's maps (see MapKind).
    /// @param partially True to merge the map into the controller's map over its area; false to replace the
    ///     whole map.
    /// @return The controller's answer: true when it took both.
    /*  9 */ virtual bool setMapAndPose(const kiro::core::Pose& pose, const location_provider::Map& map,
                                        location_provider::MapType type, location_provider::MapKind kind,
                                        bool partially) = 0;
    /// The bounding rectangle of the explored part of a map.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @param type Implementation type of the map the controller should use (bitmap 0, points 1, image
    ///     features 2, rectangle area 3).
    /// @param kind Which of the controller's maps (see MapKind).
    /// @return Position and size in metres, map frame.
    /* 10 */ virtual kiro::core::RectangleF getKnownArea(location_provider::MapType type,
                                                         location_provider::MapKind kind) = 0;
    /// Clears one of the controller's maps.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @param kind Which of the controller's maps (see MapKind).
    /// @return The controller's answer: true when it cleared the map.
    /* 11 */ virtual bool clearMap(location_provider::MapKind kind) = 0;
    /// The robot's position.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @return Position x, y, z in metres, map frame.
    /* 12 */ virtual kiro::core::Location getLocation() = 0;
    /// The robot's pose.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @return Position in metres and yaw, pitch, roll in radians (yaw counter-clockwise from the map's x
    ///     axis, as the controller reports it: the SDK does not normalise it), map frame.
    /* 13 */ virtual kiro::core::Pose getPose() = 0;
    /// Tells the controller where the robot is (relocalizes it without moving).
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @param pose The pose: position in metres and yaw, pitch, roll in radians, map frame.
    /// @return The controller's answer: true when it took the pose.
    /* 14 */ virtual bool setPose(const kiro::core::Pose& pose) = 0;
    /// Whether the controller localizes the robot against the map.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @return True when map localization is on.
    /* 15 */ virtual bool getMapLocalization() = 0;
    /// Switches localization against the map on or off.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @param on True to switch on, false to switch off.
    /// @return The controller's answer: true when it applied the switch.
    /* 16 */ virtual bool setMapLocalization(bool on) = 0;
    /// Whether the controller updates a map from the sensors while the robot moves.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @param kind Which of the controller's maps (see MapKind).
    /// @return True when map updating is on for `kind`.
    /* 17 */ virtual bool getMapUpdate(location_provider::MapKind kind) = 0;
    /// Switches updating of a map from the sensors on or off.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @param on True to switch on, false to switch off.
    /// @param kind Which of the controller's maps (see MapKind).
    /// @return The controller's answer: true when it applied the switch.
    /* 18 */ virtual bool setMapUpdate(bool on, location_provider::MapKind kind) = 0;
    /// Whether loop closure (correcting the map when the robot revisits a place) is on.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @return True when loop closure is on.
    /* 19 */ virtual bool getLoopClosure() = 0;
    /// Switches loop closure on or off.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @param on True to switch on, false to switch off.
    /// @return The controller's answer: true when it applied the switch.
    /* 20 */ virtual bool setLoopClosure(bool on) = 0;
    /// How sure the controller is of the robot's pose.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @return The controller's quality figure: higher is better; the scale is the controller's (no unit).
    /* 21 */ virtual int getLocalizationQuality() = 0;
    /// The position reported by the auxiliary localization source, with its uncertainty.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @return The point: location in metres, map frame, and circular error probability in metres.
    /* 22 */ virtual location_provider::PointPDF getAuxLocation() = 0;
    /// Reads the home pose (where the robot returns to).
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @param[out] pose Receives the home pose (metres, radians, map frame) when there is one; left untouched
    ///     otherwise.
    /// @return True when the controller holds a home pose (then `pose` is set); false when it holds none.
    /* 23 */ virtual bool getHomePose(kiro::core::Pose& pose) = 0;
    /// Sets the home pose.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @param pose The pose: position in metres and yaw, pitch, roll in radians, map frame.
    /// @return The controller's answer: true when it took the pose.
    /* 24 */ virtual bool setHomePose(kiro::core::Pose pose) = 0;
    /// State of one auxiliary localization source.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @param source The auxiliary localization source (the controller's number).
    /// @return Whether the source is supported, may update the map, and the age of its last report in
    ///     seconds.
    /* 25 */ virtual location_provider::AuxLocalizationStatus getAuxLocalizationStatus(
        location_provider::AuxLocalizationSource source) = 0;
    /// The latest inertial reading, in the robot frame.
    /// Implemented by the platform's feature implementation; applications call the facade.
    /// @param[out] imu Receives the reading when there is one; left untouched otherwise.
    /// @return True when the controller reported a reading (then `imu` is set); false when it has none.
    /* 26 */ virtual bool getImuInRobotCoordinate(kiro::core::Imu& imu) = 0;
};

}  // namespace detail
}  // namespace features
}  // namespace kiro
