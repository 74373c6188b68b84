// Round trips of every wire object: JSON text in, object out, JSON text back. Each row's expected
// text is written by hand (exact keys, integer vs real forms, byte strings computed independently
// from the codec rules), so a renamed key or a changed number form fails here.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "kiro/robot_platforms/detail/objects/objects_json.h"

namespace {

namespace ser = kiro::system::serialization;
namespace lp = kiro::features::location_provider;
namespace mp = kiro::features::motion_planner;
namespace sr = kiro::features::system_resource;
namespace objs = kiro::robot_platforms::detail::objects;

// Request rows show that a missing "args" comes back as an explicit null. Response rows show that
// a request_id of 4294967295 (2^32 - 1, above signed 32-bit range) is kept intact.
typedef boost::shared_ptr<kiro::robot_platforms::detail::TeravineTcpRequest> RequestPtr;
typedef boost::shared_ptr<kiro::robot_platforms::detail::TeravineTcpResponse> ResponsePtr;
// ROW stops its type argument at the first comma, so map and pair types are given comma-free names
// here. PoseEntryMap rows show the map wrapped under a "payload" member, and a null payload coming
// back as null.
typedef std::map<std::string, kiro::robot_platforms::objects::PoseEntry> PoseEntryMap;
// Keys are JSON member names read as ints. The first rows show that a name that is not a number
// ("x1") is dropped while the other entries stay, and that a map left empty (from "[]" here) is
// written as null.
typedef std::map<int, kiro::features::impact_sensor::ImpactSensorValue> SensorValueMap;
// The Costmap row expects a different tile string than it feeds in. It therefore pins the form the
// writer chooses for the tile bytes, not a byte-for-byte copy of the input.
typedef kiro::robot_platforms::objects::detail::SparseGridMap2D<unsigned char> Costmap;
// Each pair is written as an object with "first" and "second" members, and an empty list stays
// "[]".
typedef std::vector<std::pair<kiro::core::Pose, kiro::core::Pose>> PosePairs;
// Values stay strings, and an empty string value is kept rather than dropped.
typedef std::map<std::string, std::string> StringMap;

// Runs one full cycle for type T: text to Json::Value, fromJson<T>, toJson<T>, then compact text.
// Conversion errors are not caught here; they leave as exceptions for the test loop to turn into
// text.
template <class T>
std::string roundTrip(const std::string& text) {
    Json::Value in;
    std::string error;
    // A fixture that is not valid JSON yields this message instead of a throw. The row then fails
    // as a plain mismatch that names the parse error.
    if (!ser::json::parse(text, in, &error)) return "unparsable fixture: " + error;
    // JsonCpp writes object members sorted by name, which is why every expected text lists its
    // keys alphabetically. A fixture written in another order cannot round-trip to itself.
    std::string out = ser::json::writeCompact(ser::toJson<T>(ser::fromJson<T>(in)));
    // Fixtures are single-line strings, so one trailing newline from the writer is dropped before
    // comparing. Any other whitespace would still count as a difference.
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

// One round-trip case. Rows of every type share one vector because each row carries its own
// roundTrip instantiation.
struct Row {
    // The type as written in the ROW call, stringized. It is used only in the trace message.
    const char* type;
    // roundTrip<T> for the row's type. It may throw, and callers catch std::exception.
    std::function<std::string(const std::string&)> run;
    std::string in;
    std::string expected;  // empty: same as in
};

// #T turns the type into the label text. __VA_ARGS__ supplies the input and expected strings in
// that order.
#define ROW(T, ...)                      \
    Row {                                \
#T, &roundTrip < T>, __VA_ARGS__ \
    }

// Fragments shared by several rows.
const std::string P = R"({"pitch":0.0,"roll":0.125,"x":1.0,"y":-2.0,"yaw":0.5,"z":0.0})";
// An all-zero pose. Rows that leave out a pose (ImpactSensorInfo, RectangleArea defaults) expect
// it written back as this zero pose.
const std::string P0 = R"({"pitch":0.0,"roll":0.0,"x":0.0,"y":0.0,"yaw":0.0,"z":0.0})";
// A rectangle given by start, end and half width. It is shared by the artifact rows and the
// RectangleAreaMap rows.
const std::string RECT = R"({"ex":1.0,"ey":0.0,"halfwidth":0.5,"sx":0.0,"sy":0.0})";
// The expected form of the sr::BaseError row, whose input has componentErrorCode 70000 and no
// device id or type. 70000 - 65536 = 4464, so only the low 16 bits survive. The two missing
// members come back as -1, and errorCode 4000000000 stays above signed 32-bit range.
const std::string BASE_ERROR =
    R"({"component":2,"componentErrorCode":4464,"componentErrorDeviceId":-1,"componentErrorType":-1,)"
    R"("errorCode":4000000000,"id":1,"level":3,"message":"hot"})";
// The closing brace is left off on purpose. Each row appends "timestamp", "type" or just "}" to
// complete the object.
const std::string BITMAP =
    R"({"dimension_x":3,"dimension_y":2,"map_data":"UkxFgX8GAAAAAQIDBAUG","real_x":1.5,"real_y":-2.0,"resolution":0.25)";
// A complete point object. It is reused inside "points" arrays of maps to check that nested items
// keep their tags and location.
const std::string POINT_PDF =
    R"({"circular_error_probability":0.5,"id":1,"location":{"x":1.0,"y":2.0,"z":0.0},"tags":["a","b"]})";
// Type 0 pairs with usage "maintenance_area" and null metadata. A later row feeding only type 0
// expects exactly these two members back.
const std::string AREA_MAINTENANCE =
    R"({"id":2,"metadata":null,"rect":)" + RECT + R"(,"type":0,"usage":"maintenance_area"})";
// A byte string used as the "points" of a type-2 map. The row expects it, and the string
// timestamp, back unchanged.
const std::string IFM_ONE = "UkxFgX9KAAAAAYEDAAmBBwABgQMAA4EJAPA/gQcAQIEOAOA/gQYAwD+BBgDQPwKBAwCquw==";

// Built anew on each call. Groups follow the header's order, and each row lists input then
// expected output, with "" meaning identical. Behaviour pinned in the groups below includes:
// "partially" is cleared for type-0 packages but kept for type 1; a zero-size area is dropped; an
// unknown map type 9 comes back as 0; wrong-typed MoveOptions fields vanish; and
// board_temperature10 457 and -457 become 450 and -450, cut toward zero to a multiple of ten.
std::vector<Row> rows() {
    return {
        // Byte arrays, lidar points and the small core records.
        ROW(std::vector<unsigned char>, R"("UkxFgX8DAAAAAQID")", ""),
        ROW(std::vector<unsigned char>, R"("UkxFgX8tAQAAgf8HgS0HgQB/gQ==")",
            ""),  // runs, then the escape byte itself
        ROW(std::vector<unsigned char>, R"("")", ""),
        ROW(std::vector<kiro::message::lidar::LidarScanPoint>, R"("AwAAAAUAAAA/AACAPwAAwD8AAABAAABAQA==")",
            ""),
        ROW(std::vector<kiro::message::lidar::LidarScanPoint>, R"("AAAAAA==")", ""),
        ROW(kiro::core::ImuVectorsData,
            R"({"acc":{"x":1.0,"y":0.0,"z":0.0},"compass":{"x":0.0,"y":0.0,"z":0.5},)"
            R"("gyro":{"x":0.0,"y":-1.0,"z":0.0},"gyroIntegral":{"x":0.25,"y":0.0,"z":0.0}})",
            ""),
        ROW(kiro::core::SensorDistanceData,
            R"({"dist":1.5,"pose":)" + P + R"(,"sensor_id":4000000000,"sensor_type":"sonar","valid":true})",
            ""),
        ROW(kiro::message::base::MovementEstimation,
            R"({"angularDifference":-0.25,"positionDifference":{"x":0.5,"y":1.0}})", ""),
        ROW(kiro::core::MovementSpeed, R"({"angularSpeed":0.5,"linearSpeed":{"x":1.0,"y":0.0}})", ""),
        ROW(kiro::core::PoseWithLength, R"({"length":2.5,"pose":)" + P + "}", ""),
        ROW(kiro::core::TypedSegmentData, R"({"end":{"x":1.0,"y":1.0},"start":{"x":0.0,"y":0.0},"type":-3})",
            ""),
        ROW(kiro::core::TaskAreasData,
            R"({"areas":[{"height":2.0,"width":1.0,"x":0.5,"y":0.0}],"indexes":[{"x":1,"y":-2}],"task":"mop"})",
            ""),

        // Request, response, map package and maps.
        ROW(RequestPtr, R"({"args":{"id":3},"command":"actionstatus"})", ""),
        ROW(RequestPtr, R"({"command":"getlocation"})", R"({"args":null,"command":"getlocation"})"),
        ROW(ResponsePtr, R"({"request_id":4294967295,"result":{"code":0}})", ""),
        ROW(objs::MapPackage, R"({"kind":0,"type":0})", R"({"kind":0,"partially":false,"type":0})"),
        ROW(objs::MapPackage,
            R"({"area":{"height":2.0,"width":1.0,"x":0.0,"y":0.5},"kind":0,"partially":true,"type":0})",
            R"({"area":{"height":2.0,"width":1.0,"x":0.0,"y":0.5},"kind":0,"partially":false,"type":0})"),
        ROW(objs::MapPackage, R"({"kind":20,"map":{"points":[],"type":1},"partially":true,"type":1})", ""),
        ROW(objs::MapPackage, R"({"area":{"height":0.0,"width":0.0,"x":5.0,"y":5.0},"kind":0,"type":0})",
            R"({"kind":0,"partially":false,"type":0})"),
        ROW(objs::MapPackage,
            R"({"area":{"height":2.0,"width":1.0,"x":0.0,"y":0.0},"kind":0,"map":)" + BITMAP +
                R"(},"type":0})",
            R"({"kind":0,"map":)" + BITMAP + R"(,"type":0},"partially":false,"type":0})"),
        ROW(lp::Map, BITMAP + R"(,"timestamp":5,"type":0})", BITMAP + R"(,"type":0})"),
        ROW(lp::Map, BITMAP + "}", BITMAP + R"(,"type":0})"),
        ROW(lp::Map, BITMAP + R"(,"type":9})", BITMAP + R"(,"type":0})"),
        ROW(lp::Map, R"({"points":[)" + POINT_PDF + R"(],"timestamp":3,"type":1})",
            R"({"points":[)" + POINT_PDF + R"(],"type":1})"),
        ROW(lp::Map, R"({"points":")" + IFM_ONE + R"(","timestamp":"9","type":2})", ""),
        ROW(lp::Map,
            R"({"areas":[)" + AREA_MAINTENANCE + R"(],"id":"m1","timestamp":"12345678901","type":3})", ""),
        ROW(lp::BitmapMap, BITMAP + R"(,"timestamp":5})", BITMAP + "}"),
        ROW(lp::BitmapMap,
            R"({"dimension_x":0,"dimension_y":0,"map_data":"","real_x":0.0,"real_y":0.0,"resolution":0.0})",
            ""),
        ROW(lp::PointsMap, R"({"points":{"a":1},"timestamp":3})", R"({"points":[]})"),
        ROW(lp::PointPDF, POINT_PDF, ""),
        ROW(lp::ImageFeaturesMap, R"({"points":"UkxFgX8QAAAAAYEDAAmBCwA=","timestamp":"9"})", ""),
        ROW(lp::RectangleAreaMap,
            R"({"areas":[)" + AREA_MAINTENANCE + R"(,{"id":3,"rect":)" + RECT +
                R"(,"usage":"garden"}],"id":"","timestamp":"-1"})",
            R"({"areas":[)" + AREA_MAINTENANCE + R"(],"id":"","timestamp":"-1"})"),
        ROW(lp::MapType, "3", ""),
        ROW(lp::MapKind, "80", ""),

        // Motion and action records.
        ROW(mp::MoveOptions,
            R"({"fail_retry_count":2,"flags":["appending","milestone","only_use_global_costmap"],"speed_ratio":0.5})",
            ""),
        ROW(mp::MoveOptions, R"({"flags":["precise","nope",5]})",
            R"({"fail_retry_count":0,"flags":["precise"]})"),
        ROW(mp::MoveOptions, R"({"fail_retry_count":2.5,"flags":"precise","speed_ratio":"fast"})",
            R"({"flags":[]})"),
        ROW(mp::RecoverLocalizationOptions, R"({"max_recover_time":30,"recover_movement_type":"RotateOnly"})",
            ""),
        ROW(mp::RecoverLocalizationOptions, "{}", "null"),
        ROW(mp::RecoverLocalizationOptions, R"({"recover_movement_type":"Spin"})",
            R"({"recover_movement_type":"Unknown"})"),
        ROW(mp::GoHomeFlag, R"("no_dock")", ""),
        ROW(objs::MoveActionInfo,
            R"({"action_name":"MoveAction","action_type":1,"id":42,"timestamp":4294967295})", ""),
        ROW(kiro::core::ActionStatus, R"({"code":4})", ""),
        ROW(mp::Path, R"({"path_points":[[1.25,5.75],[0.0,-1.5]]})", ""),
        ROW(mp::Path, R"({"path_points":null})", ""),
        ROW(mp::RemotePathFinderResult,
            R"({"path_points":[[1.25,0.5]],"result_type":"RemotePathFinderResultTypeCancled"})", ""),
        ROW(mp::RemotePathFinderResult, R"({"result_type":"RemotePathFinderResultTypeCanceled"})",
            R"({"path_points":null,"result_type":"RemotePathFinderResultTypeUnknown"})"),
        ROW(kiro::features::Region,
            R"({"id":9,"label":"kitchen","number":3,"points":[{"x":0.0,"y":0.0},{"x":1.0,"y":0.0},{"x":1.0,"y":1.0},)"
            R"({"x":0.0,"y":1.0}],"rad":0.5,"type":2})",
            ""),
        ROW(objs::EyeshotMapData,
            R"({"eyeshot_map":)" + BITMAP + R"(},"map_pose":)" + P + R"(,"map_robot_pose":)" + P + "}", ""),
        ROW(objs::EyeshotMapData, R"({"eyeshot_map":)" + BITMAP + R"(},"map_robot_pose":)" + P + "}",
            R"({"eyeshot_map":)" + BITMAP + R"(},"map_pose":)" + P + R"(,"map_robot_pose":)" + P + "}"),
        ROW(Costmap, R"({"resolution":0.25,"tiles":[{"tile":"UkxFgX8KAAAAgQoF","x":-1,"y":2}]})",
            R"({"resolution":0.25,"tiles":[{"tile":"UkxFgX8ABAAAgQoFgf8Agf8Agf8AgfkA","x":-1,"y":2}]})"),
        ROW(objs::CostmapData,
            R"({"costmap":{"resolution":0.25,"tiles":[]},"pose":)" + P0 +
                R"(,"valid_boundary":{"height":4,"width":3,"x":1,"y":2}})",
            ""),
        ROW(objs::TrajectoryData, R"({"best_trajectory":[[1.0,2.0]],"trajectorys":[[0.5,0.5],[1.0,2.0]]})",
            ""),

        // Artifacts and pose entries.
        ROW(kiro::features::artifact_provider::ArtifactUsage, R"("forbidden_area")", ""),
        ROW(kiro::features::artifact_provider::RectangleArea, AREA_MAINTENANCE, ""),
        ROW(kiro::features::artifact_provider::RectangleArea,
            R"({"id":5,"metadata":{"rectangle_area_type":"7\n"},"rect":)" + RECT +
                R"(,"type":7,"usage":"schedule_area"})",
            ""),
        ROW(kiro::features::artifact_provider::RectangleArea, R"({"id":5,"rect":)" + RECT + R"(,"type":7})",
            R"({"id":5,"metadata":{"rectangle_area_type":"7\n"},"rect":)" + RECT +
                R"(,"type":7,"usage":"schedule_area"})"),
        ROW(kiro::features::artifact_provider::RectangleArea, R"({"id":5,"rect":)" + RECT + R"(,"type":0})",
            R"({"id":5,"metadata":null,"rect":)" + RECT + R"(,"type":0,"usage":"maintenance_area"})"),
        ROW(kiro::features::artifact_provider::RectangleArea,
            R"({"id":5,"metadata":null,"rect":)" + RECT + R"(,"usage":"schedule_area"})", ""),
        ROW(kiro::features::artifact_provider::RectangleArea,
            R"({"id":5,"metadata":{"k":"v"},"rect":)" + RECT + R"(,"type":0,"usage":"forbidden_area"})",
            R"({"id":5,"metadata":{"k":"v"},"rect":)" + RECT + R"(,"type":4,"usage":"forbidden_area"})"),
        ROW(kiro::core::Line, R"("UkxFgX8UAAAAgQMAPwAAgL+BAwBAAABQQAeBAwA=")", ""),
        ROW(std::vector<kiro::core::Line>,
            R"({"lines":"UkxFgX8oAAAAgQMAPwAAgL+BAwBAAABQQAeBDQCAPwAAgD+BBP8="})",
            R"("UkxFgX8oAAAAgQMAPwAAgL+BAwBAAABQQAeBDQCAPwAAgD+BBP8=")"),
        ROW(std::vector<kiro::core::Line>, R"({"lines":""})", R"("")"),
        ROW(kiro::robot_platforms::objects::PoseEntry,
            R"({"flags":3,"metadata":{"color":"red"},"name":"dock","pose":)" + P + R"(,"tags":["home"]})",
            ""),
        ROW(PoseEntryMap,
            R"({"payload":{"a":{"flags":0,"metadata":null,"name":"b","pose":)" + P0 + R"(,"tags":[]}}})", ""),
        ROW(PoseEntryMap, R"({"payload":null})", ""),

        // System resource records.
        ROW(sr::PowerStatus,
            R"({"batteryPercentage":87,"dockingStatus":"on_dock","isCharging":true,"isDCConnected":true,)"
            R"("powerStage":"shutingdown","sleepMode":"waking_up"})",
            ""),
        ROW(sr::PowerStatus, R"({"dockingStatus":"docked","powerStage":5,"sleepMode":3})",
            R"({"batteryPercentage":0,"dockingStatus":"unknown","isCharging":false,"isDCConnected":false,)"
            R"("powerStage":"unknown","sleepMode":"unknown"})"),
        ROW(sr::LaserScan,
            R"({"laser_points":"UkxFgX8YAAAAAADAPwAAgD4BgQoAv4EEAA==","timestamp":77,"x":1.5,"y":-2.0,"yaw":0.25})",
            R"({"laser_points":"UkxFgX8YAAAAAADAPwAAgD4BgQoAv4EEAA==","x":1.5,"y":-2.0,"yaw":0.25})"),
        ROW(sr::LaserScan, R"({"laser_points":""})", R"({"laser_points":"","x":0.0,"y":0.0,"yaw":0.0})"),
        ROW(sr::LaserScan, R"({"laser_points":"UkxFgX8NAAAAgQ0A","x":1.0})",
            R"({"laser_points":""})"),  // 13 bytes
        ROW(sr::DeviceInfo,
            R"({"deviceID":"SN1","hardwareVersion":"hw2","manufacturerId":7,"manufacturerName":"acme","modelId":3,)"
            R"("modelName":"m","softwareVersion":"1.0.0"})",
            ""),
        ROW(sr::BaseError,
            R"({"component":2,"componentErrorCode":70000,"errorCode":4000000000,"id":1,"level":3,"message":"hot"})",
            BASE_ERROR),
        ROW(sr::BaseHealthInfo,
            R"({"baseError":[)" + BASE_ERROR +
                R"(],"hasError":true,"hasFatal":false,"hasLidarDisconnected":false,"hasWarning":false})",
            ""),
        ROW(sr::RestartMode, R"({"restartMode":2})", ""),
        ROW(sr::CalibrationType, R"({"calibration_type":1})", ""),
        ROW(sr::NetworkMode, "1", ""),
        ROW(sr::LidarAutoTweakRequestResult, "99", ""),
        ROW(sr::LidarAutoTweakStatus, "3", ""),
        ROW(sr::NetworkStatus, R"({"networkstatus":{"ssid":"lab","state":"up"}})", ""),
        ROW(sr::NetworkStatus, R"({"networkstatus":{}})", R"({"networkstatus":null})"),
        ROW(sr::LidarExtrinsicCalibrationData,
            R"({"tbkbkp":[],"tlklkp":[{"angularDifference":0.5,"positionDifference":{"x":1.0,"y":0.0}}]})",
            ""),
        ROW(objs::SystemResourceInfo,
            R"({"battery_percentage":50,"board_temperature10":457,"dcin_connected":true,"is_charging":false,"on_dock":true})",
            R"({"battery_percentage":50,"board_temperature10":450,"dcin_connected":true,"is_charging":false,"on_dock":true})"),
        ROW(objs::SystemResourceInfo, R"({"board_temperature10":-457})",
            R"({"battery_percentage":0,"board_temperature10":-450,"dcin_connected":false,"is_charging":false,"on_dock":false})"),
        ROW(sr::OperationAuditLog,
            R"({"content":"c","level":2,"peer_ip":"127.0.0.1","source":"s","timestamp":123,"timestampstr":"t"})",
            ""),

        // Firmware, sensors, events and user-defined messages.
        ROW(objs::TeravineMorlaVersionInfo, R"({"morla_version":"1.2.3","timestamp":99})", ""),
        ROW(objs::UpdateInfo,
            R"({"current_version":"1","new_version":"2","new_version_change_log":"fixes","new_version_release_date":"today"})",
            ""),
        ROW(objs::UpdateProgress,
            R"({"current_step":2,"current_step_name":"flash","current_step_progess":50,"status":1,"total_steps":4})",
            ""),
        ROW(kiro::features::impact_sensor::ImpactSensorInfo,
            R"({"coreSensorType":"depth_camera","id":1,"kind":-1,"pose":)" + P +
                R"(,"refreshFreq":10.0,"type":5})",
            ""),
        ROW(kiro::features::impact_sensor::ImpactSensorInfo, R"({"id":1,"kind":3,"type":5})",
            R"({"coreSensorType":"wall_sensor","id":1,"kind":3,"pose":)" + P0 +
                R"(,"refreshFreq":0.0,"type":5})"),
        ROW(kiro::features::impact_sensor::ImpactSensorInfo, R"({"id":1,"type":1})",
            R"({"coreSensorType":"sonar","id":1,"kind":2,"pose":)" + P0 + R"(,"refreshFreq":0.0,"type":1})"),
        ROW(kiro::features::impact_sensor::ImpactSensorValue, R"({"time":5,"value":0.5})", ""),
        ROW(SensorValueMap, R"({"3":{"time":5,"value":0.5},"x1":{"time":6,"value":1.0}})",
            R"({"3":{"time":5,"value":0.5}})"),
        ROW(SensorValueMap, "[]", "null"),
        ROW(kiro::features::InternalEventMessage, R"({"args":{"a":[1,2]},"internal_event":12})", ""),
        ROW(kiro::features::InternalEventMessage, R"({"internal_event":12})",
            R"({"args":null,"internal_event":12})"),
        ROW(kiro::robot_platforms::objects::RequestUserDefinedObject, R"({"payload":"UkxFgX8EAAAA3q2+7w=="})",
            ""),
        ROW(kiro::robot_platforms::objects::ResponseUserDefinedObject,
            R"({"payload":"UkxFgX8EAAAA3q2+7w==","result":-2})", ""),
        ROW(kiro::features::statistics_provider::StatisticsOption, "2", ""),

        // Localization records.
        ROW(lp::AuxLocalizationStatus,
            R"({"enableMapUpdate":true,"isSupported":false,"secondsSinceLastReport":120,"source":1})", ""),
        ROW(lp::AuxLocalizationSource, "3", ""),
        ROW(kiro::core::WeightedPose, R"({"pose":)" + P + R"(,"weight":0.75})", ""),
        ROW(kiro::core::KeyFramePose, R"({"id":5,"pose":)" + P + "}", ""),
        ROW(std::vector<kiro::core::KeyFramePose>,
            R"({"key_frame_poses":"UkxFgX9wAAAAB4ENAPA/gQcAQIEOAOA/gRUAAYEIAPC/gSYA0D8="})", ""),
        ROW(std::vector<kiro::core::KeyFramePose>, R"({"key_frame_poses":"UkxFgX8BAAAACQ=="})",
            R"({"key_frame_poses":""})"),
        ROW(lp::ImageFeaturesObservation,
            R"({"camera_pose":)" + P + R"(,"database_id":3,"features":"UkxFgX8CAAAAqrs="})", ""),
        ROW(lp::ImageFeaturesWord, R"({"word_id":11,"word_value":0.125})", ""),

        // Generic forms the object converters rely on: pose pairs and string maps.
        ROW(PosePairs, R"([{"first":)" + P + R"(,"second":)" + P0 + "}]", ""),
        ROW(PosePairs, "[]", ""),
        ROW(StringMap, R"({"a":"1","b":""})", ""),
    };
}

// All rows run in one test. Each failure is reported with its trace, so one bad row does not hide
// the rest.
TEST(ObjectsJson, EveryObjectTypeRoundTripsToItsExactWireText) {
    for (const Row& row : rows()) {
        // The trace names the row's type and input, the only way to tell which of the many rows a
        // failed expectation belongs to.
        SCOPED_TRACE(std::string(row.type) + " <- " + row.in);
        // An empty expected string means the output must equal the input text exactly.
        const std::string expected = row.expected.empty() ? row.in : row.expected;
        std::string actual;
        try {
            // fromJson or toJson may throw on values of the wrong kind or out of range. The catch
            // below turns that into text.
            actual = row.run(row.in);
        } catch (const std::exception& e) {
            // The "threw: " prefix lets a row expect a failure by its message, as the range rows
            // in the later tests do.
            actual = std::string("threw: ") + e.what();
        }
        // EXPECT rather than ASSERT, so the loop goes on to the remaining rows after a mismatch.
        EXPECT_EQ(expected, actual);
    }
}

}  // namespace

namespace {

// Runs the same compare as the main test for a short row list, so each later test states only its
// own rows. Exceptions become "threw: " text here too.
void expectRows(const std::vector<Row>& rows) {
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.type) + " <- " + row.in);
        std::string actual;
        try {
            // Same as in the main loop: a thrown conversion error is caught below and compared as
            // text.
            actual = row.run(row.in);
        } catch (const std::exception& e) {
            actual = std::string("threw: ") + e.what();
        }
        // As in the main loop, an empty expected string means the input text must come back
        // unchanged.
        EXPECT_EQ(row.expected.empty() ? row.in : row.expected, actual);
    }
}

// One sensor value, reused under every key so that only the keys differ between input and output.
const std::string V = R"({"time":1,"value":0.5})";
// Ends right after "number": so each row can splice in the number text under test.
const std::string REGION_HEAD = R"({"id":9,"label":"","number":)";
// Four zero points and zero rad and type complete the Region object. The label is empty in the
// head.
const std::string REGION_TAIL =
    R"(,"points":[{"x":0.0,"y":0.0},{"x":0.0,"y":0.0},{"x":0.0,"y":0.0},{"x":0.0,"y":0.0}],"rad":0.0,"type":0})";

}  // namespace

// The number is read as an unsigned 32-bit value. 2147483648 (2^31) and 4294967295 (2^32 - 1) come
// back unchanged, -1 comes back as 4294967295, and 4294967296 (2^32) is refused with the JSON
// library's range message.
TEST(ObjectsJson, RegionNumberAboveSignedRangeReadsBack) {
    expectRows({
        ROW(kiro::features::Region, REGION_HEAD + "2147483648" + REGION_TAIL, ""),
        ROW(kiro::features::Region, REGION_HEAD + "4294967295" + REGION_TAIL, ""),
        // A negative number keeps its 32-bit pattern, as before.
        ROW(kiro::features::Region, REGION_HEAD + "-1" + REGION_TAIL,
            REGION_HEAD + "4294967295" + REGION_TAIL),
        ROW(kiro::features::Region, REGION_HEAD + "4294967296" + REGION_TAIL,
            "threw: Integer out of uint range"),
    });
}

// Keys are read with a sign and leading spaces allowed, and an empty name counts as 0. Any key
// outside the int range, or with trailing text ("4 ", "0x5", "5.0"), is refused. When every key is
// refused the map is empty and written as null.
TEST(ObjectsJson, SensorValueMapKeysParseAsSdkNumbersAndOutOfRangeKeysAreRefused) {
    expectRows({
        // An empty name is 0; a sign and leading white space are accepted.
        ROW(SensorValueMap, R"({"":)" + V + R"(,"+3":)" + V + R"(," 4":)" + V + "}",
            R"({"0":)" + V + R"(,"3":)" + V + R"(,"4":)" + V + "}"),
        ROW(SensorValueMap, R"({"-2147483648":)" + V + R"(,"2147483647":)" + V + "}", ""),
        // Cut to 32 bits these would land on ids 1, 0 and -1.
        ROW(SensorValueMap,
            R"({"4294967297":)" + V + R"(,"-4294967296":)" + V + R"(,"99999999999999999999":)" + V + "}",
            "null"),
        ROW(SensorValueMap, R"({"4 ":)" + V + R"(,"0x5":)" + V + R"(,"5.0":)" + V + "}", "null"),
    });
}

// For a schedule area with no "type" member, the type is taken from the metadata string parsed as
// JSON and read as unsigned. "4294967295\n" gives type 4294967295 and "7.5" gives 7. Text that is
// not JSON adds no type, and a JSON string such as "\"7\"" throws.
TEST(ObjectsJson, ScheduleAreaTypeIsTheMetadataEntryReadAsUnsignedNumber) {
    // Leaves the metadata entry's value open, so each row can put in its own string.
    const std::string head = R"({"id":5,"metadata":{"rectangle_area_type":)";
    // Closes the metadata object and adds the shared rectangle. Each row then appends its usage
    // and, in the expected text, the type it should gain.
    const std::string tail = R"(},"rect":)" + RECT;
    expectRows({
        ROW(kiro::features::artifact_provider::RectangleArea,
            head + R"("4294967295\n")" + tail + R"(,"usage":"schedule_area"})",
            head + R"("4294967295\n")" + tail + R"(,"type":4294967295,"usage":"schedule_area"})"),
        // Read as the metadata lookup reads numbers: a real is cut.
        ROW(kiro::features::artifact_provider::RectangleArea,
            head + R"("7.5")" + tail + R"(,"usage":"schedule_area"})",
            head + R"("7.5")" + tail + R"(,"type":7,"usage":"schedule_area"})"),
        // Not JSON: no older type.
        ROW(kiro::features::artifact_provider::RectangleArea,
            head + R"("seven")" + tail + R"(,"usage":"schedule_area"})", ""),
        // JSON of another kind is refused with the conversion error.
        ROW(kiro::features::artifact_provider::RectangleArea,
            head + R"("\"7\"")" + tail + R"(,"usage":"schedule_area"})",
            "threw: Type is not convertible to uint"),
    });
}
