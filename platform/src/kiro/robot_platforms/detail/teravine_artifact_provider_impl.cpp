/*
 * Exposes the controller's map artifacts (rectangle areas, lines and map-discrepancy monitor
 * areas) as blocking calls. Each method binds the matching TeravineAsyncClient method to the
 * shared client_, with the usage kind and arguments copied into the binder. The open _1 is left
 * for teravineBlockingCall, which is also given kTeravineRequestTimeoutMs. No state is kept
 * besides client_, so the calls need no particular order.
 */
#include "kiro/robot_platforms/detail/teravine_artifact_provider_impl.h"

#include <boost/bind/bind.hpp>

#include "kiro/robot_platforms/detail/teravine_blocking_call.h"

namespace kiro {
namespace robot_platforms {
namespace detail {

using boost::placeholders::_1;
using kiro::core::Line;
using kiro::core::RectangleF;
using kiro::features::artifact_provider::ArtifactUsage;
using kiro::features::artifact_provider::RectangleArea;

// client_ is held by shared pointer, and each binder stores its own copy, so the client stays
// alive as long as a binder exists.
TeravineArtifactProviderImpl::TeravineArtifactProviderImpl(boost::shared_ptr<TeravineAsyncClient> client)
    : client_(client) {}

TeravineArtifactProviderImpl::~TeravineArtifactProviderImpl() {}

// Returns true without asking the controller, so availability is not checked against the connected
// robot.
bool TeravineArtifactProviderImpl::isAvailable() {
    return true;
}

// Likewise fixed to true.
bool TeravineArtifactProviderImpl::isEnabled() {
    return true;
}

// The usage argument selects which set of areas is asked for; it is passed through unchanged.
std::vector<RectangleArea> TeravineArtifactProviderImpl::getRectangleAreas(ArtifactUsage usage) {
    return teravineBlockingCall<std::vector<RectangleArea> >(
        kTeravineRequestTimeoutMs, boost::bind(&TeravineAsyncClient::getRectangleAreas, client_, usage, _1));
}

bool TeravineArtifactProviderImpl::addRectangleArea(ArtifactUsage usage, const RectangleArea& area) {
    return teravineBlockingCall<bool>(
        kTeravineRequestTimeoutMs,
        boost::bind(&TeravineAsyncClient::addRectangleArea, client_, usage, area, _1));
}

// The whole vector is copied into the binder and handed to the client in one call, rather than as
// one addRectangleArea per area.
bool TeravineArtifactProviderImpl::addRectangleAreas(ArtifactUsage usage,
                                                     const std::vector<RectangleArea>& areas) {
    return teravineBlockingCall<bool>(
        kTeravineRequestTimeoutMs,
        boost::bind(&TeravineAsyncClient::addRectangleAreas, client_, usage, areas, _1));
}

// Removes by id; the returned bool is whatever the client reports for the whole batch.
bool TeravineArtifactProviderImpl::removeRectangleAreaByIds(ArtifactUsage usage,
                                                            const std::vector<std::uint32_t>& ids) {
    return teravineBlockingCall<bool>(
        kTeravineRequestTimeoutMs,
        boost::bind(&TeravineAsyncClient::removeRectangleAreaByIds, client_, usage, ids, _1));
}

bool TeravineArtifactProviderImpl::clearRectangleAreas(ArtifactUsage usage) {
    return teravineBlockingCall<bool>(
        kTeravineRequestTimeoutMs,
        boost::bind(&TeravineAsyncClient::clearRectangleAreas, client_, usage, _1));
}

// Lines follow the same shape as rectangle areas: get, add one or many, remove by a single id, and
// clear, each per usage.
std::vector<Line> TeravineArtifactProviderImpl::getLines(ArtifactUsage usage) {
    return teravineBlockingCall<std::vector<Line> >(
        kTeravineRequestTimeoutMs, boost::bind(&TeravineAsyncClient::getLines, client_, usage, _1));
}

bool TeravineArtifactProviderImpl::addLine(ArtifactUsage usage, const Line& line) {
    return teravineBlockingCall<bool>(kTeravineRequestTimeoutMs,
                                      boost::bind(&TeravineAsyncClient::addLine, client_, usage, line, _1));
}

bool TeravineArtifactProviderImpl::addLines(ArtifactUsage usage, const std::vector<Line>& lines) {
    return teravineBlockingCall<bool>(kTeravineRequestTimeoutMs,
                                      boost::bind(&TeravineAsyncClient::addLines, client_, usage, lines, _1));
}

bool TeravineArtifactProviderImpl::removeLineById(ArtifactUsage usage, std::uint32_t id) {
    return teravineBlockingCall<bool>(
        kTeravineRequestTimeoutMs, boost::bind(&TeravineAsyncClient::removeLineById, client_, usage, id, _1));
}

bool TeravineArtifactProviderImpl::clearLines(ArtifactUsage usage) {
    return teravineBlockingCall<bool>(kTeravineRequestTimeoutMs,
                                      boost::bind(&TeravineAsyncClient::clearLines, client_, usage, _1));
}

// moveLine passes the line whole to the client, which decides which of its fields identifies the
// line to move.
bool TeravineArtifactProviderImpl::moveLine(ArtifactUsage usage, const Line& line) {
    return teravineBlockingCall<bool>(kTeravineRequestTimeoutMs,
                                      boost::bind(&TeravineAsyncClient::moveLine, client_, usage, line, _1));
}

bool TeravineArtifactProviderImpl::moveLines(ArtifactUsage usage, const std::vector<Line>& lines) {
    return teravineBlockingCall<bool>(
        kTeravineRequestTimeoutMs, boost::bind(&TeravineAsyncClient::moveLines, client_, usage, lines, _1));
}

// Monitor areas take no usage argument and are plain RectangleF values, so removal passes the
// areas themselves rather than ids.
std::vector<RectangleF> TeravineArtifactProviderImpl::getMapDiscrepancyMonitorAreas() {
    return teravineBlockingCall<std::vector<RectangleF> >(
        kTeravineRequestTimeoutMs,
        boost::bind(&TeravineAsyncClient::getMapDiscrepancyMonitorAreas, client_, _1));
}

bool TeravineArtifactProviderImpl::addMapDiscrepancyMonitorArea(const RectangleF& area) {
    return teravineBlockingCall<bool>(
        kTeravineRequestTimeoutMs,
        boost::bind(&TeravineAsyncClient::addMapDiscrepancyMonitorArea, client_, area, _1));
}

bool TeravineArtifactProviderImpl::addMapDiscrepancyMonitorAreas(const std::vector<RectangleF>& areas) {
    return teravineBlockingCall<bool>(
        kTeravineRequestTimeoutMs,
        boost::bind(&TeravineAsyncClient::addMapDiscrepancyMonitorAreas, client_, areas, _1));
}

bool TeravineArtifactProviderImpl::removeMapDiscrepancyMonitorAreas(const std::vector<RectangleF>& areas) {
    return teravineBlockingCall<bool>(
        kTeravineRequestTimeoutMs,
        boost::bind(&TeravineAsyncClient::removeMapDiscrepancyMonitorAreas, client_, areas, _1));
}

bool TeravineArtifactProviderImpl::clearMapDiscrepancyMonitorAreas() {
    return teravineBlockingCall<bool>(
        kTeravineRequestTimeoutMs,
        boost::bind(&TeravineAsyncClient::clearMapDiscrepancyMonitorAreas, client_, _1));
}

}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
