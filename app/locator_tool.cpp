#include "locator_tool.h"

#include <chrono>
#include <cmath>
#include <iostream>
#include <thread>
#include <vector>

#include "kiro/robot_platforms/exceptions.h"
#include "kiro/robot_platforms/objects/composite_map_reader.h"
#include "robot_endpoint.h"

namespace kiro {
namespace app {

namespace {

const int C_CONNECT_TIMEOUT_MS = 10000;
const int C_LASER_PASSES = 10;
const int C_QUALITY_READS = 10;
const int C_MAX_RETRIES = 5;
const double C_AGREEMENT_BOUND = 1.0;
const double C_PASS_START_MINIMUM = 10000.0;
const std::chrono::milliseconds C_PAUSE(100);
const char* const C_MAP_EXTENSION = ".pxqr";

// Console texts in the GBK code page, written as bytes.
const char* const C_TEXT_MAP_LOCALIZATION_STATE =
    "\xb5\xb1\xc7\xb0\xb5\xd8\xcd\xbc\xb6\xa8\xce\xbb\xbf\xaa\xb9\xd8\xd7\xb4\xcc\xac\xce\xbb\xa3\xba";
const char* const C_TEXT_NO_TARGET =
    "\xb5\xb1\xc7\xb0\xb5\xd8\xcd\xbc\xce\xde\xc4\xbf\xb5\xc4\xb5\xe3\xc7\xeb\xc9\xe8\xd6\xc3\xa3\xa1\xa3\xa1"
    "\xa3\xa1";

void pause100ms() {
    std::this_thread::sleep_for(C_PAUSE);
}

}  // namespace

LocatorTool::LocatorTool()
    : robotAddress(defaultRobotEndpoint().address), robotPort_(defaultRobotEndpoint().port) {}

LocatorTool::LocatorTool(const std::string& address, int port) : robotAddress(address), robotPort_(port) {}

int LocatorTool::connect() {
    std::cout << "Connecting Morla @ " << robotAddress << "..." << std::endl;
    try {
        platform = kiro::robot_platforms::TeravineCorePlatform::connect(robotAddress, robotPort_,
                                                                        C_CONNECT_TIMEOUT_MS);
        const std::string sdkVersion = platform.getSDKVersion();
        std::cout << "SDK Version: " << sdkVersion << std::endl;
        const std::string morlaVersion = platform.getMorlaVersion();
        std::cout << "Morla Version: " << morlaVersion << std::endl;
        platform.setMapUpdate(false, kiro::features::location_provider::MapKind(0));
    } catch (const kiro::robot_platforms::ConnectionTimeOutException& e) {
        std::cout << e.what() << std::endl;
        return -1;
    } catch (const kiro::robot_platforms::ConnectionFailException& e) {
        std::cout << e.what() << std::endl;
        return -1;
    }
    return 0;
}

double LocatorTool::measureLaserDistance() {
    std::vector<double> minima;
    for (int pass = 0; pass < C_LASER_PASSES; ++pass) {
        const kiro::features::system_resource::LaserScan scan = platform.getLaserScan();
        double minimum = C_PASS_START_MINIMUM;
        for (const kiro::core::LaserPoint& point : scan.getLaserPoints()) {
            if (!point.valid()) continue;
            const float a = static_cast<float>(point.angle());
            const float d = static_cast<float>(point.distance());
            // Frame of 1500 x 1500 pixels at 10 mm, robot at (600, 600), y pointing ahead.
            const float fx = 600.0f - std::sin(a) * (d * 1000.0f) / 10.0f;
            const float fy = std::cos(a) * (d * 1000.0f) / 10.0f + 600.0f;
            // Points whose pixel cannot be represented lie far outside the window.
            if (!std::isfinite(fx) || !std::isfinite(fy) || std::fabs(fx) > 1e9f || std::fabs(fy) > 1e9f)
                continue;
            const int x = static_cast<int>(fx);
            const int y = static_cast<int>(fy);
            if (200 <= x && x < 600 && 600 <= y && y < 1500) {
                const float forward = std::cos(a) * d;
                if (minimum > forward) minimum = forward;
            }
        }
        minima.push_back(minimum);
        pause100ms();
    }
    double sum = 0.0;
    for (double m : minima) sum += m;
    return sum / C_LASER_PASSES;
}

double LocatorTool::runRelocalizationTest(std::string mapBaseName, std::string targetName) {
    mapPath = mapBaseName + C_MAP_EXTENSION;
    loadCompositeMap(mapPath);
    relocalizeAtTarget(mapBaseName, targetName);
    SampleResult r1 = sampleBestLocation(targetName);
    SampleResult r2 = sampleBestLocation(targetName);
    int retries = 0;
    SampleResult best;
    for (;;) {
        best = r1.quality > r2.quality ? r1 : r2;
        std::cout << "best_dis:" << best.distance << std::endl;
        if (std::fabs(r1.distance - r2.distance) < C_AGREEMENT_BOUND || retries >= C_MAX_RETRIES) break;
        r1 = best;
        r2 = sampleBestLocation(targetName);
        std::cout << "res2_dis:" << best.distance << std::endl;
        ++retries;
    }
    std::cout << "final_dis:" << best.distance << std::endl;
    return best.distance;
}

bool LocatorTool::loadCompositeMap(std::string path) {
    namespace objects = kiro::robot_platforms::objects;
    std::string error;
    objects::CompositeMapReader reader;
    mapState.map = reader.loadFile(error, path);
    if (!mapState.map) return false;
    for (const boost::shared_ptr<objects::MapLayer>& layer : mapState.map->maps()) {
        std::cout << "Layer Usage : " << layer->usage() << std::endl;
        if (layer->type() == objects::kGridMapLayerType) {
            const auto grid = boost::dynamic_pointer_cast<objects::GridMapLayer>(layer);
            if (!grid) {
                std::cout << std::endl;
                continue;
            }
            std::cout << "Map Position : (" << grid->getOrigin().x() << " , " << grid->getOrigin().y() << ")"
                      << std::endl;
            std::cout << "Map Resolution : (" << grid->getResolution().x() << " , "
                      << grid->getResolution().y() << ")" << std::endl;
            std::cout << "Map Dimension: (" << grid->getDimension().x() << " , " << grid->getDimension().y()
                      << ")" << std::endl;
            std::cout << std::endl << std::endl;
        } else if (layer->type() == objects::kPoseMapLayerType) {
            const auto poses = boost::dynamic_pointer_cast<objects::PoseMapLayer>(layer);
            if (!poses) continue;
            for (const auto& entry : poses->poses()) {
                const kiro::core::Pose& pose = entry.second.pose;
                mapState.targets[entry.first] = pose;
                std::cout << entry.first << std::endl;
                mapState.targetAreas[entry.first] = kiro::core::RectangleF(
                    static_cast<float>(pose.x() - 0.5), static_cast<float>(pose.y() + 0.25), 1.0f, 0.5f);
            }
        } else {
            std::cout << std::endl;
        }
    }
    computeZoneVector();
    return true;
}

void LocatorTool::computeZoneVector() {
    auto& targets = mapState.targets;
    const bool hasZ1 = targets.count("z1") != 0;
    const bool hasZ2 = targets.count("z2") != 0;
    if (hasZ1 && hasZ2) {
        mapState.zoneVector = kiro::core::Point(static_cast<float>(targets["z2"].x() - targets["z1"].x()),
                                                static_cast<float>(targets["z2"].y() - targets["z1"].y()));
    } else if (hasZ1) {
        mapState.zoneVector =
            kiro::core::Point(static_cast<float>(targets["z1"].x()), static_cast<float>(targets["z1"].y()));
    } else {
        // A missing "z2" reads as a pose at the origin and stays a target from now on.
        const kiro::core::Pose& z2 = targets["z2"];
        mapState.zoneVector = kiro::core::Point(static_cast<float>(z2.x()), static_cast<float>(z2.y()));
    }
}

bool LocatorTool::relocalizeAtTarget(std::string /*mapBaseName*/, std::string targetName) {
    if (mapState.map && mapState.targets.count(targetName) != 0) {
        platform.setCompositeMap(*mapState.map, mapState.targets[targetName]);
        std::cout << C_TEXT_MAP_LOCALIZATION_STATE << (platform.getMapLocalization() ? 1 : 0) << std::endl;
        return true;
    }
    std::cout << C_TEXT_NO_TARGET << std::endl;
    return false;
}

SampleResult LocatorTool::sampleBestLocation(std::string targetName) {
    const bool known = mapState.targets.count(targetName) != 0;
    const kiro::core::RectangleF area =
        known ? mapState.targetAreas[targetName] : kiro::core::RectangleF(0, 0, 0, 0);
    const kiro::features::motion_planner::RecoverLocalizationOptions options(boost::none, boost::none);
    kiro::actions::MoveAction action = platform.recoverLocalization(area, options);
    action.waitUntilDone();

    LocationWithValue record;
    int bestQuality = 0;
    for (int i = 0; i < C_QUALITY_READS; ++i) {
        const int quality = platform.getLocalizationQuality();
        if (quality > bestQuality) {
            record.location = platform.getLocation();
            bestQuality = platform.getLocalizationQuality();
            record.value = bestQuality;
            std::cout << "get_location:" << record.location.x() << "," << record.location.y() << ","
                      << bestQuality << std::endl;
            pause100ms();
        }
    }
    std::cout << "best_location:" << record.location.x() << "," << record.location.y() << "," << bestQuality
              << std::endl;
    bestLocation = record;

    SampleResult result;
    if (known) {
        result.distance = static_cast<double>(distanceToTarget(targetName));
        result.quality = bestLocation.value;
        std::cout << result.distance << std::endl;
    } else {
        result.distance = -1.0;
        result.quality = 0;
    }
    return result;
}

float LocatorTool::distanceToTarget(std::string targetName) {
    const kiro::core::Location& target = mapState.targets[targetName].location();
    const float d = static_cast<float>(bestLocation.location.distanceTo(target));
    const float vx = static_cast<float>(target.x() - bestLocation.location.x());
    const float vy = static_cast<float>(target.y() - bestLocation.location.y());
    if (vx * mapState.zoneVector.x() + vy * mapState.zoneVector.y() > 0) return d;
    return -d;
}

}  // namespace app
}  // namespace kiro
