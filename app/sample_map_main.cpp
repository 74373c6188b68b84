// Writes a small sample composite map for trying the console tool without a robot:
//
//   sample_map <path.pxqr>
//
// The map holds a 40 x 30 explore grid (5 cm cells, a walled room) and a points-of-interest layer
// with the target "dock_front" and the zone targets "z1" and "z2".
#include <cstdint>
#include <cstdio>
#include <string>

#include <boost/make_shared.hpp>

#include "kiro/core/location.h"
#include "kiro/core/pose.h"
#include "kiro/core/rotation.h"
#include "kiro/robot_platforms/objects/composite_map.h"
#include "kiro/robot_platforms/objects/composite_map_writer.h"

namespace {

namespace obj = kiro::robot_platforms::objects;

// Builds a named target pose at (x, y, 0) with `yaw` as the first Rotation argument and the other
// two at zero.
obj::PoseEntry target(const std::string& name, double x, double y, double yaw) {
    obj::PoseEntry entry;
    entry.name = name;
    entry.pose = kiro::core::Pose(kiro::core::Location(x, y, 0), kiro::core::Rotation(yaw, 0, 0));
    return entry;
}

// The grid is 40 x 30 cells at 0.05 m each, so it spans 2.0 m by 1.5 m from its origin.
obj::CompositeMap sampleMap() {
    const int width = 40;
    const int height = 30;
    obj::CompositeMap map;
    auto grid = boost::make_shared<obj::GridMapLayer>();
    grid->setType(obj::kGridMapLayerType);
    grid->setUsage("explore");
    grid->setOrigin(kiro::core::Location(-1.0, -1.0, 0));
    grid->setDimension(Eigen::Vector2i(width, height));
    grid->setResolution(Eigen::Vector2f(0.05f, 0.05f));
    // Sizes the cell vector to 1200 zeros first, so that the loop below can index every cell
    // directly.
    grid->mapData().assign(static_cast<std::size_t>(width * height), 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Border cells get 255 and inner cells 0. Cells are stored row by row at y * width +
            // x, so cell (3, 2) is at 83.
            const bool wall = x == 0 || y == 0 || x == width - 1 || y == height - 1;
            grid->mapData()[static_cast<std::size_t>(y * width + x)] = wall ? 255 : 0;
        }
    }
    map.maps().push_back(grid);

    auto targets = boost::make_shared<obj::PoseMapLayer>();
    targets->setType(obj::kPoseMapLayerType);
    targets->setUsage("point_of_interest");
    // Poses are keyed by name, so a repeated name would replace the earlier entry.
    for (const obj::PoseEntry& entry :
         {target("dock_front", 2.0, 1.0, 0.0), target("z1", 0.0, 0.0, 0.0), target("z2", 1.0, 0.0, 0.0)})
        targets->poses()[entry.name] = entry;
    map.maps().push_back(targets);
    return map;
}

}  // namespace

// Exits with 2 on wrong usage, 1 when the writer fails (with its message), and 0 on success.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <path.pxqr>\n", argv[0]);
        return 2;
    }
    std::string error;
    obj::CompositeMapWriter writer;
    if (!writer.saveFile(error, std::string(argv[1]), sampleMap())) {
        std::fprintf(stderr, "sample_map: %s\n", error.c_str());
        return 1;
    }
    // The printed description is fixed text, so it must be kept in step with sampleMap.
    std::printf("wrote %s: explore grid 40 x 30, targets dock_front (2, 1), z1 (0, 0), z2 (1, 0)\n", argv[1]);
    return 0;
}
