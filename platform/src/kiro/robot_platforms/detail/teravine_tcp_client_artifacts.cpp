/*
 * Defines the artifact members of TeravineTcpClient. They cover rectangle areas and lines, each
 * keyed by an ArtifactUsage, and map discrepancy monitor areas. Every body casts its inputs to
 * void and passes only its callback to completeNotWired_, so control goes straight from the caller
 * to that helper. No argument reaches the helper. completeNotWired_ accepts callbacks carrying
 * vectors, bools and other result types, so it must be a template or an overload set chosen by the
 * callback type. No client state is read or written here, so these members need no particular call
 * order.
 */
#include "kiro/robot_platforms/detail/teravine_tcp_client.h"

// Operations of the controller vocabulary: artifacts.
// Each names its command, builds its "args" and ends in one call of request<T>(command, args, callback).

namespace kiro {
namespace robot_platforms {
namespace detail {

// The usage selects nothing: whatever ArtifactUsage value is passed, the vector-of-RectangleArea
// callback is the only thing handed on, and the caller learns any outcome only through it.
void TeravineTcpClient::getRectangleAreas(
    kiro::features::artifact_provider::ArtifactUsage usage,
    Callback<std::vector<kiro::features::artifact_provider::RectangleArea> > callback) {
    (void)usage;
    completeNotWired_(callback);
}

void TeravineTcpClient::addRectangleArea(kiro::features::artifact_provider::ArtifactUsage usage,
                                         const kiro::features::artifact_provider::RectangleArea& area,
                                         Callback<bool> callback) {
    (void)usage;
    (void)area;
    completeNotWired_(callback);
}

// The areas vector is never iterated, so an empty list and one with three entries follow the same
// single path to completeNotWired_.
void TeravineTcpClient::addRectangleAreas(
    kiro::features::artifact_provider::ArtifactUsage usage,
    const std::vector<kiro::features::artifact_provider::RectangleArea>& areas, Callback<bool> callback) {
    (void)usage;
    (void)areas;
    completeNotWired_(callback);
}

// Ids are not checked for duplicates, zero or existence. Passing {0, 0} behaves exactly like any
// other id list, because the vector is voided before any use.
void TeravineTcpClient::removeRectangleAreaByIds(kiro::features::artifact_provider::ArtifactUsage usage,
                                                 const std::vector<unsigned int>& ids,
                                                 Callback<bool> callback) {
    (void)usage;
    (void)ids;
    completeNotWired_(callback);
}

void TeravineTcpClient::clearRectangleAreas(kiro::features::artifact_provider::ArtifactUsage usage,
                                            Callback<bool> callback) {
    (void)usage;
    completeNotWired_(callback);
}

void TeravineTcpClient::getLines(kiro::features::artifact_provider::ArtifactUsage usage,
                                 Callback<std::vector<kiro::core::Line> > callback) {
    (void)usage;
    completeNotWired_(callback);
}

void TeravineTcpClient::addLine(kiro::features::artifact_provider::ArtifactUsage usage,
                                const kiro::core::Line& line, Callback<bool> callback) {
    (void)usage;
    (void)line;
    completeNotWired_(callback);
}

void TeravineTcpClient::addLines(kiro::features::artifact_provider::ArtifactUsage usage,
                                 const std::vector<kiro::core::Line>& lines, Callback<bool> callback) {
    (void)usage;
    (void)lines;
    completeNotWired_(callback);
}

// An id of 0, or one never added, is not rejected here, since id is cast to void and only the
// Callback<bool> moves on.
void TeravineTcpClient::removeLineById(kiro::features::artifact_provider::ArtifactUsage usage,
                                       unsigned int id, Callback<bool> callback) {
    (void)usage;
    (void)id;
    completeNotWired_(callback);
}

void TeravineTcpClient::clearLines(kiro::features::artifact_provider::ArtifactUsage usage,
                                   Callback<bool> callback) {
    (void)usage;
    completeNotWired_(callback);
}

// moveLine and moveLines have the same shape as addLine and addLines. The line's contents never
// reach completeNotWired_, so nothing about the line affects the result.
void TeravineTcpClient::moveLine(kiro::features::artifact_provider::ArtifactUsage usage,
                                 const kiro::core::Line& line, Callback<bool> callback) {
    (void)usage;
    (void)line;
    completeNotWired_(callback);
}

void TeravineTcpClient::moveLines(kiro::features::artifact_provider::ArtifactUsage usage,
                                  const std::vector<kiro::core::Line>& lines, Callback<bool> callback) {
    (void)usage;
    (void)lines;
    completeNotWired_(callback);
}

// Map discrepancy monitor members take no ArtifactUsage. This getter has no input at all, and the
// result type, a vector of RectangleF, is fixed only by the callback's template argument.
void TeravineTcpClient::getMapDiscrepancyMonitorAreas(
    Callback<std::vector<kiro::core::RectangleF> > callback) {
    completeNotWired_(callback);
}

void TeravineTcpClient::addMapDiscrepancyMonitorArea(const kiro::core::RectangleF& area,
                                                     Callback<bool> callback) {
    (void)area;
    completeNotWired_(callback);
}

void TeravineTcpClient::addMapDiscrepancyMonitorAreas(const std::vector<kiro::core::RectangleF>& areas,
                                                      Callback<bool> callback) {
    (void)areas;
    completeNotWired_(callback);
}

// Removal here is by RectangleF value rather than by id, but the areas are neither compared nor
// matched against anything before the callback is forwarded.
void TeravineTcpClient::removeMapDiscrepancyMonitorAreas(const std::vector<kiro::core::RectangleF>& areas,
                                                         Callback<bool> callback) {
    (void)areas;
    completeNotWired_(callback);
}

// Clearing takes no arguments, so the callback is the only value the method handles.
void TeravineTcpClient::clearMapDiscrepancyMonitorAreas(Callback<bool> callback) {
    completeNotWired_(callback);
}

}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
