/*
 * Builds a CompositeMap from the controller by fetching layers through the async client in a fixed
 * order: known area, explore grid map, virtual walls, virtual tracks, home dock pose, points of
 * interest, a localization map for each supported kind, and the rectangle area map. Each fetch
 * starts an async request with a fresh synchronizer and polls it under the progress callback's
 * retry count and timeout, checking for cancellation between polls. Before each step, onStep
 * receives the step's name. A cancel at any step makes the run return a null pointer.
 * tryGetCompositeMap turns cancellation and exceptions into an error string.
 */
#include "kiro/robot_platforms/objects/composite_map_getter.h"

#include <exception>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <boost/function.hpp>
#include <boost/make_shared.hpp>
#include <boost/optional.hpp>

#include "kiro/features/location_provider/image_features_map.h"
#include "kiro/features/location_provider/points_map.h"
#include "kiro/features/location_provider/rectangle_area_map.h"
#include "kiro/robot_platforms/detail/teravine_async_client.h"
#include "kiro/robot_platforms/detail/teravine_error_handler.h"
#include "kiro/robot_platforms/exceptions.h"
#include "kiro/system/util/async_synchronizer.h"

namespace kiro {
namespace robot_platforms {
namespace objects {

namespace {

namespace lp = kiro::features::location_provider;
namespace ap = kiro::features::artifact_provider;
using detail::TeravineAsyncClient;
using detail::TeravineErrorHandler;
using kiro::core::RectangleF;
typedef CompositeMapGetter::ProgressCallbackBase ProgressCallback;

enum WaitResult { Received = 0, NotSupported = 1, Canceled = 2 };

// One run of the getter: the client, the callback and the steps.
class GetterRun {
public:
    // The run holds references to the client pointer and the callback, so it must end before
    // either does; getCompositeMap creates it and uses it within one call.
    GetterRun(const boost::shared_ptr<TeravineAsyncClient>& client, ProgressCallback& progress)
        : client_(client), progress_(progress) {}

    boost::shared_ptr<CompositeMap> run() {
        boost::shared_ptr<CompositeMap> map = boost::make_shared<CompositeMap>();
        std::vector<boost::shared_ptr<MapLayer> >& layers = map->maps();

        // The known area comes first because every later map fetch uses it as the region to ask
        // for.
        if (!reportStep("known area of explore map")) return boost::shared_ptr<CompositeMap>();
        const RectangleF area = fetchKnownArea();

        if (!reportStep("explore map")) return boost::shared_ptr<CompositeMap>();
        // Grid and line layers are always added, even when their fetch failed, and then carry only
        // type and usage. Optional layers go through addIfSet instead.
        layers.push_back(fetchGridMapLayer(lp::MapKindExploreMap, "explore", area));

        if (!reportStep("virtual walls")) return boost::shared_ptr<CompositeMap>();
        layers.push_back(fetchLineMapLayer(ap::ArtifactUsageVirtualWall, "virtual_walls"));

        if (!reportStep("virtual tracks")) return boost::shared_ptr<CompositeMap>();
        layers.push_back(fetchLineMapLayer(ap::ArtifactUsageVirtualTrack, "virtual_tracks"));

        if (!reportStep("home dock pose")) return boost::shared_ptr<CompositeMap>();
        addIfSet(layers, fetchHomeDockLayer());

        if (!reportStep("points of interest")) return boost::shared_ptr<CompositeMap>();
        addIfSet(layers, fetchPointsOfInterestLayer());

        std::vector<lp::MapKind> kinds;
        // When the kinds cannot be listed, only the UWB map is tried. If the failure was a cancel,
        // the next reportStep returns null anyway.
        if (!getSupportedMapKinds(kinds)) kinds.assign(1, lp::MapKindUwbMap);
        keepFirstOfEach(kinds);
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            // Kinds other than these three are skipped without reporting a step.
            switch (kinds[i]) {
                case lp::MapKindUwbMap:
                    if (!reportStep("uwb map")) return boost::shared_ptr<CompositeMap>();
                    addIfSet(layers, fetchPointsMapLayer(area));
                    break;
                case lp::MapKindDbowMap:
                    if (!reportStep("dbow map")) return boost::shared_ptr<CompositeMap>();
                    addIfSet(layers, fetchImageFeaturesMapLayer(lp::MapKindDbowMap, "dbow", area));
                    break;
                case lp::MapKindMarkerMap:
                    if (!reportStep("marker map")) return boost::shared_ptr<CompositeMap>();
                    addIfSet(layers, fetchImageFeaturesMapLayer(lp::MapKindMarkerMap, "marker", area));
                    break;
                default:
                    break;
            }
        }

        if (!reportStep("rectangle area map")) return boost::shared_ptr<CompositeMap>();
        addIfSet(layers, fetchRectangleAreaMapLayer(area));

        // Catches a cancel that arrived during the last fetch. That fetch returns Canceled, its
        // layer is left out, and without this check a partial map would be returned.
        if (progress_.isCanceled()) return boost::shared_ptr<CompositeMap>();
        return map;
    }

private:
    template <class L>
    static void addIfSet(std::vector<boost::shared_ptr<MapLayer> >& layers,
                         const boost::shared_ptr<L>& layer) {
        // Converts the typed layer pointer to the base pointer, and drops a null one.
        if (layer) layers.push_back(layer);
    }

    // A kind listed again would fetch and add the same layer again: a long list of repeats from the
    // controller would cost one request each.
    static void keepFirstOfEach(std::vector<lp::MapKind>& kinds) {
        std::set<lp::MapKind> seen;
        std::vector<lp::MapKind> unique;
        for (lp::MapKind kind : kinds) {
            // insert reports true only the first time a kind is seen, so [Uwb, Dbow, Uwb] becomes
            // [Uwb, Dbow] in its original order.
            if (seen.insert(kind).second) unique.push_back(kind);
        }
        kinds.swap(unique);
    }

    bool reportStep(const std::string& name) {
        // Checking before onStep means a canceled run reports no further step names.
        if (progress_.isCanceled()) return false;
        progress_.onStep(name);
        return true;
    }

    // Starts `operation` with a fresh synchronizer and waits for its reply in the callback's rhythm.
    template <class T>
    WaitResult request(const boost::function<void(TeravineAsyncClient::Callback<T>)>& operation, T& out) {
        typedef kiro::system::util::AsyncSynchronizer<T, TeravineErrorHandler> Synchronizer;
        const boost::shared_ptr<Synchronizer> synchronizer = boost::make_shared<Synchronizer>();
        operation(synchronizer->getCallback());
        return waitAsyncResult(*synchronizer, out);
    }

    template <class Synchronizer, class T>
    WaitResult waitAsyncResult(Synchronizer& synchronizer, T& out) {
        // A request waits at most retryCount × waitTimeoutMs. With the default 300 and 100, that
        // is 30000 ms. A retry count of zero goes straight to the timeout.
        std::uint32_t retryCount = 0;
        std::uint32_t waitTimeoutMs = 0;
        progress_.getWaitParameters(retryCount, waitTimeoutMs);
        try {
            for (std::uint32_t i = 0; i < retryCount; ++i) {
                if (progress_.isCanceled()) return Canceled;
                if (synchronizer.tryWait(out, waitTimeoutMs)) return Received;
            }
            // Running out of retries throws a connection timeout. This exception is not caught
            // below, so it leaves run() and reaches the caller.
            TeravineErrorHandler::throwConnectionTimeOut();
        } catch (const UnsupportedCommandException&) {
            return NotSupported;
        } catch (const HttpForbiddenException&) {
            return NotSupported;
        } catch (const HttpNotFoundException&) {
            return NotSupported;
        }
    }

    RectangleF fetchKnownArea() {
        RectangleF area;
        if (request<RectangleF>(
                [this](TeravineAsyncClient::Callback<RectangleF> cb) {
                    client_->getKnownArea(lp::MapTypeBitmap, lp::MapKindExploreMap, cb);
                },
                area) != Received) {
            // Any result other than Received gives a default rectangle, and the later fetches
            // still use it as their region.
            return RectangleF();
        }
        return area;
    }

    // The map of `kind` and `type`, or an empty handle when the step failed.
    lp::Map fetchMap(lp::MapType type, lp::MapKind kind, const RectangleF& area) {
        lp::Map map;
        if (request<lp::Map>(
                [this, type, kind, area](TeravineAsyncClient::Callback<lp::Map> cb) {
                    client_->getMapData(type, area, kind, cb);
                },
                map) != Received) {
            return lp::Map();
        }
        return map;
    }

    boost::shared_ptr<GridMapLayer> fetchGridMapLayer(lp::MapKind kind, const std::string& usage,
                                                      const RectangleF& area) {
        boost::shared_ptr<GridMapLayer> layer = boost::make_shared<GridMapLayer>();
        layer->setType(kGridMapLayerType);
        layer->setUsage(usage);
        lp::Map map = fetchMap(lp::MapTypeBitmap, kind, area);
        // A failed or unsupported fetch leaves the layer with only its type and usage.
        if (!map.isValid()) return layer;
        const Eigen::Vector2f position = map.getMapPosition();
        // The map position is two-dimensional, so the origin's third component is set to zero.
        layer->setOrigin(kiro::core::Location(position.x(), position.y(), 0.0));
        layer->setDimension(map.getMapDimension());
        layer->setResolution(map.getMapResolution());
        // The reply's map is ours alone, so its cells move into the layer instead of being copied.
        layer->mapData().swap(map.getMapData());
        return layer;
    }

    boost::shared_ptr<LineMapLayer> fetchLineMapLayer(ap::ArtifactUsage usage,
                                                      const std::string& layerUsage) {
        boost::shared_ptr<LineMapLayer> layer = boost::make_shared<LineMapLayer>();
        layer->setType(kLineMapLayerType);
        layer->setUsage(layerUsage);
        std::vector<kiro::core::Line> lines;
        if (request<std::vector<kiro::core::Line> >(
                [this, usage](TeravineAsyncClient::Callback<std::vector<kiro::core::Line> > cb) {
                    client_->getLines(usage, cb);
                },
                lines) != Received) {
            return layer;
        }
        for (std::size_t i = 0; i < lines.size(); ++i) {
            Line entry;
            entry.name =
                std::to_string(static_cast<long long>(static_cast<std::uint32_t>(lines[i].segmentId())));
            entry.start = kiro::core::Location(lines[i].startP().x(), lines[i].startP().y(), 0.0);
            entry.end = kiro::core::Location(lines[i].endP().x(), lines[i].endP().y(), 0.0);
            layer->lines()[entry.name] = entry;  // a repeated id keeps the later line
        }
        return layer;
    }

    boost::shared_ptr<PoseMapLayer> fetchHomeDockLayer() {
        boost::optional<kiro::core::Pose> pose;
        if (request<boost::optional<kiro::core::Pose> >(
                [this](TeravineAsyncClient::Callback<boost::optional<kiro::core::Pose> > cb) {
                    client_->getHomePose(cb);
                },
                pose) != Received ||
            !pose) {
            return boost::shared_ptr<PoseMapLayer>();
        }
        boost::shared_ptr<PoseMapLayer> layer = boost::make_shared<PoseMapLayer>();
        layer->setType(kPoseMapLayerType);
        layer->setUsage("home_dock_pose");
        PoseEntry entry;
        entry.name = "home_dock";
        entry.pose = *pose;
        layer->poses()["home_dock"] = entry;
        return layer;
    }

    boost::shared_ptr<PoseMapLayer> fetchPointsOfInterestLayer() {
        std::map<std::string, PoseEntry> pois;
        if (request<std::map<std::string, PoseEntry> >(
                [this](TeravineAsyncClient::Callback<std::map<std::string, PoseEntry> > cb) {
                    client_->getPois(cb);
                },
                pois) != Received) {
            return boost::shared_ptr<PoseMapLayer>();
        }
        boost::shared_ptr<PoseMapLayer> layer = boost::make_shared<PoseMapLayer>();
        layer->setType(kPoseMapLayerType);
        layer->setUsage("point_of_interest");
        // An empty reply still produces a layer, with no poses.
        layer->poses().swap(pois);
        return layer;
    }

    bool getSupportedMapKinds(std::vector<lp::MapKind>& kinds) {
        // Clearing first means a failed request leaves kinds empty before the caller substitutes
        // the UWB default.
        kinds.clear();
        return request<std::vector<lp::MapKind> >(
                   [this](TeravineAsyncClient::Callback<std::vector<lp::MapKind> > cb) {
                       client_->getMapKinds(cb);
                   },
                   kinds) == Received;
    }

    boost::shared_ptr<PointsMapLayer> fetchPointsMapLayer(const RectangleF& area) {
        const lp::PointsMap points =
            lp::PointsMap::fromMap(fetchMap(lp::MapTypePoints, lp::MapKindUwbMap, area));
        // A failed fetch gives a default Map, and the layer is dropped when the converted points
        // map reports invalid.
        if (!points.isValid()) return boost::shared_ptr<PointsMapLayer>();
        boost::shared_ptr<PointsMapLayer> layer = boost::make_shared<PointsMapLayer>();
        layer->setType(kPointsMapLayerType);
        layer->setUsage("pointsmap");
        layer->points().reserve(points.size());
        for (std::uint32_t i = 0; i < points.size(); ++i) layer->points().push_back(points.at(i));
        return layer;
    }

    boost::shared_ptr<ImageFeaturesMapLayer> fetchImageFeaturesMapLayer(lp::MapKind kind,
                                                                        const std::string& usage,
                                                                        const RectangleF& area) {
        const lp::ImageFeaturesMap features =
            lp::ImageFeaturesMap::fromMap(fetchMap(lp::MapTypeImageFeatures, kind, area));
        if (!features.isValid()) return boost::shared_ptr<ImageFeaturesMapLayer>();
        boost::shared_ptr<ImageFeaturesMapLayer> layer = boost::make_shared<ImageFeaturesMapLayer>();
        layer->setType(kImageFeaturesMapLayerType);
        layer->setUsage(usage);
        // Copies the feature type from the converted map, which overwrites the "0" the constructor
        // wrote.
        layer->setFeatureType(features.getFeatureType());
        layer->featureObservations().reserve(features.size());
        for (std::uint32_t i = 0; i < features.size(); ++i)
            layer->featureObservations().push_back(features.at(i));
        return layer;
    }

    boost::shared_ptr<RectangleAreaMapLayer> fetchRectangleAreaMapLayer(const RectangleF& area) {
        const lp::RectangleAreaMap areas = lp::RectangleAreaMap::fromMap(
            fetchMap(lp::MapTypeRectangleArea, lp::MapKindRectangleAreaMap, area));
        if (!areas.isValid()) return boost::shared_ptr<RectangleAreaMapLayer>();
        boost::shared_ptr<RectangleAreaMapLayer> layer = boost::make_shared<RectangleAreaMapLayer>();
        // Layers built here always use the v2 rectangle-area type string.
        layer->setType(kRectangleAreaMapLayerType);
        layer->setUsage("rectangle_area");
        layer->setId(areas.getId());
        layer->areas().reserve(areas.size());
        for (std::uint32_t i = 0; i < areas.size(); ++i) layer->areas().push_back(areas.at(i));
        return layer;
    }

    // This member references the getter's shared pointer instead of copying it, so the run adds no
    // ownership of the client.
    const boost::shared_ptr<TeravineAsyncClient>& client_;
    ProgressCallback& progress_;
};

}  // namespace

// The base callback only stores the wait parameters. Its isCanceled always returns false and its
// onStep does nothing.
CompositeMapGetter::ProgressCallbackBase::ProgressCallbackBase(std::uint32_t retryCount,
                                                               std::uint32_t waitTimeoutMs)
    : retryCount_(retryCount), waitTimeoutMs_(waitTimeoutMs) {}

CompositeMapGetter::ProgressCallbackBase::~ProgressCallbackBase() {}

bool CompositeMapGetter::ProgressCallbackBase::isCanceled() {
    return false;
}

void CompositeMapGetter::ProgressCallbackBase::getWaitParameters(std::uint32_t& retryCount,
                                                                 std::uint32_t& waitTimeoutMs) {
    retryCount = retryCount_;
    waitTimeoutMs = waitTimeoutMs_;
}

void CompositeMapGetter::ProgressCallbackBase::onStep(const std::string& step) {
    (void)step;
}

// Used whenever no callback is given: 300 waits of 100 ms each, which is 30 s per request.
CompositeMapGetter::ProgressCallbackBase CompositeMapGetter::defaultProgressCallback(300, 100);

CompositeMapGetter::CompositeMapGetter(const boost::shared_ptr<detail::TeravineAsyncClient>& client,
                                       ProgressCallbackBase* progressCb)
    : client_(client), progressCb_(progressCb ? progressCb : &defaultProgressCallback) {}

CompositeMapGetter::~CompositeMapGetter() {
    progressCb_ = &defaultProgressCallback;
}

boost::shared_ptr<CompositeMap> CompositeMapGetter::getCompositeMap() {
    // Each call makes a fresh run, but all calls share the same callback object.
    GetterRun run(client_, *progressCb_);
    return run.run();
}

boost::shared_ptr<CompositeMap> CompositeMapGetter::tryGetCompositeMap(std::string& error) {
    error.clear();
    try {
        boost::shared_ptr<CompositeMap> map = getCompositeMap();
        // A null map without an exception can only come from a cancel, which is reported as
        // "canceled.".
        if (!map) error = "canceled.";
        return map;
    } catch (const std::exception& e) {
        // This covers the connection timeout and any other exception from the run. The caller gets
        // a null map with the message.
        error = e.what();
    } catch (...) {
        error = "unknown exception.";
    }
    return boost::shared_ptr<CompositeMap>();
}

}  // namespace objects
}  // namespace robot_platforms
}  // namespace kiro
