#pragma once
// The console tool's object: one robot, one connection, one measurement per run.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>
#include <opencv2/core.hpp>

#include "kiro/core/location.h"
#include "kiro/core/point.h"
#include "kiro/core/pose.h"
#include "kiro/core/rectangle.h"
#include "kiro/features/location_provider/map.h"
#include "kiro/robot_platforms/objects/composite_map.h"
#include "kiro/robot_platforms/teravine_core_platform.h"

namespace kiro {
namespace app {

/// A location with the localization quality at which it was read.
struct LocationWithValue {
    kiro::core::Location location;
    std::int32_t value = 0;
};

/// One sampling run: signed distance to the target (-1.0 when the map names no such target) and
/// the quality of the location it was taken from.
struct SampleResult {
    double distance = 0.0;
    std::int32_t quality = 0;
};

class LocatorTool {
public:
    struct MapState {
        boost::shared_ptr<kiro::robot_platforms::objects::CompositeMap> map;
        std::map<std::string, kiro::core::Pose> targets;
        std::map<std::string, kiro::core::RectangleF> targetAreas;
        kiro::core::Point zoneVector;
    };

    /// Uses the tool's fixed robot address and port 1445.
    LocatorTool();
    /// Connects to `address`:`port` instead (the loopback seam of tests and demos).
    LocatorTool(const std::string& address, int port);

    /// Connects and prints the versions; stops map updating. 0 on success, -1 when the connection
    /// timed out or failed (the exception text is printed). Other exceptions pass through.
    int connect();

    /// Mean over ten laser passes of the smallest forward distance inside the window ahead (metres).
    /// Throws the platform's exceptions when a scan cannot be read.
    double measureLaserDistance();

    /// Loads `<mapBaseName>.pxqr`, uploads it with the target's pose, relocalizes and returns the best
    /// signed distance to the target (-1.0 when the map or target is missing). Throws the platform's
    /// exceptions; waits for the recovery action without a limit of its own.
    double runRelocalizationTest(std::string mapBaseName, std::string targetName);

    bool loadCompositeMap(std::string path);
    void computeZoneVector();
    bool relocalizeAtTarget(std::string mapBaseName, std::string targetName);
    SampleResult sampleBestLocation(std::string targetName);
    float distanceToTarget(std::string targetName);

    // ---- helpers that no mode calls -----------------------------------------------------------

    /// Reads the composite map of `robot`'s controller (one request per layer, each waiting up to
    /// about 30 s) and writes it to `path`, replacing an existing file only with a complete one.
    /// False when the file could not be written (the writer's text is not printed). Throws the
    /// exceptions of TeravineCorePlatform::getCompositeMap.
    bool saveCompositeMap(std::string path, kiro::robot_platforms::TeravineCorePlatform robot);

    /// Writes `<baseName>.bmp`: one grey pixel per map cell (cell byte + 128, modulo 256), map row 0
    /// at the bottom. False, with nothing written, for a null name, an empty handle, a map without
    /// cells, a map whose cell data does not hold exactly width x height bytes, or one too large for
    /// the file format; false also when the file could not be written (save_image's line on standard
    /// output says why).
    bool saveMapBitmap(const char* baseName, kiro::features::location_provider::Map map);

    /// Reads a picture in colour ("./model.bmp" when `picturePath` is empty) and returns its
    /// outline: element 0 is the picture's (columns, rows), the others are, in row-major order,
    /// the pixels whose blue channel is below 127 together with the lines joining a dark pixel to
    /// the previous one when they are more than one pixel apart. A picture that cannot be read gives
    /// the single element (0, 0).
    std::vector<cv::Point> drawModelImage(std::string picturePath);

    /// Finds the offset at which most points of `pattern` (in drawModelImage's form) fall on pixels
    /// below 127 of `picture` (8-bit, one channel) and returns those points moved by the offset.
    /// Offsets run over every placement of the pattern's extent inside the picture, x outer, y inner;
    /// ties keep the first. Points outside the picture never hit. Empty when nothing hits, when the
    /// pattern is empty or its extent is negative or larger than the picture. Throws
    /// std::invalid_argument when `picture` is not 8-bit with one channel.
    std::vector<cv::Point> matchPointPattern(std::vector<cv::Point> pattern, cv::Mat picture);

    std::string robotAddress;
    MapState mapState;
    kiro::robot_platforms::TeravineCorePlatform platform;  ///< empty until a connect succeeds
    LocationWithValue bestLocation;
    std::string mapPath;

private:
    int robotPort_;
};

}  // namespace app
}  // namespace kiro
