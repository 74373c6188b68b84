#pragma once
// Fixtures of the console tool's tests: controller replies built field by field (laser scans),
// composite map files written with the project's writer, and scripts of the fake controller for
// the tool's connection check and sampling runs.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <json/value.h>
#include <boost/make_shared.hpp>

#include "kiro/core/location.h"
#include "kiro/core/pose.h"
#include "kiro/core/rotation.h"
#include "kiro/features/location_provider/bitmap_map.h"
#include "kiro/robot_platforms/detail/objects/objects_json.h"
#include "kiro/robot_platforms/objects/composite_map.h"
#include "kiro/robot_platforms/objects/composite_map_writer.h"
#include "kiro/system/serialization/json_serialization.h"
#include "support/byte_builder.h"
#include "support/fake_controller.h"

namespace kiro {
namespace test {

/// One laser return as the controller sends it.
struct ScanPoint {
    float distance;
    float angle;
    bool valid;
};

/// Standard base64 with padding.
inline std::string base64(const std::vector<unsigned char>& bytes) {
    static const char* const kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    if (i + 1 == bytes.size()) {
        const unsigned v = bytes[i] << 16;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += "==";
    } else if (i + 2 == bytes.size()) {
        const unsigned v = (bytes[i] << 16) | (bytes[i + 1] << 8);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

/// A run-length block that holds `bytes` without any run: header "RLE", escape 0x81, switch 0x7F,
/// the length, then every byte as itself, except the escape byte, which goes as a run of one.
inline std::vector<unsigned char> rleBlock(const std::vector<unsigned char>& bytes) {
    ByteBuilder b;
    b.text("RLE").u8(0x81).u8(0x7F).u32(static_cast<std::uint32_t>(bytes.size()));
    for (unsigned char c : bytes) {
        if (c == 0x81)
            b.u8(0x81).u8(1).u8(0x81);
        else
            b.u8(c);
    }
    return b.bytes();
}

/// The raw point records: distance, angle (float32), valid byte, three bytes of padding.
inline std::vector<unsigned char> laserRecords(const std::vector<ScanPoint>& points) {
    ByteBuilder b;
    for (const ScanPoint& p : points) b.f32(p.distance).f32(p.angle).u8(p.valid ? 1 : 0).u8(0).u8(0).u8(0);
    return b.bytes();
}

/// The "getlaserscan" result for these points (laser pose at the origin).
inline Json::Value laserScanResult(const std::vector<ScanPoint>& points) {
    Json::Value result(Json::objectValue);
    result["laser_points"] = points.empty() ? std::string() : base64(rleBlock(laserRecords(points)));
    result["x"] = 0.0;
    result["y"] = 0.0;
    result["yaw"] = 0.0;
    return result;
}

/// A "getlaserscan" result whose point bytes are not whole records (13 bytes).
inline Json::Value laserScanResultWithBrokenRecords() {
    Json::Value result = laserScanResult({});
    std::vector<unsigned char> bytes = laserRecords({{1.0f, 0.5f, true}});
    bytes.push_back(0);
    result["laser_points"] = base64(rleBlock(bytes));
    return result;
}

inline Json::Value accepted() {
    Json::Value value(Json::objectValue);
    value["code"] = 1;
    return value;
}

/// Replies of the tool's connection step: versions and the map-update switch.
inline void scriptConnection(FakeController& fake, const std::string& morlaVersion = "4.2.0-r17") {
    Json::Value version(Json::objectValue);
    version["morla_version"] = morlaVersion;
    version["timestamp"] = 99;
    fake.on("getmorlaversion", FakeReply::result(version));
    fake.on("setupdate", FakeReply::result(accepted()));
}

/// Replies of the map upload and of the recovery action (final at the first status poll).
inline void scriptUploadAndRecovery(FakeController& fake) {
    for (const char* command : {"setpose", "setmapdata", "setpois", "sethomepose", "clearwalls", "addwalls"})
        fake.on(command, FakeReply::result(accepted()));
    Json::Value area(Json::objectValue);
    area["x"] = 0.0;
    area["y"] = 0.0;
    area["width"] = 0.2;
    area["height"] = 0.15;
    fake.on("getknownarea", FakeReply::result(area));
    kiro::features::location_provider::BitmapMap explore =
        kiro::features::location_provider::BitmapMap::create();
    explore.setMapData(0, 0, 2, 2, 0.05f, {0, 0, 0, 0}, 0);
    fake.on("getmapdata",
            FakeReply::result(
                kiro::system::serialization::toJson<kiro::features::location_provider::Map>(explore)));
    fake.on("getlocalization", FakeReply::result(Json::Value(true)));
    Json::Value action(Json::objectValue);
    action["id"] = 40;
    action["action_name"] = "RecoverLocalizationAction";
    action["action_type"] = 8;
    action["timestamp"] = 1;
    fake.on("recoverlocalization", FakeReply::result(action));
    Json::Value status(Json::objectValue);
    status["code"] = 2;
    fake.on("actionstatus", FakeReply::result(status));
}

/// One sampling run as the controller answers it: ten quality reads; each read that beats the best
/// so far is followed by a location read and a second quality read, answered in turn from `hits`.
struct SamplingRun {
    std::vector<int> reads;  ///< ten first readings
    struct Hit {
        double x, y;
        int secondRead;
    };
    std::vector<Hit> hits;

    /// A run whose first read improves (to `quality`, at (x, y)) and whose other reads do not.
    static SamplingRun single(int quality, double x, double y) {
        SamplingRun run;
        run.reads.assign(10, 0);
        run.reads[0] = quality;
        run.hits.push_back({x, y, quality});
        return run;
    }
};

/// Queues the replies of these runs, in the order the tool asks for them.
inline void queueSamplingRuns(FakeController& fake, const std::vector<SamplingRun>& runs) {
    for (const SamplingRun& run : runs) {
        int best = 0;
        std::size_t hit = 0;
        for (int q : run.reads) {
            fake.queue("getlocalizationquality", FakeReply::result(Json::Value(q)));
            if (q > best && hit < run.hits.size()) {
                Json::Value location(Json::objectValue);
                location["x"] = run.hits[hit].x;
                location["y"] = run.hits[hit].y;
                location["z"] = 0.0;
                fake.queue("getlocation", FakeReply::result(location));
                fake.queue("getlocalizationquality",
                           FakeReply::result(Json::Value(run.hits[hit].secondRead)));
                best = run.hits[hit].secondRead;
                ++hit;
            }
        }
    }
}

inline kiro::robot_platforms::objects::PoseEntry poseEntry(const std::string& name, double x, double y,
                                                           double yaw = 0.0) {
    kiro::robot_platforms::objects::PoseEntry entry;
    entry.name = name;
    entry.pose = kiro::core::Pose(kiro::core::Location(x, y, 0), kiro::core::Rotation(yaw, 0, 0));
    return entry;
}

/// A map with a small explore grid and one pose layer of points of interest holding `poses`.
inline kiro::robot_platforms::objects::CompositeMap siteMap(
    const std::vector<kiro::robot_platforms::objects::PoseEntry>& poses) {
    namespace obj = kiro::robot_platforms::objects;
    obj::CompositeMap map;
    auto grid = boost::make_shared<obj::GridMapLayer>();
    grid->setType(obj::kGridMapLayerType);
    grid->setUsage("explore");
    grid->setOrigin(kiro::core::Location(-1.5, 2.0, 0));
    grid->setDimension(Eigen::Vector2i(4, 3));
    grid->setResolution(Eigen::Vector2f(0.05f, 0.05f));
    grid->mapData() = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    map.maps().push_back(grid);
    auto targets = boost::make_shared<obj::PoseMapLayer>();
    targets->setType(obj::kPoseMapLayerType);
    targets->setUsage("point_of_interest");
    for (const obj::PoseEntry& entry : poses) targets->poses()[entry.name] = entry;
    map.maps().push_back(targets);
    return map;
}

/// Writes the map with the project's writer; returns false (with the writer's text) on failure.
inline bool writeMapFile(const std::string& path, const kiro::robot_platforms::objects::CompositeMap& map,
                         std::string& error) {
    kiro::robot_platforms::objects::CompositeMapWriter writer;
    return writer.saveFile(error, path, map);
}

}  // namespace test
}  // namespace kiro
