/*
 * Maps each artifact operation onto a REST request. Rectangle areas and lines share a single path
 * scheme, in which the usage word chooses the artifact and a trailing "s" separates list
 * operations from single-item ones. The HTTP method chooses between reading (GET), adding (PUT)
 * and removing (DELETE). Map discrepancy monitor areas take no usage and use fixed POST paths
 * instead.
 */
#include "kiro/robot_platforms/detail/https/teravine_https_client.h"
#include "kiro/robot_platforms/detail/objects/objects_json.h"
#include "kiro/system/serialization/rest_json.h"

// REST endpoints of the artifact provider: each operation names its method, path and body and ends in one
// call of the request frame. The usage selects the path (artifactPath_), never a body member; a usage
// without a path (forbidden areas, unknown values) throws std::invalid_argument("usage") before anything
// is sent. The body is built before the path, so a refused argument and a refused usage both leave
// before the request exists.

namespace kiro {
namespace robot_platforms {
namespace detail {

namespace {

namespace ap = kiro::features::artifact_provider;
using kiro::system::serialization::rest::toJson;

// kBase ends in '/', so usage 0 gives "artifactprovider/wall". kMoveBase does not, so usage 0
// gives "artifactprovider/movewall" and, as a list, "artifactprovider/movewalls".
const char* const kBase = "artifactprovider/";
const char* const kMoveBase = "artifactprovider/move";
// Names for the plural flag of artifactPath_; kList appends "s" to the usage word.
const bool kList = true;
const bool kSingle = false;

}  // namespace

// A list read: GET on the plural path with a null body.
void TeravineHttpsClient::getRectangleAreas(ap::ArtifactUsage usage,
                                            Callback<std::vector<ap::RectangleArea> > callback) {
    const Json::Value body;
    request<std::vector<ap::RectangleArea> >("GET", artifactPath_(kBase, usage, kList), body, callback);
}

// A single item goes to the singular path; for example, usage 0 gives "artifactprovider/wall".
void TeravineHttpsClient::addRectangleArea(ap::ArtifactUsage usage, const ap::RectangleArea& area,
                                           Callback<bool> callback) {
    const Json::Value body = toJson<ap::RectangleArea>(area);
    request<bool>("PUT", artifactPath_(kBase, usage, kSingle), body, callback);
}

void TeravineHttpsClient::addRectangleAreas(ap::ArtifactUsage usage,
                                            const std::vector<ap::RectangleArea>& areas,
                                            Callback<bool> callback) {
    const Json::Value body = toJson<std::vector<ap::RectangleArea> >(areas);
    request<bool>("PUT", artifactPath_(kBase, usage, kList), body, callback);
}

// Removing by ids uses the singular path with an array of ids as the body. Clearing uses the same
// method on the plural path, so the path alone separates "these ids" from "all".
void TeravineHttpsClient::removeRectangleAreaByIds(ap::ArtifactUsage usage,
                                                   const std::vector<unsigned int>& ids,
                                                   Callback<bool> callback) {
    const Json::Value body = toJson<std::vector<unsigned int> >(ids);
    request<bool>("DELETE", artifactPath_(kBase, usage, kSingle), body, callback);
}

void TeravineHttpsClient::clearRectangleAreas(ap::ArtifactUsage usage, Callback<bool> callback) {
    const Json::Value body;
    request<bool>("DELETE", artifactPath_(kBase, usage, kList), body, callback);
}

void TeravineHttpsClient::getLines(ap::ArtifactUsage usage,
                                   Callback<std::vector<kiro::core::Line> > callback) {
    const Json::Value body;
    request<std::vector<kiro::core::Line> >("GET", artifactPath_(kBase, usage, kList), body, callback);
}

void TeravineHttpsClient::addLine(ap::ArtifactUsage usage, const kiro::core::Line& line,
                                  Callback<bool> callback) {
    const Json::Value body = toJson<kiro::core::Line>(line);
    request<bool>("PUT", artifactPath_(kBase, usage, kSingle), body, callback);
}

void TeravineHttpsClient::addLines(ap::ArtifactUsage usage, const std::vector<kiro::core::Line>& lines,
                                   Callback<bool> callback) {
    const Json::Value body = toJson<std::vector<kiro::core::Line> >(lines);
    request<bool>("PUT", artifactPath_(kBase, usage, kList), body, callback);
}

// The single id goes as a bare scalar body, not wrapped in an array as for rectangle areas.
void TeravineHttpsClient::removeLineById(ap::ArtifactUsage usage, unsigned int id, Callback<bool> callback) {
    const Json::Value body = toJson<unsigned int>(id);
    request<bool>("DELETE", artifactPath_(kBase, usage, kSingle), body, callback);
}

void TeravineHttpsClient::clearLines(ap::ArtifactUsage usage, Callback<bool> callback) {
    const Json::Value body;
    request<bool>("DELETE", artifactPath_(kBase, usage, kList), body, callback);
}

// Moving an item uses the move base in place of kBase; the plural flag chooses between moving a
// single line and moving a list.
void TeravineHttpsClient::moveLine(ap::ArtifactUsage usage, const kiro::core::Line& line,
                                   Callback<bool> callback) {
    const Json::Value body = toJson<kiro::core::Line>(line);
    request<bool>("PUT", artifactPath_(kMoveBase, usage, kSingle), body, callback);
}

void TeravineHttpsClient::moveLines(ap::ArtifactUsage usage, const std::vector<kiro::core::Line>& lines,
                                    Callback<bool> callback) {
    const Json::Value body = toJson<std::vector<kiro::core::Line> >(lines);
    request<bool>("PUT", artifactPath_(kMoveBase, usage, kList), body, callback);
}

// These paths take no usage, so they never throw "usage". Every change is a POST, and removal
// sends the rectangles themselves rather than ids.
void TeravineHttpsClient::getMapDiscrepancyMonitorAreas(
    Callback<std::vector<kiro::core::RectangleF> > callback) {
    request<std::vector<kiro::core::RectangleF> >("GET", "artifactprovider/getmapdiscrepancymonitorareas",
                                                  Json::Value(), callback);
}

void TeravineHttpsClient::addMapDiscrepancyMonitorArea(const kiro::core::RectangleF& area,
                                                       Callback<bool> callback) {
    request<bool>("POST", "artifactprovider/addmapdiscrepancymonitorarea",
                  toJson<kiro::core::RectangleF>(area), callback);
}

void TeravineHttpsClient::addMapDiscrepancyMonitorAreas(const std::vector<kiro::core::RectangleF>& areas,
                                                        Callback<bool> callback) {
    request<bool>("POST", "artifactprovider/addmapdiscrepancymonitorareas",
                  toJson<std::vector<kiro::core::RectangleF> >(areas), callback);
}

void TeravineHttpsClient::removeMapDiscrepancyMonitorAreas(const std::vector<kiro::core::RectangleF>& areas,
                                                           Callback<bool> callback) {
    request<bool>("POST", "artifactprovider/removemapdiscrepancymonitorareas",
                  toJson<std::vector<kiro::core::RectangleF> >(areas), callback);
}

// Clearing sends a null body; the fixed path alone says what to clear.
void TeravineHttpsClient::clearMapDiscrepancyMonitorAreas(Callback<bool> callback) {
    request<bool>("POST", "artifactprovider/clearmapdiscrepancymonitorareas", Json::Value(), callback);
}

}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
