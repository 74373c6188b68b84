/*
 * Maps artifact-provider operations onto controller command names and their argument objects.
 * Usage 0, the virtual walls, switches get, add, remove and clear of lines to the wall commands,
 * while every other usage and both move operations use the line commands. Rectangle and line
 * operations carry the usage in "args". Map-discrepancy monitor areas take no usage, and their
 * args are the converted rectangle or list itself rather than an object that wraps it.
 */
#include "kiro/robot_platforms/detail/objects/objects_json.h"
#include "kiro/robot_platforms/detail/tcp/teravine_tcp_client.h"

// Operations of the controller vocabulary: artifacts (rectangle areas, lines and walls, map-discrepancy
// monitor areas). Each names its command, builds its "args" and ends in one call of
// request<T>(command, args, callback).
//
// A usage outside the five known ones makes its converter throw std::invalid_argument while "args" is
// built, so the caller gets the exception and nothing is sent.

namespace kiro {
namespace robot_platforms {
namespace detail {

namespace {

namespace ap = kiro::features::artifact_provider;
using kiro::system::serialization::toJson;

// Builds {"usage": ...} on its own, for the operations whose only argument is the usage.
Json::Value usageArgs(ap::ArtifactUsage usage) {
    Json::Value args;
    args["usage"] = toJson<ap::ArtifactUsage>(usage);
    return args;
}

// Virtual walls (usage 0) have commands of their own for some line operations.
bool isWall(ap::ArtifactUsage usage) {
    // Compares the raw integer, so the test holds for whichever enumerator has the value 0.
    return static_cast<int>(usage) == 0;
}

}  // namespace

void TeravineTcpClient::getRectangleAreas(ap::ArtifactUsage usage,
                                          Callback<std::vector<ap::RectangleArea> > callback) {
    request<std::vector<ap::RectangleArea> >("getrectangleareas", usageArgs(usage), callback);
}

void TeravineTcpClient::addRectangleArea(ap::ArtifactUsage usage, const ap::RectangleArea& area,
                                         Callback<bool> callback) {
    Json::Value args;
    args["area"] = toJson<ap::RectangleArea>(area);
    args["usage"] = toJson<ap::ArtifactUsage>(usage);
    request<bool>("addrectanglearea", std::move(args), callback);
}

void TeravineTcpClient::addRectangleAreas(ap::ArtifactUsage usage,
                                          const std::vector<ap::RectangleArea>& areas,
                                          Callback<bool> callback) {
    Json::Value args;
    args["areas"] = toJson<std::vector<ap::RectangleArea> >(areas);
    args["usage"] = toJson<ap::ArtifactUsage>(usage);
    request<bool>("addrectangleareas", std::move(args), callback);
}

void TeravineTcpClient::removeRectangleAreaByIds(ap::ArtifactUsage usage,
                                                 const std::vector<unsigned int>& ids,
                                                 Callback<bool> callback) {
    // An empty or repeated id list is sent as it is; nothing is filtered here.
    Json::Value args;
    args["ids"] = toJson<std::vector<unsigned int> >(ids);
    args["usage"] = toJson<ap::ArtifactUsage>(usage);
    request<bool>("removerectangleareabyids", std::move(args), callback);
}

void TeravineTcpClient::clearRectangleAreas(ap::ArtifactUsage usage, Callback<bool> callback) {
    request<bool>("clearrectangleareas", usageArgs(usage), callback);
}

void TeravineTcpClient::getLines(ap::ArtifactUsage usage, Callback<std::vector<kiro::core::Line> > callback) {
    // The wall command takes no arguments, so null args are sent and the usage is never converted.
    if (isWall(usage)) {
        request<std::vector<kiro::core::Line> >("getwalls", Json::Value(), callback);
        return;
    }
    request<std::vector<kiro::core::Line> >("getlines", usageArgs(usage), callback);
}

void TeravineTcpClient::addLine(ap::ArtifactUsage usage, const kiro::core::Line& line,
                                Callback<bool> callback) {
    // "usage" is sent for walls too; only the command differs.
    Json::Value args;
    args["line"] = toJson<kiro::core::Line>(line);
    args["usage"] = toJson<ap::ArtifactUsage>(usage);
    // Usage 0 sends "addwall" and any other usage sends "addline", with the same args either way.
    request<bool>(isWall(usage) ? "addwall" : "addline", std::move(args), callback);
}

void TeravineTcpClient::addLines(ap::ArtifactUsage usage, const std::vector<kiro::core::Line>& lines,
                                 Callback<bool> callback) {
    Json::Value args;
    args["lines"] = toJson<std::vector<kiro::core::Line> >(lines);
    args["usage"] = toJson<ap::ArtifactUsage>(usage);
    request<bool>(isWall(usage) ? "addwalls" : "addlines", std::move(args), callback);
}

void TeravineTcpClient::removeLineById(ap::ArtifactUsage usage, unsigned int id, Callback<bool> callback) {
    Json::Value args;
    args["id"] = toJson<unsigned int>(id);
    args["usage"] = toJson<ap::ArtifactUsage>(usage);
    // Removing a single wall by id goes through the controller's "clearwallbyid" command.
    request<bool>(isWall(usage) ? "clearwallbyid" : "removelinebyid", std::move(args), callback);
}

void TeravineTcpClient::clearLines(ap::ArtifactUsage usage, Callback<bool> callback) {
    if (isWall(usage)) {
        // As in getLines, the wall form sends null args and skips the usage conversion.
        request<bool>("clearwalls", Json::Value(), callback);
        return;
    }
    request<bool>("clearlines", usageArgs(usage), callback);
}

void TeravineTcpClient::moveLine(ap::ArtifactUsage usage, const kiro::core::Line& line,
                                 Callback<bool> callback) {
    // No wall form: walls move through the line command as well.
    Json::Value args;
    args["line"] = toJson<kiro::core::Line>(line);
    args["usage"] = toJson<ap::ArtifactUsage>(usage);
    request<bool>("moveline", std::move(args), callback);
}

void TeravineTcpClient::moveLines(ap::ArtifactUsage usage, const std::vector<kiro::core::Line>& lines,
                                  Callback<bool> callback) {
    Json::Value args;
    args["lines"] = toJson<std::vector<kiro::core::Line> >(lines);
    args["usage"] = toJson<ap::ArtifactUsage>(usage);
    request<bool>("movelines", std::move(args), callback);
}

void TeravineTcpClient::getMapDiscrepancyMonitorAreas(
    Callback<std::vector<kiro::core::RectangleF> > callback) {
    // Null args, since this command takes none.
    request<std::vector<kiro::core::RectangleF> >("getmapdiscrepancymonitorareas", Json::Value(), callback);
}

void TeravineTcpClient::addMapDiscrepancyMonitorArea(const kiro::core::RectangleF& area,
                                                     Callback<bool> callback) {
    // The rectangle's own JSON is the whole args value, with no wrapping key.
    request<bool>("addmapdiscrepancymonitorarea", toJson<kiro::core::RectangleF>(area), callback);
}

void TeravineTcpClient::addMapDiscrepancyMonitorAreas(const std::vector<kiro::core::RectangleF>& areas,
                                                      Callback<bool> callback) {
    request<bool>("addmapdiscrepancymonitorareas", toJson<std::vector<kiro::core::RectangleF> >(areas),
                  callback);
}

void TeravineTcpClient::removeMapDiscrepancyMonitorAreas(const std::vector<kiro::core::RectangleF>& areas,
                                                         Callback<bool> callback) {
    // Removal sends the rectangles themselves as the args array, not ids.
    request<bool>("removemapdiscrepancymonitorareas", toJson<std::vector<kiro::core::RectangleF> >(areas),
                  callback);
}

void TeravineTcpClient::clearMapDiscrepancyMonitorAreas(Callback<bool> callback) {
    request<bool>("clearmapdiscrepancymonitorareas", Json::Value(), callback);
}

}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
