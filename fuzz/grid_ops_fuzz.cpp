// Hostile sizes, windows, radii and coordinates for the grid operations: the operational map
// filter, the depth-image flattening and the cell queries must refuse or finish, never crash.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <vector>

#include "kiro/algorithm/depth_camera_projection.h"
#include "kiro/algorithm/grid_cell_utils.h"
#include "kiro/algorithm/operational_map_filter.h"
#include "kiro/features/location_provider/bitmap_map.h"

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    switch (in.ConsumeIntegralInRange<int>(0, 2)) {
        case 0:
            fuzzMapFilter(in);
            break;
        case 1:
            fuzzDepth(in);
            break;
        default:
            fuzzCells(in);
            break;
    }
    return 0;
}
