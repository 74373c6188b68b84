/*
 * Implements the core platform handle, a RobotPlatform whose implementation must be a
 * TeravineCorePlatformImpl. Most operations forward to the location provider, the system resource
 * or the statistics provider. The sensor mask calls go directly to the implementation through
 * platformImpl. connect is the only way to get a working handle: it builds the implementation,
 * waits for the connection and wraps it.
 */
#include "kiro/robot_platforms/teravine_core_platform.h"

#include "kiro/core/empty_handle_exception.h"
#include "kiro/robot_platforms/detail/teravine_core_platform_impl.h"
#include "kiro/robot_platforms/exceptions.h"

namespace kiro {
namespace robot_platforms {

namespace {

namespace lp = kiro::features::location_provider;
namespace sr = kiro::features::system_resource;
using kiro::core::Pose;
using kiro::robot_platforms::detail::TeravineCorePlatformImpl;

// The implementation behind a handle; a clear exception instead of a null dereference.
boost::shared_ptr<TeravineCorePlatformImpl> platformImpl(
    const boost::shared_ptr<kiro::core::detail::RobotPlatformImpl>& impl) {
    // The cast gives null both for an empty pointer and for another platform's implementation; the
    // message below tells the two apart.
    boost::shared_ptr<TeravineCorePlatformImpl> platform =
        boost::dynamic_pointer_cast<TeravineCorePlatformImpl>(impl);
    if (!platform) {
        throw kiro::core::EmptyHandleException(impl ? "the handle holds another platform's implementation"
                                                    : "TeravineCorePlatform: empty handle (use connect)");
    }
    return platform;
}

}  // namespace

// The included operations file is compiled for the class this macro names.
#define KIRO_TERAVINE_PLATFORM_HANDLE TeravineCorePlatform
#include "kiro/robot_platforms/detail/teravine_platform_handle_operations.inc"

// The default handle has no implementation, so any operation that goes through platformImpl throws
// EmptyHandleException.
TeravineCorePlatform::TeravineCorePlatform() {}

TeravineCorePlatform::TeravineCorePlatform(boost::shared_ptr<kiro::core::detail::RobotPlatformImpl> impl)
    : RobotPlatform(impl) {}

// Copying and assignment only delegate to RobotPlatform; this class adds no state of its own.
TeravineCorePlatform::TeravineCorePlatform(const TeravineCorePlatform& other) : RobotPlatform(other) {}

TeravineCorePlatform& TeravineCorePlatform::operator=(const TeravineCorePlatform& other) {
    RobotPlatform::operator=(other);
    return *this;
}

TeravineCorePlatform::~TeravineCorePlatform() {}

// Only the core platform waits for its connection, up to the caller's timeout.
TeravineCorePlatform TeravineCorePlatform::connect(const std::string& host, int port, int timeoutMs) {
    // A failed connect releases the implementation here: the client closes its socket and joins its thread.
    boost::shared_ptr<TeravineCorePlatformImpl> impl(new TeravineCorePlatformImpl());
    // Throws when the connection fails, so no handle is returned for a failed connect.
    impl->connect(host, port, timeoutMs);
    // The pointer is stored as the base type; platformImpl casts it back on each use.
    return TeravineCorePlatform(boost::shared_ptr<kiro::core::detail::RobotPlatformImpl>(impl));
}

// ---- operations only the core platform offers -------------------------------------------------------

// Takes the map type and kind by value, where the agent platform takes them by const reference.
bool TeravineCorePlatform::setMapAndPose(const Pose& pose, const lp::Map& map, lp::MapType type,
                                         lp::MapKind kind, bool partially) const {
    return getLocationProvider_().setMapAndPose(pose, map, type, kind, partially);
}
bool TeravineCorePlatform::getLoopClosure() const {
    return getLocationProvider_().getLoopClosure();
}
bool TeravineCorePlatform::setLoopClosure(bool on) const {
    return getLocationProvider_().setLoopClosure(on);
}
lp::AuxLocalizationStatus TeravineCorePlatform::getAuxLocalizationStatus(
    lp::AuxLocalizationSource source) const {
    return getLocationProvider_().getAuxLocalizationStatus(source);
}
void TeravineCorePlatform::startFwUpgrade(const std::string& path) const {
    getSystemResource_().startFwUpgrade(path);
}
void TeravineCorePlatform::publishSensorData(const std::string& topic, const std::string& dataType,
                                             Json::Value data) const {
    getSystemResource_().publishSensorData(topic, dataType, data);
}
// Each lidar tweak step is a separate call on the system resource, and this class keeps no tweak
// state between calls.
sr::LidarAutoTweakRequestResult TeravineCorePlatform::beginLidarAutoTweak() const {
    return getSystemResource_().beginLidarAutoTweak();
}
sr::LidarAutoTweakStatus TeravineCorePlatform::getLidarAutoTweakStatus() const {
    return getSystemResource_().getLidarAutoTweakStatus();
}
bool TeravineCorePlatform::acceptLidarTweakResult() const {
    return getSystemResource_().acceptLidarTweakResult();
}
void TeravineCorePlatform::resetLidarTweakResult() const {
    getSystemResource_().resetLidarTweakResult();
}
void TeravineCorePlatform::cancelLidarTweak() const {
    getSystemResource_().cancelLidarTweak();
}
std::vector<kiro::core::DisabledSensorMaskData> TeravineCorePlatform::getDisabledSensorsMaskData() const {
    // Each call repeats the downcast check, so a handle emptied by assignment throws here.
    return platformImpl(impl_)->getDisabledSensorsMaskData();
}
bool TeravineCorePlatform::setSensorsMaskCtrlData(
    const std::vector<kiro::core::SensorMaskCtrlData>& masks) const {
    return platformImpl(impl_)->setSensorsMaskCtrlData(masks);
}

// ---- statistics (the agent platform's handle has no statistics provider) ----------------------------

kiro::features::StatisticsProvider TeravineCorePlatform::getStatisticsProvider_() const {
    // The provider is fetched anew and by value for every statistic read below, each time through
    // the checked downcast.
    return platformImpl(impl_)->getStatisticsProvider();
}
int TeravineCorePlatform::getStatistic0() const {
    return getStatisticsProvider_().getStatistic0();
}
double TeravineCorePlatform::getStatistic1() const {
    return getStatisticsProvider_().getStatistic1();
}
double TeravineCorePlatform::getStatistic2() const {
    return getStatisticsProvider_().getStatistic2();
}
int TeravineCorePlatform::getStatistic3() const {
    return getStatisticsProvider_().getStatistic3();
}

}  // namespace robot_platforms
}  // namespace kiro
