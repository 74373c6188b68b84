#pragma once

#include <cstdint>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "kiro/features/detail/artifact_provider_impl.h"
#include "kiro/robot_platforms/detail/teravine_async_client.h"

namespace kiro {
namespace robot_platforms {
namespace detail {

/// The artifact provider over the controller client (core and agent platforms): rectangle areas,
/// virtual walls and tracks, map-discrepancy monitor areas.
///
/// Each operation makes exactly one request, the usage passed on unchanged (the client picks the wall
/// or line command), and blocks the calling thread up to 30000 ms for the reply: ConnectionTimeOutException
/// after that, otherwise the exception TeravineErrorHandler maps an error reply to. An exception of the
/// client while it builds the request (std::invalid_argument for a usage outside 0..4) comes out before
/// anything is sent. A false answer of the controller is returned, not thrown.
///
/// Holds only the client; read-only after construction, so calls from several threads are independent.
/// Must not be called on the client's IO thread (inside a completion): the reply could never arrive.
class TeravineArtifactProviderImpl : public kiro::features::detail::ArtifactProviderImpl {
public:
    explicit TeravineArtifactProviderImpl(boost::shared_ptr<TeravineAsyncClient> client);
    ~TeravineArtifactProviderImpl() override;

    /// True, without a request.
    bool isAvailable() override;
    /// True, without a request.
    bool isEnabled() override;

    std::vector<kiro::features::artifact_provider::RectangleArea> getRectangleAreas(
        kiro::features::artifact_provider::ArtifactUsage usage) override;
    bool addRectangleArea(kiro::features::artifact_provider::ArtifactUsage usage,
                          const kiro::features::artifact_provider::RectangleArea& area) override;
    bool addRectangleAreas(
        kiro::features::artifact_provider::ArtifactUsage usage,
        const std::vector<kiro::features::artifact_provider::RectangleArea>& areas) override;
    bool removeRectangleAreaByIds(kiro::features::artifact_provider::ArtifactUsage usage,
                                  const std::vector<std::uint32_t>& ids) override;
    bool clearRectangleAreas(kiro::features::artifact_provider::ArtifactUsage usage) override;
    std::vector<kiro::core::Line> getLines(kiro::features::artifact_provider::ArtifactUsage usage) override;
    bool addLine(kiro::features::artifact_provider::ArtifactUsage usage,
                 const kiro::core::Line& line) override;
    bool addLines(kiro::features::artifact_provider::ArtifactUsage usage,
                  const std::vector<kiro::core::Line>& lines) override;
    bool removeLineById(kiro::features::artifact_provider::ArtifactUsage usage, std::uint32_t id) override;
    bool clearLines(kiro::features::artifact_provider::ArtifactUsage usage) override;
    bool moveLine(kiro::features::artifact_provider::ArtifactUsage usage,
                  const kiro::core::Line& line) override;
    bool moveLines(kiro::features::artifact_provider::ArtifactUsage usage,
                   const std::vector<kiro::core::Line>& lines) override;
    std::vector<kiro::core::RectangleF> getMapDiscrepancyMonitorAreas() override;
    bool addMapDiscrepancyMonitorArea(const kiro::core::RectangleF& area) override;
    bool addMapDiscrepancyMonitorAreas(const std::vector<kiro::core::RectangleF>& areas) override;
    bool removeMapDiscrepancyMonitorAreas(const std::vector<kiro::core::RectangleF>& areas) override;
    bool clearMapDiscrepancyMonitorAreas() override;

private:
    boost::shared_ptr<TeravineAsyncClient> client_;
};

}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
