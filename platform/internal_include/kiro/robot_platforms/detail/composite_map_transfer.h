#pragma once

// Composite map upload and download, written once for both platforms. The upload is a template over
// the platform handle: it calls only operations both handles offer under the same names (setPose,
// setMap, clearWalls, addWalls, clearLines, addLines, setHomePose, setPois, getKnownArea, getMap), so
// each layer travels through the platform's own blocking calls and their transport.

#include <exception>
#include <map>
#include <string>
#include <vector>

#include <boost/optional.hpp>
#include <boost/shared_ptr.hpp>

#include "kiro/core/line.h"
#include "kiro/core/pose.h"
#include "kiro/core/rectangle.h"
#include "kiro/features/artifact_provider/artifact_usage.h"
#include "kiro/features/location_provider/bitmap_map.h"
#include "kiro/features/location_provider/image_features_map.h"
#include "kiro/features/location_provider/points_map.h"
#include "kiro/features/location_provider/rectangle_area_map.h"
#include "kiro/robot_platforms/detail/teravine_async_client.h"
#include "kiro/robot_platforms/exceptions.h"
#include "kiro/robot_platforms/objects/composite_map.h"
#include "kiro/system/util/logger.h"

namespace kiro {
namespace robot_platforms {

class TeravineCorePlatform;

namespace detail {
namespace composite_map_transfer {

namespace rpo = kiro::robot_platforms::objects;

/// How often the read-back after an upload is tried while the controller answers "operation_fail"
/// (with a short pause in between): a controller stuck in that answer must not block the caller for
/// ever.
const int C_READ_BACK_ATTEMPTS = 5;

// Layer conversions; each copies the layer's records into the map value the controller takes.
kiro::features::location_provider::BitmapMap bitmapOf(const rpo::GridMapLayer& layer);
/// One line per entry in the layer's key order; the segment id is the leading decimal number of the
/// entry's name (0 when there is none).
std::vector<kiro::core::Line> linesOf(const rpo::LineMapLayer& layer);
kiro::features::location_provider::PointsMap pointsMapOf(const rpo::PointsMapLayer& layer);
kiro::features::location_provider::ImageFeaturesMap imageFeaturesMapOf(
    const rpo::ImageFeaturesMapLayer& layer);
kiro::features::location_provider::RectangleAreaMap rectangleAreaMapOf(
    const rpo::RectangleAreaMapLayer& layer);

/// Uploads the explore grid `layer` as the controller's explore map: platform.setMap(bitmapOf(layer),
/// bitmap, explore map, not partially).
template <class Platform>
bool setExploreMap(const Platform& platform, const rpo::GridMapLayer& layer) {
    return platform.setMap(bitmapOf(layer), kiro::features::location_provider::MapTypeBitmap,
                           kiro::features::location_provider::MapKindExploreMap, false);
}
/// The same over the core platform's connection, in the same request bytes, without the copy of the
/// cells that bitmapOf makes: they are read only during the call.
bool setExploreMap(const kiro::robot_platforms::TeravineCorePlatform& platform,
                   const rpo::GridMapLayer& layer);

/// Reads the explore map within `area` and drops it: platform.getMap(bitmap, area, explore map).
template <class Platform>
void readExploreMap(const Platform& platform, const kiro::core::RectangleF& area) {
    platform.getMap(kiro::features::location_provider::MapTypeBitmap, area,
                    kiro::features::location_provider::MapKindExploreMap);
}
/// The same over the core platform's connection, with the same exceptions, without a map made of the
/// reply.
void readExploreMap(const kiro::robot_platforms::TeravineCorePlatform& platform,
                    const kiro::core::RectangleF& area);

/// The layer as the grid the upload sends as the controller's explore map (a grid layer of usage
/// "explore"), or null when it is not one.
boost::shared_ptr<rpo::GridMapLayer> exploreGridOf(const boost::shared_ptr<rpo::MapLayer>& layer);

/// Checks, before the upload sends anything, every input of `map` that would stop the upload on the way:
/// each explore grid's size against the cell cap (kiro/system/util/cell_limits.h), the SDK's bound on a
/// grid. String bytes are not checked: they go out as the caller's. What the layers whose failures the
/// upload swallows (tracks, points, image features, rectangle areas) may refuse does not stop it.
/// @throws std::length_error "composite map upload: explore grid ..." naming the grid's size and the cap
///     when its dimensions are negative or above maxGridCells(), or it holds more cells than that.
void checkBeforeSending(const rpo::CompositeMap& map);

void warnIfRefused(kiro::system::util::Logger& logger, bool accepted, const char* what);
/// Logs a layer that the upload passes over because it does not handle its type.
void warnUnknownLayerType(kiro::system::util::Logger& logger, const rpo::MapLayer& layer);
void warnSwallowed(kiro::system::util::Logger& logger, const char* what, const std::exception& e);
void warnPoseRefused(kiro::system::util::Logger& logger, const kiro::core::Pose& pose);
/// Logs the failed read-back attempt and pauses before the next one; false when no attempt is left.
bool retryReadBack(kiro::system::util::Logger& logger, int attempt);

/// Uploads a composite map through `Platform`'s blocking operations (see the platforms' public
/// setCompositeMap for the rules). Runs on the caller's thread; every swallowed failure and every
/// false result is logged as a warning on `logger`.
template <class Platform>
class CompositeMapUpload {
public:
    CompositeMapUpload(const Platform& platform, kiro::system::util::Logger& logger)
        : platform_(platform), logger_(logger) {}

    void run(const rpo::CompositeMap& map, const kiro::core::Pose& pose) const {
        // Bad input must never leave the robot with a new pose and half a map.
        checkBeforeSending(map);
        if (!platform_.setPose(pose)) {
            warnPoseRefused(logger_, pose);
            return;
        }
        for (std::size_t i = 0; i < map.maps().size(); ++i) {
            const boost::shared_ptr<rpo::MapLayer>& layer = map.maps()[i];
            if (!layer) continue;
            const std::string& type = layer->type();
            if (type == rpo::kGridMapLayerType) {
                grid_(layer);
            } else if (type == rpo::kLineMapLayerType) {
                lines_(layer);
            } else if (type == rpo::kPoseMapLayerType) {
                poses_(layer);
            } else if (type == rpo::kPointsMapLayerType) {
                points_(layer);
            } else if (type == rpo::kImageFeaturesMapLayerType) {
                imageFeatures_(layer);
            } else if (type == rpo::kRectangleAreaMapLayerType) {
                rectangleAreas_(layer);
            } else {
                warnUnknownLayerType(logger_, *layer);
            }
        }
        readBack_();
    }

private:
    typedef boost::shared_ptr<rpo::MapLayer> LayerPtr;
    template <class L>
    static boost::shared_ptr<L> as_(const LayerPtr& layer) {
        return boost::dynamic_pointer_cast<L>(layer);
    }

    void grid_(const LayerPtr& layer) const {
        // Only the explore map has a destination on the controller; a sweep grid has none.
        const boost::shared_ptr<rpo::GridMapLayer> grid = exploreGridOf(layer);
        if (!grid) return;
        warnIfRefused(logger_, setExploreMap(platform_, *grid), "the explore map");
    }

    void lines_(const LayerPtr& layer) const {
        namespace ap = kiro::features::artifact_provider;
        const boost::shared_ptr<rpo::LineMapLayer> lines = as_<rpo::LineMapLayer>(layer);
        if (!lines) return;
        if (lines->usage() == "virtual_walls") {
            if (!platform_.clearWalls()) {
                warnIfRefused(logger_, false, "clearing the virtual walls (walls not uploaded)");
                return;
            }
            warnIfRefused(logger_, platform_.addWalls(linesOf(*lines)), "the virtual walls");
        } else if (lines->usage() == "virtual_tracks") {
            try {
                if (!platform_.clearLines(ap::ArtifactUsageVirtualTrack)) {
                    warnIfRefused(logger_, false, "clearing the virtual tracks (tracks not uploaded)");
                    return;
                }
                warnIfRefused(logger_, platform_.addLines(ap::ArtifactUsageVirtualTrack, linesOf(*lines)),
                              "the virtual tracks");
            } catch (const std::exception& e) {
                warnSwallowed(logger_, "the virtual tracks", e);
            }
        }
    }

    void poses_(const LayerPtr& layer) const {
        const boost::shared_ptr<rpo::PoseMapLayer> poses = as_<rpo::PoseMapLayer>(layer);
        if (!poses) return;
        const bool dock = poses->usage() == "home_dock_pose";
        try {
            if (dock) {
                const std::map<std::string, rpo::PoseEntry>::const_iterator entry =
                    poses->poses().find("home_dock");
                if (entry == poses->poses().end()) return;
                warnIfRefused(logger_, platform_.setHomePose(entry->second.pose), "the home dock pose");
            } else if (poses->usage() == "point_of_interest") {
                warnIfRefused(logger_, platform_.setPois(poses->poses()), "the points of interest");
            }
        } catch (const UnsupportedCommandException& e) {
            warnSwallowed(logger_, dock ? "the home dock pose" : "the points of interest", e);
        }
    }

    void points_(const LayerPtr& layer) const {
        const boost::shared_ptr<rpo::PointsMapLayer> points = as_<rpo::PointsMapLayer>(layer);
        if (!points || points->usage() != "pointsmap") return;
        try {
            warnIfRefused(
                logger_,
                platform_.setMap(pointsMapOf(*points), kiro::features::location_provider::MapTypePoints,
                                 kiro::features::location_provider::MapKindUwbMap, true),
                "the points map");
        } catch (const std::exception& e) {
            warnSwallowed(logger_, "the points map", e);
        }
    }

    void imageFeatures_(const LayerPtr& layer) const {
        const boost::shared_ptr<rpo::ImageFeaturesMapLayer> features = as_<rpo::ImageFeaturesMapLayer>(layer);
        if (!features) return;
        kiro::features::location_provider::MapKind kind =
            kiro::features::location_provider::MapKindExploreMap;
        if (!rpo::imageFeaturesTypeToMapKind(features->getFeatureType(), kind)) return;
        try {
            warnIfRefused(
                logger_,
                platform_.setMap(imageFeaturesMapOf(*features),
                                 kiro::features::location_provider::MapTypeImageFeatures, kind, true),
                "an image-features map");
        } catch (const std::exception& e) {
            warnSwallowed(logger_, "an image-features map", e);
        }
    }

    void rectangleAreas_(const LayerPtr& layer) const {
        const boost::shared_ptr<rpo::RectangleAreaMapLayer> areas = as_<rpo::RectangleAreaMapLayer>(layer);
        if (!areas || areas->usage() != "rectangle_area") return;
        try {
            warnIfRefused(logger_,
                          platform_.setMap(rectangleAreaMapOf(*areas),
                                           kiro::features::location_provider::MapTypeRectangleArea,
                                           kiro::features::location_provider::MapKindRectangleAreaMap, false),
                          "the rectangle-area map");
        } catch (const std::exception& e) {
            warnSwallowed(logger_, "the rectangle-area map", e);
        }
    }

    // Reads the explore map back once, which makes the controller settle the uploaded map. The known
    // area is asked for on every upload (it belongs to this robot and this map) and kept only across the
    // retries.
    void readBack_() const {
        namespace lp = kiro::features::location_provider;
        boost::optional<kiro::core::RectangleF> area;
        for (int attempt = 1;; ++attempt) {
            try {
                if (!area) area = platform_.getKnownArea(lp::MapTypeBitmap, lp::MapKindExploreMap);
                readExploreMap(platform_, *area);
                return;
            } catch (const OperationFailException&) {
                if (!retryReadBack(logger_, attempt)) throw;
            }
        }
    }

    const Platform& platform_;
    kiro::system::util::Logger& logger_;
};

/// Uploads `map` through `platform` (see CompositeMapUpload).
template <class Platform>
void uploadCompositeMap(const Platform& platform, const rpo::CompositeMap& map, const kiro::core::Pose& pose,
                        kiro::system::util::Logger& logger) {
    CompositeMapUpload<Platform>(platform, logger).run(map, pose);
}

/// Reads the controller's maps into a new composite map through CompositeMapGetter with its default
/// progress callback (which never cancels, so the result is never empty). Throws the getter's exceptions.
boost::shared_ptr<rpo::CompositeMap> downloadCompositeMap(
    const boost::shared_ptr<TeravineAsyncClient>& client);

}  // namespace composite_map_transfer
}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
