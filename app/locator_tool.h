#pragma once
// The console tool's object: one robot, one connection, one measurement per run.
#include <cstdint>
#include <map>
#include <string>

#include <boost/shared_ptr.hpp>

#include "kiro/core/location.h"
#include "kiro/core/point.h"
#include "kiro/core/pose.h"
#include "kiro/core/rectangle.h"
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
