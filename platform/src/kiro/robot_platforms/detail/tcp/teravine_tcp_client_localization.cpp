/*
 * Turns each localization and map operation of the client into one controller request made of a
 * command word, a JSON "args" value and a callback typed on the result. Small helpers in the
 * anonymous namespace build the argument shapes that recur here, {"id"} and {"value"}. The map
 * uploads also fill a DeferredByteStrings with cell data and hand it to request next to the args,
 * so that the args and their byte strings go out as one request. Queries without inputs send a
 * null Json::Value as args. Methods that take an ErrorCallback use the untyped request and get
 * back only an error code.
 */
#include <cstdint>
#include <vector>

#include "kiro/features/location_provider/bitmap_map.h"
#include "kiro/robot_platforms/detail/objects/map_package.h"
#include "kiro/robot_platforms/detail/objects/objects_json.h"
#include "kiro/robot_platforms/detail/tcp/teravine_tcp_client.h"

// Operations of the controller vocabulary: localization and maps.
// Each names its command, builds its "args" and ends in one call of request<T>(command, args, callback).
// Several command words differ from the operation's name; the controller knows only these.

namespace kiro {
namespace robot_platforms {
namespace detail {

namespace {

namespace lp = kiro::features::location_provider;
using kiro::robot_platforms::detail::objects::MapPackage;
using kiro::system::serialization::DeferredByteStrings;
using kiro::system::serialization::toJson;

// Builds {"id": id} for commands that address one action. In this file only getActionStage uses
// it.
Json::Value idArgs(unsigned int id) {
    Json::Value args;
    args["id"] = toJson<unsigned int>(id);
    return args;
}

// The args of a map upload: the cells of a grid map stay where they are until the frame is written.
Json::Value mapArgs(const MapPackage& package, DeferredByteStrings& deferred) {
    // The scope lives only while the package is serialized and is destroyed before the args are
    // returned. The callers then pass both these args and the same deferred set to one request, so
    // the two must stay paired.
    const DeferredByteStrings::Scope scope(deferred);
    return toJson<MapPackage>(package);
}

// Builds {"value": flag}. The localization, loop-closure and map-update setters use it, and
// setMapUpdate adds "kind" to it afterwards.
Json::Value valueArgs(bool value) {
    Json::Value args;
    args["value"] = toJson<bool>(value);
    return args;
}

}  // namespace

// The command word "actionstage" differs from the method's name, and the reply is read as a
// string.
void TeravineTcpClient::getActionStage(const unsigned int& id, Callback<std::string> callback) {
    request<std::string>("actionstage", idArgs(id), callback);
}

void TeravineTcpClient::getMapData(const lp::MapType& type, const kiro::core::RectangleF& area,
                                   const lp::MapKind& kind, Callback<lp::Map> callback) {
    // The package leaves out an empty area, so "whole map" needs no special form.
    request<lp::Map>("getmapdata", toJson<MapPackage>(MapPackage(type, area, kind)), callback);
}

// Sends the same command and the same args as getMapData. Only the type that the reply is read
// into differs.
void TeravineTcpClient::readBackMapData(const lp::MapType& type, const kiro::core::RectangleF& area,
                                        const lp::MapKind& kind, Callback<objects::MapReadBack> callback) {
    request<objects::MapReadBack>("getmapdata", toJson<MapPackage>(MapPackage(type, area, kind)), callback);
}

// The deferred set filled under the scope in mapArgs is moved into the same request as the args.
// Sending the args without it would separate them from their byte strings.
void TeravineTcpClient::setMapData(const lp::Map& map, const lp::MapType& type, const lp::MapKind& kind,
                                   bool partially, Callback<bool> callback) {
    DeferredByteStrings deferred;
    Json::Value args = mapArgs(MapPackage(map, type, kind, partially), deferred);
    request<bool>("setmapdata", std::move(args), std::move(deferred), callback);
}

void TeravineTcpClient::setBitmapMapData(const BitmapCells& cells, const lp::MapKind& kind, bool partially,
                                         Callback<bool> callback) {
    // The package of a map without cells, then the cells' placeholder where the map's own would be.
    lp::BitmapMap header = lp::BitmapMap::create();
    // The header holds the position, dimensions and resolution of the cells, but an empty cell
    // vector and 0 as the last argument. The package built from it therefore carries only the
    // geometry.
    header.setMapData(cells.positionX, cells.positionY, cells.dimensionX, cells.dimensionY, cells.resolution,
                      std::vector<std::uint8_t>(), 0);
    DeferredByteStrings deferred;
    // The map type is fixed to MapTypeBitmap here. Unlike mapArgs, no DeferredByteStrings scope is
    // opened around this serialization.
    Json::Value args = toJson<MapPackage>(MapPackage(header, lp::MapTypeBitmap, kind, partially));
    // Replaces the header's "map_data" field with the value that deferred.add returns for the raw
    // cells. With size 0 nothing is added, the field stays as the empty header produced it, and
    // the upload carries only the geometry.
    if (cells.size != 0) args["map"]["map_data"] = deferred.add(cells.data, cells.size);
    request<bool>("setmapdata", std::move(args), std::move(deferred), callback);
}

void TeravineTcpClient::setMapAndPose(const kiro::core::Pose& pose, const lp::Map& map,
                                      const lp::MapType& type, const lp::MapKind& kind, bool partially,
                                      Callback<bool> callback) {
    // The controller takes [package, pose] as a two-element array, not an object.
    DeferredByteStrings deferred;
    // The element order is part of the command. Index 0 is the package and index 1 is the pose, so
    // swapping the two appends would put the pose where the package is expected.
    Json::Value args(Json::arrayValue);
    args.append(mapArgs(MapPackage(map, type, kind, partially), deferred));
    args.append(toJson<kiro::core::Pose>(pose));
    request<bool>("setmapandpose", std::move(args), std::move(deferred), callback);
}

void TeravineTcpClient::getKnownArea(const lp::MapType& type, const lp::MapKind& kind,
                                     Callback<kiro::core::RectangleF> callback) {
    // The package gets only the type and the kind, with no area, because the reply is the area
    // itself.
    request<kiro::core::RectangleF>("getknownarea", toJson<MapPackage>(MapPackage(type, kind)), callback);
}

void TeravineTcpClient::clearMap(const lp::MapKind& kind, Callback<bool> callback) {
    // The args are the bare kind value, not an object with a "kind" key as in getMapUpdate and
    // setMapUpdate.
    request<bool>("clearmap", toJson<lp::MapKind>(kind), callback);
}

void TeravineTcpClient::getMapKinds(Callback<std::vector<lp::MapKind> > callback) {
    // Sends a null Json::Value as args; the parameterless getters below do the same.
    request<std::vector<lp::MapKind> >("getmapkinds", Json::Value(), callback);
}

void TeravineTcpClient::getLocation(Callback<kiro::core::Location> callback) {
    request<kiro::core::Location>("getlocation", Json::Value(), callback);
}

void TeravineTcpClient::getPose(Callback<kiro::core::Pose> callback) {
    request<kiro::core::Pose>("getpose", Json::Value(), callback);
}

void TeravineTcpClient::setPose(const kiro::core::Pose& pose, Callback<bool> callback) {
    request<bool>("setpose", toJson<kiro::core::Pose>(pose), callback);
}

// The command words drop "map": getlocalization here and setlocalization below.
void TeravineTcpClient::getMapLocalization(Callback<bool> callback) {
    request<bool>("getlocalization", Json::Value(), callback);
}

void TeravineTcpClient::setMapLocalization(bool value, Callback<bool> callback) {
    request<bool>("setlocalization", valueArgs(value), callback);
}

void TeravineTcpClient::getMapUpdate(lp::MapKind kind, Callback<bool> callback) {
    // Reading the update flag depends on the kind, so the args are an object whose only key is
    // "kind".
    Json::Value args;
    args["kind"] = toJson<lp::MapKind>(kind);
    request<bool>("getupdate", std::move(args), callback);
}

void TeravineTcpClient::setMapUpdate(bool value, lp::MapKind kind, Callback<bool> callback) {
    // Starts from {"value"} and adds "kind", so both travel in one object: {"value", "kind"}.
    Json::Value args = valueArgs(value);
    args["kind"] = toJson<lp::MapKind>(kind);
    request<bool>("setupdate", std::move(args), callback);
}

void TeravineTcpClient::getLoopClosure(Callback<bool> callback) {
    request<bool>("getloopclosure", Json::Value(), callback);
}

void TeravineTcpClient::setLoopClosure(bool value, Callback<bool> callback) {
    request<bool>("setloopclosure", valueArgs(value), callback);
}

void TeravineTcpClient::getLocalizationQuality(Callback<int> callback) {
    request<int>("getlocalizationquality", Json::Value(), callback);
}

void TeravineTcpClient::getAuxLocation(Callback<lp::PointPDF> callback) {
    request<lp::PointPDF>("getauxlocation", Json::Value(), callback);
}

// The callback takes a boost::optional pose, which leaves room for a reply that carries no pose.
void TeravineTcpClient::getHomePose(Callback<boost::optional<kiro::core::Pose> > callback) {
    request<boost::optional<kiro::core::Pose> >("gethomepose", Json::Value(), callback);
}

void TeravineTcpClient::setHomePose(kiro::core::Pose pose, Callback<bool> callback) {
    request<bool>("sethomepose", toJson<kiro::core::Pose>(pose), callback);
}

void TeravineTcpClient::getPois(
    Callback<std::map<std::string, kiro::robot_platforms::objects::PoseEntry> > callback) {
    request<std::map<std::string, kiro::robot_platforms::objects::PoseEntry> >("getpois", Json::Value(),
                                                                               callback);
}

void TeravineTcpClient::setPois(const std::map<std::string, kiro::robot_platforms::objects::PoseEntry>& pois,
                                Callback<bool> callback) {
    // The whole name-to-pose map goes out in one request. The args are the serialized map itself,
    // not wrapped under a key.
    request<bool>("setpois", toJson<std::map<std::string, kiro::robot_platforms::objects::PoseEntry> >(pois),
                  callback);
}

void TeravineTcpClient::getAuxLocalizationStatus(lp::AuxLocalizationSource source,
                                                 Callback<lp::AuxLocalizationStatus> callback) {
    Json::Value args;
    // The source is an enum value here, whereas publishAuxiliaryPose names its source with a
    // string.
    args["source"] = toJson<lp::AuxLocalizationSource>(source);
    request<lp::AuxLocalizationStatus>("getauxlocalizationstatus", std::move(args), callback);
}

void TeravineTcpClient::publishAuxiliaryPose(const std::string& source, const kiro::core::Pose& pose,
                                             ErrorCallback callback) {
    Json::Value args;
    args["source"] = toJson<std::string>(source);
    args["pose"] = toJson<kiro::core::Pose>(pose);
    // This request has no result type, so only the error code reaches the ErrorCallback. The args
    // carry the source string beside the pose.
    request("publishauxiliarypose", std::move(args), callback);
}

void TeravineTcpClient::getImuInRobotCoordinate(Callback<boost::optional<kiro::core::Imu> > callback) {
    // The result is optional, as in getHomePose, and the request sends no args.
    request<boost::optional<kiro::core::Imu> >("getimuinrobotcoordinate", Json::Value(), callback);
}

}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
