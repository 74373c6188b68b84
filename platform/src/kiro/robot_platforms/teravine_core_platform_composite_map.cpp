// Composite map transfer of the core platform: the shared upload over the platform's own operations,
// and the download through the composite map getter.

#include "kiro/robot_platforms/detail/composite_map_transfer.h"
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

}  // namespace robot_platforms
}  // namespace kiro
