/*
 * Drives one robot through its platform connection to give a console measurement. One path
 * averages the nearest laser return in a window ahead. The other loads a composite map file,
 * records each pose-layer target with a search rectangle around it and a zone direction from
 * targets "z1" and "z2", uploads the map with one target's pose, then repeats recovery
 * localization and compares the signed distances to that target. connect() must succeed before any
 * platform call. loadCompositeMap fills mapState, which relocalizeAtTarget, sampleBestLocation and
 * distanceToTarget read. sampleBestLocation stores bestLocation, which distanceToTarget uses. The
 * bitmap and pattern helpers stand apart from the robot.
 */
#include "locator_tool.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <thread>
#include <vector>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "bitmap_image.h"
#include "kiro/robot_platforms/exceptions.h"
#include "kiro/robot_platforms/objects/composite_map_reader.h"
#include "kiro/robot_platforms/objects/composite_map_writer.h"
#include "robot_endpoint.h"

namespace kiro {
namespace app {

namespace {

// Connection timeout handed to the platform, in milliseconds.
const int C_CONNECT_TIMEOUT_MS = 10000;
const int C_LASER_PASSES = 10;
const int C_QUALITY_READS = 10;
const int C_MAX_RETRIES = 5;
// Two successive samples whose distances differ by less than this end the sampling loop.
const double C_AGREEMENT_BOUND = 1.0;
// A pass with no valid point in the window keeps this value, which then enters the mean. Nine
// passes at 1.0 plus one empty pass give (9 + 10000) / 10 = 1000.9.
const double C_PASS_START_MINIMUM = 10000.0;
const std::chrono::milliseconds C_PAUSE(100);
const char* const C_MAP_EXTENSION = ".pxqr";
const char* const C_BITMAP_EXTENSION = ".bmp";
const char* const C_DEFAULT_MODEL_PICTURE = "./model.bmp";
// Pixels below this value count as dark in the model picture (blue channel) and in a matched picture.
const int C_DARK_BELOW = 127;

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

// Only the timeout and failure exceptions become -1. Any exception from the version reads or
// setMapUpdate reaches the caller.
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
            // The guard above keeps both values within int range, so the cast truncates toward
            // zero without overflow.
            const int x = static_cast<int>(fx);
            const int y = static_cast<int>(fy);
            // The window covers pixel columns 200 to 599 and rows 600 to 1499: up to 4 m to the
            // side where sin(a) is positive, and 0 to 9 m ahead.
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
    // Every pass pushes exactly one minimum, so dividing by the pass count gives the mean.
    return sum / C_LASER_PASSES;
}

// A failed load leaves no map and no targets. relocalizeAtTarget then prints its notice, both
// samples give -1.0, their difference is 0, and the loop ends at once.
double LocatorTool::runRelocalizationTest(std::string mapBaseName, std::string targetName) {
    mapPath = mapBaseName + C_MAP_EXTENSION;
    loadCompositeMap(mapPath);
    relocalizeAtTarget(mapBaseName, targetName);
    SampleResult r1 = sampleBestLocation(targetName);
    SampleResult r2 = sampleBestLocation(targetName);
    int retries = 0;
    SampleResult best;
    for (;;) {
        // The sample with the higher quality wins, and ties go to r2. Example: r1 (2.3, quality
        // 80) and r2 (3.9, quality 90) give best = r2. They differ by 1.6, so r2 becomes r1 and a
        // new r2 is drawn.
        best = r1.quality > r2.quality ? r1 : r2;
        std::cout << "best_dis:" << best.distance << std::endl;
        // At most C_MAX_RETRIES extra samples follow the first two, so a run takes no more than
        // seven samples.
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
    // On failure the reader puts its message in error, which is not printed, and the result is
    // null.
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
                // Targets with the same name, in one layer or across layers, overwrite earlier
                // ones, so the last one read wins.
                mapState.targets[entry.first] = pose;
                std::cout << entry.first << std::endl;
                // For a pose at (2, 3) this gives RectangleF(1.5, 3.25, 1.0, 0.5).
                mapState.targetAreas[entry.first] = kiro::core::RectangleF(
                    static_cast<float>(pose.x() - 0.5), static_cast<float>(pose.y() + 0.25), 1.0f, 0.5f);
            }
        } else {
            std::cout << std::endl;
        }
    }
    // Runs after every layer is read, so "z1" and "z2" may come from any pose layer.
    computeZoneVector();
    return true;
}

// With both targets the vector runs from z1 to z2: z1 (1, 0) and z2 (4, 0) give (3, 0). Otherwise
// the position of z1, or else of z2, is used as the vector. distanceToTarget only uses its
// direction for a sign.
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
    // The count check ensures that operator[] below finds an existing target and inserts nothing.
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
    // For an unknown target, recovery still runs with a zero-sized area, and the result is -1.0.
    const kiro::core::RectangleF area =
        known ? mapState.targetAreas[targetName] : kiro::core::RectangleF(0, 0, 0, 0);
    const kiro::features::motion_planner::RecoverLocalizationOptions options(boost::none, boost::none);
    kiro::actions::MoveAction action = platform.recoverLocalization(area, options);
    // Blocks until the recovery action ends. There is no timeout here.
    action.waitUntilDone();

    LocationWithValue record;
    int bestQuality = 0;
    // The location is taken only when the quality rises strictly above the best so far, and the
    // pause follows only such a rise. If no read exceeds 0, the default location with value 0 is
    // kept.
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
    // distanceToTarget reads this stored location, so it must be set before that call.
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
    // Callers pass only names present in targets. For any other name, operator[] would insert a
    // default pose.
    const kiro::core::Location& target = mapState.targets[targetName].location();
    const float d = static_cast<float>(bestLocation.location.distanceTo(target));
    const float vx = static_cast<float>(target.x() - bestLocation.location.x());
    const float vy = static_cast<float>(target.y() - bestLocation.location.y());
    // The sign is positive when the step from the location to the target points along zoneVector,
    // and negative otherwise, including at a right angle. Example: with zone (3, 0), location (1,
    // 1) and target (2, 1), the step is (1, 0), the dot product is 3, and the result is +1.
    if (vx * mapState.zoneVector.x() + vy * mapState.zoneVector.y() > 0) return d;
    return -d;
}

bool LocatorTool::saveCompositeMap(std::string path, kiro::robot_platforms::TeravineCorePlatform robot) {
    const kiro::robot_platforms::objects::CompositeMap map = robot.getCompositeMap();
    kiro::robot_platforms::objects::CompositeMapWriter writer;
    std::string error;
    // The writer's message in error is discarded. Only the boolean result reaches the caller.
    return writer.saveFile(error, path, map);
}

bool LocatorTool::saveMapBitmap(const char* baseName, kiro::features::location_provider::Map map) {
    if (baseName == nullptr || !map.isValid()) return false;
    const Eigen::Vector2i dimension = map.getMapDimension();
    const std::vector<std::uint8_t>& cells = map.getMapData();
    // The size comes from the controller: check it against the cells before allocating or indexing.
    const std::int64_t w = dimension.x();
    const std::int64_t h = dimension.y();
    // fits() bounds both sides to 31 bits first, so w * h cannot overflow int64 before it is
    // compared with the cell count.
    if (!bitmap_image::fits(w, h) || static_cast<std::uint64_t>(w * h) != cells.size()) return false;
    // A picture without pixels is no picture: most readers refuse such a file.
    if (cells.empty()) return false;

    const int width = static_cast<int>(w);
    const int height = static_cast<int>(h);
    bitmap_image image(width, height, bitmap_image::uncleared);  // every pixel is set below
    for (int i = 0; i < height; ++i) {
        const std::uint8_t* mapRow =
            &cells[static_cast<std::size_t>(height - i - 1) * static_cast<std::size_t>(width)];
        for (int j = 0; j < width; ++j) {
            // Examples: cell 0 gives 128, cell 127 gives 255, and cell 200 gives (200 + 128) % 256
            // = 72.
            const unsigned char v = static_cast<unsigned char>((mapRow[j] + 128) % 256);
            image.set_pixel(static_cast<unsigned int>(j), static_cast<unsigned int>(i), v, v, v);
        }
    }
    return image.save_image(std::string(baseName) + C_BITMAP_EXTENSION);
}

std::vector<cv::Point> LocatorTool::drawModelImage(std::string picturePath) {
    const cv::Mat picture =
        cv::imread(picturePath.empty() ? C_DEFAULT_MODEL_PICTURE : picturePath, cv::IMREAD_COLOR);
    // An unreadable picture gives an empty Mat, so both loops are skipped and only (0, 0) is
    // returned.
    cv::Mat canvas(picture.rows, picture.cols, CV_8UC1, cv::Scalar(255));
    std::vector<cv::Point> points;
    for (int i = 0; i < picture.rows; ++i) {
        const cv::Vec3b* row = picture.ptr<cv::Vec3b>(i);
        for (int j = 0; j < picture.cols; ++j) {
            // OpenCV stores colour pixels blue first, so index 0 is the blue channel.
            if (row[j][0] >= C_DARK_BELOW) continue;
            canvas.at<std::uint8_t>(i, j) = 0;
            // Joins a dark pixel to the previous one across a gap; the very first pair is not joined.
            if (points.size() > 1) {
                const cv::Point& last = points.back();
                if (std::abs(last.x - j) > 1 || std::abs(last.y - i) > 1)
                    cv::line(canvas, cv::Point(j, i), last, cv::Scalar(0), 1, cv::LINE_8, 0);
            }
            points.emplace_back(j, i);
        }
    }
    // The first list only served to find the previous dark pixel. The result is rebuilt from the
    // canvas, so it also holds the pixels the joining lines drew.
    points.clear();
    points.emplace_back(picture.cols, picture.rows);
    for (int i = 0; i < canvas.rows; ++i) {
        const std::uint8_t* row = canvas.ptr<std::uint8_t>(i);
        for (int j = 0; j < canvas.cols; ++j)
            if (row[j] == 0) points.emplace_back(j, i);
    }
    return points;
}

std::vector<cv::Point> LocatorTool::matchPointPattern(std::vector<cv::Point> pattern, cv::Mat picture) {
    if (picture.type() != CV_8UC1 || picture.dims > 2)
        throw std::invalid_argument("matchPointPattern: the picture must be 8-bit with one channel");
    std::vector<cv::Point> best;
    if (pattern.empty()) return best;
    // Element 0 is the extent, not a point. Both counting loops below start at index 1.
    const cv::Point extent = pattern[0];
    if (extent.x < 0 || extent.y < 0 || extent.x > picture.cols || extent.y > picture.rows) return best;

    // The points come from another picture: a point that falls outside this one never hits.
    auto hits = [&picture](const cv::Point& p, int dx, int dy) {
        const std::int64_t x = static_cast<std::int64_t>(p.x) + dx;
        const std::int64_t y = static_cast<std::int64_t>(p.y) + dy;
        return x >= 0 && y >= 0 && x < picture.cols && y < picture.rows &&
               picture.at<std::uint8_t>(static_cast<int>(y), static_cast<int>(x)) < C_DARK_BELOW;
    };
    std::size_t bestCount = 0;
    // For a 10 x 8 picture and extent (4, 3), i runs from 0 to 6 and j from 0 to 5, which gives 42
    // offsets. Each offset tests every pattern point.
    for (int i = 0; i <= picture.cols - extent.x; ++i) {
        for (int j = 0; j <= picture.rows - extent.y; ++j) {
            std::size_t count = 0;
            for (std::size_t k = 1; k < pattern.size(); ++k)
                if (hits(pattern[k], i, j)) ++count;
            // Only a strictly larger count replaces the best, so ties keep the earlier offset.
            // Since bestCount starts at 0, a pattern with no hits returns empty.
            if (count <= bestCount) continue;
            bestCount = count;
            best.clear();
            // The hit test is repeated only for an improving offset, to collect its points moved
            // by (i, j).
            for (std::size_t k = 1; k < pattern.size(); ++k)
                if (hits(pattern[k], i, j)) best.emplace_back(pattern[k].x + i, pattern[k].y + j);
        }
    }
    return best;
}

}  // namespace app
}  // namespace kiro
