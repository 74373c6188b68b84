// Feeds arbitrary text to the reply converters of the TCP client: the first byte picks the type,
// the rest is parsed as JSON and read with fromJson<T>. A reply may be refused with any
// std::exception (the client reports parse-invalid); anything else, a crash or a large allocation
// is a finding. An accepted value must also write back without throwing; a map reply must be
// refused by the read-back converter exactly when the map converter refuses it.
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>

#include "kiro/robot_platforms/detail/objects/map_read_back.h"
#include "kiro/robot_platforms/detail/objects/objects_json.h"

namespace {

namespace ser = kiro::system::serialization;

template <class T>
void readAndWrite(const Json::Value& value) {
    T object;
    try {
        object = ser::fromJson<T>(value);
    } catch (const std::exception&) {
        return;
    }
    try {
        const std::string text = ser::json::writeCompact(ser::toJson<T>(object));
        (void)text;
    } catch (const std::exception&) {
        std::abort();
    }
}

// The read-back of a map refuses exactly the replies the map converter refuses.
void readBackAgrees(const Json::Value& value) {
    bool map = true;
    bool readBack = true;
    try {
        (void)ser::fromJson<kiro::features::location_provider::Map>(value);
    } catch (const std::exception&) {
        map = false;
    }
    try {
        (void)ser::fromJson<kiro::robot_platforms::detail::objects::MapReadBack>(value);
    } catch (const std::exception&) {
        readBack = false;
    }
    if (map != readBack) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    Json::Value value;
    const char* text = reinterpret_cast<const char*>(data + 1);
    if (!ser::json::parse(text, text + size - 1, value)) return 0;
    switch (data[0] % 16) {
        case 0:
            readAndWrite<kiro::features::system_resource::LaserScan>(value);
            break;
        case 1:
            readAndWrite<kiro::core::Location>(value);
            break;
        case 2:
            readAndWrite<kiro::core::Pose>(value);
            break;
        case 3:
            readAndWrite<kiro::robot_platforms::detail::objects::MoveActionInfo>(value);
            break;
        case 4:
            readAndWrite<kiro::core::ActionStatus>(value);
            break;
        case 5:
            readAndWrite<kiro::robot_platforms::detail::objects::MapPackage>(value);
            break;
        case 6:
            readAndWrite<kiro::features::location_provider::Map>(value);
            readBackAgrees(value);
            break;
        case 7: {
            typedef boost::shared_ptr<kiro::robot_platforms::detail::TeravineTcpResponse> ResponsePtr;
            try {
                const ResponsePtr response = ser::fromJson<ResponsePtr>(value);
                if (response) (void)ser::toJson(response);
            } catch (const std::exception&) {
            }
            break;
        }
        case 8:
            readAndWrite<std::vector<kiro::features::artifact_provider::RectangleArea>>(value);
            break;
        case 9:
            readAndWrite<std::vector<kiro::core::Line>>(value);
            break;
        case 10:
            readAndWrite<kiro::features::system_resource::BaseHealthInfo>(value);
            break;
        case 11:
            readAndWrite<std::map<std::string, kiro::robot_platforms::objects::PoseEntry>>(value);
            break;
        case 12:
            readAndWrite<std::map<int, kiro::features::impact_sensor::ImpactSensorValue>>(value);
            break;
        case 13:
            readAndWrite<kiro::features::motion_planner::MoveOptions>(value);
            break;
        case 14:
            readAndWrite<std::vector<kiro::message::lidar::LidarScanPoint>>(value);
            break;
        default:
            readAndWrite<kiro::robot_platforms::detail::objects::CostmapData>(value);
            break;
    }
    return 0;
}
