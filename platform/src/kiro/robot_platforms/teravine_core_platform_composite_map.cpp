// Composite map transfer of the core platform: the shared upload over the platform's own operations,
// and the download through the composite map getter.

#include <boost/bind/bind.hpp>

#include "kiro/robot_platforms/detail/composite_map_transfer.h"
#include "kiro/robot_platforms/detail/tcp/teravine_tcp_client.h"
#include "kiro/robot_platforms/detail/teravine_blocking_call.h"
#include "kiro/robot_platforms/teravine_core_platform.h"
#include "kiro/system/util/logger.h"

namespace kiro {
namespace robot_platforms {

namespace {

kiro::system::util::Logger logger("kiro.robot_platforms.TeravineCorePlatform");

}  // namespace

void TeravineCorePlatform::setCompositeMap(const objects::CompositeMap& map,
                                           const kiro::core::Pose& pose) const {
    detail::composite_map_transfer::uploadCompositeMap(*this, map, pose, logger);
}

objects::CompositeMap TeravineCorePlatform::getCompositeMap() const {
    return *detail::composite_map_transfer::downloadCompositeMap(getAsyncClient());
}

namespace detail {
namespace composite_map_transfer {

bool setExploreMap(const TeravineCorePlatform& platform, const rpo::GridMapLayer& layer) {
    namespace lp = kiro::features::location_provider;
    const boost::shared_ptr<TeravineTcpClient> client =
        boost::dynamic_pointer_cast<TeravineTcpClient>(platform.getAsyncClient());
    if (!client) return setExploreMap<TeravineCorePlatform>(platform, layer);
    // The fields bitmapOf would give the map.
    TeravineTcpClient::BitmapCells cells;
    cells.positionX = static_cast<float>(layer.getOrigin().x());
    cells.positionY = static_cast<float>(layer.getOrigin().y());
    cells.dimensionX = layer.getDimension().x();
    cells.dimensionY = layer.getDimension().y();
    cells.resolution = layer.getResolution().x();
    cells.data = layer.mapData().data();
    cells.size = layer.mapData().size();
    return teravineBlockingCall<bool>(kTeravineRequestTimeoutMs,
                                      boost::bind(&TeravineTcpClient::setBitmapMapData, client, cells,
                                                  lp::MapKindExploreMap, false, boost::placeholders::_1));
}

void readExploreMap(const TeravineCorePlatform& platform, const kiro::core::RectangleF& area) {
    namespace lp = kiro::features::location_provider;
    const boost::shared_ptr<TeravineTcpClient> client =
        boost::dynamic_pointer_cast<TeravineTcpClient>(platform.getAsyncClient());
    if (!client) return readExploreMap<TeravineCorePlatform>(platform, area);
    // As the location provider's getMap of the explore map: one request, the same wait and errors.
    teravineBlockingCall<objects::MapReadBack>(
        kTeravineRequestTimeoutMs, boost::bind(&TeravineTcpClient::readBackMapData, client, lp::MapTypeBitmap,
                                               area, lp::MapKindExploreMap, boost::placeholders::_1));
}

}  // namespace composite_map_transfer
}  // namespace detail

}  // namespace robot_platforms
}  // namespace kiro
