// Composite map transfer of the core platform: upload of a loaded map layer by layer through the
// platform's own operations, and download through the composite map getter.

#include <cstdlib>
#include <exception>
#include <map>
#include <string>
#include <vector>

#include <boost/chrono.hpp>
#include <boost/optional.hpp>
#include <boost/thread/thread.hpp>

#include "kiro/features/location_provider/bitmap_map.h"
#include "kiro/features/location_provider/image_features_map.h"
#include "kiro/features/location_provider/points_map.h"
#include "kiro/features/location_provider/rectangle_area_map.h"
#include "kiro/robot_platforms/exceptions.h"
#include "kiro/robot_platforms/objects/composite_map_getter.h"
#include "kiro/robot_platforms/teravine_core_platform.h"
#include "kiro/system/util/logger.h"

namespace kiro {
namespace robot_platforms {

namespace {

namespace lp = kiro::features::location_provider;
namespace ap = kiro::features::artifact_provider;
using kiro::core::RectangleF;
using objects::CompositeMap;
using objects::MapLayer;

kiro::system::util::Logger logger("kiro.robot_platforms.TeravineCorePlatform");

// The read-back after an upload is tried this often while the controller answers "operation_fail",
// with a short pause in between, so that a controller stuck in that answer cannot block the caller for
// ever.
const int kReadBackAttempts = 5;
const int kReadBackPauseMs = 100;

void warnIfRefused(bool accepted, const char* what) {
    if (!accepted) logger.warn("composite map upload: the controller refused %s; the upload goes on", what);
}

void warnSwallowed(const char* what, const std::exception& e) {
    logger.warn("composite map upload: %s failed and is skipped: %s", what, e.what());
}

void uploadGridMapLayer_(const TeravineCorePlatform& platform, boost::shared_ptr<MapLayer> layer) {
    const boost::shared_ptr<objects::GridMapLayer> grid =
        boost::dynamic_pointer_cast<objects::GridMapLayer>(layer);
    if (!grid) return;
    // Only the explore map has a destination on the controller; a sweep grid has none.
    if (grid->usage() != "explore") return;
    const kiro::core::Location& origin = grid->getOrigin();
    const Eigen::Vector2i& dimension = grid->getDimension();
    const Eigen::Vector2f& resolution = grid->getResolution();
    lp::BitmapMap bitmap = lp::BitmapMap::create();
    bitmap.setMapData(static_cast<float>(origin.x()), static_cast<float>(origin.y()), dimension.x(),
                      dimension.y(), resolution.x(), grid->mapData(), 0);
    bitmap.getMapResolution() = resolution;
    bitmap.getMapArea() = RectangleF(static_cast<float>(origin.x()), static_cast<float>(origin.y()),
                                     static_cast<float>(dimension.x()) * resolution.x(),
                                     static_cast<float>(dimension.y()) * resolution.y());
    warnIfRefused(platform.setMap(bitmap, lp::MapTypeBitmap, lp::MapKindExploreMap, false),
                  "the explore map");
}

std::vector<kiro::core::Line> toLines(const objects::LineMapLayer& layer) {
    std::vector<kiro::core::Line> lines;
    lines.reserve(layer.lines().size());
    for (std::map<std::string, objects::Line>::const_iterator it = layer.lines().begin();
         it != layer.lines().end(); ++it) {
        const objects::Line& entry = it->second;
        lines.push_back(kiro::core::Line(
            kiro::core::Point(static_cast<float>(entry.start.x()), static_cast<float>(entry.start.y())),
            kiro::core::Point(static_cast<float>(entry.end.x()), static_cast<float>(entry.end.y())),
            std::atoi(it->first.c_str())));
    }
    return lines;
}

void uploadLineMapLayer_(const TeravineCorePlatform& platform, boost::shared_ptr<MapLayer> layer) {
    const boost::shared_ptr<objects::LineMapLayer> lineLayer =
        boost::dynamic_pointer_cast<objects::LineMapLayer>(layer);
    if (!lineLayer) return;
    if (lineLayer->usage() == "virtual_walls") {
        if (!platform.clearWalls()) {
            warnIfRefused(false, "clearing the virtual walls (walls not uploaded)");
            return;
        }
        warnIfRefused(platform.addWalls(toLines(*lineLayer)), "the virtual walls");
    } else if (lineLayer->usage() == "virtual_tracks") {
        try {
            if (!platform.clearLines(ap::ArtifactUsageVirtualTrack)) {
                warnIfRefused(false, "clearing the virtual tracks (tracks not uploaded)");
                return;
            }
            warnIfRefused(platform.addLines(ap::ArtifactUsageVirtualTrack, toLines(*lineLayer)),
                          "the virtual tracks");
        } catch (const std::exception& e) {
            warnSwallowed("the virtual tracks", e);
        }
    }
}

void uploadPoseMapLayer_(const TeravineCorePlatform& platform, boost::shared_ptr<MapLayer> layer) {
    const boost::shared_ptr<objects::PoseMapLayer> poseLayer =
        boost::dynamic_pointer_cast<objects::PoseMapLayer>(layer);
    if (!poseLayer) return;
    try {
        if (poseLayer->usage() == "home_dock_pose") {
            const std::map<std::string, objects::PoseEntry>::const_iterator dock =
                poseLayer->poses().find("home_dock");
            if (dock == poseLayer->poses().end()) return;
            warnIfRefused(platform.setHomePose(dock->second.pose), "the home dock pose");
        } else if (poseLayer->usage() == "point_of_interest") {
            warnIfRefused(platform.setPois(poseLayer->poses()), "the points of interest");
        }
    } catch (const UnsupportedCommandException& e) {
        warnSwallowed(
            poseLayer->usage() == "home_dock_pose" ? "the home dock pose" : "the points of interest", e);
    }
}

void uploadPointsMapLayer_(const TeravineCorePlatform& platform, boost::shared_ptr<MapLayer> layer) {
    const boost::shared_ptr<objects::PointsMapLayer> pointsLayer =
        boost::dynamic_pointer_cast<objects::PointsMapLayer>(layer);
    if (!pointsLayer || pointsLayer->usage() != "pointsmap") return;
    try {
        lp::PointsMap points = lp::PointsMap::create(0);
        points.resize(static_cast<std::uint32_t>(pointsLayer->points().size()));
        for (std::uint32_t i = 0; i < points.size(); ++i) points.at(i) = pointsLayer->points()[i];
        warnIfRefused(platform.setMap(points, lp::MapTypePoints, lp::MapKindUwbMap, true), "the points map");
    } catch (const std::exception& e) {
        warnSwallowed("the points map", e);
    }
}

void uploadImageFeaturesMapLayer_(const TeravineCorePlatform& platform, boost::shared_ptr<MapLayer> layer) {
    const boost::shared_ptr<objects::ImageFeaturesMapLayer> featuresLayer =
        boost::dynamic_pointer_cast<objects::ImageFeaturesMapLayer>(layer);
    if (!featuresLayer) return;
    lp::MapKind kind = lp::MapKindExploreMap;
    if (!objects::imageFeaturesTypeToMapKind(featuresLayer->getFeatureType(), kind)) return;
    try {
        lp::ImageFeaturesMap features = lp::ImageFeaturesMap::create(0);
        features.setFeatureType(featuresLayer->getFeatureType());
        features.resize(static_cast<std::uint32_t>(featuresLayer->featureObservations().size()));
        for (std::uint32_t i = 0; i < features.size(); ++i)
            features.at(i) = featuresLayer->featureObservations()[i];
        warnIfRefused(platform.setMap(features, lp::MapTypeImageFeatures, kind, true),
                      "an image-features map");
    } catch (const std::exception& e) {
        warnSwallowed("an image-features map", e);
    }
}

void uploadRectangleAreaMapLayer_(const TeravineCorePlatform& platform, boost::shared_ptr<MapLayer> layer) {
    const boost::shared_ptr<objects::RectangleAreaMapLayer> areasLayer =
        boost::dynamic_pointer_cast<objects::RectangleAreaMapLayer>(layer);
    if (!areasLayer || areasLayer->usage() != "rectangle_area") return;
    try {
        lp::RectangleAreaMap areas = lp::RectangleAreaMap::create(0);
        areas.getId() = areasLayer->getId();
        areas.resize(static_cast<std::uint32_t>(areasLayer->areas().size()));
        for (std::uint32_t i = 0; i < areas.size(); ++i) areas.at(i) = areasLayer->areas()[i];
        warnIfRefused(platform.setMap(areas, lp::MapTypeRectangleArea, lp::MapKindRectangleAreaMap, false),
                      "the rectangle-area map");
    } catch (const std::exception& e) {
        warnSwallowed("the rectangle-area map", e);
    }
}

// Reads the explore map back once, which makes the controller settle the uploaded map. The known area is
// asked for on every upload (it belongs to this robot and this map) and kept only across the retries.
void readBackExploreMap_(const TeravineCorePlatform& platform) {
    boost::optional<RectangleF> area;
    for (int attempt = 1;; ++attempt) {
        try {
            if (!area) area = platform.getKnownArea(lp::MapTypeBitmap, lp::MapKindExploreMap);
            platform.getMap(lp::MapTypeBitmap, *area, lp::MapKindExploreMap);
            return;
        } catch (const OperationFailException&) {
            if (attempt >= kReadBackAttempts) {
                logger.warn("composite map upload: reading the explore map back failed %d times; giving up",
                            attempt);
                throw;
            }
            logger.warn(
                "composite map upload: reading the explore map back failed (attempt %d of %d); retrying",
                attempt, kReadBackAttempts);
            boost::this_thread::sleep_for(boost::chrono::milliseconds(kReadBackPauseMs));
        }
    }
}

void setCompositeMap_(const TeravineCorePlatform& platform, const CompositeMap& map,
                      const kiro::core::Pose& pose) {
    if (!platform.setPose(pose)) {
        logger.warn(
            "composite map upload: the controller refused the pose (%g, %g, yaw %g); nothing uploaded",
            pose.location().x(), pose.location().y(), pose.rotation().yaw());
        return;
    }
    for (std::size_t i = 0; i < map.maps().size(); ++i) {
        const boost::shared_ptr<MapLayer>& layer = map.maps()[i];
        if (!layer) continue;
        const std::string& type = layer->type();
        if (type == objects::kGridMapLayerType) {
            uploadGridMapLayer_(platform, layer);
        } else if (type == objects::kLineMapLayerType) {
            uploadLineMapLayer_(platform, layer);
        } else if (type == objects::kPoseMapLayerType) {
            uploadPoseMapLayer_(platform, layer);
        } else if (type == objects::kPointsMapLayerType) {
            uploadPointsMapLayer_(platform, layer);
        } else if (type == objects::kImageFeaturesMapLayerType) {
            uploadImageFeaturesMapLayer_(platform, layer);
        } else if (type == objects::kRectangleAreaMapLayerType) {
            uploadRectangleAreaMapLayer_(platform, layer);
        }
    }
    readBackExploreMap_(platform);
}

}  // namespace

void TeravineCorePlatform::setCompositeMap(const CompositeMap& map, const kiro::core::Pose& pose) const {
    setCompositeMap_(*this, map, pose);
}

CompositeMap TeravineCorePlatform::getCompositeMap() const {
    objects::CompositeMapGetter getter(getAsyncClient(), nullptr);
    const boost::shared_ptr<CompositeMap> map = getter.getCompositeMap();
    // The default callback never cancels, so a map is always there.
    return map ? *map : CompositeMap();
}

}  // namespace robot_platforms
}  // namespace kiro
