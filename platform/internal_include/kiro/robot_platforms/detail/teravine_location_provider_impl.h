#pragma once

#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "kiro/core/line.h"
#include "kiro/features/detail/location_provider_impl.h"
#include "kiro/robot_platforms/detail/teravine_async_client.h"

namespace kiro {
namespace robot_platforms {
namespace detail {

/// The location provider over the controller client (core and agent platforms).
///
/// Each operation makes one request and blocks the calling thread up to 30000 ms for the reply
/// (ConnectionTimeOutException after that; an error reply throws what TeravineErrorHandler maps it to).
/// Two operations differ: getAvailableMaps answers {kind 0} without a request, and getMap of kind 60
/// (the operational map) is derived here from the map of kind 0, the robot configuration and the
/// virtual tracks (three requests, one after the other; the first failure ends it).
///
/// Holds only the client; read-only after construction, so calls from several threads are independent.
/// Must not be called on the client's IO thread (the reply could never be delivered).
class TeravineLocationProviderImpl : public kiro::features::detail::LocationProviderImpl {
public:
    explicit TeravineLocationProviderImpl(boost::shared_ptr<TeravineAsyncClient> client);
    ~TeravineLocationProviderImpl() override;

    bool isAvailable() override;
    bool isEnabled() override;

    std::vector<kiro::features::location_provider::MapKind> getAvailableMaps() override;
    kiro::features::location_provider::Map getMap(kiro::features::location_provider::MapType type,
                                                  kiro::core::RectangleF area,
                                                  kiro::features::location_provider::MapKind kind) override;
    bool setMap(const kiro::features::location_provider::Map& map,
                kiro::features::location_provider::MapType type,
                kiro::features::location_provider::MapKind kind, bool partially) override;
    bool setMapAndPose(const kiro::core::Pose& pose, const kiro::features::location_provider::Map& map,
                       kiro::features::location_provider::MapType type,
                       kiro::features::location_provider::MapKind kind, bool partially) override;
    kiro::core::RectangleF getKnownArea(kiro::features::location_provider::MapType type,
                                        kiro::features::location_provider::MapKind kind) override;
    bool clearMap(kiro::features::location_provider::MapKind kind) override;
    kiro::core::Location getLocation() override;
    kiro::core::Pose getPose() override;
    bool setPose(const kiro::core::Pose& pose) override;
    bool getMapLocalization() override;
    bool setMapLocalization(bool on) override;
    bool getMapUpdate(kiro::features::location_provider::MapKind kind) override;
    bool setMapUpdate(bool on, kiro::features::location_provider::MapKind kind) override;
    bool getLoopClosure() override;
    bool setLoopClosure(bool on) override;
    int getLocalizationQuality() override;
    kiro::features::location_provider::PointPDF getAuxLocation() override;
    /// False (and `pose` untouched) when the controller holds no home pose.
    bool getHomePose(kiro::core::Pose& pose) override;
    bool setHomePose(kiro::core::Pose pose) override;
    kiro::features::location_provider::AuxLocalizationStatus getAuxLocalizationStatus(
        kiro::features::location_provider::AuxLocalizationSource source) override;
    /// False (and `imu` untouched) when the controller reported no reading.
    bool getImuInRobotCoordinate(kiro::core::Imu& imu) override;

private:
    std::string getRobotConfig_();
    std::vector<kiro::core::Line> getVirtualTracks_();

    const boost::shared_ptr<TeravineAsyncClient> client_;
};

}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
