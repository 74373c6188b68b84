// Hostile sizes, windows, radii and coordinates for the grid operations: the operational map
// filter, the depth-image flattening, the cell queries and the points-map grid (built from fuzzed
// points, or from a controller's map reply as the composite map getter reads it) must refuse or
// finish quickly, never crash. scripts/fuzz.sh runs this target with a short per-input time limit,
// so an input that makes the work explode is a finding.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "kiro/algorithm/depth_camera_projection.h"
#include "kiro/algorithm/grid_cell_utils.h"
#include "kiro/algorithm/operational_map_filter.h"
#include "kiro/features/location_provider/bitmap_map.h"
#include "kiro/features/location_provider/points_map.h"
#include "kiro/robot_platforms/detail/objects/objects_json.h"
#include "kiro/system/util/cell_limits.h"

namespace {

void fuzzMapFilter(FuzzedDataProvider& in) {
    const int width = in.ConsumeIntegralInRange<int>(-4, 96);
    const int height = in.ConsumeIntegralInRange<int>(-4, 96);
    kiro::algorithm::OperationalMapFilterParameters p;
    p.windowSize = in.ConsumeIntegralInRange<int>(-2, 9);
    p.expandRadius = in.ConsumeFloatingPoint<float>();
    p.forcePurgeRadius = in.ConsumeFloatingPoint<float>();
    p.mode = in.ConsumeIntegralInRange<int>(0, 3);
    const float resolution = in.ConsumeFloatingPoint<float>();
    const float x = in.ConsumeFloatingPoint<float>(), y = in.ConsumeFloatingPoint<float>();
    std::vector<kiro::core::Line> lines(in.ConsumeIntegralInRange<std::size_t>(0, 12));
    for (auto& line : lines) {
        line = kiro::core::Line(
            kiro::core::Point(in.ConsumeFloatingPoint<float>(), in.ConsumeFloatingPoint<float>()),
            kiro::core::Point(in.ConsumeFloatingPoint<float>(), in.ConsumeFloatingPoint<float>()));
    }
    const std::size_t wanted = width > 0 && height > 0 ? static_cast<std::size_t>(width * height) : 0;
    std::vector<std::uint8_t> cells =
        in.ConsumeBytes<std::uint8_t>(wanted + in.ConsumeIntegralInRange<int>(0, 1));
    kiro::features::location_provider::BitmapMap map = kiro::features::location_provider::BitmapMap::create();
    map.setMapData(x, y, width, height, resolution, cells, 0);
    kiro::features::location_provider::Map handle = map;
    kiro::algorithm::filterOperationalMap(lines, handle, p);
}

void fuzzDepth(FuzzedDataProvider& in) {
    kiro::message::depth_camera::DepthCameraFrame frame;
    frame.minDepth = in.ConsumeFloatingPoint<float>();
    frame.maxDepth = in.ConsumeFloatingPoint<float>();
    frame.minVerticalAngle = in.ConsumeFloatingPoint<float>();
    frame.maxVerticalAngle = in.ConsumeFloatingPoint<float>();
    frame.minHorizontalAngle = in.ConsumeFloatingPoint<float>();
    frame.maxHorizontalAngle = in.ConsumeFloatingPoint<float>();
    frame.width = in.ConsumeIntegralInRange<int>(-2, 40);
    frame.height = in.ConsumeIntegralInRange<int>(-2, 40);
    frame.fx = in.ConsumeFloatingPoint<float>();
    frame.fy = in.ConsumeFloatingPoint<float>();
    frame.cx = in.ConsumeFloatingPoint<float>();
    frame.cy = in.ConsumeFloatingPoint<float>();
    kiro::message::depth_camera::DepthCameraTransformParameters p;
    p.enableUseMorphologyFilter = in.ConsumeBool();
    p.inversion = in.ConsumeBool();
    p.installationPose = kiro::core::Pose(
        kiro::core::Location(in.ConsumeFloatingPoint<double>(), in.ConsumeFloatingPoint<double>(),
                             in.ConsumeFloatingPoint<double>()),
        kiro::core::Rotation(in.ConsumeFloatingPoint<double>(), in.ConsumeFloatingPoint<double>(), 0.0));
    p.minFilterHeight = in.ConsumeFloatingPoint<float>();
    p.maxFilterHeight = in.ConsumeFloatingPoint<float>();
    const std::size_t count = in.ConsumeIntegralInRange<std::size_t>(0, 1700);
    for (std::size_t i = 0; i < count && in.remaining_bytes() > 0; ++i)
        frame.depth.push_back(in.ConsumeFloatingPoint<float>());
    std::vector<kiro::message::depth_camera::FlattenDepthCameraScanPoint> out;
    kiro::algorithm::flattenDepthCameraFrame(frame, out);
    kiro::algorithm::flattenDepthCameraFramePerColumn(frame, p, out);
    kiro::algorithm::flattenDepthCameraFrameByAngle(frame, p, out);
    kiro::algorithm::emitFlattenDepthCameraScan(out, p.installationPose);
}

void fuzzCells(FuzzedDataProvider& in) {
    using kiro::algorithm::GridCellHelper;
    const GridCellHelper grid(in.ConsumeFloatingPoint<float>(), in.ConsumeFloatingPoint<float>(),
                              in.ConsumeFloatingPoint<float>(), in.ConsumeIntegralInRange<int>(-2, 200),
                              in.ConsumeIntegralInRange<int>(-2, 200));
    const Eigen::Vector2f a(in.ConsumeFloatingPoint<float>(), in.ConsumeFloatingPoint<float>());
    const Eigen::Vector2f b(in.ConsumeFloatingPoint<float>(), in.ConsumeFloatingPoint<float>());
    const float r = in.ConsumeFloatingPoint<float>();
    std::vector<GridCellHelper::CellRowSegment> out;
    const GridCellHelper::OrientedCircleEndsBoundingArea capsule(a, b, r);
    grid.getCellsWithCenterInArea(capsule, out);
    grid.getCellsIntersectingArea(capsule, out);
    grid.getCellsIntersectingArea(GridCellHelper::AABB2D(a, b), out);
    grid.getCellsOnSegment(a, b, out);
}

// Reads the grid of a map the way the composite map getter does. A points map too large to
// render is refused with its own error; anything else thrown, or a grid that does not match its
// dimensions, is a finding.
void readGrid(const kiro::features::location_provider::Map& map) {
    try {
        const Eigen::Vector2f position = map.getMapPosition();
        (void)position;
        const Eigen::Vector2i dimension = map.getMapDimension();
        const std::size_t cells = map.getMapData().size();
        if (dimension.x() < 0 || dimension.y() < 0 ||
            cells != static_cast<std::size_t>(dimension.x()) * static_cast<std::size_t>(dimension.y()))
            std::abort();
    } catch (const std::runtime_error& e) {
        static const char kRefused[] = "points map too large to render";
        if (std::strncmp(e.what(), kRefused, sizeof kRefused - 1) != 0) std::abort();
    }
}

void fuzzPointsMap(FuzzedDataProvider& in) {
    using kiro::features::location_provider::PointsMap;
    PointsMap map = PointsMap::create(0);
    // Plausible values keep the grid to a few million cells, so the rendering itself gets
    // exercised quickly; arbitrary ones reach the refusals and the largest grids.
    const bool plausible = in.ConsumeBool();
    auto pick = [&](float lo, float hi) {
        return plausible ? in.ConsumeFloatingPointInRange<float>(lo, hi) : in.ConsumeFloatingPoint<float>();
    };
    const float resolution = pick(0.05f, 1.0f);
    map.getMapResolution() = Eigen::Vector2f(resolution, in.ConsumeBool() ? resolution : pick(0.05f, 1.0f));
    map.resize(in.ConsumeIntegralInRange<std::uint32_t>(0, 64));
    for (std::uint32_t i = 0; i < map.size() && in.remaining_bytes() > 0; ++i) {
        kiro::features::location_provider::PointPDF& p = map.at(i);
        p.location = kiro::core::Location(pick(-40.0f, 40.0f), pick(-40.0f, 40.0f),
                                          in.ConsumeBool() ? 0.0f : pick(-5.0f, 5.0f));
        p.circular_error_probability = pick(-1.0f, 50.0f);
    }
    readGrid(map);
}

void fuzzMapReply(FuzzedDataProvider& in) {
    namespace ser = kiro::system::serialization;
    const std::string text = in.ConsumeRemainingBytesAsString();
    Json::Value value;
    if (!ser::json::parse(text, value)) return;
    kiro::features::location_provider::Map map;
    try {
        map = ser::fromJson<kiro::features::location_provider::Map>(value);
    } catch (const std::exception&) {
        return;  // a refused reply
    }
    if (map.isValid()) readGrid(map);
}

}  // namespace

// Caps far below the defaults: every input, refused or rendered, stays well under the per-input
// time limit, while the refusals and the largest grids within the caps are still reached.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kiro::system::util::setMaxRenderCells(std::uint64_t(1) << 22);
    kiro::system::util::setMaxGridCells(std::uint64_t(1) << 24);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    switch (in.ConsumeIntegralInRange<int>(0, 4)) {
        case 0:
            fuzzMapFilter(in);
            break;
        case 1:
            fuzzDepth(in);
            break;
        case 2:
            fuzzCells(in);
            break;
        case 3:
            fuzzPointsMap(in);
            break;
        default:
            fuzzMapReply(in);
            break;
    }
    return 0;
}
