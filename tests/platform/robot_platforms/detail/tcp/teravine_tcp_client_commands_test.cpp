// kiro:threaded
// The controller vocabulary of the TCP client: every operation against the fake controller, with the
// exact request it must send and the typed value its caller must get.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <json/json.h>
#include <boost/asio/error.hpp>
#include <boost/make_shared.hpp>

#include "kiro/features/location_provider/bitmap_map.h"
#include "kiro/features/motion_planner/remote_path_finder_resource.h"
#include "kiro/robot_platforms/detail/objects/objects_json.h"
#include "kiro/robot_platforms/detail/tcp/teravine_tcp_client.h"
#include "kiro/robot_platforms/detail/teravine_error_handler.h"
#include "kiro/robot_platforms/exceptions.h"
#include "kiro/system/util/async_synchronizer.h"
#include "support/fake_controller.h"
#include "support/json_text.h"
#include "support/loopback_listener.h"

namespace {

namespace ap = kiro::features::artifact_provider;
namespace core = kiro::core;
namespace is = kiro::features::impact_sensor;
namespace lp = kiro::features::location_provider;
namespace mp = kiro::features::motion_planner;
namespace objs = kiro::robot_platforms::detail::objects;
namespace rpo = kiro::robot_platforms::objects;
namespace sr = kiro::features::system_resource;
namespace t = kiro::robot_platforms::teravine;
using kiro::robot_platforms::detail::TeravineErrorHandler;
using kiro::robot_platforms::detail::TeravineTcpClient;
using kiro::system::serialization::toJson;
using kiro::system::util::AsyncSynchronizer;
using kiro::test::FakeController;
using kiro::test::FakeReply;
using kiro::test::RecordedRequest;

// Short aliases for the client under test and its two callback shapes: a Callback<T> receives an
// error code and a T, an ErrorCallback only the error code, as the lambdas in allRows show.
typedef TeravineTcpClient Client;
template <class T>
using Callback = Client::Callback<T>;
typedef Client::ErrorCallback ErrorCallback;

// ---- JSON fixtures written as text, independent of the converters under test ------------------------

Json::Value J(const std::string& text) {
    // Parses through a CharReader that reports errors, so a malformed fixture string throws with
    // the reader's message. Without that, a typo in a fixture would quietly become a null value,
    // and a null could even match a row whose expected args are null.
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value value;
    std::string errors;
    // Throwing at table-building time stops the whole test with the bad text in the message,
    // before any request is sent.
    if (!reader->parse(text.data(), text.data() + text.size(), &value, &errors))
        throw std::runtime_error("bad fixture " + text + ": " + errors);
    return value;
}

// Serializes with empty indentation so the expected and sent args print on one line each in
// failure messages, and the two are easy to compare.
std::string text(const Json::Value& value) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    return Json::writeString(builder, value);
}

using kiro::test::sameJson;

// ---- sample values ---------------------------------------------------------------------------------

const char* const kPose = R"({"x":1.5,"y":-2.25,"z":0,"yaw":0.5,"pitch":0,"roll":0})";
// Must describe the same pose as kPose: x 1.5, y -2.25, z 0, yaw 0.5. The setPose, setHomePose and
// publishAuxiliaryPose rows expect samplePose() to serialize to exactly that text, and the getPose
// rows check values parsed from it.
core::Pose samplePose() {
    return core::Pose(core::Location(1.5, -2.25, 0), core::Rotation(0.5, 0, 0));
}

// A 2 by 1 bitmap whose two cells hold 7 and 9. checkMap reads back exactly that dimension and
// data, so changing either here means changing checkMap too.
lp::Map sampleMap() {
    lp::BitmapMap map = lp::BitmapMap::create();
    // The third and fourth arguments are the dimension that checkMap expects as Eigen::Vector2i(2,
    // 1), and the byte vector is the map data it compares.
    map.setMapData(-1.5f, 2.0f, 2, 1, 0.05f, std::vector<std::uint8_t>{7, 9}, 0);
    return map;
}

// The end point's y of 4.25 and the segment id 6 are what checkLines asserts after the line has
// gone through the client's reply parsing.
core::Line sampleLine() {
    return core::Line(core::Point(1.5f, 2.0f), core::Point(-3.0f, 4.25f), 6);
}

// Id 11 is what the getRectangleAreas row checks, and the forbidden usage matches the
// addRectangleArea row's "forbidden_area" argument.
ap::RectangleArea sampleArea() {
    ap::RectangleArea area;
    area.id = 11;
    area.area = core::OrientedRectangleF(Eigen::Vector2f(0, 1), Eigen::Vector2f(2, 1), 0.5f);
    area.usage = ap::ArtifactUsageForbiddenArea;
    return area;
}

// One entry whose map key equals its name "dock". The getPois check looks the entry up by that key
// and reads its tag "home" and the pose x 1.5 from samplePose.
std::map<std::string, rpo::PoseEntry> samplePois() {
    rpo::PoseEntry entry;
    entry.name = "dock";
    entry.tags.push_back("home");
    entry.pose = samplePose();
    std::map<std::string, rpo::PoseEntry> pois;
    pois["dock"] = entry;
    return pois;
}

// Must stay equal, field by field, to kRegion. insertRegions and updateRegions expect this region
// to serialize to that text, and checkRegions reads the same values back when kRegion is parsed.
kiro::features::Region sampleRegion() {
    kiro::features::Region region;
    region.id = 3;
    region.label = "kitchen";
    region.points[0] = Eigen::Vector2f(0, 0);
    region.points[1] = Eigen::Vector2f(2, 0);
    region.points[2] = Eigen::Vector2f(2, 1.5f);
    region.points[3] = Eigen::Vector2f(0, 1.5f);
    region.rad = 0.25f;
    region.type = 1;
    region.number = 2;
    return region;
}
// The hand-written form of sampleRegion: four corner points, rad, type and number, kept as text so
// the region converter is checked against something it did not produce.
const char* const kRegion =
    R"({"id":3,"label":"kitchen","points":[{"x":0,"y":0},{"x":2,"y":0},{"x":2,"y":1.5},{"x":0,"y":1.5}],)"
    R"("rad":0.25,"type":1,"number":2})";

// The reply every move-style operation gets. checkMoveInfo asserts id, name and type; the
// timestamp 9 is parsed but never checked.
const char* const kMoveInfo = R"({"timestamp":9,"id":42,"action_name":"MoveAction","action_type":1})";
void checkMoveInfo(const objs::MoveActionInfo& info) {
    EXPECT_EQ(42u, info.actionId);
    EXPECT_EQ("MoveAction", info.actionName);
    EXPECT_EQ(1, info.actionType);
}

// Two points, [1.5, 2.25] and [3, 4]. checkPath asserts the count, the first x (1.5) and the
// second y (4.0), so a swapped or dropped coordinate fails.
const char* const kPath = R"({"path_points":[[1.5,2.25],[3,4]]})";
void checkPath(const mp::Path& path) {
    ASSERT_EQ(2u, path.getPoints().size());
    EXPECT_DOUBLE_EQ(1.5, path.getPoints()[0].x());
    EXPECT_DOUBLE_EQ(4.0, path.getPoints()[1].y());
}

// Builds MoveOptions from raw flag bits plus an optional speed ratio, which stays unset unless
// given. The moveTo rows use it to show which flag values choose which command and when the
// options are sent at all.
mp::MoveOptions options(std::uint32_t flags, boost::optional<double> speedRatio = boost::none) {
    mp::MoveOptions o(flags);
    o.speedRatio() = speedRatio;
    return o;
}

// One location whose z of 9 never appears in any expected request: the points travel as [x, y]
// pairs, so a request that carried z would fail the args comparison.
std::vector<core::Location> onePoint() {
    return std::vector<core::Location>{core::Location(1.5, 2.25, 9)};
}

// Takes the object by value and returns the changed copy, so fixtures such as pose, mapJson and
// rectJson can be merged into new args inline without altering the shared constants used by other
// rows.
Json::Value with(Json::Value object, const std::string& key, const Json::Value& value) {
    object[key] = value;
    return object;
}
// Array counterpart: with(Json::Value(Json::arrayValue), 0u, x) yields [x], and nesting two calls
// with indices 0 and 1 yields a two-element array, as the getPaintedSweepPaths reply does.
Json::Value with(Json::Value array, Json::ArrayIndex index, const Json::Value& value) {
    array[index] = value;
    return array;
}

// ---- one completion, seen from the test thread -----------------------------------------------------

struct Probe {
    // Guards every field. The completion can run on the client's I/O thread while the test thread
    // is blocked in wait or reading callCount.
    std::mutex mutex;
    std::condition_variable done;
    // A count rather than a flag, so a callback fired twice shows up as 2 and fails the
    // exactly-once checks.
    int calls = 0;
    boost::system::error_code ec;
    std::function<void()> verify;  // runs the row's checks on the delivered value
    // Which thread ran the callback. The unsupported and refused-connection checks compare it with
    // the test thread to prove completion happened inline, before the operation returned.
    std::thread::id thread;

    // Each call overwrites ec and verify, so after a double completion the last one wins; calls
    // still counts both. The notify is sent under the lock, so a waiter cannot miss it between its
    // check and its sleep.
    void complete(const boost::system::error_code& e, std::function<void()> v) {
        std::lock_guard<std::mutex> lock(mutex);
        ++calls;
        ec = e;
        verify = v;
        thread = std::this_thread::get_id();
        done.notify_all();
    }
    // The predicate form returns at once when the completion already happened before wait was
    // entered, and it ignores spurious wakeups. It returns false only after the full timeout
    // without any call.
    bool wait(int ms = 60000) {  // only against a hang
        std::unique_lock<std::mutex> lock(mutex);
        return done.wait_for(lock, std::chrono::milliseconds(ms), [this] { return calls > 0; });
    }
    int callCount() {
        std::lock_guard<std::mutex> lock(mutex);
        return calls;
    }
};
// Callbacks hold the probe through this shared pointer, so a completion that arrives late, after
// its loop iteration has ended, still writes into a live object.
typedef std::shared_ptr<Probe> ProbePtr;

// One call of one operation: what the controller must receive, what it answers, what the caller gets.
struct Row {
    // The operation's position in the interface header. Several rows may share a slot to cover
    // variants (getMapData has four), and allRows sorts the rows by it.
    int slot;
    std::string op;       // the operation's name in the interface
    std::string command;  // "" when the transport sends nothing for it
    // Compared with sameJson against what the fake recorded. kNull means the request must carry
    // null args.
    Json::Value args;
    // What the fake controller answers as the result for this command; untyped rows all use the
    // same fixed answer.
    Json::Value reply;
    // Issues the call on the client and routes its completion into the given probe. The probe must
    // be passed in, because start is shared by every run of the table.
    std::function<void(Client&, const ProbePtr&)> start;
};

template <class T>
Row typed(int slot, const char* op, std::function<void(Client&, Callback<T>)> call, const char* command,
          const Json::Value& args, const Json::Value& reply, std::function<void(const T&)> check) {
    // start is left empty here and filled in just below, because the lambda needs call and check
    // captured by value.
    Row row{slot, op, command, args, reply, nullptr};
    // call and check are copied into the lambda, so the Row stays usable after the local
    // std::function arguments are gone.
    row.start = [call, check](Client& client, const ProbePtr& probe) {
        call(client, [probe, check](const boost::system::error_code& ec, const T& value) {
            // Copies the value out of the const reference before the callback returns, since the
            // client may destroy or reuse the object afterwards. The check then runs later on the
            // test thread, in runTable, where gtest assertions belong.
            const T copy = value;
            probe->complete(ec, [check, copy] { check(copy); });
        });
    };
    return row;
}

// For operations whose callback gets only an error code. There is no value to check, so verify
// does nothing and only the request and the absence of an error are tested.
Row untyped(int slot, const char* op, std::function<void(Client&, ErrorCallback)> call, const char* command,
            const Json::Value& args) {
    // Every untyped row gets this same reply. A code of 0 here must still complete without error,
    // because only the transport's error code reaches the callback.
    Row row{slot, op, command, args, J(R"({"code":0,"codestr":"done"})"), nullptr};
    row.start = [call](Client& client, const ProbePtr& probe) {
        call(client, [probe](const boost::system::error_code& ec) { probe->complete(ec, [] {}); });
    };
    return row;
}

// An operation the transport does not serve: it sends nothing and its callback gets unsupported_command
// and the default value at once; `check` verifies that value.
template <class T>
Row noop(
    int slot, const char* op, std::function<void(Client&, Callback<T>)> call,
    std::function<void(const T&)> check = [](const T& value) { EXPECT_EQ(T(), value); }) {
    // The empty command sends runTable down its unsupported branch. The null args and reply are
    // never used, because no request must be written.
    return typed<T>(slot, op, call, "", Json::Value(), Json::Value(), check);
}

Row noopUntyped(int slot, const char* op, std::function<void(Client&, ErrorCallback)> call) {
    return untyped(slot, op, call, "", Json::Value());
}

// Captures the expected value by copy, so the check stays valid when the row runs long after
// allRows has returned.
template <class T>
std::function<void(const T&)> equals(const T& expected) {
    return [expected](const T& value) { EXPECT_EQ(expected, value); };
}

// A default-constructed Json::Value is null. Rows pass it as args for commands that must be sent
// without arguments.
const Json::Value kNull;

// Builds a fresh table on each call, so each test gets its own lambdas and fixtures. Groups are
// appended by topic and then stable-sorted by slot, which keeps variants of one slot in the order
// written.
std::vector<Row> allRows() {
    std::vector<Row> rows;
    const Json::Value pose = J(kPose);
    const Json::Value mapJson = toJson<lp::Map>(sampleMap());
    const Json::Value moveInfo = J(kMoveInfo);
    const Json::Value path = J(kPath);
    // rect and rectJson spell the same rectangle: x 1, y 2, width 3, height 4. getMapData,
    // recoverLocalization and the discrepancy-area rows all depend on them agreeing.
    const core::RectangleF rect(1, 2, 3, 4);
    const Json::Value rectJson = J(R"({"x":1,"y":2,"width":3,"height":4})");
    // ASSERT_TRUE inside the lambda only leaves the lambda, so a map that is not valid stops
    // further field checks instead of reading invalid data.
    const auto checkMap = [](const lp::Map& map) {
        ASSERT_TRUE(map.isValid());
        EXPECT_EQ(lp::MapTypeBitmap, map.getMapType());
        EXPECT_EQ(Eigen::Vector2i(2, 1), map.getMapDimension());
        EXPECT_EQ((std::vector<std::uint8_t>{7, 9}), map.getMapData());
    };
    // The args {"id":5} are shared by every per-action query below that is called with action id
    // 5.
    const auto id5 = J(R"({"id":5})");

    // ---- localization and maps
    rows.push_back(typed<std::string>(
        1, "getActionStage", [](Client& c, Callback<std::string> cb) { c.getActionStage(7, cb); },
        "actionstage", J(R"({"id":7})"), "moving", equals<std::string>("moving")));
    // A non-empty area is sent under "area" next to type, kind and partially; with bitmap and
    // explore map both encoded as 0.
    rows.push_back(typed<lp::Map>(
        2, "getMapData",
        [rect](Client& c, Callback<lp::Map> cb) {
            c.getMapData(lp::MapTypeBitmap, rect, lp::MapKindExploreMap, cb);
        },
        "getmapdata", with(J(R"({"type":0,"kind":0,"partially":false})"), "area", rectJson), mapJson,
        checkMap));
    // An empty area (width and height at most the float epsilon) is left out; one zero side is not empty.
    rows.push_back(typed<lp::Map>(
        2, "getMapData",
        [](Client& c, Callback<lp::Map> cb) {
            // A 0 by 0 area drops "area" entirely. The points map type goes out as 1 and the UWB
            // kind as 20.
            c.getMapData(lp::MapTypePoints, core::RectangleF(5, 6, 0, 0), lp::MapKindUwbMap, cb);
        },
        "getmapdata", J(R"({"type":1,"kind":20,"partially":false})"), mapJson, checkMap));
    rows.push_back(typed<lp::Map>(
        2, "getMapData",
        [](Client& c, Callback<lp::Map> cb) {
            // 1e-7 is below the float epsilon of about 1.19e-7 in both width and height, so this
            // area also counts as empty and "area" is omitted.
            c.getMapData(lp::MapTypeBitmap, core::RectangleF(5, 6, 1e-7f, 1e-7f), lp::MapKindExploreMap, cb);
        },
        "getmapdata", J(R"({"type":0,"kind":0,"partially":false})"), mapJson, checkMap));
    rows.push_back(typed<lp::Map>(
        2, "getMapData",
        [](Client& c, Callback<lp::Map> cb) {
            // Width 0 but height 5: only one side is zero, so the area is not empty and is sent in
            // full.
            c.getMapData(lp::MapTypeBitmap, core::RectangleF(1, 2, 0, 5), lp::MapKindExploreMap, cb);
        },
        "getmapdata", J(R"({"type":0,"kind":0,"partially":false,"area":{"x":1,"y":2,"width":0,"height":5}})"),
        mapJson, checkMap));
    // Passing true as the partial flag shows up as "partially":true, and the map is nested under
    // "map" in the form the converter produces.
    rows.push_back(typed<bool>(
        3, "setMapData",
        [](Client& c, Callback<bool> cb) {
            c.setMapData(sampleMap(), lp::MapTypeBitmap, lp::MapKindExploreMap, true, cb);
        },
        "setmapdata", with(J(R"({"type":0,"kind":0,"partially":true})"), "map", mapJson), true,
        equals(true)));
    // A default lp::Map serializes as null. The rectangle-area type and kind go out as 3 and 80.
    // The reply {"code":1} must read as true, not only a bare JSON true.
    rows.push_back(typed<bool>(
        3, "setMapData",
        [](Client& c, Callback<bool> cb) {
            c.setMapData(lp::Map(), lp::MapTypeRectangleArea, lp::MapKindRectangleAreaMap, false, cb);
        },
        "setmapdata", J(R"({"type":3,"kind":80,"partially":false,"map":null})"), J(R"({"code":1})"),
        equals(true)));
    {
        // setMapAndPose sends a two-element array, map arguments first and pose second, rather
        // than an object with named fields.
        Json::Value args(Json::arrayValue);
        args.append(with(J(R"({"type":0,"kind":0,"partially":false})"), "map", mapJson));
        args.append(pose);
        rows.push_back(typed<bool>(
            4, "setMapAndPose",
            [](Client& c, Callback<bool> cb) {
                c.setMapAndPose(samplePose(), sampleMap(), lp::MapTypeBitmap, lp::MapKindExploreMap, false,
                                cb);
            },
            "setmapandpose", args, true, equals(true)));
    }
    // The reply rectangle's x of -1 and height of 20 are checked, so a sign loss or a swapped
    // width and height would fail.
    rows.push_back(typed<core::RectangleF>(
        5, "getKnownArea",
        [](Client& c, Callback<core::RectangleF> cb) {
            c.getKnownArea(lp::MapTypeBitmap, lp::MapKindExploreMap, cb);
        },
        "getknownarea", J(R"({"type":0,"kind":0,"partially":false})"),
        J(R"({"x":-1,"y":-2,"width":10,"height":20})"),
        [](const core::RectangleF& r) {
            EXPECT_FLOAT_EQ(-1.0f, r.x());
            EXPECT_FLOAT_EQ(20.0f, r.height());
        }));
    // clearMap sends the kind as a bare number, here 0 for the explore map, not wrapped in an
    // object.
    rows.push_back(typed<bool>(
        6, "clearMap", [](Client& c, Callback<bool> cb) { c.clearMap(lp::MapKindExploreMap, cb); },
        "clearmap", J("0"), J(R"({"code":1})"), equals(true)));
    // The kinds 0, 20 and 80 map to explore, UWB and rectangle-area maps, in the order received.
    rows.push_back(typed<std::vector<lp::MapKind> >(
        7, "getMapKinds", [](Client& c, Callback<std::vector<lp::MapKind> > cb) { c.getMapKinds(cb); },
        "getmapkinds", kNull, J("[0,20,80]"),
        equals(std::vector<lp::MapKind>{lp::MapKindExploreMap, lp::MapKindUwbMap,
                                        lp::MapKindRectangleAreaMap})));
    // All three coordinates are checked, so z travels for a location even though move points leave
    // it out.
    rows.push_back(typed<core::Location>(
        8, "getLocation", [](Client& c, Callback<core::Location> cb) { c.getLocation(cb); }, "getlocation",
        kNull, J(R"({"x":1.5,"y":-2.25,"z":0.5})"),
        [](const core::Location& l) {
            EXPECT_DOUBLE_EQ(1.5, l.x());
            EXPECT_DOUBLE_EQ(-2.25, l.y());
            EXPECT_DOUBLE_EQ(0.5, l.z());
        }));
    // The reply is kPose itself. Checking y at -2.25 and yaw at 0.5 shows that both position and
    // rotation are read.
    rows.push_back(typed<core::Pose>(
        9, "getPose", [](Client& c, Callback<core::Pose> cb) { c.getPose(cb); }, "getpose", kNull, pose,
        [](const core::Pose& p) {
            EXPECT_DOUBLE_EQ(-2.25, p.y());
            EXPECT_DOUBLE_EQ(0.5, p.yaw());
        }));
    rows.push_back(typed<bool>(
        10, "setPose", [](Client& c, Callback<bool> cb) { c.setPose(samplePose(), cb); }, "setpose", pose,
        true, equals(true)));
    // The operation name and the command word differ: getMapLocalization sends "getlocalization".
    // The vocabulary test relies on the command column, not the name.
    rows.push_back(typed<bool>(
        11, "getMapLocalization", [](Client& c, Callback<bool> cb) { c.getMapLocalization(cb); },
        "getlocalization", kNull, false, equals(false)));
    rows.push_back(typed<bool>(
        12, "setMapLocalization", [](Client& c, Callback<bool> cb) { c.setMapLocalization(true, cb); },
        "setlocalization", J(R"({"value":true})"), true, equals(true)));
    rows.push_back(typed<bool>(
        13, "getMapUpdate", [](Client& c, Callback<bool> cb) { c.getMapUpdate(lp::MapKindExploreMap, cb); },
        "getupdate", J(R"({"kind":0})"), true, equals(true)));
    // The reply {"code":0} must read as false. Together with the {"code":1} rows, this shows the
    // code field is what becomes the bool.
    rows.push_back(typed<bool>(
        14, "setMapUpdate",
        [](Client& c, Callback<bool> cb) { c.setMapUpdate(false, lp::MapKindUwbMap, cb); }, "setupdate",
        J(R"({"value":false,"kind":20})"), J(R"({"code":0})"), equals(false)));
    rows.push_back(typed<bool>(
        15, "getLoopClosure", [](Client& c, Callback<bool> cb) { c.getLoopClosure(cb); }, "getloopclosure",
        kNull, true, equals(true)));
    rows.push_back(typed<bool>(
        16, "setLoopClosure", [](Client& c, Callback<bool> cb) { c.setLoopClosure(true, cb); },
        "setloopclosure", J(R"({"value":true})"), true, equals(true)));
    rows.push_back(typed<int>(
        17, "getLocalizationQuality", [](Client& c, Callback<int> cb) { c.getLocalizationQuality(cb); },
        "getlocalizationquality", kNull, 73, equals(73)));
    // The reply's tags list and its float circular error probability both reach the typed
    // PointPDF; 0.5 is exact in float, so FLOAT_EQ cannot miss by rounding.
    rows.push_back(typed<lp::PointPDF>(
        18, "getAuxLocation", [](Client& c, Callback<lp::PointPDF> cb) { c.getAuxLocation(cb); },
        "getauxlocation", kNull,
        J(R"({"id":7,"location":{"x":1,"y":2,"z":0},"circular_error_probability":0.5,"tags":["uwb"]})"),
        [](const lp::PointPDF& p) {
            EXPECT_EQ(7u, p.id);
            EXPECT_DOUBLE_EQ(2.0, p.location.y());
            EXPECT_FLOAT_EQ(0.5f, p.circular_error_probability);
            EXPECT_EQ(std::vector<std::string>{"uwb"}, p.tags);
        }));
    // An engaged optional is expected when the controller returns a pose. The check asserts it is
    // set before dereferencing.
    rows.push_back(typed<boost::optional<core::Pose> >(
        19, "getHomePose", [](Client& c, Callback<boost::optional<core::Pose> > cb) { c.getHomePose(cb); },
        "gethomepose", kNull, pose,
        [](const boost::optional<core::Pose>& p) {
            ASSERT_TRUE(p);
            EXPECT_DOUBLE_EQ(1.5, p->x());
        }));
    rows.push_back(typed<bool>(
        20, "setHomePose", [](Client& c, Callback<bool> cb) { c.setHomePose(samplePose(), cb); },
        "sethomepose", pose, true, equals(true)));
    // The reply is built by the same converter the client uses to parse it, so this row checks the
    // round trip rather than an independent text form.
    rows.push_back(typed<std::map<std::string, rpo::PoseEntry> >(
        21, "getPois", [](Client& c, Callback<std::map<std::string, rpo::PoseEntry> > cb) { c.getPois(cb); },
        "getpois", kNull, toJson(samplePois()),
        [](const std::map<std::string, rpo::PoseEntry>& pois) {
            ASSERT_EQ(1u, pois.count("dock"));
            EXPECT_DOUBLE_EQ(1.5, pois.at("dock").pose.x());
            EXPECT_EQ(std::vector<std::string>{"home"}, pois.at("dock").tags);
        }));
    {
        // The args are an object whose "payload" maps each POI name to its serialized entry.
        Json::Value payload;
        payload["dock"] = toJson<rpo::PoseEntry>(samplePois()["dock"]);
        rows.push_back(typed<bool>(
            22, "setPois", [](Client& c, Callback<bool> cb) { c.setPois(samplePois(), cb); }, "setpois",
            with(Json::Value(), "payload", payload), true, equals(true)));
    }
    // An empty POI map is sent as "payload":null, not as an empty object.
    rows.push_back(typed<bool>(
        22, "setPois",
        [](Client& c, Callback<bool> cb) { c.setPois(std::map<std::string, rpo::PoseEntry>(), cb); },
        "setpois", J(R"({"payload":null})"), true, equals(true)));
    // The source goes out as a plain number, here 2, and comes back in the reply next to the
    // map-update, support and age fields.
    rows.push_back(typed<lp::AuxLocalizationStatus>(
        23, "getAuxLocalizationStatus",
        [](Client& c, Callback<lp::AuxLocalizationStatus> cb) {
            c.getAuxLocalizationStatus(lp::AuxLocalizationSource(2), cb);
        },
        "getauxlocalizationstatus", J(R"({"source":2})"),
        J(R"({"source":2,"enableMapUpdate":true,"isSupported":true,"secondsSinceLastReport":4})"),
        [](const lp::AuxLocalizationStatus& s) {
            EXPECT_EQ(2, static_cast<int>(s.source));
            EXPECT_TRUE(s.enableMapUpdate);
            EXPECT_TRUE(s.isSupported);
            EXPECT_EQ(4, s.secondsSinceLastReport);
        }));
    rows.push_back(untyped(
        24, "publishAuxiliaryPose",
        [](Client& c, ErrorCallback cb) { c.publishAuxiliaryPose("", samplePose(), cb); },
        "publishauxiliarypose", with(J(R"({"source":""})"), "pose", pose)));
    // Slot 82 is written here with the localization group; the final sort puts it in slot order.
    // Timestamp 9 and bitmap 3 are read back through the same converter that built the reply.
    rows.push_back(typed<boost::optional<core::Imu> >(
        82, "getImuInRobotCoordinate",
        [](Client& c, Callback<boost::optional<core::Imu> > cb) { c.getImuInRobotCoordinate(cb); },
        "getimuinrobotcoordinate", kNull,
        [] {
            core::Imu imu;
            imu.timestamp() = 9;
            imu.availibilityBitMap() = 3;
            return toJson(imu);
        }(),
        [](const boost::optional<core::Imu>& imu) {
            ASSERT_TRUE(imu);
            EXPECT_EQ(9u, imu->timestamp());
            EXPECT_EQ(3u, imu->availibilityBitMap());
        }));

    // ---- motion and actions
    rows.push_back(typed<mp::Path>(
        25, "getRemainingPath", [](Client& c, Callback<mp::Path> cb) { c.getRemainingPath(5, cb); },
        "getremainingpath", id5, path, checkPath));
    rows.push_back(typed<mp::Path>(
        26, "getRemainingMilestones",
        [](Client& c, Callback<mp::Path> cb) { c.getRemainingMilestones(5, cb); }, "getremainingmilestones",
        id5, path, checkPath));
    rows.push_back(typed<std::string>(
        27, "getActionReason", [](Client& c, Callback<std::string> cb) { c.getActionReason(5, cb); },
        "getactionreason", id5, "blocked", equals<std::string>("blocked")));
    rows.push_back(typed<int>(
        28, "getRuntime", [](Client& c, Callback<int> cb) { c.getRuntime(5, cb); }, "getruntime", id5, 120,
        equals(120)));
    rows.push_back(typed<int>(
        29, "getSweepTimeById", [](Client& c, Callback<int> cb) { c.getSweepTimeById(5, cb); },
        "getsweeptimebyid", id5, 300, equals(300)));
    // The double 12.5 in the reply must arrive as float 12.5f; 12.5 is exact in float, so equality
    // holds.
    rows.push_back(typed<float>(
        30, "getSweepAreaById", [](Client& c, Callback<float> cb) { c.getSweepAreaById(5, cb); },
        "getsweepareabyid", id5, 12.5, equals(12.5f)));
    // moveTo: bits 0 and 1 alone pick the compact form's command and send only "points"; any higher
    // bit sends the full form.
    const auto moveTo = [](std::vector<core::Location> points, mp::MoveOptions o, float yaw) {
        return
            [points, o, yaw](Client& c, Callback<objs::MoveActionInfo> cb) { c.moveTo(points, o, yaw, cb); };
    };
    // The compact form's only field: the location's z of 9 and the yaw of 0.5 passed to each call
    // do not appear.
    const Json::Value onePointArgs = J(R"({"points":[[1.5,2.25]]})");
    // Flags 0 choose "movetotargets"; flags 1 below give "movewithappendtargets", flags 2 "moveto"
    // and flags 3 "movewithappend". Bit 0 adds the append form and bit 1 drops the targets suffix.
    rows.push_back(typed<objs::MoveActionInfo>(32, "moveTo", moveTo(onePoint(), options(0), 0.5f),
                                               "movetotargets", onePointArgs, moveInfo, checkMoveInfo));
    rows.push_back(typed<objs::MoveActionInfo>(32, "moveTo", moveTo(onePoint(), options(1), 0.5f),
                                               "movewithappendtargets", onePointArgs, moveInfo,
                                               checkMoveInfo));
    rows.push_back(typed<objs::MoveActionInfo>(32, "moveTo", moveTo(onePoint(), options(2), 0.5f), "moveto",
                                               onePointArgs, moveInfo, checkMoveInfo));
    // Even with a speed ratio of 0.5, flags 3 stays compact, so the ratio is not sent.
    rows.push_back(typed<objs::MoveActionInfo>(32, "moveTo", moveTo(onePoint(), options(3, 0.5), 0.5f),
                                               "movewithappend", onePointArgs, moveInfo, checkMoveInfo));
    // Flags 5 (4 | 1) set a bit above bit 1, so the full "moveto" form is sent: flag names
    // "appending" and "no_smooth", the speed ratio 0.5 and the yaw 0.25.
    rows.push_back(typed<objs::MoveActionInfo>(
        32, "moveTo", moveTo(onePoint(), options(4 | 1, 0.5), 0.25f), "moveto",
        J(R"({"points":[[1.5,2.25]],"options":{"flags":["appending","no_smooth"],"speed_ratio":0.5},"yaw":0.25})"),
        moveInfo, checkMoveInfo));
    // An empty point list is sent as "points":null, not as an empty array.
    rows.push_back(
        typed<objs::MoveActionInfo>(32, "moveTo", moveTo(std::vector<core::Location>(), options(0), 0),
                                    "movetotargets", J(R"({"points":null})"), moveInfo, checkMoveInfo));
    // moveBy always sends the full options object; with flags 0 that is an empty flag list, not an
    // omitted field.
    rows.push_back(typed<objs::MoveActionInfo>(
        33, "moveBy",
        [](Client& c, Callback<objs::MoveActionInfo> cb) { c.moveBy(core::Direction(2), options(0), cb); },
        "moveby", J(R"({"direction":2,"options":{"flags":[]}})"), moveInfo, checkMoveInfo));
    // moveByTheta shares the "moveby" command and is told apart by a "theta" key instead of
    // "direction"; flag 0x10 is named "precise".
    rows.push_back(typed<objs::MoveActionInfo>(
        34, "moveByTheta",
        [](Client& c, Callback<objs::MoveActionInfo> cb) { c.moveByTheta(0.5f, options(0x10), cb); },
        "moveby", J(R"({"theta":0.5,"options":{"flags":["precise"]}})"), moveInfo, checkMoveInfo));
    // Only the yaw turns: pitch and roll are never sent.
    rows.push_back(typed<objs::MoveActionInfo>(
        35, "rotateTo",
        [](Client& c, Callback<objs::MoveActionInfo> cb) {
            // The pitch and roll of 1 are passed but the expected args hold only "angle" 0.5.
            c.rotateTo(core::Rotation(0.5, 1, 1), options(0), cb);
        },
        "rotateto", J(R"({"angle":0.5,"options":{"flags":[]}})"), moveInfo, checkMoveInfo));
    rows.push_back(typed<objs::MoveActionInfo>(
        36, "rotate",
        [](Client& c, Callback<objs::MoveActionInfo> cb) {
            c.rotate(core::Rotation(-0.5, 1, 1), options(0), cb);
        },
        "rotate", J(R"({"angle":-0.5,"options":{"flags":[]}})"), moveInfo, checkMoveInfo));
    // The movement type goes out as the string "RotateOnly", not as a number, next to the 5000
    // recover time and the area.
    rows.push_back(typed<objs::MoveActionInfo>(
        37, "recoverLocalization",
        [rect](Client& c, Callback<objs::MoveActionInfo> cb) {
            c.recoverLocalization(
                rect, mp::RecoverLocalizationOptions(5000, mp::RecoverMovementTypeRotateOnly), cb);
        },
        "recoverlocalization",
        with(J(R"({"options":{"max_recover_time":5000,"recover_movement_type":"RotateOnly"}})"), "area",
             rectJson),
        moveInfo, checkMoveInfo));
    rows.push_back(typed<objs::MoveActionInfo>(
        38, "recoverLocalizationByDock",
        [](Client& c, Callback<objs::MoveActionInfo> cb) { c.recoverLocalizationByDock(cb); },
        "recoverlocalizationbydock", kNull, moveInfo, checkMoveInfo));
    rows.push_back(typed<objs::MoveActionInfo>(
        39, "velocityControl", [](Client& c, Callback<objs::MoveActionInfo> cb) { c.velocityControl(cb); },
        "velocitycontrol", kNull, moveInfo, checkMoveInfo));
    rows.push_back(untyped(
        40, "cancelAction", [](Client& c, ErrorCallback cb) { c.cancelAction(5, cb); }, "cancelaction", id5));
    // The status code 2 in the reply must become ActionStatusFinished.
    rows.push_back(typed<core::ActionStatus>(
        41, "getActionStatus", [](Client& c, Callback<core::ActionStatus> cb) { c.getActionStatus(5, cb); },
        "actionstatus", id5, J(R"({"code":2})"), equals(core::ActionStatusFinished)));
    rows.push_back(typed<objs::MoveActionInfo>(
        42, "getCurrentAction", [](Client& c, Callback<objs::MoveActionInfo> cb) { c.getCurrentAction(cb); },
        "getcurrentaction", kNull, moveInfo, checkMoveInfo));
    rows.push_back(typed<mp::Path>(
        43, "searchPath", [](Client& c, Callback<mp::Path> cb) { c.searchPath(core::Location(3, 4, 0), cb); },
        "searchpath", J(R"({"x":3,"y":4,"z":0})"), path, checkPath));
    {
        // The resource's map is sent through the BitmapMap converter under "eyeshot_map". Both
        // "eyeshot_map_pose" and "robot_pose" are expected to equal kPose, although the call takes
        // no separate robot pose.
        mp::RemotePathFinderResource resource;
        resource.eyeshotMap = lp::BitmapMap::fromMap(sampleMap());
        resource.eyeshotMapPose = samplePose();
        resource.mapIsUpdate = true;
        Json::Value args =
            J(R"({"begin":{"x":0,"y":0,"z":0},"end":{"x":3,"y":4,"z":0},"map_is_update":true})");
        args["eyeshot_map"] = toJson<lp::BitmapMap>(resource.eyeshotMap);
        args["eyeshot_map_pose"] = pose;
        args["robot_pose"] = pose;
        rows.push_back(typed<mp::RemotePathFinderResult>(
            44, "searchPathByRemote",
            [resource](Client& c, Callback<mp::RemotePathFinderResult> cb) {
                c.searchPathByRemote(core::Location(0, 0, 0), core::Location(3, 4, 0), resource, cb);
            },
            "searchpathbyremote", args,
            J(R"({"path_points":[[1.5,2.25]],"result_type":"RemotePathFinderResultTypeSuccess"})"),
            [](const mp::RemotePathFinderResult& r) {
                EXPECT_EQ(mp::RemotePathFinderResultTypeSuccess, r.resultType);
                EXPECT_EQ(1u, r.path.getPoints().size());
            }));
    }
    rows.push_back(typed<bool>(
        45, "cancelRemotePathFinder", [](Client& c, Callback<bool> cb) { c.cancelRemotePathFinder(cb); },
        "cancelremotepathfinder", kNull, true, equals(true)));
    rows.push_back(typed<bool>(
        46, "setMovementEnable", [](Client& c, Callback<bool> cb) { c.setMovementEnable(false, cb); },
        "setmovementenable", J(R"({"value":false})"), true, equals(true)));
    rows.push_back(typed<bool>(
        47, "getMovementEnable", [](Client& c, Callback<bool> cb) { c.getMovementEnable(cb); },
        "getmovementenable", kNull, false, equals(false)));
    rows.push_back(untyped(
        48, "pauseAction", [](Client& c, ErrorCallback cb) { c.pauseAction(5, cb); }, "pauseaction", id5));
    rows.push_back(untyped(
        49, "resumeAction", [](Client& c, ErrorCallback cb) { c.resumeAction(5, cb); }, "resumeaction", id5));
    // Four values in a flat object: the action id, vx, vy and omega, each exact in float.
    rows.push_back(untyped(
        50, "setVelocity", [](Client& c, ErrorCallback cb) { c.setVelocity(5, 0.5f, -0.25f, 1.5f, cb); },
        "setvelocity", J(R"({"id":5,"vx":0.5,"vy":-0.25,"omega":1.5})")));

    // ---- system resource, device and configuration
    rows.push_back(typed<objs::SystemResourceInfo>(
        51, "getSystemResource",
        [](Client& c, Callback<objs::SystemResourceInfo> cb) { c.getSystemResource(cb); },
        "getsystemresource", kNull,
        J(R"({"battery_percentage":80,"board_temperature10":355,"is_charging":true,"dcin_connected":true,"on_dock":false})"),
        [](const objs::SystemResourceInfo& info) {
            EXPECT_EQ(80, info.batteryPercentage);
            EXPECT_TRUE(info.isCharging);
            EXPECT_TRUE(info.dcinConnected);
            EXPECT_FALSE(info.onDock);
        }));
    // Battery percentage, charging, DC-in and board temperature are served here only as
    // unsupported with default values; getSystemResource and getPowerStatus are the rows that
    // carry those readings.
    rows.push_back(noop<int>(52, "getBatteryPercentage",
                             [](Client& c, Callback<int> cb) { c.getBatteryPercentage(cb); }));
    rows.push_back(
        noop<bool>(53, "getIsCharging", [](Client& c, Callback<bool> cb) { c.getIsCharging(cb); }));
    rows.push_back(
        noop<bool>(54, "getDcInConnected", [](Client& c, Callback<bool> cb) { c.getDcInConnected(cb); }));
    // The reply is built by the converter under test, so this is a round-trip check of the power
    // status fields.
    rows.push_back(typed<sr::PowerStatus>(
        55, "getPowerStatus", [](Client& c, Callback<sr::PowerStatus> cb) { c.getPowerStatus(cb); },
        "getpowerstatus", kNull,
        [] {
            sr::PowerStatus status;
            status.batteryPercentage = 64;
            status.isCharging = true;
            status.isDCConnected = true;
            return toJson(status);
        }(),
        [](const sr::PowerStatus& s) {
            EXPECT_EQ(64, s.batteryPercentage);
            EXPECT_TRUE(s.isCharging);
            EXPECT_TRUE(s.isDCConnected);
        }));
    rows.push_back(untyped(
        56, "wakeUp", [](Client& c, ErrorCallback cb) { c.wakeUp(cb); }, "wakeup", kNull));
    rows.push_back(untyped(
        57, "hibernate", [](Client& c, ErrorCallback cb) { c.hibernate(cb); }, "hibernate", kNull));
    rows.push_back(
        noop<int>(58, "getBoardTemperature", [](Client& c, Callback<int> cb) { c.getBoardTemperature(cb); }));
    rows.push_back(typed<objs::TeravineMorlaVersionInfo>(
        59, "getMorlaVersion",
        [](Client& c, Callback<objs::TeravineMorlaVersionInfo> cb) { c.getMorlaVersion(cb); },
        "getmorlaversion", kNull, J(R"({"morla_version":"2.1.0","timestamp":5})"),
        [](const objs::TeravineMorlaVersionInfo& v) {
            EXPECT_EQ("2.1.0", v.morla_version);
            EXPECT_EQ(5u, v.timestamp);
        }));
    // The second point's valid flag of false is checked, so a parser that marks every point valid
    // fails.
    rows.push_back(typed<sr::LaserScan>(
        60, "getLaserScan", [](Client& c, Callback<sr::LaserScan> cb) { c.getLaserScan(cb); }, "getlaserscan",
        kNull,
        [] {
            sr::LaserScan scan(std::vector<core::LaserPoint>{core::LaserPoint(1.5f, 0.25f, true),
                                                             core::LaserPoint(2.0f, 0.5f, false)});
            scan.setValid(true);
            return toJson(scan);
        }(),
        [](const sr::LaserScan& scan) {
            ASSERT_EQ(2u, scan.getLaserPoints().size());
            EXPECT_FLOAT_EQ(1.5f, scan.getLaserPoints()[0].distance());
            EXPECT_FALSE(scan.getLaserPoints()[1].valid());
        }));
    // Field names are camelCase here, unlike the snake_case of most replies; three of the seven
    // fields are checked.
    rows.push_back(typed<sr::DeviceInfo>(
        61, "getDeviceInfo", [](Client& c, Callback<sr::DeviceInfo> cb) { c.getDeviceInfo(cb); },
        "getdeviceinfo", kNull,
        J(R"({"deviceID":"D1","modelId":3,"modelName":"M","manufacturerId":1,"manufacturerName":"K",)"
          R"("hardwareVersion":"h2","softwareVersion":"s4"})"),
        [](const sr::DeviceInfo& d) {
            EXPECT_EQ("D1", d.deviceID());
            EXPECT_EQ(3, d.modelId());
            EXPECT_EQ("s4", d.softwareVersion());
        }));
    rows.push_back(typed<bool>(
        62, "restartModule", [](Client& c, Callback<bool> cb) { c.restartModule(sr::RestartMode(1), cb); },
        "restartmodule", J(R"({"restartMode":1})"), true, equals(true)));
    rows.push_back(untyped(
        63, "startCalibration",
        [](Client& c, ErrorCallback cb) { c.startCalibration(sr::CalibrationType(2), cb); },
        "startcalibration", J(R"({"calibration_type":2})")));
    // The command word must match kVocabulary letter for letter. Changing only one of the two
    // makes the vocabulary test report the word as both missing and unknown.
    rows.push_back(untyped(
        64, "stopCalibration", [](Client& c, ErrorCallback cb) { c.stopCalibration(cb); }, "stopclabration",
        kNull));
    rows.push_back(typed<bool>(
        65, "setSystemParameter",
        [](Client& c, Callback<bool> cb) { c.setSystemParameter("volume", "low", cb); }, "setsystemparameter",
        J(R"({"param":"volume","value":"low"})"), true, equals(true)));
    rows.push_back(typed<std::string>(
        66, "getSystemParameter",
        [](Client& c, Callback<std::string> cb) { c.getSystemParameter("volume", cb); }, "getsystemparameter",
        J(R"({"param":"volume"})"), "low", equals<std::string>("low")));
    rows.push_back(typed<sr::BaseHealthInfo>(
        67, "getRobotHealth", [](Client& c, Callback<sr::BaseHealthInfo> cb) { c.getRobotHealth(cb); },
        "getrobothealth", kNull,
        J(R"({"hasWarning":true,"hasError":false,"hasFatal":false,"baseError":[{"id":1,"errorCode":2,"level":1,)"
          R"("component":1,"componentErrorCode":5,"message":"bumper"}]})"),
        [](const sr::BaseHealthInfo& h) {
            EXPECT_TRUE(h.hasWarning);
            EXPECT_FALSE(h.hasError);
            ASSERT_EQ(1u, h.baseError.size());
            EXPECT_EQ("bumper", h.baseError[0].message);
            EXPECT_EQ(2u, h.baseError[0].errorCode);
        }));
    // clearRobotHealth sends its argument as a bare number 3, like clearMap.
    rows.push_back(untyped(
        68, "clearRobotHealth", [](Client& c, ErrorCallback cb) { c.clearRobotHealth(3, cb); },
        "clearrobothealth", J("3")));
    rows.push_back(typed<bool>(
        69, "configNetwork",
        [](Client& c, Callback<bool> cb) {
            // The option map is sent as a JSON object of strings under "option".
            c.configNetwork(sr::NetworkMode(1), std::map<std::string, std::string>{{"ssid", "lab"}}, cb);
        },
        "confignetwork", J(R"({"networkmode":1,"option":{"ssid":"lab"}})"), true, equals(true)));
    rows.push_back(typed<bool>(
        69, "configNetwork",
        [](Client& c, Callback<bool> cb) {
            // An empty option map is sent as null, matching the empty-container rule for POIs and
            // points.
            c.configNetwork(sr::NetworkMode(0), std::map<std::string, std::string>(), cb);
        },
        "confignetwork", J(R"({"networkmode":0,"option":null})"), true, equals(true)));
    rows.push_back(typed<sr::NetworkStatus>(
        70, "getNetworkStatus", [](Client& c, Callback<sr::NetworkStatus> cb) { c.getNetworkStatus(cb); },
        "getnetworkstatus", kNull, J(R"({"networkstatus":{"mode":"station","ssid":"lab"}})"),
        [](const sr::NetworkStatus& s) {
            EXPECT_EQ((std::map<std::string, std::string>{{"mode", "station"}, {"ssid", "lab"}}), s.status);
        }));
    // Start, refresh and stop share the command word "heartbeat" and are told apart by
    // "operation". The token 77 returned by start is what refresh and stop send.
    rows.push_back(typed<unsigned int>(
        71, "startHeartbeat", [](Client& c, Callback<unsigned int> cb) { c.startHeartbeat(30, cb); },
        "heartbeat", J(R"({"operation":"start","timeout":30})"), 77, equals(77u)));
    rows.push_back(untyped(
        72, "refreshHeartbeat", [](Client& c, ErrorCallback cb) { c.refreshHeartbeat(77, cb); }, "heartbeat",
        J(R"({"operation":"refresh","token":77})")));
    rows.push_back(untyped(
        73, "stopHeartbeat", [](Client& c, ErrorCallback cb) { c.stopHeartbeat(77, cb); }, "heartbeat",
        J(R"({"operation":"stop","token":77})")));
    // The reply string is delivered unchanged; the client does not decode it.
    rows.push_back(typed<std::string>(
        74, "getBinaryConfig", [](Client& c, Callback<std::string> cb) { c.getBinaryConfig(cb); },
        "getbinaryconfig", kNull, "AAEC", equals<std::string>("AAEC")));
    // The configuration comes back as raw JSON text in a string, not as a parsed value.
    rows.push_back(typed<std::string>(
        75, "getRobotConfig", [](Client& c, Callback<std::string> cb) { c.getRobotConfig(cb); },
        "getrobotconfig", kNull, R"({"lidar":{}})", equals<std::string>(R"({"lidar":{}})")));
    // The given JSON is wrapped under "config_to_update"; a null value below is sent as null in
    // that field.
    rows.push_back(typed<bool>(
        76, "updateBinaryConfig",
        [](Client& c, Callback<bool> cb) { c.updateBinaryConfig(J(R"({"motor":{"gain":2}})"), cb); },
        "updatebinaryconfig", J(R"({"config_to_update":{"motor":{"gain":2}}})"), true, equals(true)));
    rows.push_back(typed<bool>(
        76, "updateBinaryConfig",
        [](Client& c, Callback<bool> cb) { c.updateBinaryConfig(Json::Value(), cb); }, "updatebinaryconfig",
        J(R"({"config_to_update":null})"), true, equals(true)));
    rows.push_back(typed<bool>(
        77, "updateRobotConfig", [](Client& c, Callback<bool> cb) { c.updateRobotConfig(Json::Value(), cb); },
        "updaterobotconfig", J(R"({"custom_config":null})"), true, equals(true)));
    rows.push_back(typed<std::string>(
        78, "getRobotFeaturesInfo", [](Client& c, Callback<std::string> cb) { c.getRobotFeaturesInfo(cb); },
        "getrobotfeaturesinfo", kNull, "sweep", equals<std::string>("sweep")));
    rows.push_back(untyped(
        79, "sendInternalEvent",
        [](Client& c, ErrorCallback cb) {
            kiro::features::InternalEventMessage message;
            message.internalEvent = 3;
            message.args = J(R"({"k":"v"})");
            c.sendInternalEvent(message, cb);
        },
        "sendinternalevent", J(R"({"internal_event":3,"args":{"k":"v"}})")));
    // The snake_case field peer_ip must land in peerIp; content and count are checked too.
    rows.push_back(typed<std::vector<sr::OperationAuditLog> >(
        80, "getOperationAuditLogs",
        [](Client& c, Callback<std::vector<sr::OperationAuditLog> > cb) { c.getOperationAuditLogs(cb); },
        "getoperationauditlogs", kNull,
        J(R"([{"timestamp":5,"peer_ip":"127.0.0.1","level":1,"source":"app","content":"moved","timestampstr":"t"}])"),
        [](const std::vector<sr::OperationAuditLog>& logs) {
            ASSERT_EQ(1u, logs.size());
            EXPECT_EQ("moved", logs[0].content);
            EXPECT_EQ("127.0.0.1", logs[0].peerIp);
        }));
    {
        // The same converted bytes form both the request payload and the reply payload, so the
        // check sees the bytes 1, 2, 3 come back along with the result 3.
        const std::vector<unsigned char> bytes{1, 2, 3};
        const Json::Value payload = toJson(bytes);
        rows.push_back(typed<rpo::ResponseUserDefinedObject>(
            81, "sendAndRecvUserDefinedCbusMessage",
            [bytes](Client& c, Callback<rpo::ResponseUserDefinedObject> cb) {
                rpo::RequestUserDefinedObject message;
                message.payload.assign(bytes.begin(), bytes.end());
                c.sendAndRecvUserDefinedCbusMessage(message, cb);
            },
            "sendandrecvuserdefinedcbusmessage", with(Json::Value(), "payload", payload),
            with(J(R"({"result":3})"), "payload", payload),
            [](const rpo::ResponseUserDefinedObject& r) {
                EXPECT_EQ((std::vector<std::uint8_t>{1, 2, 3}), r.payload);
                EXPECT_EQ(3, r.result);
            }));
    }

    // ---- artifacts
    const Json::Value lineJson = toJson<core::Line>(sampleLine());
    const std::vector<core::Line> oneLine{sampleLine()};
    // The usage travels as a snake_case string, here "schedule_area".
    rows.push_back(typed<std::vector<ap::RectangleArea> >(
        83, "getRectangleAreas",
        [](Client& c, Callback<std::vector<ap::RectangleArea> > cb) {
            c.getRectangleAreas(ap::ArtifactUsageScheduleArea, cb);
        },
        "getrectangleareas", J(R"({"usage":"schedule_area"})"),
        toJson(std::vector<ap::RectangleArea>{sampleArea()}),
        [](const std::vector<ap::RectangleArea>& areas) {
            ASSERT_EQ(1u, areas.size());
            EXPECT_EQ(11u, areas[0].id);
        }));
    rows.push_back(typed<bool>(
        84, "addRectangleArea",
        [](Client& c, Callback<bool> cb) {
            c.addRectangleArea(ap::ArtifactUsageForbiddenArea, sampleArea(), cb);
        },
        "addrectanglearea", with(J(R"({"usage":"forbidden_area"})"), "area", toJson(sampleArea())), true,
        equals(true)));
    // An empty area list is sent as "areas":[], an empty array and not null, unlike empty points
    // or POIs.
    rows.push_back(typed<bool>(
        85, "addRectangleAreas",
        [](Client& c, Callback<bool> cb) {
            c.addRectangleAreas(ap::ArtifactUsageMaintenanceArea, std::vector<ap::RectangleArea>(), cb);
        },
        "addrectangleareas", J(R"({"areas":[],"usage":"maintenance_area"})"), true, equals(true)));
    rows.push_back(typed<bool>(
        86, "removeRectangleAreaByIds",
        [](Client& c, Callback<bool> cb) {
            c.removeRectangleAreaByIds(ap::ArtifactUsageForbiddenArea, std::vector<unsigned int>{1, 2}, cb);
        },
        "removerectangleareabyids", J(R"({"ids":[1,2],"usage":"forbidden_area"})"), true, equals(true)));
    rows.push_back(typed<bool>(
        87, "clearRectangleAreas",
        [](Client& c, Callback<bool> cb) { c.clearRectangleAreas(ap::ArtifactUsageForbiddenArea, cb); },
        "clearrectangleareas", J(R"({"usage":"forbidden_area"})"), true, equals(true)));
    // Virtual walls (usage 0) have commands of their own for five line operations.
    const Json::Value linesReply = with(Json::Value(), "lines", toJson(oneLine));
    const auto checkLines = [](const std::vector<core::Line>& lines) {
        ASSERT_EQ(1u, lines.size());
        EXPECT_FLOAT_EQ(4.25f, lines[0].endP().y());
        EXPECT_EQ(6, lines[0].segmentId());
    };
    // For virtual walls getLines sends "getwalls" with null args. Any other usage sends "getlines"
    // with the usage string, as the next row shows.
    rows.push_back(typed<std::vector<core::Line> >(
        88, "getLines",
        [](Client& c, Callback<std::vector<core::Line> > cb) {
            c.getLines(ap::ArtifactUsageVirtualWall, cb);
        },
        "getwalls", kNull, linesReply, checkLines));
    rows.push_back(typed<std::vector<core::Line> >(
        88, "getLines",
        [](Client& c, Callback<std::vector<core::Line> > cb) {
            c.getLines(ap::ArtifactUsageVirtualTrack, cb);
        },
        "getlines", J(R"({"usage":"virtual_track"})"), linesReply, checkLines));
    // Virtual walls use "addwall"; any other usage, such as schedule area in the next row, uses
    // "addline" with the same fields.
    rows.push_back(typed<bool>(
        89, "addLine",
        [](Client& c, Callback<bool> cb) { c.addLine(ap::ArtifactUsageVirtualWall, sampleLine(), cb); },
        "addwall", with(J(R"({"usage":"virtual_wall"})"), "line", lineJson), true, equals(true)));
    rows.push_back(typed<bool>(
        89, "addLine",
        [](Client& c, Callback<bool> cb) { c.addLine(ap::ArtifactUsageScheduleArea, sampleLine(), cb); },
        "addline", with(J(R"({"usage":"schedule_area"})"), "line", lineJson), true, equals(true)));
    // One line travels as the same string whether sent alone or as a list of one.
    rows.push_back(typed<bool>(
        90, "addLines",
        [oneLine](Client& c, Callback<bool> cb) { c.addLines(ap::ArtifactUsageVirtualWall, oneLine, cb); },
        "addwalls", with(J(R"({"usage":"virtual_wall"})"), "lines", lineJson), true, equals(true)));
    // An empty list of lines is sent as "lines":"", a string rather than an array.
    rows.push_back(typed<bool>(
        90, "addLines",
        [](Client& c, Callback<bool> cb) {
            c.addLines(ap::ArtifactUsageVirtualTrack, std::vector<core::Line>(), cb);
        },
        "addlines", J(R"({"lines":"","usage":"virtual_track"})"), true, equals(true)));
    // Removing a wall uses "clearwallbyid"; other usages use "removelinebyid". Both carry the id
    // and the usage.
    rows.push_back(typed<bool>(
        91, "removeLineById",
        [](Client& c, Callback<bool> cb) { c.removeLineById(ap::ArtifactUsageVirtualWall, 7, cb); },
        "clearwallbyid", J(R"({"id":7,"usage":"virtual_wall"})"), true, equals(true)));
    rows.push_back(typed<bool>(
        91, "removeLineById",
        [](Client& c, Callback<bool> cb) { c.removeLineById(ap::ArtifactUsageVirtualTrack, 7, cb); },
        "removelinebyid", J(R"({"id":7,"usage":"virtual_track"})"), true, equals(true)));
    // "clearwalls" is sent with null args, while "clearlines" below carries the usage.
    rows.push_back(typed<bool>(
        92, "clearLines",
        [](Client& c, Callback<bool> cb) { c.clearLines(ap::ArtifactUsageVirtualWall, cb); }, "clearwalls",
        kNull, true, equals(true)));
    rows.push_back(typed<bool>(
        92, "clearLines",
        [](Client& c, Callback<bool> cb) { c.clearLines(ap::ArtifactUsageMaintenanceArea, cb); },
        "clearlines", J(R"({"usage":"maintenance_area"})"), true, equals(true)));
    // moveLine has no wall command of its own: even a virtual wall goes out as "moveline" with its
    // usage, which is why only five line operations have wall variants.
    rows.push_back(typed<bool>(
        93, "moveLine",
        [](Client& c, Callback<bool> cb) { c.moveLine(ap::ArtifactUsageVirtualWall, sampleLine(), cb); },
        "moveline", with(J(R"({"usage":"virtual_wall"})"), "line", lineJson), true, equals(true)));
    rows.push_back(typed<bool>(
        94, "moveLines",
        [oneLine](Client& c, Callback<bool> cb) { c.moveLines(ap::ArtifactUsageVirtualTrack, oneLine, cb); },
        "movelines", with(J(R"({"usage":"virtual_track"})"), "lines", lineJson), true, equals(true)));
    rows.push_back(typed<std::vector<core::RectangleF> >(
        95, "getMapDiscrepancyMonitorAreas",
        [](Client& c, Callback<std::vector<core::RectangleF> > cb) { c.getMapDiscrepancyMonitorAreas(cb); },
        "getmapdiscrepancymonitorareas", kNull, J(R"([{"x":1,"y":2,"width":3,"height":4}])"),
        [](const std::vector<core::RectangleF>& areas) {
            ASSERT_EQ(1u, areas.size());
            EXPECT_FLOAT_EQ(3.0f, areas[0].width());
        }));
    rows.push_back(typed<bool>(
        96, "addMapDiscrepancyMonitorArea",
        [rect](Client& c, Callback<bool> cb) { c.addMapDiscrepancyMonitorArea(rect, cb); },
        "addmapdiscrepancymonitorarea", rectJson, true, equals(true)));
    // An empty rectangle list is sent as [], not null.
    rows.push_back(typed<bool>(
        97, "addMapDiscrepancyMonitorAreas",
        [](Client& c, Callback<bool> cb) {
            c.addMapDiscrepancyMonitorAreas(std::vector<core::RectangleF>(), cb);
        },
        "addmapdiscrepancymonitorareas", J("[]"), true, equals(true)));
    // A one-element list is sent as an array holding rectJson.
    rows.push_back(typed<bool>(
        98, "removeMapDiscrepancyMonitorAreas",
        [rect](Client& c, Callback<bool> cb) {
            c.removeMapDiscrepancyMonitorAreas(std::vector<core::RectangleF>{rect}, cb);
        },
        "removemapdiscrepancymonitorareas", with(Json::Value(Json::arrayValue), 0u, rectJson), true,
        equals(true)));
    rows.push_back(typed<bool>(
        99, "clearMapDiscrepancyMonitorAreas",
        [](Client& c, Callback<bool> cb) { c.clearMapDiscrepancyMonitorAreas(cb); },
        "clearmapdiscrepancymonitorareas", kNull, true, equals(true)));

    // ---- sweep and regions
    rows.push_back(typed<objs::MoveActionInfo>(
        31, "sweepSpot",
        [](Client& c, Callback<objs::MoveActionInfo> cb) { c.sweepSpot(core::Location(1.5, 2.25, 0), cb); },
        "sweepspot", J(R"({"point":{"x":1.5,"y":2.25,"z":0}})"), moveInfo, checkMoveInfo));
    rows.push_back(typed<objs::MoveActionInfo>(
        100, "startSweep", [](Client& c, Callback<objs::MoveActionInfo> cb) { c.startSweep(cb); },
        "startsweep", kNull, moveInfo, checkMoveInfo));
    // backHome sends its flag as a bare string, "dock" here and "no_dock" below, not as an object.
    rows.push_back(typed<objs::MoveActionInfo>(
        101, "backHome",
        [](Client& c, Callback<objs::MoveActionInfo> cb) { c.backHome(mp::GoHomeFlagDock, cb); }, "backhome",
        Json::Value("dock"), moveInfo, checkMoveInfo));
    rows.push_back(typed<objs::MoveActionInfo>(
        101, "backHome",
        [](Client& c, Callback<objs::MoveActionInfo> cb) { c.backHome(mp::GoHomeFlagNoDock, cb); },
        "backhome", Json::Value("no_dock"), moveInfo, checkMoveInfo));
    rows.push_back(typed<mp::Path>(
        110, "getRobotTrack", [](Client& c, Callback<mp::Path> cb) { c.getRobotTrack(10, cb); },
        "getrobottrack", J(R"({"count":10})"), path, checkPath));
    rows.push_back(typed<float>(
        111, "getSweepArea", [](Client& c, Callback<float> cb) { c.getSweepArea(cb); }, "getsweeparea", kNull,
        12.5, equals(12.5f)));
    // ids and numbers are two parallel arrays; when empty, as in the next row, they go out as []
    // and not null.
    rows.push_back(typed<objs::MoveActionInfo>(
        112, "startRegionSweep",
        [](Client& c, Callback<objs::MoveActionInfo> cb) {
            c.startRegionSweep(std::vector<unsigned int>{1, 2}, std::vector<unsigned int>{1, 3}, cb);
        },
        "startregionsweep", J(R"({"ids":[1,2],"numbers":[1,3]})"), moveInfo, checkMoveInfo));
    rows.push_back(typed<objs::MoveActionInfo>(
        112, "startRegionSweep",
        [](Client& c, Callback<objs::MoveActionInfo> cb) {
            c.startRegionSweep(std::vector<unsigned int>(), std::vector<unsigned int>(), cb);
        },
        "startregionsweep", J(R"({"ids":[],"numbers":[]})"), moveInfo, checkMoveInfo));
    // A one-element array holding kRegion. It is both the regions args for insert and update and
    // the reply for the two region queries.
    const Json::Value regions = with(Json::Value(Json::arrayValue), 0u, J(kRegion));
    const auto checkRegions = [](const std::vector<kiro::features::Region>& r) {
        ASSERT_EQ(1u, r.size());
        EXPECT_EQ(3u, r[0].id);
        EXPECT_EQ("kitchen", r[0].label);
        EXPECT_FLOAT_EQ(1.5f, r[0].points[2].y());
        EXPECT_EQ(2u, r[0].number);
    };
    rows.push_back(untyped(
        113, "insertRegions",
        [](Client& c, ErrorCallback cb) {
            c.insertRegions(std::vector<kiro::features::Region>{sampleRegion()}, cb);
        },
        "insertregions", with(Json::Value(), "regions", regions)));
    rows.push_back(untyped(
        114, "removeRegions",
        [](Client& c, ErrorCallback cb) { c.removeRegions(std::vector<unsigned int>{3}, cb); },
        "removeregions", J(R"({"ids":[3]})")));
    rows.push_back(untyped(
        115, "updateRegions",
        [](Client& c, ErrorCallback cb) {
            c.updateRegions(std::vector<kiro::features::Region>{sampleRegion()}, cb);
        },
        "updateregions", with(Json::Value(), "regions", regions)));
    rows.push_back(typed<std::vector<kiro::features::Region> >(
        116, "getRegions",
        [](Client& c, Callback<std::vector<kiro::features::Region> > cb) { c.getRegions(cb); }, "getregions",
        kNull, regions, checkRegions));
    rows.push_back(typed<std::vector<kiro::features::Region> >(
        117, "getSweepingRegions",
        [](Client& c, Callback<std::vector<kiro::features::Region> > cb) { c.getSweepingRegions(cb); },
        "getsweepingregions", kNull, regions, checkRegions));
    // The z of 0 in each location is dropped, so the serialized path equals kPath exactly.
    rows.push_back(typed<objs::MoveActionInfo>(
        118, "startFollowPathSweep",
        [](Client& c, Callback<objs::MoveActionInfo> cb) {
            c.startFollowPathSweep(mp::Path({core::Location(1.5, 2.25, 0), core::Location(3, 4, 0)}), cb);
        },
        "startfollowpathsweep", with(Json::Value(), "path", path), moveInfo, checkMoveInfo));
    // Several paths travel as bare point lists; an empty one is null in its place.
    rows.push_back(typed<objs::MoveActionInfo>(
        119, "startFollowPathsSweep",
        [](Client& c, Callback<objs::MoveActionInfo> cb) {
            // The second, empty path takes the place of a null in the paths list, so the list
            // still has two entries.
            c.startFollowPathsSweep(std::vector<std::vector<core::Location> >{onePoint(), {}}, cb);
        },
        "startfollowpathssweep", J(R"({"paths":[[[1.5,2.25]],null]})"), moveInfo, checkMoveInfo));
    rows.push_back(typed<mp::Path>(
        120, "getPaintedSweepPath", [](Client& c, Callback<mp::Path> cb) { c.getPaintedSweepPath(cb); },
        "getpaintedsweeppath", kNull, path, checkPath));
    // A path whose points are null must parse to an empty Path, not fail, so two paths are
    // delivered.
    rows.push_back(typed<std::vector<mp::Path> >(
        121, "getPaintedSweepPaths",
        [](Client& c, Callback<std::vector<mp::Path> > cb) { c.getPaintedSweepPaths(cb); },
        "getpaintedsweeppaths", kNull,
        with(with(Json::Value(Json::arrayValue), 0u, path), 1u, J(R"({"path_points":null})")),
        [](const std::vector<mp::Path>& paths) {
            ASSERT_EQ(2u, paths.size());
            EXPECT_EQ(2u, paths[0].getPoints().size());
            EXPECT_TRUE(paths[1].getPoints().empty());
        }));

    // ---- sensors, firmware, diagnosis and the remaining commands
    rows.push_back(typed<std::vector<is::ImpactSensorInfo> >(
        102, "getSensors",
        [](Client& c, Callback<std::vector<is::ImpactSensorInfo> > cb) { c.getSensors(cb); }, "getsensors",
        kNull,
        with(Json::Value(Json::arrayValue), 0u,
             with(J(R"({"id":4,"type":0,"coreSensorType":"bumper","refreshFreq":10})"), "pose", pose)),
        [](const std::vector<is::ImpactSensorInfo>& sensors) {
            ASSERT_EQ(1u, sensors.size());
            EXPECT_EQ(4, sensors[0].id);
            EXPECT_EQ(core::SensorTypeBumper, sensors[0].coreSensorType);
            EXPECT_FLOAT_EQ(10.0f, sensors[0].refreshFreq);
            EXPECT_DOUBLE_EQ(1.5, sensors[0].pose.x());
        }));
    // The reply is keyed by the sensor id as a decimal string, "4", which must become the integer
    // key 4.
    rows.push_back(typed<std::map<int, is::ImpactSensorValue> >(
        103, "getSensorValues",
        [](Client& c, Callback<std::map<int, is::ImpactSensorValue> > cb) { c.getSensorValues(cb); },
        "getsensorvalues", kNull, J(R"({"4":{"time":5,"value":0.5}})"),
        [](const std::map<int, is::ImpactSensorValue>& values) {
            ASSERT_EQ(1u, values.count(4));
            EXPECT_EQ(5u, values.at(4).time);
            EXPECT_FLOAT_EQ(0.5f, values.at(4).value);
        }));
    const auto checkValues = [](const std::vector<is::ImpactSensorValue>& values) {
        ASSERT_EQ(1u, values.size());
        EXPECT_FLOAT_EQ(0.5f, values[0].value);
    };
    // Two ids are requested and one value comes back. The client passes the reply list through as
    // is rather than matching it to the ids.
    rows.push_back(typed<std::vector<is::ImpactSensorValue> >(
        104, "getSensorValuesById",
        [](Client& c, Callback<std::vector<is::ImpactSensorValue> > cb) {
            c.getSensorValuesById(std::vector<int>{4, 5}, cb);
        },
        "getsensorvaluesbyid", J(R"({"sensors":[4,5]})"), J(R"([{"time":5,"value":0.5}])"), checkValues));
    // An empty id list is sent as "sensors":[], and the reply is delivered in the same way.
    rows.push_back(typed<std::vector<is::ImpactSensorValue> >(
        104, "getSensorValuesById",
        [](Client& c, Callback<std::vector<is::ImpactSensorValue> > cb) {
            c.getSensorValuesById(std::vector<int>(), cb);
        },
        "getsensorvaluesbyid", J(R"({"sensors":[]})"), J(R"([{"time":5,"value":0.5}])"), checkValues));
    rows.push_back(typed<is::ImpactSensorValue>(
        105, "getSensorValue", [](Client& c, Callback<is::ImpactSensorValue> cb) { c.getSensorValue(4, cb); },
        "getsensorvalue", J(R"({"sensorId":4})"), J(R"({"time":5,"value":0.5})"),
        [](const is::ImpactSensorValue& v) {
            EXPECT_EQ(5u, v.time);
            EXPECT_FLOAT_EQ(0.5f, v.value);
        }));
    // Three of the four reply fields are checked; the release field is parsed but not asserted.
    rows.push_back(typed<objs::UpdateInfo>(
        106, "getFirmwareInfo", [](Client& c, Callback<objs::UpdateInfo> cb) { c.getFirmwareInfo(cb); },
        "getfirmwareinfo", kNull,
        J(R"({"current_version":"1.0","new_version":"1.1","new_version_change_log":"fixes",)"
          R"("new_version_release_date":"2026-01-01"})"),
        [](const objs::UpdateInfo& info) {
            EXPECT_EQ("1.0", info.current_version);
            EXPECT_EQ("1.1", info.new_version);
            EXPECT_EQ("fixes", info.new_version_change_log);
        }));
    // As with setMapData, the reply {"code":1} must read as true.
    rows.push_back(typed<bool>(
        107, "startFirmwareUpdate", [](Client& c, Callback<bool> cb) { c.startFirmwareUpdate(cb); },
        "startfirmwareupdate", kNull, J(R"({"code":1})"), equals(true)));
    rows.push_back(typed<objs::UpdateProgress>(
        108, "getFirmwareProgress",
        [](Client& c, Callback<objs::UpdateProgress> cb) { c.getFirmwareProgress(cb); },
        "getfirmwareprogress", kNull,
        J(R"({"current_step":1,"current_step_name":"download","current_step_progess":50,"total_steps":3,"status":0})"),
        [](const objs::UpdateProgress& p) {
            EXPECT_EQ(1, p.current_step);
            EXPECT_EQ("download", p.current_step_name);
            EXPECT_EQ(50u, p.current_step_progess);
            EXPECT_EQ(3u, p.total_steps);
        }));
    const Json::Value channelReply = J(R"({"topics":["device/system/event"],"ok":true})");
    // diagnosis wraps the command name and its args; the reply is handed back as raw JSON and
    // compared with sameJson.
    rows.push_back(typed<Json::Value>(
        109, "diagnosis",
        [](Client& c, Callback<Json::Value> cb) {
            c.diagnosis("subscribe", J(R"({"topic":"device/system/event"})"), cb);
        },
        "diagnosis", J(R"({"command":"subscribe","args":{"topic":"device/system/event"}})"), channelReply,
        [channelReply](const Json::Value& v) { EXPECT_TRUE(sameJson(channelReply, v)) << text(v); }));
    // Null args for "list" are kept as "args":null rather than dropped.
    rows.push_back(typed<Json::Value>(
        109, "diagnosis", [](Client& c, Callback<Json::Value> cb) { c.diagnosis("list", Json::Value(), cb); },
        "diagnosis", J(R"({"command":"list","args":null})"), channelReply,
        [channelReply](const Json::Value& v) { EXPECT_TRUE(sameJson(channelReply, v)) << text(v); }));
    rows.push_back(untyped(
        122, "voiceRespond", [](Client& c, ErrorCallback cb) { c.voiceRespond(cb); }, "voicerespond", kNull));
    rows.push_back(typed<Json::Value>(
        123, "getStatistics",
        [](Client& c, Callback<Json::Value> cb) {
            c.getStatistics(kiro::features::statistics_provider::StatisticsOption(2), cb);
        },
        "getstatistics", J(R"({"option":2})"), J(R"({"value":12.5})"),
        [](const Json::Value& v) { EXPECT_TRUE(sameJson(J(R"({"value":12.5})"), v)) << text(v); }));
    {
        // The image bytes go out through the byte-vector converter under "binary"; only their
        // exact round trip matters here, not what they contain.
        const std::vector<unsigned char> image{0x7f, 0x45, 0x4c, 0x46, 0, 0, 0, 0};
        rows.push_back(untyped(
            124, "startFwUpgrade", [image](Client& c, ErrorCallback cb) { c.startFwUpgrade(image, cb); },
            "startfwupgrade", with(Json::Value(), "binary", toJson(image))));
    }
    // An empty image is sent as "binary":"", a string, not null.
    rows.push_back(untyped(
        124, "startFwUpgrade",
        [](Client& c, ErrorCallback cb) { c.startFwUpgrade(std::vector<unsigned char>(), cb); },
        "startfwupgrade", J(R"({"binary":""})")));
    rows.push_back(untyped(
        125, "publishSensorData",
        [](Client& c, ErrorCallback cb) {
            // Topic, data type and data are sent as given, under "topic", "datatype" and "data".
            c.publishSensorData("sensors/7/flatten_depth_camera_scan",
                                "kiro.message.deptch_camera.FlattenDepthCameraScan",
                                J(R"({"points":"AA=="})"), cb);
        },
        "publishsensordata",
        J(R"({"topic":"sensors/7/flatten_depth_camera_scan",)"
          R"("datatype":"kiro.message.deptch_camera.FlattenDepthCameraScan","data":{"points":"AA=="}})")));
    rows.push_back(typed<std::vector<core::DisabledSensorMaskData> >(
        126, "getDisabledSensorsMaskData",
        [](Client& c, Callback<std::vector<core::DisabledSensorMaskData> > cb) {
            c.getDisabledSensorsMaskData(cb);
        },
        "getdisabledsensorsmaskdata", kNull, J(R"([{"id":3,"isAlways":true}])"),
        [](const std::vector<core::DisabledSensorMaskData>& masks) {
            ASSERT_EQ(1u, masks.size());
            EXPECT_EQ(3, masks[0].id);
            EXPECT_TRUE(masks[0].isAlways);
        }));
    // Each mask entry carries id, isAlways and isEnabled under "mask_ctrl_data".
    rows.push_back(typed<bool>(
        127, "setSensorsMaskCtrlData",
        [](Client& c, Callback<bool> cb) {
            core::SensorMaskCtrlData mask;
            mask.id = 3;
            mask.isAlways = true;
            mask.isEnabled = false;
            c.setSensorsMaskCtrlData(std::vector<core::SensorMaskCtrlData>{mask}, cb);
        },
        "setsensorsmaskctrldata", J(R"({"mask_ctrl_data":[{"id":3,"isAlways":true,"isEnabled":false}]})"),
        true, equals(true)));
    // The sensor type "cliff" and the permanency "Always" arrive as strings and must map to their
    // enum values.
    rows.push_back(typed<std::vector<core::SensorBriefInfo> >(
        128, "getSensorsBriefInfo",
        [](Client& c, Callback<std::vector<core::SensorBriefInfo> > cb) { c.getSensorsBriefInfo(cb); },
        "getsensorsbriefinfo", kNull,
        J(R"([{"id":2,"type":"cliff","isEnabled":true,"maskPermanencyType":"Always"}])"),
        [](const std::vector<core::SensorBriefInfo>& info) {
            ASSERT_EQ(1u, info.size());
            EXPECT_EQ(core::SensorTypeCliff, info[0].type);
            EXPECT_TRUE(info[0].isEnabled);
            EXPECT_EQ(core::MaskPermanencyTypeAlways, info[0].maskPermanencyType);
        }));
    rows.push_back(typed<bool>(
        129, "shutdownTessan",
        [](Client& c, Callback<bool> cb) {
            core::TessanShutdownParam param;
            param.restartTimeIntervalMinute = 10;
            param.shutdownTimeIntervalMinute = 20;
            param.resetShutdownRestartTimeInterval = true;
            c.shutdownTessan(param, cb);
        },
        "shutdowntessan",
        J(R"({"tessan_shutdown_param":{"restartTimeIntervalMinute":10,"shutdownTimeIntervalMinute":20,)"
          R"("resetShutdownRestartTimeInterval":true}})"),
        true, equals(true)));
    // The command word has an underscore, "customer_log", unlike every other word in the
    // vocabulary.
    rows.push_back(typed<Json::Value>(
        130, "customerLog",
        [](Client& c, Callback<Json::Value> cb) { c.customerLog("fetch", J(R"({"count":5})"), cb); },
        "customer_log", J(R"({"command":"fetch","args":{"count":5}})"), J(R"([{"text":"started"}])"),
        [](const Json::Value& v) { EXPECT_TRUE(sameJson(J(R"([{"text":"started"}])"), v)) << text(v); }));
    // A bare integer reply becomes the enum value with that number, 1 here and 2 for the tweak
    // status below.
    rows.push_back(typed<sr::LidarAutoTweakRequestResult>(
        131, "beginLidarAutoTweak",
        [](Client& c, Callback<sr::LidarAutoTweakRequestResult> cb) { c.beginLidarAutoTweak(cb); },
        "beginlidarautotweak", kNull, 1, equals(sr::LidarAutoTweakRequestResult(1))));
    rows.push_back(typed<sr::LidarAutoTweakStatus>(
        132, "getLidarAutoTweakStatus",
        [](Client& c, Callback<sr::LidarAutoTweakStatus> cb) { c.getLidarAutoTweakStatus(cb); },
        "getlidarautotweakstatus", kNull, 2, equals(sr::LidarAutoTweakStatus(2))));
    rows.push_back(typed<bool>(
        133, "acceptLidarTweakResult", [](Client& c, Callback<bool> cb) { c.acceptLidarTweakResult(cb); },
        "acceptlidartweakresult", kNull, true, equals(true)));
    rows.push_back(untyped(
        134, "resetLidarTweakResult", [](Client& c, ErrorCallback cb) { c.resetLidarTweakResult(cb); },
        "resetlidartweakresult", kNull));
    rows.push_back(untyped(
        135, "cancelLidarTweak", [](Client& c, ErrorCallback cb) { c.cancelLidarTweak(cb); },
        "cancellidartweak", kNull));
    rows.push_back(untyped(
        136, "lidarExtrinsicCalibrationStart",
        [](Client& c, ErrorCallback cb) { c.lidarExtrinsicCalibrationStart(cb); },
        "lidarextrinsiccalibrationstart", kNull));
    // An empty "tbkbkp" array must give an empty list, while the single "tlklkp" entry keeps its
    // float differences.
    rows.push_back(typed<sr::LidarExtrinsicCalibrationData>(
        137, "lidarExtrinsicCalibrationDone",
        [](Client& c, Callback<sr::LidarExtrinsicCalibrationData> cb) {
            c.lidarExtrinsicCalibrationDone(cb);
        },
        "lidarextrinsiccalibrationdone", kNull,
        J(R"({"tlklkp":[{"positionDifference":{"x":0.5,"y":0.25},"angularDifference":0.5}],"tbkbkp":[]})"),
        [](const sr::LidarExtrinsicCalibrationData& d) {
            ASSERT_EQ(1u, d.tlklkp.size());
            EXPECT_FLOAT_EQ(0.25f, d.tlklkp[0].positionDifference.y());
            EXPECT_FLOAT_EQ(0.5f, d.tlklkp[0].angularDifference);
            EXPECT_TRUE(d.tbkbkp.empty());
        }));

    // ---- operations the TCP transport does not serve
    rows.push_back(noop<kiro::service::AuxiliaryMappingStatus>(
        138, "getDbowMappingStatus",
        [](Client& c, Callback<kiro::service::AuxiliaryMappingStatus> cb) { c.getDbowMappingStatus(cb); }));
    rows.push_back(noop<bool>(139, "setDbowMappingStatus", [](Client& c, Callback<bool> cb) {
        c.setDbowMappingStatus(kiro::service::AuxiliaryMappingStatus(1), cb);
    }));
    rows.push_back(noopUntyped(140, "addDbowObservation",
                               [](Client& c, ErrorCallback cb) { c.addDbowObservation(samplePose(), cb); }));
    rows.push_back(noopUntyped(141, "addDbowKeyFrameObservation", [](Client& c, ErrorCallback cb) {
        c.addDbowKeyFrameObservation(core::KeyFramePose(), cb);
    }));
    rows.push_back(noop<bool>(142, "updateDbowPoses", [](Client& c, Callback<bool> cb) {
        c.updateDbowPoses(std::vector<std::pair<core::Pose, core::Pose> >{{samplePose(), samplePose()}}, cb);
    }));
    rows.push_back(noop<bool>(143, "updateDbowKeyFramePoses", [](Client& c, Callback<bool> cb) {
        c.updateDbowKeyFramePoses(std::vector<core::KeyFramePose>(1), cb);
    }));
    // The default equality check is replaced by an emptiness check for this vector result.
    rows.push_back(noop<std::vector<core::WeightedPose> >(
        144, "getDbowQueryResult",
        [](Client& c, Callback<std::vector<core::WeightedPose> > cb) { c.getDbowQueryResult(cb); },
        [](const std::vector<core::WeightedPose>& value) { EXPECT_TRUE(value.empty()); }));

    // stable_sort keeps rows of one slot in the order written, such as the six moveTo variants, so
    // failures always list in the same order.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.slot < b.slot; });
    return rows;
}

// The command words the controller knows, as its vocabulary spells them (misspellings included).
const std::set<std::string> kVocabulary = {
    // localization and maps
    "actionstage",
    "getmapdata",
    "setmapdata",
    "setmapandpose",
    "getknownarea",
    "clearmap",
    "getmapkinds",
    "getlocation",
    "getpose",
    "setpose",
    "getlocalization",
    "setlocalization",
    "getupdate",
    "setupdate",
    "getloopclosure",
    "setloopclosure",
    "getlocalizationquality",
    "getauxlocation",
    "gethomepose",
    "sethomepose",
    "getpois",
    "setpois",
    "getauxlocalizationstatus",
    "publishauxiliarypose",
    "getimuinrobotcoordinate",
    // motion and actions
    "getremainingpath",
    "getremainingmilestones",
    "getactionreason",
    "getruntime",
    "getsweeptimebyid",
    "getsweepareabyid",
    "moveto",
    "movewithappend",
    "movewithappendtargets",
    "movetotargets",
    "moveby",
    "rotateto",
    "rotate",
    "recoverlocalization",
    "recoverlocalizationbydock",
    "velocitycontrol",
    "cancelaction",
    "actionstatus",
    "getcurrentaction",
    "searchpath",
    "searchpathbyremote",
    "cancelremotepathfinder",
    "setmovementenable",
    "getmovementenable",
    "pauseaction",
    "resumeaction",
    "setvelocity",
    // system resource, device and configuration
    "getsystemresource",
    "getpowerstatus",
    "wakeup",
    "hibernate",
    "getmorlaversion",
    "getlaserscan",
    "getdeviceinfo",
    "restartmodule",
    "startcalibration",
    "stopclabration",
    "setsystemparameter",
    "getsystemparameter",
    "getrobothealth",
    "clearrobothealth",
    "confignetwork",
    "getnetworkstatus",
    "heartbeat",
    "getbinaryconfig",
    "getrobotconfig",
    "updatebinaryconfig",
    "updaterobotconfig",
    "getrobotfeaturesinfo",
    "sendinternalevent",
    "getoperationauditlogs",
    "sendandrecvuserdefinedcbusmessage",
    // artifacts
    "getrectangleareas",
    "addrectanglearea",
    "addrectangleareas",
    "removerectangleareabyids",
    "clearrectangleareas",
    "getwalls",
    "getlines",
    "addwall",
    "addline",
    "addwalls",
    "addlines",
    "clearwallbyid",
    "removelinebyid",
    "clearwalls",
    "clearlines",
    "moveline",
    "movelines",
    "getmapdiscrepancymonitorareas",
    "addmapdiscrepancymonitorarea",
    "addmapdiscrepancymonitorareas",
    "removemapdiscrepancymonitorareas",
    "clearmapdiscrepancymonitorareas",
    // sweep and regions
    "sweepspot",
    "startsweep",
    "backhome",
    "getrobottrack",
    "getsweeparea",
    "startregionsweep",
    "insertregions",
    "removeregions",
    "updateregions",
    "getregions",
    "getsweepingregions",
    "startfollowpathsweep",
    "startfollowpathssweep",
    "getpaintedsweeppath",
    "getpaintedsweeppaths",
    // sensors, firmware, diagnosis and the rest
    "getsensors",
    "getsensorvalues",
    "getsensorvaluesbyid",
    "getsensorvalue",
    "getfirmwareinfo",
    "startfirmwareupdate",
    "getfirmwareprogress",
    "diagnosis",
    "voicerespond",
    "getstatistics",
    "startfwupgrade",
    "publishsensordata",
    "getdisabledsensorsmaskdata",
    "setsensorsmaskctrldata",
    "getsensorsbriefinfo",
    "shutdowntessan",
    "customer_log",
    "beginlidarautotweak",
    "getlidarautotweakstatus",
    "acceptlidartweakresult",
    "resetlidartweakresult",
    "cancellidartweak",
    "lidarextrinsiccalibrationstart",
    "lidarextrinsiccalibrationdone",
};

// The operations as the interface header declares them: slot number and name, in declaration order
// (each declaration starts with "/* N */ virtual void name(" on one line).
std::vector<std::pair<int, std::string> > interfaceOperations() {
    // KIRO_SOURCE_DIR comes from the build. If the header cannot be opened, the loop reads nothing
    // and the result is empty, which fails the 144-operation assertion.
    std::ifstream in(std::string(KIRO_SOURCE_DIR) +
                     "/platform/internal_include/kiro/robot_platforms/detail/teravine_async_client.h");
    std::vector<std::pair<int, std::string> > operations;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string open, slot, close, virt, type, name;
        if (!(words >> open >> slot >> close >> virt >> type >> name)) continue;
        if (open != "/*" || close != "*/" || virt != "virtual" || type != "void") continue;
        if (slot.find_first_not_of("0123456789") != std::string::npos) continue;
        // Cuts the name at its first parenthesis; a name written without one is kept whole.
        operations.emplace_back(std::stoi(slot), name.substr(0, name.find('(')));
    }
    return operations;
}

// Becomes the SCOPED_TRACE label, for example 32 moveTo -> "moveto"; noop rows show empty quotes.
std::string describe(const Row& row) {
    return std::to_string(row.slot) + " " + row.op + " -> \"" + row.command + "\"";
}

class TeravineTcpClientCommandsTest : public ::testing::Test {
protected:
    // A new client per test, not yet connected; each test connects it, or fails to, itself.
    void SetUp() override { client = boost::make_shared<TeravineTcpClient>(); }

    // Blocks until the connect callback fires, or 60 seconds pass. The refused-port test expects a
    // failed connect to throw ConnectionFailException here rather than return.
    void connect(int port) {
        AsyncSynchronizer<void, TeravineErrorHandler>::invoke(
            60000,  // only against a hang
            [this, port](ErrorCallback cb) { client->connect("127.0.0.1", port, cb); });
    }

    // Runs every row in turn against the fake controller: the request it must receive, then the value.
    void runTable() {
        connect(fake.port());
        // The number of requests the fake should have recorded so far; it grows only for rows that
        // must send.
        std::size_t sent = 0;
        for (const Row& row : allRows()) {
            SCOPED_TRACE(describe(row));
            const ProbePtr probe = std::make_shared<Probe>();
            if (row.command.empty()) {
                // Unserved operations need no reply registered and no wait: they must already be
                // complete when start returns.
                row.start(*client, probe);
                expectUnsupportedAtOnce(*probe);
                continue;
            }
            // Registered before the call so the reply is ready when the request arrives. Rows
            // sharing a command, such as heartbeat or moveby, simply register again.
            fake.on(row.command, FakeReply::result(row.reply));
            row.start(*client, probe);
            // Fatal on timeout, because later rows would otherwise see this row's late request and
            // misreport it.
            ASSERT_TRUE(probe->wait()) << "no completion";
            // Exactly one request per call; a stray one (e.g. from an operation that must send nothing)
            // would be written before this one and show up in the count.
            ++sent;
            const std::vector<RecordedRequest> requests = fake.requests();
            // Every recorded request is compared by count, so an operation that writes nothing, or
            // writes twice, shifts the count and fails here.
            ASSERT_EQ(sent, requests.size());
            EXPECT_EQ(row.command, requests.back().command);
            EXPECT_TRUE(sameJson(row.args, requests.back().args))
                << "expected args " << text(row.args) << "\n     sent args " << text(requests.back().args);
            EXPECT_FALSE(probe->ec) << probe->ec.message();
            // The value is checked only without an error, because an error completion carries a
            // default value that would fail the check for a misleading reason.
            if (!probe->ec) probe->verify();
            EXPECT_EQ(1, probe->callCount());
        }
    }

    // An unserved operation completed before it returned, on the calling thread, with unsupported_command
    // and the default value (it never waits for, or writes to, the connection).
    static void expectUnsupportedAtOnce(Probe& probe) {
        // ASSERT here returns from this helper only. runTable still continues to the next row, but
        // the missing completion is recorded.
        ASSERT_EQ(1, probe.callCount()) << "not completed before the operation returned";
        EXPECT_EQ(std::this_thread::get_id(), probe.thread);
        EXPECT_EQ(t::make_teravine_error(t::unsupported_command), probe.ec);
        probe.verify();
    }

    // Members are destroyed in reverse order, so the client is torn down before the fake
    // controller it is connected to.
    FakeController fake;
    boost::shared_ptr<TeravineTcpClient> client;
};

TEST_F(TeravineTcpClientCommandsTest, EveryOperationSendsItsExactRequestAndDeliversItsTypedResult) {
    runTable();
}

TEST_F(TeravineTcpClientCommandsTest, CommandsSentAreExactlyTheControllerVocabulary) {
    runTable();
    // Gathers the distinct command words sent across the whole table run, for comparison with the
    // vocabulary.
    std::set<std::string> sent;
    for (const RecordedRequest& request : fake.requests()) sent.insert(request.command);
    std::vector<std::string> missing, unknown;
    // set_difference needs sorted inputs; both ranges are std::set, so they already are.
    std::set_difference(kVocabulary.begin(), kVocabulary.end(), sent.begin(), sent.end(),
                        std::back_inserter(missing));
    std::set_difference(sent.begin(), sent.end(), kVocabulary.begin(), kVocabulary.end(),
                        std::back_inserter(unknown));
    EXPECT_EQ(std::vector<std::string>(), missing) << "words of the vocabulary never sent";
    EXPECT_EQ(std::vector<std::string>(), unknown) << "words sent that the controller does not know";
    // A std::set drops duplicates silently, so this count catches a word listed twice, which would
    // otherwise shrink the vocabulary unseen.
    EXPECT_EQ(138u, kVocabulary.size());
}

TEST(TeravineTcpClientCommandsTableTest, EveryOperationOfTheInterfaceHasARow) {
    const std::vector<std::pair<int, std::string> > operations = interfaceOperations();
    // Fails first if the header parse stopped matching, for example after a change in declaration
    // layout, instead of reporting every slot as missing.
    ASSERT_EQ(144u, operations.size()) << "the interface header no longer reads as expected";
    std::map<int, std::set<std::string> > rowsBySlot;
    // Collects every op name used per slot; a slot with two different names shows up as a set of
    // two and fails below.
    for (const Row& row : allRows()) rowsBySlot[row.slot].insert(row.op);
    for (std::size_t i = 0; i < operations.size(); ++i) {
        SCOPED_TRACE(operations[i].second);
        EXPECT_EQ(static_cast<int>(i) + 1, operations[i].first) << "slots out of order";
        // operator[] inserts an empty set for a slot with no row, so the missing slot fails this
        // comparison. Such inserted keys fall within 1 to 144, so they cannot inflate the size
        // check below.
        EXPECT_EQ(std::set<std::string>{operations[i].second}, rowsBySlot[operations[i].first]);
    }
    // With the header covering slots 1 to 144, more than 144 keys can only come from a row naming
    // a slot outside that range.
    EXPECT_EQ(144u, rowsBySlot.size()) << "a row names a slot the interface does not have";
}

TEST_F(TeravineTcpClientCommandsTest, ControllerErrorReachesEveryOperationsCallback) {
    // No command is registered, so every request gets this error as its default reply.
    fake.setDefault(FakeReply::error("operation_fail"));
    connect(fake.port());
    for (const Row& row : allRows()) {
        // Unserved operations are skipped, because they complete with unsupported_command, not
        // with the controller's error.
        if (row.command.empty()) continue;
        SCOPED_TRACE(describe(row));
        const ProbePtr probe = std::make_shared<Probe>();
        row.start(*client, probe);
        ASSERT_TRUE(probe->wait());
        EXPECT_EQ(t::make_teravine_error(t::operation_fail), probe->ec);
    }
}

TEST_F(TeravineTcpClientCommandsTest, FailedConnectionCompletesEveryOperationAtOnceOnTheCallingThread) {
    // A port that refuses connections, so connect fails without any peer.
    const kiro::test::RefusedPort refused;
    EXPECT_THROW(connect(refused.port()), kiro::robot_platforms::ConnectionFailException);
    for (const Row& row : allRows()) {
        SCOPED_TRACE(describe(row));
        const ProbePtr probe = std::make_shared<Probe>();
        row.start(*client, probe);
        // Unsupported takes precedence over the lost connection: these rows still expect
        // unsupported_command, not connection_refused.
        if (row.command.empty()) {
            expectUnsupportedAtOnce(*probe);
            continue;
        }
        ASSERT_EQ(1, probe->callCount()) << "not completed before the operation returned";
        EXPECT_EQ(std::this_thread::get_id(), probe->thread);
        // The error from the failed connect is handed to each later operation at once, on the
        // calling thread, without a retry.
        EXPECT_EQ(boost::system::error_code(boost::asio::error::connection_refused), probe->ec);
    }
    // Proves nothing reached the fake controller across all rows.
    EXPECT_EQ(0u, fake.requestCount());
}

// Unserved operations used to drop their callback, so a blocking caller waited out its whole timeout and
// read a timeout for a request that was never sent.
TEST_F(TeravineTcpClientCommandsTest, UnservedOperationFailsABlockingCallerAtOnceWithUnsupportedCommand) {
    connect(fake.port());
    // The extra parentheses keep the comma in the template argument list from splitting the macro
    // arguments. TeravineErrorHandler is expected to turn unsupported_command into this exception
    // well before the 60-second limit.
    EXPECT_THROW((AsyncSynchronizer<int, TeravineErrorHandler>::invoke(
                     60000, [this](Callback<int> cb) { client->getBatteryPercentage(cb); })),
                 kiro::robot_platforms::UnsupportedCommandException);
    EXPECT_THROW((AsyncSynchronizer<void, TeravineErrorHandler>::invoke(
                     60000, [this](ErrorCallback cb) { client->addDbowObservation(samplePose(), cb); })),
                 kiro::robot_platforms::UnsupportedCommandException);
    EXPECT_EQ(0u, fake.requestCount());
}

// Argument converters that refuse a value throw on the caller's thread, before anything is sent.
TEST_F(TeravineTcpClientCommandsTest, RefusedArgumentThrowsBeforeAnythingIsSent) {
    connect(fake.port());
    // A usage value the converters refuse. Every call below must throw from its own call before
    // any request is written.
    const ap::ArtifactUsage unknown = static_cast<ap::ArtifactUsage>(5);
    const core::Line line = sampleLine();
    // Calls that share the Callback<bool> shape are listed with their names for the trace; the
    // three other result shapes follow one by one below.
    const std::vector<std::pair<std::string, std::function<void(Client&, Callback<bool>)> > > boolCalls = {
        {"addRectangleArea",
         [&](Client& c, Callback<bool> cb) { c.addRectangleArea(unknown, sampleArea(), cb); }},
        {"addRectangleAreas",
         [&](Client& c, Callback<bool> cb) {
             c.addRectangleAreas(unknown, std::vector<ap::RectangleArea>(), cb);
         }},
        {"removeRectangleAreaByIds",
         [&](Client& c, Callback<bool> cb) {
             c.removeRectangleAreaByIds(unknown, std::vector<unsigned int>{1}, cb);
         }},
        {"clearRectangleAreas", [&](Client& c, Callback<bool> cb) { c.clearRectangleAreas(unknown, cb); }},
        {"addLine", [&](Client& c, Callback<bool> cb) { c.addLine(unknown, line, cb); }},
        {"addLines",
         [&](Client& c, Callback<bool> cb) { c.addLines(unknown, std::vector<core::Line>{line}, cb); }},
        {"removeLineById", [&](Client& c, Callback<bool> cb) { c.removeLineById(unknown, 7, cb); }},
        {"clearLines", [&](Client& c, Callback<bool> cb) { c.clearLines(unknown, cb); }},
        {"moveLine", [&](Client& c, Callback<bool> cb) { c.moveLine(unknown, line, cb); }},
        {"moveLines",
         [&](Client& c, Callback<bool> cb) { c.moveLines(unknown, std::vector<core::Line>{line}, cb); }},
    };
    // Shared by the callbacks: one sent by mistake may complete after this test has returned.
    const std::shared_ptr<std::atomic<int> > calls = std::make_shared<std::atomic<int> >(0);
    // Only std::invalid_argument with the message "value" counts as refused. Any other exception
    // escapes and fails the test, and a call that returns normally is reported as a failure.
    const auto expectRefused = [](const std::function<void()>& call) {
        try {
            call();
            ADD_FAILURE() << "no exception";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ("value", e.what());
        }
    };
    for (const auto& entry : boolCalls) {
        SCOPED_TRACE(entry.first);
        expectRefused([&] {
            entry.second(*client, [calls](const boost::system::error_code&, const bool&) { ++*calls; });
        });
    }
    expectRefused([&] {
        client->getRectangleAreas(unknown, [calls](const boost::system::error_code&,
                                                   const std::vector<ap::RectangleArea>&) { ++*calls; });
    });
    expectRefused([&] {
        client->getLines(
            unknown, [calls](const boost::system::error_code&, const std::vector<core::Line>&) { ++*calls; });
    });
    expectRefused([&] {
        // A go-home flag of 2 is refused by the backHome converter in the same way as the unknown
        // usage.
        client->backHome(static_cast<mp::GoHomeFlag>(2), [calls](const boost::system::error_code&,
                                                                 const objs::MoveActionInfo&) { ++*calls; });
    });

    // A request made afterwards is the first and only one the controller sees.
    fake.on("getlocation", FakeReply::result(J(R"({"x":1,"y":2,"z":0})")));
    // A served request after the refused ones must work normally on the same connection.
    const core::Location location = AsyncSynchronizer<core::Location, TeravineErrorHandler>::invoke(
        60000, [this](Callback<core::Location> cb) { client->getLocation(cb); });
    EXPECT_DOUBLE_EQ(2.0, location.y());
    const std::vector<RecordedRequest> requests = fake.requests();
    // Exactly one recorded request, this getlocation, shows that none of the thirteen refused
    // calls wrote anything.
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ("getlocation", requests[0].command);
    // Zero also shows that no refused call ran its callback, either at once or later.
    EXPECT_EQ(0, calls->load());
}

}  // namespace
