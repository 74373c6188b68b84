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
/// @threadsafety Safe to call from several threads at once; copies may live on different threads.
/// @ingroup api_location
class LocationProvider : public kiro::core::Feature {
public:
    /// An empty handle: every operation throws kiro::core::EmptyHandleException.
    LocationProvider();
    /// Shares the feature's implementation, whatever its kind.
    /// @param feature The feature to share.
    LocationProvider(const kiro::core::Feature& feature);  // NOLINT: a plain handle conversion
    /// Copies the handle; both share one implementation.
    /// @param other The handle to copy.
    LocationProvider(const LocationProvider& other);
    /// Wraps an implementation (platforms make these; applications get handles from the platform).
    /// @param impl The implementation; an empty pointer gives an empty handle.
    explicit LocationProvider(boost::shared_ptr<detail::LocationProviderImpl> impl);
    /// Makes this handle share `other`'s implementation.
    /// @param other The handle to copy.
    /// @return This handle.
    LocationProvider& operator=(const LocationProvider& other);
    /// Releases the handle; the implementation goes with its last holder.
    ~LocationProvider();

    /// The map kinds this platform offers: always the explore map (kind 0) alone.
    /// @return A list holding MapKindExploreMap.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks No; answered without a request.
    std::vector<location_provider::MapKind> getAvailableMaps() const;
    /// Reads a map, or the part of it inside `area`, from the controller (core platform: command
    /// "getmapdata"). Kind 60 (operational map) is not kept by the controller: it is the explore map filtered
    /// around the virtual tracks with the filter settings of the robot configuration ("mapping" /
    /// "operational_map_filter_parameters"), so it takes three requests (explore map, robot configuration,
    /// virtual tracks). A configuration that is no JSON text or lacks those settings leaves the defaults.
    /// @param type Implementation type of the map the controller should use (bitmap 0, points 1, image
    ///     features 2, rectangle area 3).
    /// @param area The part to read, in metres, map frame; an empty rectangle reads the whole map.
    /// @param kind Which of the controller's maps (see MapKind).
    /// @return The map: cells, position in metres, resolution in metres per cell, timestamp.
    /// @throws std::runtime_error (not an SDK exception) for kind 60 when a filter setting present in the
    ///     robot configuration ("map_filter_window_size", "map_filter_expand_radius",
    ///     "map_filter_force_purge_radius") has the wrong JSON kind (e.g. a string, array or object) or the
    ///     window size does not fit an int; the virtual tracks are then not requested.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms per request (three for kind 60).
    location_provider::Map getMap(location_provider::MapType type, kiro::core::RectangleF area,
                                  location_provider::MapKind kind) const;
    /// Sends a map to the controller (core platform: command "setmapdata").
    /// @param map The map to send; its cells, position (metres) and resolution (metres per cell) travel as
    ///     they are.
    /// @param type Implementation type of the map the controller should use (bitmap 0, points 1, image
    ///     features 2, rectangle area 3).
    /// @param kind Which of the controller's maps (see MapKind).
    /// @param partially True to merge the map into the controller's map over its area; false to replace the
    ///     whole map.
    /// @return The controller's answer: true when it took the map.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    bool setMap(const location_provider::Map& map, location_provider::MapType type,
                location_provider::MapKind kind, bool partially) const;
    /// Sends a map and the robot's pose on it in one request (core platform: command "setmapandpose").
    /// @param pose The robot's pose on the new map: position in metres, yaw, pitch, roll in radians.
    /// @param map The map to send; its cells, position (metres) and resolution (metres per cell) travel as
    ///     they are.
    /// @param type Implementation type of the map the controller should use (bitmap 0, points 1, image
    ///     features 2, rectangle area 3).
    /// @param kind Which of the controller's maps (see MapKind).
    /// @param partially True to merge the map into the controller's map over its area; false to replace the
    ///     whole map.
    /// @return The controller's answer: true when it took both.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    bool setMapAndPose(const kiro::core::Pose& pose, const location_provider::Map& map,
                       location_provider::MapType type, location_provider::MapKind kind,
                       bool partially) const;
    /// The bounding rectangle of the explored part of a map.
    /// @param type Implementation type of the map the controller should use (bitmap 0, points 1, image
    ///     features 2, rectangle area 3).
    /// @param kind Which of the controller's maps (see MapKind).
    /// @return Position and size in metres, map frame.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    kiro::core::RectangleF getKnownArea(location_provider::MapType type,
                                        location_provider::MapKind kind) const;
    /// Clears one of the controller's maps.
    /// @param kind Which of the controller's maps (see MapKind).
    /// @return The controller's answer: true when it cleared the map.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    bool clearMap(location_provider::MapKind kind) const;
    /// Clears the explore map (kind 0).
    /// @return The controller's answer: true when it cleared the map.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    bool clearMap() const;
    /// The robot's position.
    /// @return Position x, y, z in metres, map frame.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    kiro::core::Location getLocation() const;
    /// The robot's pose.
    /// @return Position in metres and yaw, pitch, roll in radians (yaw counter-clockwise from the map's x
    ///     axis, as the controller reports it: the SDK does not normalise it), map frame.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    kiro::core::Pose getPose() const;
    /// Tells the controller where the robot is (relocalizes it without moving).
    /// @param pose The pose: position in metres and yaw, pitch, roll in radians, map frame.
    /// @return The controller's answer: true when it took the pose.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    bool setPose(const kiro::core::Pose& pose) const;
    /// Whether the controller localizes the robot against the map.
    /// @return True when map localization is on.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    bool getMapLocalization() const;
    /// Switches localization against the map on or off.
    /// @param on True to switch on, false to switch off.
    /// @return The controller's answer: true when it applied the switch.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    bool setMapLocalization(bool on) const;
    /// Whether the controller updates a map from the sensors while the robot moves.
    /// @param kind Which of the controller's maps (see MapKind).
    /// @return True when map updating is on for `kind`.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    bool getMapUpdate(location_provider::MapKind kind) const;
    /// Switches updating of a map from the sensors on or off.
    /// @param on True to switch on, false to switch off.
    /// @param kind Which of the controller's maps (see MapKind).
    /// @return The controller's answer: true when it applied the switch.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    bool setMapUpdate(bool on, location_provider::MapKind kind) const;
    /// Whether loop closure (correcting the map when the robot revisits a place) is on.
    /// @return True when loop closure is on.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    bool getLoopClosure() const;
    /// Switches loop closure on or off.
    /// @param on True to switch on, false to switch off.
    /// @return The controller's answer: true when it applied the switch.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    bool setLoopClosure(bool on) const;
    /// How sure the controller is of the robot's pose.
    /// @return The controller's quality figure: higher is better; the scale is the controller's (no unit).
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    int getLocalizationQuality() const;
    /// The position reported by the auxiliary localization source, with its uncertainty.
    /// @return The point: location in metres, map frame, and circular error probability in metres.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    location_provider::PointPDF getAuxLocation() const;
    /// Reads the home pose (where the robot returns to).
    /// @param[out] pose Receives the home pose (metres, radians, map frame) when there is one; left untouched
    ///     otherwise.
    /// @return True when the controller holds a home pose (then `pose` is set); false when it holds none.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    bool getHomePose(kiro::core::Pose& pose) const;
    /// Sets the home pose.
    /// @param pose The pose: position in metres and yaw, pitch, roll in radians, map frame.
    /// @return The controller's answer: true when it took the pose.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    bool setHomePose(kiro::core::Pose pose) const;
    /// State of one auxiliary localization source.
    /// @param source The auxiliary localization source (the controller's number).
    /// @return Whether the source is supported, may update the map, and the age of its last report in
    ///     seconds.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    location_provider::AuxLocalizationStatus getAuxLocalizationStatus(
        location_provider::AuxLocalizationSource source) const;
    /// The latest inertial reading, in the robot frame.
    /// @param[out] imu Receives the reading when there is one; left untouched otherwise.
    /// @return True when the controller reported a reading (then `imu` is set); false when it has none.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms; the
    ///     implementation's other exceptions (over a platform: those of the platform's call of the same name)
    ///     pass unchanged.
    /// @throws kiro::core::EmptyHandleException when the handle holds no implementation of this feature.
    /// @blocks Up to 30000 ms (one request to the controller).
    bool getImuInRobotCoordinate(kiro::core::Imu& imu) const;
};

}  // namespace features
}  // namespace kiro
