/*
 * Provides helpers for uploading and downloading a composite map. They convert map layers into the
 * location provider's map types and check explore grids before an upload. They also log the
 * warnings of an upload that goes on after partial refusals or failures, pace the retries of
 * reading the explore map back, and download a map. None of these helpers keeps state between
 * calls; the retry count and the logger come from the caller.
 */
#include "kiro/robot_platforms/detail/composite_map_transfer.h"

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include <boost/chrono.hpp>
#include <boost/make_shared.hpp>
#include <boost/thread/thread.hpp>

#include "kiro/robot_platforms/objects/composite_map_getter.h"
#include "kiro/system/util/cell_limits.h"

namespace kiro {
namespace robot_platforms {
namespace detail {
namespace composite_map_transfer {

namespace lp = kiro::features::location_provider;

namespace {

// The pause before each read-back retry; no pause happens after the final failed attempt.
const int kReadBackPauseMs = 100;

}  // namespace

// setMapData takes only the x resolution, so the full two-axis resolution and the covered area are
// set afterwards. The area is the cell count times the resolution on each axis; for example, 200 x
// 100 cells at 0.05 give a 10 x 5 rectangle starting at the origin.
lp::BitmapMap bitmapOf(const rpo::GridMapLayer& layer) {
    const kiro::core::Location& origin = layer.getOrigin();
    const Eigen::Vector2i& dimension = layer.getDimension();
    const Eigen::Vector2f& resolution = layer.getResolution();
    lp::BitmapMap bitmap = lp::BitmapMap::create();
    bitmap.setMapData(static_cast<float>(origin.x()), static_cast<float>(origin.y()), dimension.x(),
                      dimension.y(), resolution.x(), layer.mapData(), 0);
    bitmap.getMapResolution() = resolution;
    bitmap.getMapArea() =
        kiro::core::RectangleF(static_cast<float>(origin.x()), static_cast<float>(origin.y()),
                               static_cast<float>(dimension.x()) * resolution.x(),
                               static_cast<float>(dimension.y()) * resolution.y());
    return bitmap;
}

// Each line's id is the number in its map key, read with atoi, so a non-numeric key gives id 0.
// Lines come out in the map's string key order, so "10" comes before "9".
std::vector<kiro::core::Line> linesOf(const rpo::LineMapLayer& layer) {
    std::vector<kiro::core::Line> lines;
    lines.reserve(layer.lines().size());
    for (std::map<std::string, rpo::Line>::const_iterator it = layer.lines().begin();
         it != layer.lines().end(); ++it) {
        const rpo::Line& entry = it->second;
        lines.push_back(kiro::core::Line(
            kiro::core::Point(static_cast<float>(entry.start.x()), static_cast<float>(entry.start.y())),
            kiro::core::Point(static_cast<float>(entry.end.x()), static_cast<float>(entry.end.y())),
            std::atoi(it->first.c_str())));
    }
    return lines;
}

// The map is created empty, resized to the layer's point count, and then filled element by
// element. The same pattern is used for image features and rectangle areas below.
lp::PointsMap pointsMapOf(const rpo::PointsMapLayer& layer) {
    lp::PointsMap points = lp::PointsMap::create(0);
    points.resize(static_cast<std::uint32_t>(layer.points().size()));
    for (std::uint32_t i = 0; i < points.size(); ++i) points.at(i) = layer.points()[i];
    return points;
}

lp::ImageFeaturesMap imageFeaturesMapOf(const rpo::ImageFeaturesMapLayer& layer) {
    lp::ImageFeaturesMap features = lp::ImageFeaturesMap::create(0);
    features.setFeatureType(layer.getFeatureType());
    features.resize(static_cast<std::uint32_t>(layer.featureObservations().size()));
    for (std::uint32_t i = 0; i < features.size(); ++i) features.at(i) = layer.featureObservations()[i];
    return features;
}

lp::RectangleAreaMap rectangleAreaMapOf(const rpo::RectangleAreaMapLayer& layer) {
    lp::RectangleAreaMap areas = lp::RectangleAreaMap::create(0);
    areas.getId() = layer.getId();
    areas.resize(static_cast<std::uint32_t>(layer.areas().size()));
    for (std::uint32_t i = 0; i < areas.size(); ++i) areas.at(i) = layer.areas()[i];
    return areas;
}

// Returns null unless the layer is a grid whose usage is "explore". Even then the result is null
// if the object's class is not GridMapLayer.
boost::shared_ptr<rpo::GridMapLayer> exploreGridOf(const boost::shared_ptr<rpo::MapLayer>& layer) {
    if (!layer || layer->type() != rpo::kGridMapLayerType || layer->usage() != "explore") return {};
    return boost::dynamic_pointer_cast<rpo::GridMapLayer>(layer);
}

// Only explore grids are checked. The declared dimensions must pass checkGridCells, and the number
// of stored cells is checked on its own against maxGridCells, because the data can hold more cells
// than the dimensions describe. Any failure throws before anything is sent.
void checkBeforeSending(const rpo::CompositeMap& map) {
    const char* const what = "composite map upload: explore grid";
    for (const boost::shared_ptr<rpo::MapLayer>& layer : map.maps()) {
        const boost::shared_ptr<rpo::GridMapLayer> grid = exploreGridOf(layer);
        if (!grid) continue;
        kiro::system::util::checkGridCells(grid->getDimension().x(), grid->getDimension().y(), what);
        // The cells go out as they are, also when they are more than the dimensions hold.
        const std::uint64_t limit = kiro::system::util::maxGridCells();
        if (grid->mapData().size() > limit) {
            throw std::length_error(std::string(what) + ": " + std::to_string(grid->mapData().size()) +
                                    " cells exceed the limit of " + std::to_string(limit));
        }
    }
}

// A refusal is only logged; the caller decides whether to go on.
void warnIfRefused(kiro::system::util::Logger& logger, bool accepted, const char* what) {
    if (!accepted) logger.warn("composite map upload: the controller refused %s; the upload goes on", what);
}

void warnSwallowed(kiro::system::util::Logger& logger, const char* what, const std::exception& e) {
    logger.warn("composite map upload: %s failed and is skipped: %s", what, e.what());
}

void warnUnknownLayerType(kiro::system::util::Logger& logger, const rpo::MapLayer& layer) {
    logger.warn(
        "composite map upload: layer \"%s\" (usage \"%s\") is skipped: its type \"%s\" is not one "
        "the upload sends",
        layer.name().c_str(), layer.usage().c_str(), layer.type().c_str());
}

void warnPoseRefused(kiro::system::util::Logger& logger, const kiro::core::Pose& pose) {
    logger.warn("composite map upload: the controller refused the pose (%g, %g, yaw %g); nothing uploaded",
                pose.location().x(), pose.location().y(), pose.rotation().yaw());
}

// attempt is the number of failures so far. Once it reaches C_READ_BACK_ATTEMPTS, the function
// returns false immediately without pausing. Below that limit, it waits kReadBackPauseMs and
// returns true so the caller reads again.
bool retryReadBack(kiro::system::util::Logger& logger, int attempt) {
    if (attempt >= C_READ_BACK_ATTEMPTS) {
        logger.warn("composite map upload: reading the explore map back failed %d times; giving up", attempt);
        return false;
    }
    logger.warn("composite map upload: reading the explore map back failed (attempt %d of %d); retrying",
                attempt, C_READ_BACK_ATTEMPTS);
    boost::this_thread::sleep_for(boost::chrono::milliseconds(kReadBackPauseMs));
    return true;
}

boost::shared_ptr<rpo::CompositeMap> downloadCompositeMap(
    const boost::shared_ptr<TeravineAsyncClient>& client) {
    // A null callback selects the getter's default callback. If the getter still returns null, an
    // empty map is returned, so callers never get a null pointer.
    rpo::CompositeMapGetter getter(client, nullptr);
    const boost::shared_ptr<rpo::CompositeMap> map = getter.getCompositeMap();
    // The default callback never cancels, so a map is always there.
    return map ? map : boost::make_shared<rpo::CompositeMap>();
}

}  // namespace composite_map_transfer
}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
