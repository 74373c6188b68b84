/*
 * Defines the localization, map, pose and point-of-interest members of TeravineTcpClient. Each
 * method voids every input parameter and forwards its callback, typed by the expected result, to
 * completeNotWired_. No member field is touched, so getters and setters here share no state. A set
 * followed by a get, such as setPose then getPose, does not return the value just set through any
 * path in these bodies. The only thing that differs between members is the callback's result type
 * and the parameters they discard.
 */
#include "kiro/robot_platforms/detail/teravine_tcp_client.h"

// Operations of the controller vocabulary: localization and maps.
// Each names its command, builds its "args" and ends in one call of request<T>(command, args, callback).

namespace kiro {
namespace robot_platforms {
namespace detail {

void TeravineTcpClient::getActionStage(const unsigned int& id, Callback<std::string> callback) {
    (void)id;
    completeNotWired_(callback);
}

// The type, area and kind are all discarded, so a zero-size RectangleF and a large one reach
// completeNotWired_ the same way. The Map result type comes only from the callback.
void TeravineTcpClient::getMapData(const kiro::features::location_provider::MapType& type,
                                   const kiro::core::RectangleF& area,
                                   const kiro::features::location_provider::MapKind& kind,
                                   Callback<kiro::features::location_provider::Map> callback) {
    (void)type;
    (void)area;
    (void)kind;
    completeNotWired_(callback);
}

void TeravineTcpClient::setMapData(const kiro::features::location_provider::Map& map,
                                   const kiro::features::location_provider::MapType& type,
                                   const kiro::features::location_provider::MapKind& kind, bool partially,
                                   Callback<bool> callback) {
    (void)map;
    (void)type;
    (void)kind;
    (void)partially;
    completeNotWired_(callback);
}

// setMapAndPose discards the pose together with the same map, type, kind and partially arguments
// as setMapData. partially = true and partially = false therefore end identically.
void TeravineTcpClient::setMapAndPose(const kiro::core::Pose& pose,
                                      const kiro::features::location_provider::Map& map,
                                      const kiro::features::location_provider::MapType& type,
                                      const kiro::features::location_provider::MapKind& kind, bool partially,
                                      Callback<bool> callback) {
    (void)pose;
    (void)map;
    (void)type;
    (void)kind;
    (void)partially;
    completeNotWired_(callback);
}

void TeravineTcpClient::getKnownArea(const kiro::features::location_provider::MapType& type,
                                     const kiro::features::location_provider::MapKind& kind,
                                     Callback<kiro::core::RectangleF> callback) {
    (void)type;
    (void)kind;
    completeNotWired_(callback);
}

// The kind is voided, so no map is cleared by anything in this body itself. The Callback<bool> is
// forwarded as the only effect.
void TeravineTcpClient::clearMap(const kiro::features::location_provider::MapKind& kind,
                                 Callback<bool> callback) {
    (void)kind;
    completeNotWired_(callback);
}

void TeravineTcpClient::getMapKinds(
    Callback<std::vector<kiro::features::location_provider::MapKind> > callback) {
    completeNotWired_(callback);
}

// getLocation and getPose differ only in the callback's result type, kiro::core::Location versus
// kiro::core::Pose. Neither reads a stored position.
void TeravineTcpClient::getLocation(Callback<kiro::core::Location> callback) {
    completeNotWired_(callback);
}

void TeravineTcpClient::getPose(Callback<kiro::core::Pose> callback) {
    completeNotWired_(callback);
}

void TeravineTcpClient::setPose(const kiro::core::Pose& pose, Callback<bool> callback) {
    (void)pose;
    completeNotWired_(callback);
}

void TeravineTcpClient::getMapLocalization(Callback<bool> callback) {
    completeNotWired_(callback);
}

// The boolean is ignored, so setMapLocalization(true, cb) and setMapLocalization(false, cb) take
// the same path. A later getMapLocalization cannot observe the difference.
void TeravineTcpClient::setMapLocalization(bool value, Callback<bool> callback) {
    (void)value;
    completeNotWired_(callback);
}

void TeravineTcpClient::getMapUpdate(kiro::features::location_provider::MapKind kind,
                                     Callback<bool> callback) {
    (void)kind;
    completeNotWired_(callback);
}

// Both the flag and the MapKind are voided. Toggling map update for one kind therefore has no
// bearing on another kind's getMapUpdate.
void TeravineTcpClient::setMapUpdate(bool value, kiro::features::location_provider::MapKind kind,
                                     Callback<bool> callback) {
    (void)value;
    (void)kind;
    completeNotWired_(callback);
}

void TeravineTcpClient::getLoopClosure(Callback<bool> callback) {
    completeNotWired_(callback);
}

void TeravineTcpClient::setLoopClosure(bool value, Callback<bool> callback) {
    (void)value;
    completeNotWired_(callback);
}

void TeravineTcpClient::getLocalizationQuality(Callback<int> callback) {
    completeNotWired_(callback);
}

void TeravineTcpClient::getAuxLocation(Callback<kiro::features::location_provider::PointPDF> callback) {
    completeNotWired_(callback);
}

// The callback carries a boost::optional Pose, so the result type itself allows an absent home
// pose. This body supplies nothing either way.
void TeravineTcpClient::getHomePose(Callback<boost::optional<kiro::core::Pose> > callback) {
    completeNotWired_(callback);
}

void TeravineTcpClient::setHomePose(kiro::core::Pose pose, Callback<bool> callback) {
    (void)pose;
    completeNotWired_(callback);
}

void TeravineTcpClient::getPois(
    Callback<std::map<std::string, kiro::robot_platforms::objects::PoseEntry> > callback) {
    completeNotWired_(callback);
}

// The pois map is not walked, so an empty map and one with several names behave alike. Duplicate
// names cannot occur in a std::map anyway.
void TeravineTcpClient::setPois(const std::map<std::string, kiro::robot_platforms::objects::PoseEntry>& pois,
                                Callback<bool> callback) {
    (void)pois;
    completeNotWired_(callback);
}

void TeravineTcpClient::getAuxLocalizationStatus(
    kiro::features::location_provider::AuxLocalizationSource source,
    Callback<kiro::features::location_provider::AuxLocalizationStatus> callback) {
    (void)source;
    completeNotWired_(callback);
}

// Unlike most members, this one hands an ErrorCallback rather than a Callback<T> to
// completeNotWired_, which therefore has to accept both kinds.
void TeravineTcpClient::publishAuxiliaryPose(const std::string& source, const kiro::core::Pose& pose,
                                             ErrorCallback callback) {
    (void)source;
    (void)pose;
    completeNotWired_(callback);
}

// The optional Imu result type leaves room for no reading. The callback is forwarded with no
// sensor access here.
void TeravineTcpClient::getImuInRobotCoordinate(Callback<boost::optional<kiro::core::Imu> > callback) {
    completeNotWired_(callback);
}

}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
