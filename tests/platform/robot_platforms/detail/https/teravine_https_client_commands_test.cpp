// kiro:threaded
// The REST vocabulary of the agent platform's client: every operation against the fake REST controller,
// with the exact request it must send and the typed value its caller must get, over plain HTTP and TLS.

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <json/json.h>
#include <boost/bind/bind.hpp>

#include "kiro/features/location_provider/bitmap_map.h"
#include "kiro/features/motion_planner/remote_path_finder_resource.h"
#include "kiro/robot_platforms/detail/objects/map_package.h"
#include "kiro/robot_platforms/detail/objects/objects_json.h"
#include "kiro/robot_platforms/detail/teravine_blocking_call.h"
#include "kiro/robot_platforms/exceptions.h"
#include "kiro/system/serialization/buffer_stream_adaptor.h"
#include "rest_client_fixture.h"
#include "support/json_text.h"

namespace {

namespace ap = kiro::features::artifact_provider;
namespace core = kiro::core;
namespace is = kiro::features::impact_sensor;
namespace lp = kiro::features::location_provider;
namespace mp = kiro::features::motion_planner;
namespace objs = kiro::robot_platforms::detail::objects;
namespace rp = kiro::robot_platforms;
namespace rpo = kiro::robot_platforms::objects;
namespace sr = kiro::features::system_resource;
namespace t = kiro::robot_platforms::teravine;
using kiro::robot_platforms::detail::kTeravineRequestTimeoutMs;
using kiro::robot_platforms::detail::teravineBlockingCall;
using kiro::robot_platforms::detail::TeravineHttpsClient;
using kiro::system::serialization::toJson;
using kiro::test::FakeHttpReply;
using kiro::test::FakeRestController;
using kiro::test::RecordedHttpRequest;
using kiro::test::RestClientSetup;
using kiro::test::restPath;

// Client is the REST client under test. Callback<T> and ErrorCallback are the completion types
// that every row's start function builds on.
typedef TeravineHttpsClient Client;
template <class T>
using Callback = Client::Callback<T>;
typedef Client::ErrorCallback ErrorCallback;

// Parses a JSON literal. It builds expected bodies and replies throughout the table; text gives
// the compact form for failure messages.
Json::Value J(const std::string& text) {
    return kiro::test::parseJson(text);
}

std::string text(const Json::Value& value) {
    return kiro::test::compactJson(value);
}

using kiro::test::sameJson;

// Returns a copy with key set, so an expected body can be built from a literal plus a serialized
// value without touching shared constants. On a null Json::Value the jsoncpp operator[] turns it
// into an object.
Json::Value with(Json::Value object, const std::string& key, const Json::Value& value) {
    object[key] = value;
    return object;
}

// Starts from arrayValue, so an empty list gives [] rather than null.
Json::Value array(std::initializer_list<Json::Value> items) {
    Json::Value a(Json::arrayValue);
    for (const Json::Value& item : items) a.append(item);
    return a;
}

// ---- sample values ---------------------------------------------------------------------------------

const char* const kPose = R"({"x":1.5,"y":-2.25,"z":0,"yaw":0.5,"pitch":0,"roll":0})";
// Matches kPose field by field: x 1.5, y -2.25, yaw 0.5 and zeros elsewhere. Rows pass this pose
// as an argument and expect kPose in the body.
core::Pose samplePose() {
    return core::Pose(core::Location(1.5, -2.25, 0), core::Rotation(0.5, 0, 0));
}

// A 2 by 1 bitmap holding the bytes 7 and 9. checkMap asserts those dimensions and bytes on the
// map a GET delivers.
lp::Map sampleMap() {
    lp::BitmapMap map = lp::BitmapMap::create();
    map.setMapData(-1.5f, 2.0f, 2, 1, 0.05f, std::vector<std::uint8_t>{7, 9}, 0);
    return map;
}

// The binary map package of the map-data operations (has-map, partially, type, kind, then the map).
std::string packageBytes(const lp::Map& map, lp::MapType type, lp::MapKind kind, bool partially) {
    // Writes the package into a byte vector through the stream adaptor. A failed write is reported
    // where the row is built. The same bytes serve as a GET reply body and as an expected POST
    // body.
    objs::MapPackage package(map, type, kind, partially);
    std::vector<unsigned char> bytes;
    kiro::system::serialization::BufferStreamAdaptor adaptor(bytes);
    EXPECT_TRUE(package.writeTo(adaptor));
    return std::string(bytes.begin(), bytes.end());
}

// The segment id 6 travels as "id" in kLine, and the two points as "startp" and "endp".
core::Line sampleLine() {
    return core::Line(core::Point(1.5f, 2.0f), core::Point(-3.0f, 4.25f), 6);
}
const char* const kLine = R"({"id":6,"startp":{"x":1.5,"y":2},"endp":{"x":-3,"y":4.25}})";

// Area id 11 with the schedule usage. checkers look at the id, and the usage does not pick a path
// for it.
ap::RectangleArea sampleArea() {
    ap::RectangleArea area;
    area.id = 11;
    area.area = core::OrientedRectangleF(Eigen::Vector2f(0, 1), Eigen::Vector2f(2, 1), 0.5f);
    area.usage = ap::ArtifactUsageScheduleArea;
    return area;
}

// One entry keyed "dock" with tag "home". setPois sends it inside "payload", and getPois checks it
// comes back under the same key.
std::map<std::string, rpo::PoseEntry> samplePois() {
    rpo::PoseEntry entry;
    entry.name = "dock";
    entry.tags.push_back("home");
    entry.pose = samplePose();
    std::map<std::string, rpo::PoseEntry> pois;
    pois["dock"] = entry;
    return pois;
}

// Mirrors kRegion: four corner points, rad 0.25, type 1 and number 2.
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
const char* const kRegion =
    R"({"id":3,"label":"kitchen","points":[{"x":0,"y":0},{"x":2,"y":0},{"x":2,"y":1.5},{"x":0,"y":1.5}],)"
    R"("rad":0.25,"type":1,"number":2})";

// The reply of every row that starts an action. checkMoveInfo checks id, name and type but not the
// timestamp.
const char* const kMoveInfo = R"({"timestamp":9,"id":42,"action_name":"MoveAction","action_type":1})";
void checkMoveInfo(const objs::MoveActionInfo& info) {
    EXPECT_EQ(42u, info.actionId);
    EXPECT_EQ("MoveAction", info.actionName);
    EXPECT_EQ(1, info.actionType);
}

// Two points. checkPath checks the point count, the first x and the second y.
const char* const kPath = R"({"path_points":[[1.5,2.25],[3,4]]})";
void checkPath(const mp::Path& path) {
    ASSERT_EQ(2u, path.getPoints().size());
    EXPECT_DOUBLE_EQ(1.5, path.getPoints()[0].x());
    EXPECT_DOUBLE_EQ(4.0, path.getPoints()[1].y());
}

// The separate date and time fields travel as the single "startDate" text of kTask. checkTask
// reads that text back into the fields.
objs::ScheduledTask sampleTask() {
    objs::ScheduledTask task;
    task.id = 3;
    task.year = 2024;
    task.month = 3;
    task.day = 7;
    task.hour = 9;
    task.minute = 5;
    task.maxWorkMinute = 30;
    task.enabled = true;
    task.repeat = 1;
    task.task = "sweep";
    return task;
}
const char* const kTask =
    R"({"id":3,"startDate":"2024-03-07T09:05:00Z","enabled":true,"repeat":1,"task":"sweep","maxWorkMinute":30})";
void checkTask(const objs::ScheduledTask& task) {
    EXPECT_EQ(3, task.id);
    EXPECT_EQ(2024, task.year);
    EXPECT_EQ(7, task.day);
    EXPECT_EQ(5, task.minute);
    EXPECT_TRUE(task.enabled);
    EXPECT_EQ("sweep", task.task);
    EXPECT_EQ(30, task.maxWorkMinute);
}

// Builds move options from a flag mask, with an optional speed ratio. Whether the ratio is set
// decides between moveTo's short and full body forms.
mp::MoveOptions options(std::uint32_t flags, boost::optional<double> speedRatio = boost::none) {
    mp::MoveOptions o(flags);
    o.speedRatio() = speedRatio;
    return o;
}

// The point has z 9. moveTo's body drops z ([[1.5,2.25]]), while startFollowPathsSweep keeps it as
// a location object.
std::vector<core::Location> onePoint() {
    return std::vector<core::Location>{core::Location(1.5, 2.25, 9)};
}

// ---- one completion, seen from the test thread -----------------------------------------------------

struct Probe {
    // A probe is written by the client's completion thread and read by the test thread, so every
    // field is guarded by this mutex.
    std::mutex mutex;
    std::condition_variable done;
    // Counts completions. Rows expect exactly 1; more would mean a second completion for one call.
    int calls = 0;
    boost::system::error_code ec;
    // Stored so the row's checks run on the test thread after it has compared the request, not
    // inside the client's callback.
    std::function<void()> verify;  // runs the row's checks on the delivered value
    // Records which thread completed the call. Unsupported rows require the caller's own thread,
    // which shows the completion came before the operation returned.
    std::thread::id thread;

    // Records everything under the lock before notifying, so a waiter never sees calls > 0 with ec
    // or verify unset.
    void complete(const boost::system::error_code& e, std::function<void()> v) {
        std::lock_guard<std::mutex> lock(mutex);
        ++calls;
        ec = e;
        verify = v;
        thread = std::this_thread::get_id();
        done.notify_all();
    }
    // The predicate also covers a completion that arrived before wait was called. The result is
    // false only if none came within ms (20 s by default).
    bool wait(int ms = 20000) {
        std::unique_lock<std::mutex> lock(mutex);
        return done.wait_for(lock, std::chrono::milliseconds(ms), [this] { return calls > 0; });
    }
    int callCount() {
        std::lock_guard<std::mutex> lock(mutex);
        return calls;
    }
};
// Shared ownership keeps the probe alive for a completion that arrives after its row has moved on
// or failed.
typedef std::shared_ptr<Probe> ProbePtr;

// One call of one operation: what the controller must receive, what it answers, what the caller gets.
struct Row {
    // Selects how runTable drives the row. Only Sends rows register a reply and expect a request.
    enum Outcome {
        Sends,        // one request, then the typed result
        Unsupported,  // nothing sent; completes with unsupported_command before returning
        Refused       // nothing sent; throws UnauthorizedRequestException, no completion
    };
    // The operation's number in the client header. Rows are sorted by it, and the table test
    // compares it with the header and with the compiled vtable slot.
    int slot;
    std::string op;  // the operation's name in the client
    Outcome outcome;
    std::string method;
    std::string path;       // below "/teravine/"
    // A null body means the request must carry no body. The runner does not compare it against a
    // JSON null.
    Json::Value body;       // the JSON body; null: no body at all
    std::string bodyBytes;  // exact bytes of a binary body (body then unused)
    // Registered for method and path before the call; unused for rows that send nothing.
    FakeHttpReply reply;
    // Issues the call and routes its completion into the probe.
    std::function<void(Client&, const ProbePtr&)> start;
};

// A reply whose body is the JSON value.
FakeHttpReply ok(const Json::Value& value) {
    return FakeHttpReply::json(value);
}

// Builds a Sends row. The callback copies the value before storing the check, because the value
// reference is valid only during the callback.
template <class T>
Row typed(int slot, const char* op, std::function<void(Client&, Callback<T>)> call, const char* method,
          const std::string& path, const Json::Value& body, const FakeHttpReply& reply,
          std::function<void(const T&)> check) {
    Row row{slot, op, Row::Sends, method, path, body, "", reply, nullptr};
    row.start = [call, check](Client& client, const ProbePtr& probe) {
        call(client, [probe, check](const boost::system::error_code& ec, const T& value) {
            const T copy = value;
            probe->complete(ec, [check, copy] { check(copy); });
        });
    };
    return row;
}

Row untyped(int slot, const char* op, std::function<void(Client&, ErrorCallback)> call, const char* method,
            const std::string& path, const Json::Value& body) {
    // The reply is a 204 with no body. The stored check is empty because these operations deliver
    // only an error code.
    Row row{slot, op, Row::Sends, method, path, body, "", FakeHttpReply::status(204), nullptr};
    row.start = [call](Client& client, const ProbePtr& probe) {
        call(client, [probe](const boost::system::error_code& ec) { probe->complete(ec, [] {}); });
    };
    return row;
}

// The method, path and reply stay empty; runTable handles Refused and Unsupported rows before it
// registers anything with the fake.
template <class T>
Row unserved(int slot, const char* op, Row::Outcome outcome, std::function<void(Client&, Callback<T>)> call) {
    Row row = typed<T>(slot, op, call, "", "", Json::Value(), FakeHttpReply(), [](const T&) {});
    row.outcome = outcome;
    return row;
}

Row unservedUntyped(int slot, const char* op, Row::Outcome outcome,
                    std::function<void(Client&, ErrorCallback)> call) {
    // The same as unserved, for operations whose completion carries only an error code.
    Row row = untyped(slot, op, call, "", "", Json::Value());
    row.outcome = outcome;
    return row;
}

// Captures the expected value by copy, so the check stays valid when it runs after the row builder
// returned.
template <class T>
std::function<void(const T&)> equals(const T& expected) {
    return [expected](const T& value) { EXPECT_EQ(expected, value); };
}

// Compares with sameJson, so member order does not matter, and prints the value actually received
// on mismatch.
std::function<void(const Json::Value&)> sameAs(const Json::Value& expected) {
    return [expected](const Json::Value& value) { EXPECT_TRUE(sameJson(expected, value)) << text(value); };
}

// The null value that marks "no body"; rows use it for GETs without arguments and for empty lists
// that are not sent.
const Json::Value kNoBody;

// Builds every row. Rows are grouped by feature here rather than by slot. The stable sort at the
// end orders them by slot and keeps rows of one slot in the order written.
std::vector<Row> allRows() {
    std::vector<Row> rows;
    const Json::Value pose = J(kPose);
    const Json::Value mapJson = toJson<lp::Map>(sampleMap());
    const FakeHttpReply moveInfo = ok(J(kMoveInfo));
    const FakeHttpReply path = ok(J(kPath));
    // The JSON true reply used by most setters, which deliver true.
    const FakeHttpReply yes = ok(true);
    // rect and rectJson describe one rectangle, once as the argument and once as its serialized
    // form.
    const core::RectangleF rect(1, 2, 3, 4);
    const Json::Value rectJson = J(R"({"x":1,"y":2,"width":3,"height":4})");
    const Json::Value id5 = J(R"({"id":5})");

    // ---- location provider
    const auto checkMap = [](const lp::Map& map) {
        ASSERT_TRUE(map.isValid());
        EXPECT_EQ(lp::MapTypeBitmap, map.getMapType());
        EXPECT_EQ(Eigen::Vector2i(2, 1), map.getMapDimension());
        EXPECT_EQ((std::vector<std::uint8_t>{7, 9}), map.getMapData());
    };
    // The reply is the binary package, not JSON, with the explore kind and partially false.
    const FakeHttpReply mapPackage = FakeHttpReply::status(
        200, packageBytes(sampleMap(), lp::MapTypeBitmap, lp::MapKindExploreMap, false));
    // A GET that still carries a body: type, kind, partially and the area.
    rows.push_back(typed<lp::Map>(
        2, "getMapData",
        [rect](Client& c, Callback<lp::Map> cb) {
            c.getMapData(lp::MapTypeBitmap, rect, lp::MapKindExploreMap, cb);
        },
        "GET", "locationprovider/map", with(J(R"({"type":0,"kind":0,"partially":false})"), "area", rectJson),
        mapPackage, checkMap));
    // An empty area (both sides at most the float epsilon) is left out.
    rows.push_back(typed<lp::Map>(
        2, "getMapData",
        [](Client& c, Callback<lp::Map> cb) {
            // Width and height 0 fall within the epsilon, so the body has no "area" member; the
            // kind of the UWB map travels as 20.
            c.getMapData(lp::MapTypeBitmap, core::RectangleF(5, 6, 0, 0), lp::MapKindUwbMap, cb);
        },
        "GET", "locationprovider/map", J(R"({"type":0,"kind":20,"partially":false})"), mapPackage, checkMap));
    {
        // Bytes, not JSON: a map is carried (first byte 1), then the partially flag.
        Row row = typed<bool>(
            3, "setMapData",
            [](Client& c, Callback<bool> cb) {
                // partially true makes the package's second byte 1, as the check on bodyBytes
                // below shows.
                c.setMapData(sampleMap(), lp::MapTypeBitmap, lp::MapKindExploreMap, true, cb);
            },
            "POST", "locationprovider/map", kNoBody, yes, equals(true));
        row.bodyBytes = packageBytes(sampleMap(), lp::MapTypeBitmap, lp::MapKindExploreMap, true);
        // The first byte marks that a map follows and the second is the partially flag; both are 1
        // here.
        EXPECT_EQ(std::string("\x01\x01", 2), row.bodyBytes.substr(0, 2));
        rows.push_back(row);
    }
    // The body is a two-element array: the map descriptor with the serialized map under "map",
    // then the pose.
    rows.push_back(typed<bool>(
        4, "setMapAndPose",
        [](Client& c, Callback<bool> cb) {
            c.setMapAndPose(samplePose(), sampleMap(), lp::MapTypeBitmap, lp::MapKindExploreMap, false, cb);
        },
        "POST", "locationprovider/mapandpose",
        array({with(J(R"({"type":0,"kind":0,"partially":false})"), "map", mapJson), pose}), yes,
        equals(true)));
    // Sends only type, kind and partially, with no area. The reply rectangle is checked through
    // its x and height.
    rows.push_back(typed<core::RectangleF>(
        5, "getKnownArea",
        [](Client& c, Callback<core::RectangleF> cb) {
            c.getKnownArea(lp::MapTypeBitmap, lp::MapKindUwbMap, cb);
        },
        "GET", "locationprovider/knownarea", J(R"({"type":0,"kind":20,"partially":false})"),
        ok(J(R"({"x":-1,"y":-2,"width":10,"height":20})")),
        [](const core::RectangleF& r) {
            EXPECT_FLOAT_EQ(-1.0f, r.x());
            EXPECT_FLOAT_EQ(20.0f, r.height());
        }));
    // DELETE carries the kind as a bare number body, and the reply 1 is delivered as true.
    rows.push_back(typed<bool>(
        6, "clearMap", [](Client& c, Callback<bool> cb) { c.clearMap(lp::MapKindUwbMap, cb); }, "DELETE",
        "locationprovider/map", J("20"), ok(1), equals(true)));
    // The numbers 0, 20 and 80 of the reply become the explore, UWB and rectangle-area kinds, in
    // that order.
    rows.push_back(typed<std::vector<lp::MapKind> >(
        7, "getMapKinds", [](Client& c, Callback<std::vector<lp::MapKind> > cb) { c.getMapKinds(cb); }, "GET",
        "locationprovider/mapkinds", kNoBody, ok(J("[0,20,80]")),
        equals(std::vector<lp::MapKind>{lp::MapKindExploreMap, lp::MapKindUwbMap,
                                        lp::MapKindRectangleAreaMap})));
    rows.push_back(typed<core::Location>(
        8, "getLocation", [](Client& c, Callback<core::Location> cb) { c.getLocation(cb); }, "GET",
        "locationprovider/location", kNoBody, ok(J(R"({"x":1.5,"y":-2.25,"z":0.5})")),
        [](const core::Location& l) {
            EXPECT_DOUBLE_EQ(1.5, l.x());
            EXPECT_DOUBLE_EQ(-2.25, l.y());
            EXPECT_DOUBLE_EQ(0.5, l.z());
        }));
    rows.push_back(typed<core::Pose>(
        9, "getPose", [](Client& c, Callback<core::Pose> cb) { c.getPose(cb); }, "GET",
        "locationprovider/pose", kNoBody, ok(pose),
        [](const core::Pose& p) {
            EXPECT_DOUBLE_EQ(-2.25, p.y());
            EXPECT_DOUBLE_EQ(0.5, p.yaw());
        }));
    // POST with the pose as the whole body, while setHomePose below uses PUT on a path of its own.
    rows.push_back(typed<bool>(
        10, "setPose", [](Client& c, Callback<bool> cb) { c.setPose(samplePose(), cb); }, "POST",
        "locationprovider/pose", pose, yes, equals(true)));
    // A bare false in the reply must arrive as false, not as a parse failure.
    rows.push_back(typed<bool>(
        11, "getMapLocalization", [](Client& c, Callback<bool> cb) { c.getMapLocalization(cb); }, "GET",
        "locationprovider/maplocalization", kNoBody, ok(false), equals(false)));
    // The bare flag, unlike setLoopClosure's object.
    rows.push_back(typed<bool>(
        12, "setMapLocalization", [](Client& c, Callback<bool> cb) { c.setMapLocalization(true, cb); }, "PUT",
        "locationprovider/maplocalization", Json::Value(true), yes, equals(true)));
    // The kind travels as a bare number body. The numeric reply 2 is delivered as true.
    rows.push_back(typed<bool>(
        13, "getMapUpdate", [](Client& c, Callback<bool> cb) { c.getMapUpdate(lp::MapKind(10), cb); }, "GET",
        "locationprovider/mapupdate", J("10"), ok(2), equals(true)));
    // The reply 0 is delivered as false, so a number reply is read as a flag that is nonzero or
    // zero.
    rows.push_back(typed<bool>(
        14, "setMapUpdate", [](Client& c, Callback<bool> cb) { c.setMapUpdate(false, lp::MapKind(10), cb); },
        "PUT", "locationprovider/mapupdate", J(R"({"kind":10,"value":false})"), ok(0), equals(false)));
    rows.push_back(typed<bool>(
        15, "getLoopClosure", [](Client& c, Callback<bool> cb) { c.getLoopClosure(cb); }, "GET",
        "locationprovider/loopclosure", kNoBody, yes, equals(true)));
    rows.push_back(typed<bool>(
        16, "setLoopClosure", [](Client& c, Callback<bool> cb) { c.setLoopClosure(true, cb); }, "PUT",
        "locationprovider/loopclosure", J(R"({"value":true})"), yes, equals(true)));
    // The integer 73 is delivered unchanged.
    rows.push_back(typed<int>(
        17, "getLocalizationQuality", [](Client& c, Callback<int> cb) { c.getLocalizationQuality(cb); },
        "GET", "locationprovider/localizationquality", kNoBody, ok(73), equals(73)));
    // The reply's "circular_error_probability" and "tags" fill the point's fields; the id, y and
    // tags are checked.
    rows.push_back(typed<lp::PointPDF>(
        18, "getAuxLocation", [](Client& c, Callback<lp::PointPDF> cb) { c.getAuxLocation(cb); }, "GET",
        "locationprovider/auxlocation", kNoBody,
        ok(J(R"({"id":7,"location":{"x":1,"y":2,"z":0},"circular_error_probability":0.5,"tags":["uwb"]})")),
        [](const lp::PointPDF& p) {
            EXPECT_EQ(7u, p.id);
            EXPECT_DOUBLE_EQ(2.0, p.location.y());
            EXPECT_EQ(std::vector<std::string>{"uwb"}, p.tags);
        }));
    // A pose reply is delivered as a set optional.
    rows.push_back(typed<boost::optional<core::Pose> >(
        19, "getHomePose", [](Client& c, Callback<boost::optional<core::Pose> > cb) { c.getHomePose(cb); },
        "GET", "locationprovider/homepose", kNoBody, ok(pose),
        [](const boost::optional<core::Pose>& p) {
            ASSERT_TRUE(p);
            EXPECT_DOUBLE_EQ(1.5, p->x());
        }));
    // Written under a path of its own, not the one getHomePose reads.
    rows.push_back(typed<bool>(
        20, "setHomePose", [](Client& c, Callback<bool> cb) { c.setHomePose(samplePose(), cb); }, "PUT",
        "locationprovider/sethomepose", pose, yes, equals(true)));
    // The reply is the serialized map of entries, keyed by name.
    rows.push_back(typed<std::map<std::string, rpo::PoseEntry> >(
        21, "getPois", [](Client& c, Callback<std::map<std::string, rpo::PoseEntry> > cb) { c.getPois(cb); },
        "GET", "locationprovider/pois", kNoBody, ok(toJson(samplePois())),
        [](const std::map<std::string, rpo::PoseEntry>& pois) {
            ASSERT_EQ(1u, pois.count("dock"));
            EXPECT_DOUBLE_EQ(1.5, pois.at("dock").pose.x());
            EXPECT_EQ(std::vector<std::string>{"home"}, pois.at("dock").tags);
        }));
    // Each entry is sent under its name inside "payload". The next row shows that an empty map
    // sends "payload": null, not an empty object.
    rows.push_back(typed<bool>(
        22, "setPois", [](Client& c, Callback<bool> cb) { c.setPois(samplePois(), cb); }, "PUT",
        "locationprovider/pois",
        with(Json::Value(), "payload", with(Json::Value(), "dock", toJson(samplePois()["dock"]))), yes,
        equals(true)));
    rows.push_back(typed<bool>(
        22, "setPois",
        [](Client& c, Callback<bool> cb) { c.setPois(std::map<std::string, rpo::PoseEntry>(), cb); }, "PUT",
        "locationprovider/pois", J(R"({"payload":null})"), yes, equals(true)));
    // The source travels as a number, both in the request and in the reply.
    rows.push_back(typed<lp::AuxLocalizationStatus>(
        23, "getAuxLocalizationStatus",
        [](Client& c, Callback<lp::AuxLocalizationStatus> cb) {
            c.getAuxLocalizationStatus(lp::AuxLocalizationSource(2), cb);
        },
        "GET", "locationprovider/aux_localization_status", J(R"({"source":2})"),
        ok(J(R"({"source":2,"enableMapUpdate":true,"isSupported":true,"secondsSinceLastReport":4})")),
        [](const lp::AuxLocalizationStatus& s) {
            EXPECT_EQ(2, static_cast<int>(s.source));
            EXPECT_TRUE(s.isSupported);
            EXPECT_EQ(4, s.secondsSinceLastReport);
        }));
    // Untyped: the reply is a 204 and only the error code is delivered. The body combines the
    // source text and the pose.
    rows.push_back(untyped(
        24, "publishAuxiliaryPose",
        [](Client& c, ErrorCallback cb) { c.publishAuxiliaryPose("uwb", samplePose(), cb); }, "POST",
        "locationprovider/publishauxiliarypose", with(J(R"({"source":"uwb"})"), "pose", pose)));
    // Slot 82 is written with the location provider rows; the sort moves it after slot 81.
    rows.push_back(typed<boost::optional<core::Imu> >(
        82, "getImuInRobotCoordinate",
        [](Client& c, Callback<boost::optional<core::Imu> > cb) { c.getImuInRobotCoordinate(cb); }, "GET",
        "locationprovider/getimuinrobotcoordinate", kNoBody,
        [] {
            core::Imu imu;
            imu.timestamp() = 9;
            imu.availibilityBitMap() = 3;
            return ok(toJson(imu));
        }(),
        [](const boost::optional<core::Imu>& imu) {
            ASSERT_TRUE(imu);
            EXPECT_EQ(9u, imu->timestamp());
        }));

    // ---- actions and the motion planner
    rows.push_back(typed<std::string>(
        1, "getActionStage", [](Client& c, Callback<std::string> cb) { c.getActionStage(7, cb); }, "GET",
        "sweep/stage", J(R"({"id":7})"), ok("moving"), equals<std::string>("moving")));
    rows.push_back(typed<mp::Path>(
        25, "getRemainingPath", [](Client& c, Callback<mp::Path> cb) { c.getRemainingPath(5, cb); }, "GET",
        "action/remainingpath", id5, path, checkPath));
    rows.push_back(typed<mp::Path>(
        26, "getRemainingMilestones",
        [](Client& c, Callback<mp::Path> cb) { c.getRemainingMilestones(5, cb); }, "GET",
        "action/remainingmilestones", id5, path, checkPath));
    rows.push_back(typed<std::string>(
        27, "getActionReason", [](Client& c, Callback<std::string> cb) { c.getActionReason(5, cb); }, "GET",
        "action/reason", id5, ok("blocked"), equals<std::string>("blocked")));
    rows.push_back(typed<int>(
        28, "getRuntime", [](Client& c, Callback<int> cb) { c.getRuntime(5, cb); }, "GET", "action/runtime",
        id5, ok(120), equals(120)));
    rows.push_back(typed<int>(
        29, "getSweepTimeById", [](Client& c, Callback<int> cb) { c.getSweepTimeById(5, cb); }, "GET",
        "action/sweeptimebyid", id5, ok(300), equals(300)));
    // The reply 12.5 is delivered as a float and compared exactly, since 12.5 is representable.
    rows.push_back(typed<float>(
        30, "getSweepAreaById", [](Client& c, Callback<float> cb) { c.getSweepAreaById(5, cb); }, "GET",
        "action/sweepareabyid", id5, ok(12.5), equals(12.5f)));
    // moveTo: the two flags alone send the short form; a further flag or a speed ratio the full form.
    const auto moveTo = [](std::vector<core::Location> points, mp::MoveOptions o, float yaw) {
        return
            [points, o, yaw](Client& c, Callback<objs::MoveActionInfo> cb) { c.moveTo(points, o, yaw, cb); };
    };
    struct MoveToCase {
        mp::MoveOptions options;
        const char* body;
    };
    // As the cases show, flag 1 is "appending" and flag 2 is "ismilestone". Either alone gives the
    // short form without yaw. A speed ratio or flag 4 ("no_smooth") switches to the full form with
    // an "options" object and the yaw.
    const MoveToCase moveToCases[] = {
        {options(0), R"({"appending":false,"ismilestone":false,"points":[[1.5,2.25]]})"},
        {options(3), R"({"appending":true,"ismilestone":true,"points":[[1.5,2.25]]})"},
        // A retry count without a further flag does not travel.
        {[] {
             // Flag 1 with a retry count of 4 still sends the short form, and the count is absent
             // from the body.
             mp::MoveOptions o = options(1);
             o.failRetryCount() = 4;
             return o;
         }(),
         R"({"appending":true,"ismilestone":false,"points":[[1.5,2.25]]})"},
        {options(0, 0.5), R"({"options":{"flags":[],"speed_ratio":0.5},"points":[[1.5,2.25]],"yaw":0.25})"},
        {options(4 | 1),
         R"({"options":{"flags":["appending","no_smooth"]},"points":[[1.5,2.25]],"yaw":0.25})"},
    };
    // Each case becomes its own slot-32 row, sent in case order after sorting.
    for (const MoveToCase& c : moveToCases)
        rows.push_back(typed<objs::MoveActionInfo>(32, "moveTo", moveTo(onePoint(), c.options, 0.25f), "POST",
                                                   "motionplanner/movetoaction", J(c.body), moveInfo,
                                                   checkMoveInfo));
    // The direction travels as its number, with an empty flag list in the options.
    rows.push_back(typed<objs::MoveActionInfo>(
        33, "moveBy",
        [](Client& c, Callback<objs::MoveActionInfo> cb) { c.moveBy(core::Direction(2), options(0), cb); },
        "PUT", "motionplanner/movebyaction", J(R"({"direction":2,"options":{"flags":[]}})"), moveInfo,
        checkMoveInfo));
    // Flag 0x10 appears as "precise" in the flag list.
    rows.push_back(typed<objs::MoveActionInfo>(
        34, "moveByTheta",
        [](Client& c, Callback<objs::MoveActionInfo> cb) { c.moveByTheta(0.5f, options(0x10), cb); }, "PUT",
        "motionplanner/movebyaction", J(R"({"theta":0.5,"options":{"flags":["precise"]}})"), moveInfo,
        checkMoveInfo));
    // Only the yaw turns: pitch and roll are never sent.
    rows.push_back(typed<objs::MoveActionInfo>(
        35, "rotateTo",
        [](Client& c, Callback<objs::MoveActionInfo> cb) {
            // Pitch and roll of 1 are passed but absent from the body; only "angle" carries the
            // yaw.
            c.rotateTo(core::Rotation(0.5, 1, 1), options(0), cb);
        },
        "PUT", "motionplanner/rotatetoaction", J(R"({"angle":0.5,"options":{"flags":[]}})"), moveInfo,
        checkMoveInfo));
    rows.push_back(typed<objs::MoveActionInfo>(
        36, "rotate",
        [](Client& c, Callback<objs::MoveActionInfo> cb) {
            // A negative yaw travels as a negative angle, under POST where rotateTo uses PUT.
            c.rotate(core::Rotation(-0.5, 1, 1), options(0), cb);
        },
        "POST", "motionplanner/rotateaction", J(R"({"angle":-0.5,"options":{"flags":[]}})"), moveInfo,
        checkMoveInfo));
    // The movement type travels as the text "RotateOnly" and the time in milliseconds as given.
    // The area rectangle is merged into the body.
    rows.push_back(typed<objs::MoveActionInfo>(
        37, "recoverLocalization",
        [rect](Client& c, Callback<objs::MoveActionInfo> cb) {
            c.recoverLocalization(
                rect, mp::RecoverLocalizationOptions(5000, mp::RecoverMovementTypeRotateOnly), cb);
        },
        "POST", "motionplanner/localizationrecoveryaction",
        with(J(R"({"options":{"max_recover_time":5000,"recover_movement_type":"RotateOnly"}})"), "area",
             rectJson),
        moveInfo, checkMoveInfo));
    rows.push_back(typed<objs::MoveActionInfo>(
        38, "recoverLocalizationByDock",
        [](Client& c, Callback<objs::MoveActionInfo> cb) { c.recoverLocalizationByDock(cb); }, "POST",
        "motionplanner/localizationrecoverybydockaction", kNoBody, moveInfo, checkMoveInfo));
    rows.push_back(typed<objs::MoveActionInfo>(
        39, "velocityControl", [](Client& c, Callback<objs::MoveActionInfo> cb) { c.velocityControl(cb); },
        "POST", "motionplanner/velocitycontrolaction", kNoBody, moveInfo, checkMoveInfo));
    // The cancellation is a PUT with the id body; the 204 reply gives only the error code.
    rows.push_back(untyped(
        40, "cancelAction", [](Client& c, ErrorCallback cb) { c.cancelAction(5, cb); }, "PUT",
        "action/cancellation", id5));
    // The reply code 2 is delivered as ActionStatusFinished.
    rows.push_back(typed<core::ActionStatus>(
        41, "getActionStatus", [](Client& c, Callback<core::ActionStatus> cb) { c.getActionStatus(5, cb); },
        "GET", "action/status", id5, ok(J(R"({"code":2})")), equals(core::ActionStatusFinished)));
    rows.push_back(typed<objs::MoveActionInfo>(
        42, "getCurrentAction", [](Client& c, Callback<objs::MoveActionInfo> cb) { c.getCurrentAction(cb); },
        "GET", "motionplanner/currentaction", kNoBody, moveInfo, checkMoveInfo));
    // A GET whose body is the target location.
    rows.push_back(typed<mp::Path>(
        43, "searchPath", [](Client& c, Callback<mp::Path> cb) { c.searchPath(core::Location(3, 4, 0), cb); },
        "GET", "motionplanner/path", J(R"({"x":3,"y":4,"z":0})"), path, checkPath));
    {
        // The body holds the serialized bitmap map, its pose, the robot pose, both endpoints and
        // the update flag.
        mp::RemotePathFinderResource resource;
        resource.eyeshotMap = lp::BitmapMap::fromMap(sampleMap());
        resource.eyeshotMapPose = samplePose();
        resource.mapIsUpdate = true;
        Json::Value body =
            J(R"({"begin":{"x":0,"y":0,"z":0},"end":{"x":3,"y":4,"z":0},"map_is_update":true})");
        body["eyeshot_map"] = toJson<lp::BitmapMap>(resource.eyeshotMap);
        body["eyeshot_map_pose"] = pose;
        body["robot_pose"] = pose;
        rows.push_back(typed<mp::RemotePathFinderResult>(
            44, "searchPathByRemote",
            [resource](Client& c, Callback<mp::RemotePathFinderResult> cb) {
                c.searchPathByRemote(core::Location(0, 0, 0), core::Location(3, 4, 0), resource, cb);
            },
            "GET", "motionplanner/pathbyremote", body,
            ok(J(R"({"path_points":[[1.5,2.25]],"result_type":"RemotePathFinderResultTypeSuccess"})")),
            [](const mp::RemotePathFinderResult& r) {
                EXPECT_EQ(mp::RemotePathFinderResultTypeSuccess, r.resultType);
                EXPECT_EQ(1u, r.path.getPoints().size());
            }));
    }
    rows.push_back(typed<bool>(
        45, "cancelRemotePathFinder", [](Client& c, Callback<bool> cb) { c.cancelRemotePathFinder(cb); },
        "GET", "motionplanner/cancelremotepathfinder", kNoBody, yes, equals(true)));
    // A GET carrying a bare false as its body.
    rows.push_back(typed<bool>(
        46, "setMovementEnable", [](Client& c, Callback<bool> cb) { c.setMovementEnable(false, cb); }, "GET",
        "motionplanner/setmovementenable", Json::Value(false), yes, equals(true)));
    rows.push_back(typed<bool>(
        47, "getMovementEnable", [](Client& c, Callback<bool> cb) { c.getMovementEnable(cb); }, "GET",
        "motionplanner/getmovementenable", kNoBody, ok(false), equals(false)));
    rows.push_back(untyped(
        48, "pauseAction", [](Client& c, ErrorCallback cb) { c.pauseAction(5, cb); }, "PUT", "action/pause",
        id5));
    rows.push_back(untyped(
        49, "resumeAction", [](Client& c, ErrorCallback cb) { c.resumeAction(5, cb); }, "PUT",
        "action/resumption", id5));
    // Velocities travel as named fields next to the action id.
    rows.push_back(untyped(
        50, "setVelocity", [](Client& c, ErrorCallback cb) { c.setVelocity(5, 0.5f, -0.25f, 1.5f, cb); },
        "PUT", "action/setvelocity", J(R"({"id":5,"vx":0.5,"vy":-0.25,"omega":1.5})")));

    // ---- system resource
    // No combined reading over REST: answered at once instead of never.
    rows.push_back(unserved<objs::SystemResourceInfo>(
        51, "getSystemResource", Row::Unsupported,
        [](Client& c, Callback<objs::SystemResourceInfo> cb) { c.getSystemResource(cb); }));
    // The integer 64 is delivered unchanged.
    rows.push_back(typed<int>(
        52, "getBatteryPercentage", [](Client& c, Callback<int> cb) { c.getBatteryPercentage(cb); }, "GET",
        "systemresource/batterypercentage", kNoBody, ok(64), equals(64)));
    rows.push_back(typed<bool>(
        53, "getIsCharging", [](Client& c, Callback<bool> cb) { c.getIsCharging(cb); }, "GET",
        "systemresource/charging", kNoBody, yes, equals(true)));
    // A numeric 0 is delivered as false.
    rows.push_back(typed<bool>(
        54, "getDcInConnected", [](Client& c, Callback<bool> cb) { c.getDcInConnected(cb); }, "GET",
        "systemresource/dc", kNoBody, ok(0), equals(false)));
    // The reply is a serialized PowerStatus; the percentage and charging flag are checked.
    rows.push_back(typed<sr::PowerStatus>(
        55, "getPowerStatus", [](Client& c, Callback<sr::PowerStatus> cb) { c.getPowerStatus(cb); }, "GET",
        "systemresource/powerstatus", kNoBody,
        [] {
            sr::PowerStatus status;
            status.batteryPercentage = 64;
            status.isCharging = true;
            return ok(toJson(status));
        }(),
        [](const sr::PowerStatus& s) {
            EXPECT_EQ(64, s.batteryPercentage);
            EXPECT_TRUE(s.isCharging);
        }));
    // POST with no body; the 204 reply gives only the error code.
    rows.push_back(untyped(
        56, "wakeUp", [](Client& c, ErrorCallback cb) { c.wakeUp(cb); }, "POST", "systemresource/wakeup",
        kNoBody));
    rows.push_back(untyped(
        57, "hibernate", [](Client& c, ErrorCallback cb) { c.hibernate(cb); }, "POST",
        "systemresource/hibernate", kNoBody));
    rows.push_back(typed<int>(
        58, "getBoardTemperature", [](Client& c, Callback<int> cb) { c.getBoardTemperature(cb); }, "GET",
        "systemresource/boardtemperature", kNoBody, ok(36), equals(36)));
    // The REST form of the version is the bare text.
    rows.push_back(typed<objs::TeravineMorlaVersionInfo>(
        59, "getMorlaVersion",
        [](Client& c, Callback<objs::TeravineMorlaVersionInfo> cb) { c.getMorlaVersion(cb); }, "GET",
        "systemresource/morlaversion", kNoBody, ok("2.1.0"),
        [](const objs::TeravineMorlaVersionInfo& v) { EXPECT_EQ("2.1.0", v.morla_version); }));
    // The second point is invalid and must stay invalid after the round trip.
    rows.push_back(typed<sr::LaserScan>(
        60, "getLaserScan", [](Client& c, Callback<sr::LaserScan> cb) { c.getLaserScan(cb); }, "GET",
        "systemresource/laserscan", kNoBody,
        [] {
            sr::LaserScan scan(std::vector<core::LaserPoint>{core::LaserPoint(1.5f, 0.25f, true),
                                                             core::LaserPoint(2.0f, 0.5f, false)});
            scan.setValid(true);
            return ok(toJson(scan));
        }(),
        [](const sr::LaserScan& scan) {
            ASSERT_EQ(2u, scan.getLaserPoints().size());
            EXPECT_FLOAT_EQ(1.5f, scan.getLaserPoints()[0].distance());
            EXPECT_FALSE(scan.getLaserPoints()[1].valid());
        }));
    // The reply's fields arrive under the device info accessors; the id and software version are
    // checked.
    rows.push_back(typed<sr::DeviceInfo>(
        61, "getDeviceInfo", [](Client& c, Callback<sr::DeviceInfo> cb) { c.getDeviceInfo(cb); }, "GET",
        "systemresource/deviceinfo", kNoBody,
        ok(J(R"({"deviceID":"D1","modelId":3,"modelName":"M","manufacturerId":1,"manufacturerName":"K",)"
             R"("hardwareVersion":"h2","softwareVersion":"s4"})")),
        [](const sr::DeviceInfo& d) {
            EXPECT_EQ("D1", d.deviceID());
            EXPECT_EQ("s4", d.softwareVersion());
        }));
    // The mode travels as a number under "restartMode".
    rows.push_back(typed<bool>(
        62, "restartModule", [](Client& c, Callback<bool> cb) { c.restartModule(sr::RestartMode(1), cb); },
        "POST", "systemresource/restartmodule", J(R"({"restartMode":1})"), yes, equals(true)));
    // Refused: the call throws UnauthorizedRequestException on the caller's thread, and no
    // completion follows.
    rows.push_back(unservedUntyped(63, "startCalibration", Row::Refused, [](Client& c, ErrorCallback cb) {
        c.startCalibration(sr::CalibrationType(2), cb);
    }));
    rows.push_back(unservedUntyped(64, "stopCalibration", Row::Refused,
                                   [](Client& c, ErrorCallback cb) { c.stopCalibration(cb); }));
    rows.push_back(typed<bool>(
        65, "setSystemParameter",
        [](Client& c, Callback<bool> cb) { c.setSystemParameter("volume", "low", cb); }, "POST",
        "systemresource/systemparameter", J(R"({"param":"volume","value":"low"})"), yes, equals(true)));
    rows.push_back(typed<std::string>(
        66, "getSystemParameter",
        [](Client& c, Callback<std::string> cb) { c.getSystemParameter("volume", cb); }, "GET",
        "systemresource/systemparameter", J(R"({"param":"volume"})"), ok("low"), equals<std::string>("low")));
    rows.push_back(typed<sr::BaseHealthInfo>(
        67, "getRobotHealth", [](Client& c, Callback<sr::BaseHealthInfo> cb) { c.getRobotHealth(cb); }, "GET",
        "systemresource/getrobothealth", kNoBody,
        ok(J(
            R"({"hasWarning":true,"hasError":false,"hasFatal":false,"baseError":[{"id":1,"errorCode":2,"level":1,)"
            R"("component":1,"componentErrorCode":5,"message":"bumper"}]})")),
        [](const sr::BaseHealthInfo& h) {
            EXPECT_TRUE(h.hasWarning);
            ASSERT_EQ(1u, h.baseError.size());
            EXPECT_EQ("bumper", h.baseError[0].message);
        }));
    // The health id travels as a bare number body.
    rows.push_back(untyped(
        68, "clearRobotHealth", [](Client& c, ErrorCallback cb) { c.clearRobotHealth(3, cb); }, "POST",
        "systemresource/clearrobothealth", J("3")));
    // The option map travels as a JSON object. An empty map, in the next row, is sent as null.
    rows.push_back(typed<bool>(
        69, "configNetwork",
        [](Client& c, Callback<bool> cb) {
            c.configNetwork(sr::NetworkMode(1), std::map<std::string, std::string>{{"ssid", "lab"}}, cb);
        },
        "POST", "systemresource/confignetwork", J(R"({"networkmode":1,"option":{"ssid":"lab"}})"), yes,
        equals(true)));
    rows.push_back(typed<bool>(
        69, "configNetwork",
        [](Client& c, Callback<bool> cb) {
            c.configNetwork(sr::NetworkMode(0), std::map<std::string, std::string>(), cb);
        },
        "POST", "systemresource/confignetwork", J(R"({"networkmode":0,"option":null})"), yes, equals(true)));
    // The reply's "networkstatus" object becomes the status map, key for key.
    rows.push_back(typed<sr::NetworkStatus>(
        70, "getNetworkStatus", [](Client& c, Callback<sr::NetworkStatus> cb) { c.getNetworkStatus(cb); },
        "GET", "systemresource/getnetworkstatus", kNoBody,
        ok(J(R"({"networkstatus":{"mode":"station","ssid":"lab"}})")),
        [](const sr::NetworkStatus& s) {
            EXPECT_EQ((std::map<std::string, std::string>{{"mode", "station"}, {"ssid", "lab"}}), s.status);
        }));
    // Every heartbeat operation is refused the same way, whatever its arguments.
    rows.push_back(
        unserved<unsigned int>(71, "startHeartbeat", Row::Refused,
                               [](Client& c, Callback<unsigned int> cb) { c.startHeartbeat(5, cb); }));
    rows.push_back(unservedUntyped(72, "refreshHeartbeat", Row::Refused,
                                   [](Client& c, ErrorCallback cb) { c.refreshHeartbeat(77, cb); }));
    rows.push_back(unservedUntyped(73, "stopHeartbeat", Row::Refused,
                                   [](Client& c, ErrorCallback cb) { c.stopHeartbeat(77, cb); }));
    // The text is delivered as given, without decoding.
    rows.push_back(typed<std::string>(
        74, "getBinaryConfig", [](Client& c, Callback<std::string> cb) { c.getBinaryConfig(cb); }, "GET",
        "systemresource/getbinaryconfig", kNoBody, ok("AAEC"), equals<std::string>("AAEC")));
    // The reply is a JSON string containing JSON text, and it is delivered as that text, unparsed.
    rows.push_back(typed<std::string>(
        75, "getRobotConfig", [](Client& c, Callback<std::string> cb) { c.getRobotConfig(cb); }, "GET",
        "systemresource/getrobotconfig", kNoBody, ok(R"({"lidar":{}})"),
        equals<std::string>(R"({"lidar":{}})")));
    // The configuration travels wrapped in "config_to_update".
    rows.push_back(typed<bool>(
        76, "updateBinaryConfig",
        [](Client& c, Callback<bool> cb) { c.updateBinaryConfig(J(R"({"motor":{"gain":2}})"), cb); }, "POST",
        "systemresource/updatebinaryconfig", J(R"({"config_to_update":{"motor":{"gain":2}}})"), yes,
        equals(true)));
    // A null configuration still sends the object (it has a member).
    rows.push_back(typed<bool>(
        77, "updateRobotConfig", [](Client& c, Callback<bool> cb) { c.updateRobotConfig(Json::Value(), cb); },
        "POST", "systemresource/updaterobotconfig", J(R"({"custom_config":null})"), yes, equals(true)));
    rows.push_back(typed<std::string>(
        78, "getRobotFeaturesInfo", [](Client& c, Callback<std::string> cb) { c.getRobotFeaturesInfo(cb); },
        "GET", "info/getrobotfeaturesinfo", kNoBody, ok("sweep"), equals<std::string>("sweep")));
    // Unsupported: the completion comes with unsupported_command before the call returns.
    rows.push_back(
        unservedUntyped(79, "sendInternalEvent", Row::Unsupported, [](Client& c, ErrorCallback cb) {
            kiro::features::InternalEventMessage message;
            message.internalEvent = 3;
            c.sendInternalEvent(message, cb);
        }));
    rows.push_back(typed<std::vector<sr::OperationAuditLog> >(
        80, "getOperationAuditLogs",
        [](Client& c, Callback<std::vector<sr::OperationAuditLog> > cb) { c.getOperationAuditLogs(cb); },
        "GET", "systemresource/operationauditlogs", kNoBody,
        ok(J(
            R"([{"timestamp":5,"peer_ip":"127.0.0.1","level":1,"source":"app","content":"moved","timestampstr":"t"}])")),
        [](const std::vector<sr::OperationAuditLog>& logs) {
            ASSERT_EQ(1u, logs.size());
            EXPECT_EQ("moved", logs[0].content);
        }));
    {
        // The bytes use one serialized form in the request and in the reply, so the delivered
        // payload must equal the bytes sent.
        const std::vector<unsigned char> bytes{1, 2, 3};
        const Json::Value payload = toJson(bytes);
        rows.push_back(typed<rpo::ResponseUserDefinedObject>(
            81, "sendAndRecvUserDefinedCbusMessage",
            [bytes](Client& c, Callback<rpo::ResponseUserDefinedObject> cb) {
                rpo::RequestUserDefinedObject message;
                message.payload.assign(bytes.begin(), bytes.end());
                c.sendAndRecvUserDefinedCbusMessage(message, cb);
            },
            "GET", "systemresource/sendandrecvuserdefinedcbusmessage",
            with(Json::Value(), "payload", payload), ok(with(J(R"({"result":3})"), "payload", payload)),
            [](const rpo::ResponseUserDefinedObject& r) {
                EXPECT_EQ((std::vector<std::uint8_t>{1, 2, 3}), r.payload);
                EXPECT_EQ(3, r.result);
            }));
    }

    // ---- artifacts: the usage picks the path word ("wall", "track", "schedule", "maintenance")
    const Json::Value line = J(kLine);
    // The usage picks the path word. List operations add "s", and the move operations prefix
    // "move".
    const std::vector<core::Line> oneLine{sampleLine()};
    const auto checkLines = [](const std::vector<core::Line>& lines) {
        ASSERT_EQ(1u, lines.size());
        EXPECT_FLOAT_EQ(4.25f, lines[0].endP().y());
        EXPECT_EQ(6, lines[0].segmentId());
    };
    // The schedule usage reads from the plural path "schedules".
    rows.push_back(typed<std::vector<ap::RectangleArea> >(
        83, "getRectangleAreas",
        [](Client& c, Callback<std::vector<ap::RectangleArea> > cb) {
            c.getRectangleAreas(ap::ArtifactUsageScheduleArea, cb);
        },
        "GET", "artifactprovider/schedules", kNoBody,
        ok(toJson(std::vector<ap::RectangleArea>{sampleArea()})),
        [](const std::vector<ap::RectangleArea>& areas) {
            ASSERT_EQ(1u, areas.size());
            EXPECT_EQ(11u, areas[0].id);
        }));
    rows.push_back(typed<bool>(
        84, "addRectangleArea",
        [](Client& c, Callback<bool> cb) {
            // Adding one area uses the singular path word, here "maintenance".
            c.addRectangleArea(ap::ArtifactUsageMaintenanceArea, sampleArea(), cb);
        },
        "PUT", "artifactprovider/maintenance", toJson(sampleArea()), yes, equals(true)));
    rows.push_back(typed<bool>(
        85, "addRectangleAreas",
        [](Client& c, Callback<bool> cb) {
            c.addRectangleAreas(ap::ArtifactUsageScheduleArea, std::vector<ap::RectangleArea>{sampleArea()},
                                cb);
        },
        "PUT", "artifactprovider/schedules", array({toJson(sampleArea())}), yes, equals(true)));
    // An empty list is an empty array, which is not sent.
    rows.push_back(typed<bool>(
        85, "addRectangleAreas",
        [](Client& c, Callback<bool> cb) {
            // An empty area list leaves the PUT without a body, while the sent list above is a
            // one-element array.
            c.addRectangleAreas(ap::ArtifactUsageScheduleArea, std::vector<ap::RectangleArea>(), cb);
        },
        "PUT", "artifactprovider/schedules", kNoBody, yes, equals(true)));
    // The ids travel as an array body on the singular path.
    rows.push_back(typed<bool>(
        86, "removeRectangleAreaByIds",
        [](Client& c, Callback<bool> cb) {
            c.removeRectangleAreaByIds(ap::ArtifactUsageMaintenanceArea, std::vector<unsigned int>{1, 2}, cb);
        },
        "DELETE", "artifactprovider/maintenance", J("[1,2]"), yes, equals(true)));
    // Clearing is a DELETE without a body on the plural path.
    rows.push_back(typed<bool>(
        87, "clearRectangleAreas",
        [](Client& c, Callback<bool> cb) { c.clearRectangleAreas(ap::ArtifactUsageScheduleArea, cb); },
        "DELETE", "artifactprovider/schedules", kNoBody, yes, equals(true)));
    // Walls and tracks are read from their own plural paths with the same reply.
    rows.push_back(typed<std::vector<core::Line> >(
        88, "getLines",
        [](Client& c, Callback<std::vector<core::Line> > cb) {
            c.getLines(ap::ArtifactUsageVirtualWall, cb);
        },
        "GET", "artifactprovider/walls", kNoBody, ok(array({line})), checkLines));
    rows.push_back(typed<std::vector<core::Line> >(
        88, "getLines",
        [](Client& c, Callback<std::vector<core::Line> > cb) {
            c.getLines(ap::ArtifactUsageVirtualTrack, cb);
        },
        "GET", "artifactprovider/tracks", kNoBody, ok(array({line})), checkLines));
    rows.push_back(typed<bool>(
        89, "addLine",
        [](Client& c, Callback<bool> cb) { c.addLine(ap::ArtifactUsageVirtualWall, sampleLine(), cb); },
        "PUT", "artifactprovider/wall", line, yes, equals(true)));
    rows.push_back(typed<bool>(
        89, "addLine",
        [](Client& c, Callback<bool> cb) { c.addLine(ap::ArtifactUsageVirtualTrack, sampleLine(), cb); },
        "PUT", "artifactprovider/track", line, yes, equals(true)));
    rows.push_back(typed<bool>(
        90, "addLines",
        [oneLine](Client& c, Callback<bool> cb) { c.addLines(ap::ArtifactUsageVirtualWall, oneLine, cb); },
        "PUT", "artifactprovider/walls", array({line}), yes, equals(true)));
    // The line id travels as a bare number body on the singular track path.
    rows.push_back(typed<bool>(
        91, "removeLineById",
        [](Client& c, Callback<bool> cb) { c.removeLineById(ap::ArtifactUsageVirtualTrack, 7, cb); },
        "DELETE", "artifactprovider/track", J("7"), yes, equals(true)));
    rows.push_back(typed<bool>(
        92, "clearLines",
        [](Client& c, Callback<bool> cb) { c.clearLines(ap::ArtifactUsageVirtualWall, cb); }, "DELETE",
        "artifactprovider/walls", kNoBody, yes, equals(true)));
    // The move form prefixes "move" to the singular word.
    rows.push_back(typed<bool>(
        93, "moveLine",
        [](Client& c, Callback<bool> cb) { c.moveLine(ap::ArtifactUsageVirtualWall, sampleLine(), cb); },
        "PUT", "artifactprovider/movewall", line, yes, equals(true)));
    // A line list under the maintenance usage goes to "movemaintenances".
    rows.push_back(typed<bool>(
        94, "moveLines",
        [oneLine](Client& c, Callback<bool> cb) {
            c.moveLines(ap::ArtifactUsageMaintenanceArea, oneLine, cb);
        },
        "PUT", "artifactprovider/movemaintenances", array({line}), yes, equals(true)));
    // The reply is an array of rectangle objects; the width of the first is checked.
    rows.push_back(typed<std::vector<core::RectangleF> >(
        95, "getMapDiscrepancyMonitorAreas",
        [](Client& c, Callback<std::vector<core::RectangleF> > cb) { c.getMapDiscrepancyMonitorAreas(cb); },
        "GET", "artifactprovider/getmapdiscrepancymonitorareas", kNoBody, ok(array({rectJson})),
        [](const std::vector<core::RectangleF>& areas) {
            ASSERT_EQ(1u, areas.size());
            EXPECT_FLOAT_EQ(3.0f, areas[0].width());
        }));
    rows.push_back(typed<bool>(
        96, "addMapDiscrepancyMonitorArea",
        [rect](Client& c, Callback<bool> cb) { c.addMapDiscrepancyMonitorArea(rect, cb); }, "POST",
        "artifactprovider/addmapdiscrepancymonitorarea", rectJson, yes, equals(true)));
    rows.push_back(typed<bool>(
        97, "addMapDiscrepancyMonitorAreas",
        [rect](Client& c, Callback<bool> cb) {
            c.addMapDiscrepancyMonitorAreas(std::vector<core::RectangleF>{rect}, cb);
        },
        "POST", "artifactprovider/addmapdiscrepancymonitorareas", array({rectJson}), yes, equals(true)));
    rows.push_back(typed<bool>(
        98, "removeMapDiscrepancyMonitorAreas",
        [](Client& c, Callback<bool> cb) {
            // An empty list here also sends no body.
            c.removeMapDiscrepancyMonitorAreas(std::vector<core::RectangleF>(), cb);
        },
        "POST", "artifactprovider/removemapdiscrepancymonitorareas", kNoBody, yes, equals(true)));
    rows.push_back(typed<bool>(
        99, "clearMapDiscrepancyMonitorAreas",
        [](Client& c, Callback<bool> cb) { c.clearMapDiscrepancyMonitorAreas(cb); }, "POST",
        "artifactprovider/clearmapdiscrepancymonitorareas", kNoBody, yes, equals(true)));

    // ---- sweeping, regions, impact sensor and statistics
    rows.push_back(typed<objs::MoveActionInfo>(
        31, "sweepSpot",
        [](Client& c, Callback<objs::MoveActionInfo> cb) { c.sweepSpot(core::Location(1.5, 2.25, 0), cb); },
        "POST", "motionplanner/sweepspot", J(R"({"point":{"x":1.5,"y":2.25,"z":0}})"), moveInfo,
        checkMoveInfo));
    // POST with no body, answered with a move info.
    rows.push_back(typed<objs::MoveActionInfo>(
        100, "startSweep", [](Client& c, Callback<objs::MoveActionInfo> cb) { c.startSweep(cb); }, "POST",
        "motionplanner/sweepaction", kNoBody, moveInfo, checkMoveInfo));
    // The go-home flag travels as the bare text "dock"; the next row sends "no_dock".
    rows.push_back(typed<objs::MoveActionInfo>(
        101, "backHome",
        [](Client& c, Callback<objs::MoveActionInfo> cb) { c.backHome(mp::GoHomeFlagDock, cb); }, "PUT",
        "motionplanner/gohomeaction", Json::Value("dock"), moveInfo, checkMoveInfo));
    rows.push_back(typed<objs::MoveActionInfo>(
        101, "backHome",
        [](Client& c, Callback<objs::MoveActionInfo> cb) { c.backHome(mp::GoHomeFlagNoDock, cb); }, "PUT",
        "motionplanner/gohomeaction", Json::Value("no_dock"), moveInfo, checkMoveInfo));
    // The core sensor type arrives as text ("bumper") and is delivered as SensorTypeBumper.
    rows.push_back(typed<std::vector<is::ImpactSensorInfo> >(
        102, "getSensors",
        [](Client& c, Callback<std::vector<is::ImpactSensorInfo> > cb) { c.getSensors(cb); }, "GET",
        "impactsensor/sensors", kNoBody,
        ok(array({with(J(R"({"id":4,"type":0,"coreSensorType":"bumper","refreshFreq":10})"), "pose", pose)})),
        [](const std::vector<is::ImpactSensorInfo>& sensors) {
            ASSERT_EQ(1u, sensors.size());
            EXPECT_EQ(4, sensors[0].id);
            EXPECT_EQ(core::SensorTypeBumper, sensors[0].coreSensorType);
        }));
    // A map of values is keyed by the decimal id, each value a bare number.
    rows.push_back(typed<std::map<int, is::ImpactSensorValue> >(
        103, "getSensorValues",
        [](Client& c, Callback<std::map<int, is::ImpactSensorValue> > cb) { c.getSensorValues(cb); }, "GET",
        "impactsensor/sensorvalues", kNoBody, ok(J(R"({"4":0.5})")),
        [](const std::map<int, is::ImpactSensorValue>& values) {
            // The key "4" of the reply becomes the integer key 4.
            ASSERT_EQ(1u, values.count(4));
            EXPECT_FLOAT_EQ(0.5f, values.at(4).value);
        }));
    // A list of values keeps the common {"time", "value"} objects; an empty id list is still sent.
    for (const std::vector<int>& ids : {std::vector<int>{4, 5}, std::vector<int>()})
        rows.push_back(typed<std::vector<is::ImpactSensorValue> >(
            104, "getSensorValuesById",
            [ids](Client& c, Callback<std::vector<is::ImpactSensorValue> > cb) {
                // Both cases send a "sensors" array. The empty id list sends [], not no body.
                c.getSensorValuesById(ids, cb);
            },
            "GET", "impactsensor/sensorvalues", with(Json::Value(), "sensors", toJson(ids)),
            ok(J(R"([{"time":5,"value":0.5}])")),
            [](const std::vector<is::ImpactSensorValue>& values) {
                ASSERT_EQ(1u, values.size());
                EXPECT_EQ(5u, values[0].time);
                EXPECT_FLOAT_EQ(0.5f, values[0].value);
            }));
    // A bare number reply fills the value of the sensor value.
    rows.push_back(typed<is::ImpactSensorValue>(
        105, "getSensorValue", [](Client& c, Callback<is::ImpactSensorValue> cb) { c.getSensorValue(4, cb); },
        "GET", "impactsensor/sensorvalue", J(R"({"sensorId":4})"), ok(0.5),
        [](const is::ImpactSensorValue& v) { EXPECT_FLOAT_EQ(0.5f, v.value); }));
    // A count of 0 is still sent, as {"count":0}.
    rows.push_back(typed<mp::Path>(
        110, "getRobotTrack", [](Client& c, Callback<mp::Path> cb) { c.getRobotTrack(0, cb); }, "GET",
        "action/robottrack", J(R"({"count":0})"), path, checkPath));
    rows.push_back(typed<float>(
        111, "getSweepArea", [](Client& c, Callback<float> cb) { c.getSweepArea(cb); }, "GET",
        "motionplanner/getsweeparea", kNoBody, ok(12.5), equals(12.5f)));
    // Ids and numbers travel as two parallel arrays in a GET body.
    rows.push_back(typed<objs::MoveActionInfo>(
        112, "startRegionSweep",
        [](Client& c, Callback<objs::MoveActionInfo> cb) {
            c.startRegionSweep(std::vector<unsigned int>{1, 2}, std::vector<unsigned int>{1, 3}, cb);
        },
        "GET", "motionplanner/startregionsweep", J(R"({"ids":[1,2],"numbers":[1,3]})"), moveInfo,
        checkMoveInfo));
    // One region list serves as the expected body of insert and update and as the reply of both
    // getters.
    const Json::Value regions = array({J(kRegion)});
    const auto checkRegions = [](const std::vector<kiro::features::Region>& r) {
        ASSERT_EQ(1u, r.size());
        EXPECT_EQ("kitchen", r[0].label);
        EXPECT_FLOAT_EQ(1.5f, r[0].points[2].y());
    };
    rows.push_back(untyped(
        113, "insertRegions",
        [](Client& c, ErrorCallback cb) {
            c.insertRegions(std::vector<kiro::features::Region>{sampleRegion()}, cb);
        },
        "GET", "motionplanner/insertregions", with(Json::Value(), "regions", regions)));
    // An empty region list is still sent, as "regions": [], unlike the empty area and rectangle
    // lists.
    rows.push_back(untyped(
        113, "insertRegions",
        [](Client& c, ErrorCallback cb) { c.insertRegions(std::vector<kiro::features::Region>(), cb); },
        "GET", "motionplanner/insertregions", J(R"({"regions":[]})")));
    rows.push_back(untyped(
        114, "removeRegions",
        [](Client& c, ErrorCallback cb) { c.removeRegions(std::vector<unsigned int>{3}, cb); }, "GET",
        "motionplanner/removeregions", J(R"({"ids":[3]})")));
    rows.push_back(untyped(
        115, "updateRegions",
        [](Client& c, ErrorCallback cb) {
            c.updateRegions(std::vector<kiro::features::Region>{sampleRegion()}, cb);
        },
        "GET", "motionplanner/updateregions", with(Json::Value(), "regions", regions)));
    rows.push_back(typed<std::vector<kiro::features::Region> >(
        116, "getRegions",
        [](Client& c, Callback<std::vector<kiro::features::Region> > cb) { c.getRegions(cb); }, "GET",
        "motionplanner/getregions", kNoBody, ok(regions), checkRegions));
    rows.push_back(typed<std::vector<kiro::features::Region> >(
        117, "getSweepingRegions",
        [](Client& c, Callback<std::vector<kiro::features::Region> > cb) { c.getSweepingRegions(cb); }, "GET",
        "motionplanner/getsweepingregions", kNoBody, ok(regions), checkRegions));
    // The path travels under "path" in the same form as kPath.
    rows.push_back(typed<objs::MoveActionInfo>(
        118, "startFollowPathSweep",
        [](Client& c, Callback<objs::MoveActionInfo> cb) {
            c.startFollowPathSweep(mp::Path({core::Location(1.5, 2.25, 0), core::Location(3, 4, 0)}), cb);
        },
        "POST", "motionplanner/startfollowpathsweep", with(Json::Value(), "path", J(kPath)), moveInfo,
        checkMoveInfo));
    // Each path as an array of location objects.
    rows.push_back(typed<objs::MoveActionInfo>(
        119, "startFollowPathsSweep",
        [](Client& c, Callback<objs::MoveActionInfo> cb) {
            // The empty second path stays an empty array, and z 9 of the first point is kept.
            c.startFollowPathsSweep(std::vector<std::vector<core::Location> >{onePoint(), {}}, cb);
        },
        "POST", "motionplanner/startfollowpathssweep", J(R"({"paths":[[{"x":1.5,"y":2.25,"z":9}],[]]})"),
        moveInfo, checkMoveInfo));
    // The path has no feature prefix; it sits directly below "/teravine/".
    rows.push_back(typed<mp::Path>(
        120, "getPaintedSweepPath", [](Client& c, Callback<mp::Path> cb) { c.getPaintedSweepPath(cb); },
        "GET", "getpaintedsweeppath", kNoBody, path, checkPath));
    // A null "path_points" yields an empty path rather than an error.
    rows.push_back(typed<std::vector<mp::Path> >(
        121, "getPaintedSweepPaths",
        [](Client& c, Callback<std::vector<mp::Path> > cb) { c.getPaintedSweepPaths(cb); }, "GET",
        "getpaintedsweeppaths", kNoBody, ok(array({J(kPath), J(R"({"path_points":null})")})),
        [](const std::vector<mp::Path>& paths) {
            ASSERT_EQ(2u, paths.size());
            EXPECT_EQ(2u, paths[0].getPoints().size());
            EXPECT_TRUE(paths[1].getPoints().empty());
        }));
    // The statistics reply is delivered as raw JSON, compared structurally.
    rows.push_back(typed<Json::Value>(
        123, "getStatistics",
        [](Client& c, Callback<Json::Value> cb) {
            c.getStatistics(kiro::features::statistics_provider::StatisticsOption(2), cb);
        },
        "POST", "statisticsprovider/getstatistics", J(R"({"option":2})"), ok(J(R"({"value":12.5})")),
        sameAs(J(R"({"value":12.5})"))));

    // ---- device API, remaining system resource operations, lidar and auxiliary relocalization
    rows.push_back(typed<objs::UpdateInfo>(
        106, "getFirmwareInfo", [](Client& c, Callback<objs::UpdateInfo> cb) { c.getFirmwareInfo(cb); },
        "GET", "api/device/0000/firmware/info", kNoBody,
        ok(J(R"({"current_version":"1.0","new_version":"1.1","new_version_change_log":"fixes",)"
             R"("new_version_release_date":"2026-01-01"})")),
        [](const objs::UpdateInfo& info) {
            // Only the two version texts are checked.
            EXPECT_EQ("1.0", info.current_version);
            EXPECT_EQ("1.1", info.new_version);
        }));
    // A PUT with no body, answered with true.
    rows.push_back(typed<bool>(
        107, "startFirmwareUpdate", [](Client& c, Callback<bool> cb) { c.startFirmwareUpdate(cb); }, "PUT",
        "api/device/0000/firmware/start-update", kNoBody, yes, equals(true)));
    rows.push_back(typed<objs::UpdateProgress>(
        108, "getFirmwareProgress",
        [](Client& c, Callback<objs::UpdateProgress> cb) { c.getFirmwareProgress(cb); }, "GET",
        "api/device/0000/firmware/progress", kNoBody,
        ok(J(
            R"({"current_step":1,"current_step_name":"download","current_step_progess":50,"total_steps":3,"status":0})")),
        [](const objs::UpdateProgress& p) {
            EXPECT_EQ("download", p.current_step_name);
            // The "progess" spelling is the field name as the code uses it, in the reply and in
            // the struct.
            EXPECT_EQ(50u, p.current_step_progess);
        }));
    // The command names the resource; the arguments are the whole body (none for null).
    const Json::Value channelReply = J(R"({"topics":["device/system/event"],"ok":true})");
    // The command is appended to the path, and the arguments are the whole body.
    rows.push_back(typed<Json::Value>(
        109, "diagnosis",
        [](Client& c, Callback<Json::Value> cb) {
            c.diagnosis("subscribe", J(R"({"topic":"device/system/event"})"), cb);
        },
        "POST", "api/device/0000/diagnosis/subscribe", J(R"({"topic":"device/system/event"})"),
        ok(channelReply), sameAs(channelReply)));
    // Null arguments send no body, and the reply is still delivered whole.
    rows.push_back(typed<Json::Value>(
        109, "diagnosis", [](Client& c, Callback<Json::Value> cb) { c.diagnosis("list", Json::Value(), cb); },
        "POST", "api/device/0000/diagnosis/list", kNoBody, ok(channelReply), sameAs(channelReply)));
    // The voice response is a GET with no body, answered with 204.
    rows.push_back(untyped(
        122, "voiceRespond", [](Client& c, ErrorCallback cb) { c.voiceRespond(cb); }, "GET",
        "systemresource/voicerespond", kNoBody));
    // The bytes are never sent; the completion reports unsupported_command before the call
    // returns.
    rows.push_back(unservedUntyped(124, "startFwUpgrade", Row::Unsupported, [](Client& c, ErrorCallback cb) {
        c.startFwUpgrade(std::vector<unsigned char>{0x7f, 0x45}, cb);
    }));
    // The topic is appended to the path, and the body wraps the datatype text and the data.
    rows.push_back(untyped(
        125, "publishSensorData",
        [](Client& c, ErrorCallback cb) {
            c.publishSensorData("front_depth", "kiro.message.deptch_camera.FlattenDepthCameraScan",
                                J(R"({"points":"AA=="})"), cb);
        },
        "POST", "sensor/data/front_depth",
        J(R"({"datatype":"kiro.message.deptch_camera.FlattenDepthCameraScan","data":{"points":"AA=="}})")));
    // The reply is an array of mask objects; the first id is checked.
    rows.push_back(typed<std::vector<core::DisabledSensorMaskData> >(
        126, "getDisabledSensorsMaskData",
        [](Client& c, Callback<std::vector<core::DisabledSensorMaskData> > cb) {
            c.getDisabledSensorsMaskData(cb);
        },
        "GET", "sensor/getdisabledsensorsmaskdata", kNoBody, ok(J(R"([{"id":3,"isAlways":true}])")),
        [](const std::vector<core::DisabledSensorMaskData>& masks) {
            ASSERT_EQ(1u, masks.size());
            EXPECT_EQ(3, masks[0].id);
        }));
    // The mask list travels under "mask_ctrl_data", each with its three fields.
    rows.push_back(typed<bool>(
        127, "setSensorsMaskCtrlData",
        [](Client& c, Callback<bool> cb) {
            core::SensorMaskCtrlData mask;
            mask.id = 3;
            mask.isAlways = true;
            mask.isEnabled = false;
            c.setSensorsMaskCtrlData(std::vector<core::SensorMaskCtrlData>{mask}, cb);
        },
        "POST", "sensor/setsensorsmaskctrldata",
        J(R"({"mask_ctrl_data":[{"id":3,"isAlways":true,"isEnabled":false}]})"), yes, equals(true)));
    // The text "cliff" of the reply is delivered as SensorTypeCliff.
    rows.push_back(typed<std::vector<core::SensorBriefInfo> >(
        128, "getSensorsBriefInfo",
        [](Client& c, Callback<std::vector<core::SensorBriefInfo> > cb) { c.getSensorsBriefInfo(cb); }, "GET",
        "sensor/getsensorsbriefinfo", kNoBody,
        ok(J(R"([{"id":2,"type":"cliff","isEnabled":true,"maskPermanencyType":"Always"}])")),
        [](const std::vector<core::SensorBriefInfo>& info) {
            ASSERT_EQ(1u, info.size());
            EXPECT_EQ(core::SensorTypeCliff, info[0].type);
        }));
    // The three parameters travel wrapped in "tessan_shutdown_param".
    rows.push_back(typed<bool>(
        129, "shutdownTessan",
        [](Client& c, Callback<bool> cb) {
            core::TessanShutdownParam param;
            param.restartTimeIntervalMinute = 10;
            param.shutdownTimeIntervalMinute = 20;
            param.resetShutdownRestartTimeInterval = true;
            c.shutdownTessan(param, cb);
        },
        "POST", "tessan/shutdowntessan",
        J(R"({"tessan_shutdown_param":{"restartTimeIntervalMinute":10,"shutdownTimeIntervalMinute":20,)"
          R"("resetShutdownRestartTimeInterval":true}})"),
        yes, equals(true)));
    // A GET whose body carries the command and the args. A null args stays in the body as null and
    // is not dropped.
    rows.push_back(typed<Json::Value>(
        130, "customerLog",
        [](Client& c, Callback<Json::Value> cb) { c.customerLog("fetch", Json::Value(), cb); }, "GET",
        "logs/customer_log", J(R"({"command":"fetch","args":null})"), ok(J(R"([{"text":"started"}])")),
        sameAs(J(R"([{"text":"started"}])"))));
    // A number reply is delivered as the enum value of that number.
    rows.push_back(typed<sr::LidarAutoTweakRequestResult>(
        131, "beginLidarAutoTweak",
        [](Client& c, Callback<sr::LidarAutoTweakRequestResult> cb) { c.beginLidarAutoTweak(cb); }, "POST",
        "lidar/auto_tweak", kNoBody, ok(1), equals(sr::LidarAutoTweakRequestResult(1))));
    rows.push_back(typed<sr::LidarAutoTweakStatus>(
        132, "getLidarAutoTweakStatus",
        [](Client& c, Callback<sr::LidarAutoTweakStatus> cb) { c.getLidarAutoTweakStatus(cb); }, "GET",
        "lidar/auto_tweak/status", kNoBody, ok(2), equals(sr::LidarAutoTweakStatus(2))));
    // The ":accept" and ":reset" suffixes are part of the path itself.
    rows.push_back(typed<bool>(
        133, "acceptLidarTweakResult", [](Client& c, Callback<bool> cb) { c.acceptLidarTweakResult(cb); },
        "PUT", "lidar/auto_tweak:accept", kNoBody, yes, equals(true)));
    rows.push_back(untyped(
        134, "resetLidarTweakResult", [](Client& c, ErrorCallback cb) { c.resetLidarTweakResult(cb); }, "PUT",
        "lidar/auto_tweak:reset", kNoBody));
    rows.push_back(untyped(
        135, "cancelLidarTweak", [](Client& c, ErrorCallback cb) { c.cancelLidarTweak(cb); }, "DELETE",
        "lidar/auto_tweak", kNoBody));
    // Both lidar extrinsic calibration operations are unsupported and complete at once.
    rows.push_back(
        unservedUntyped(136, "lidarExtrinsicCalibrationStart", Row::Unsupported,
                        [](Client& c, ErrorCallback cb) { c.lidarExtrinsicCalibrationStart(cb); }));
    rows.push_back(unserved<sr::LidarExtrinsicCalibrationData>(
        137, "lidarExtrinsicCalibrationDone", Row::Unsupported,
        [](Client& c, Callback<sr::LidarExtrinsicCalibrationData> cb) {
            c.lidarExtrinsicCalibrationDone(cb);
        }));
    // The mapping status travels as a bare number reply and as {"status":1} when set.
    rows.push_back(typed<kiro::service::AuxiliaryMappingStatus>(
        138, "getDbowMappingStatus",
        [](Client& c, Callback<kiro::service::AuxiliaryMappingStatus> cb) { c.getDbowMappingStatus(cb); },
        "GET", "dbowrelocalization/mapping_status", kNoBody, ok(2),
        equals(kiro::service::AuxiliaryMappingStatus(2))));
    rows.push_back(typed<bool>(
        139, "setDbowMappingStatus",
        [](Client& c, Callback<bool> cb) {
            c.setDbowMappingStatus(kiro::service::AuxiliaryMappingStatus(1), cb);
        },
        "PUT", "dbowrelocalization/mapping_status", J(R"({"status":1})"), yes, equals(true)));
    rows.push_back(untyped(
        140, "addDbowObservation",
        [](Client& c, ErrorCallback cb) { c.addDbowObservation(samplePose(), cb); }, "POST",
        "dbowrelocalization/observation", with(Json::Value(), "pose", pose)));
    // Key frame 12 travels as {"pose":{"pose":...,"id":12}}: the key frame under "pose", with its
    // own pose nested inside.
    const core::KeyFramePose keyFrame(12, samplePose());
    rows.push_back(untyped(
        141, "addDbowKeyFrameObservation",
        [keyFrame](Client& c, ErrorCallback cb) { c.addDbowKeyFrameObservation(keyFrame, cb); }, "POST",
        "dbowrelocalization/key_frame_observation",
        with(Json::Value(), "pose", with(with(Json::Value(), "pose", pose), "id", 12))));
    // Each pair becomes a "first" and "second" object. A default pose serializes as all zeros.
    rows.push_back(typed<bool>(
        142, "updateDbowPoses",
        [](Client& c, Callback<bool> cb) {
            c.updateDbowPoses(std::vector<std::pair<core::Pose, core::Pose> >{{samplePose(), core::Pose()}},
                              cb);
        },
        "PUT", "dbowrelocalization/pose_update",
        with(Json::Value(), "poses",
             array({with(with(Json::Value(), "first", pose), "second",
                         J(R"({"x":0,"y":0,"z":0,"yaw":0,"pitch":0,"roll":0})"))})),
        yes, equals(true)));
    // An empty pair list is still sent, as "poses": [].
    rows.push_back(typed<bool>(
        142, "updateDbowPoses",
        [](Client& c, Callback<bool> cb) {
            c.updateDbowPoses(std::vector<std::pair<core::Pose, core::Pose> >(), cb);
        },
        "PUT", "dbowrelocalization/pose_update", J(R"({"poses":[]})"), yes, equals(true)));
    rows.push_back(typed<bool>(
        143, "updateDbowKeyFramePoses",
        [keyFrame](Client& c, Callback<bool> cb) {
            c.updateDbowKeyFramePoses(std::vector<core::KeyFramePose>{keyFrame}, cb);
        },
        "PUT", "dbowrelocalization/key_frame_pose_update",
        with(Json::Value(), "poses", toJson(std::vector<core::KeyFramePose>{keyFrame})), yes, equals(true)));
    // Each weighted pose arrives as its weight plus a nested pose; both are checked.
    rows.push_back(typed<std::vector<core::WeightedPose> >(
        144, "getDbowQueryResult",
        [](Client& c, Callback<std::vector<core::WeightedPose> > cb) { c.getDbowQueryResult(cb); }, "GET",
        "dbowrelocalization/query_result", kNoBody, ok(array({with(J(R"({"weight":0.5})"), "pose", pose)})),
        [](const std::vector<core::WeightedPose>& poses) {
            ASSERT_EQ(1u, poses.size());
            EXPECT_FLOAT_EQ(0.5f, poses[0].weight());
            EXPECT_DOUBLE_EQ(1.5, poses[0].pose().x());
        }));

    // ---- scheduled tasks (the REST client's own operations)
    rows.push_back(typed<std::vector<objs::ScheduledTask> >(
        145, "getScheduledTasks",
        [](Client& c, Callback<std::vector<objs::ScheduledTask> > cb) { c.getScheduledTasks(cb); }, "GET",
        "api/device/0000/scheduled-tasks", kNoBody, ok(array({J(kTask)})),
        [](const std::vector<objs::ScheduledTask>& tasks) {
            // The reply is an array of task objects, each decoded by the same rules as a single
            // task.
            ASSERT_EQ(1u, tasks.size());
            checkTask(tasks[0]);
        }));
    // The task's id 3 is in the body but not in the path when adding.
    rows.push_back(typed<bool>(
        146, "addScheduledTask", [](Client& c, Callback<bool> cb) { c.addScheduledTask(sampleTask(), cb); },
        "POST", "api/device/0000/scheduled-tasks", J(kTask), yes, equals(true)));
    // The id is appended to the path. The next row shows a negative id appended as "-3".
    rows.push_back(typed<objs::ScheduledTask>(
        147, "getScheduledTask",
        [](Client& c, Callback<objs::ScheduledTask> cb) { c.getScheduledTask(3, cb); }, "GET",
        "api/device/0000/scheduled-tasks/3", kNoBody, ok(J(kTask)), checkTask));
    rows.push_back(typed<objs::ScheduledTask>(
        147, "getScheduledTask",
        [](Client& c, Callback<objs::ScheduledTask> cb) { c.getScheduledTask(-3, cb); }, "GET",
        "api/device/0000/scheduled-tasks/-3", kNoBody, ok(J(kTask)), checkTask));
    // The task's own id names the resource.
    rows.push_back(typed<objs::ScheduledTask>(
        148, "updateScheduledTask",
        [](Client& c, Callback<objs::ScheduledTask> cb) { c.updateScheduledTask(sampleTask(), cb); }, "PUT",
        "api/device/0000/scheduled-tasks/3", J(kTask), ok(J(kTask)), checkTask));
    // DELETE with the id in the path and no body.
    rows.push_back(typed<bool>(
        149, "deleteScheduledTask", [](Client& c, Callback<bool> cb) { c.deleteScheduledTask(3, cb); },
        "DELETE", "api/device/0000/scheduled-tasks/3", kNoBody, yes, equals(true)));

    // Stable, so rows of one slot keep the order written, for example the two getMapData forms.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.slot < b.slot; });
    return rows;
}

// Every (method, path) the REST client may send, written once from the endpoint list of the controller's
// REST service. "{usage}" is an artifact usage word, "{command}", "{topic}" and "{id}" an appended word.
const std::set<std::string> kRestEndpoints = {
    // location provider
    "GET locationprovider/map",
    "POST locationprovider/map",
    "POST locationprovider/mapandpose",
    "GET locationprovider/knownarea",
    "DELETE locationprovider/map",
    "GET locationprovider/mapkinds",
    "GET locationprovider/location",
    "GET locationprovider/pose",
    "POST locationprovider/pose",
    "GET locationprovider/maplocalization",
    "PUT locationprovider/maplocalization",
    "GET locationprovider/mapupdate",
    "PUT locationprovider/mapupdate",
    "GET locationprovider/loopclosure",
    "PUT locationprovider/loopclosure",
    "GET locationprovider/localizationquality",
    "GET locationprovider/auxlocation",
    "GET locationprovider/homepose",
    "PUT locationprovider/sethomepose",
    "GET locationprovider/pois",
    "PUT locationprovider/pois",
    "GET locationprovider/aux_localization_status",
    "POST locationprovider/publishauxiliarypose",
    "GET locationprovider/getimuinrobotcoordinate",
    // actions and the motion planner
    "GET sweep/stage",
    "GET action/remainingpath",
    "GET action/remainingmilestones",
    "GET action/reason",
    "GET action/runtime",
    "GET action/sweeptimebyid",
    "GET action/sweepareabyid",
    "POST motionplanner/movetoaction",
    "PUT motionplanner/movebyaction",
    "PUT motionplanner/rotatetoaction",
    "POST motionplanner/rotateaction",
    "POST motionplanner/localizationrecoveryaction",
    "POST motionplanner/localizationrecoverybydockaction",
    "POST motionplanner/velocitycontrolaction",
    "PUT action/cancellation",
    "GET action/status",
    "GET motionplanner/currentaction",
    "GET motionplanner/path",
    "GET motionplanner/pathbyremote",
    "GET motionplanner/cancelremotepathfinder",
    "GET motionplanner/setmovementenable",
    "GET motionplanner/getmovementenable",
    "PUT action/pause",
    "PUT action/resumption",
    "PUT action/setvelocity",
    // system resource
    "GET systemresource/batterypercentage",
    "GET systemresource/charging",
    "GET systemresource/dc",
    "GET systemresource/powerstatus",
    "POST systemresource/wakeup",
    "POST systemresource/hibernate",
    "GET systemresource/boardtemperature",
    "GET systemresource/morlaversion",
    "GET systemresource/laserscan",
    "GET systemresource/deviceinfo",
    "POST systemresource/restartmodule",
    "POST systemresource/systemparameter",
    "GET systemresource/systemparameter",
    "GET systemresource/getrobothealth",
    "POST systemresource/clearrobothealth",
    "POST systemresource/confignetwork",
    "GET systemresource/getnetworkstatus",
    "GET systemresource/getbinaryconfig",
    "GET systemresource/getrobotconfig",
    "POST systemresource/updatebinaryconfig",
    "POST systemresource/updaterobotconfig",
    "GET info/getrobotfeaturesinfo",
    "GET systemresource/operationauditlogs",
    "GET systemresource/sendandrecvuserdefinedcbusmessage",
    // artifact provider
    "GET artifactprovider/{usage}s",
    "PUT artifactprovider/{usage}",
    "PUT artifactprovider/{usage}s",
    "DELETE artifactprovider/{usage}",
    "DELETE artifactprovider/{usage}s",
    "PUT artifactprovider/move{usage}",
    "PUT artifactprovider/move{usage}s",
    "GET artifactprovider/getmapdiscrepancymonitorareas",
    "POST artifactprovider/addmapdiscrepancymonitorarea",
    "POST artifactprovider/addmapdiscrepancymonitorareas",
    "POST artifactprovider/removemapdiscrepancymonitorareas",
    "POST artifactprovider/clearmapdiscrepancymonitorareas",
    // sweeping, regions, impact sensor and statistics
    "POST motionplanner/sweepspot",
    "POST motionplanner/sweepaction",
    "PUT motionplanner/gohomeaction",
    "GET impactsensor/sensors",
    "GET impactsensor/sensorvalues",
    "GET impactsensor/sensorvalue",
    "GET action/robottrack",
    "GET motionplanner/getsweeparea",
    "GET motionplanner/startregionsweep",
    "GET motionplanner/insertregions",
    "GET motionplanner/removeregions",
    "GET motionplanner/updateregions",
    "GET motionplanner/getregions",
    "GET motionplanner/getsweepingregions",
    "POST motionplanner/startfollowpathsweep",
    "POST motionplanner/startfollowpathssweep",
    "GET getpaintedsweeppath",
    "GET getpaintedsweeppaths",
    "POST statisticsprovider/getstatistics",
    // device API, sensors, lidar and auxiliary relocalization
    "GET api/device/0000/firmware/info",
    "PUT api/device/0000/firmware/start-update",
    "GET api/device/0000/firmware/progress",
    "POST api/device/0000/diagnosis/{command}",
    "GET api/device/0000/scheduled-tasks",
    "POST api/device/0000/scheduled-tasks",
    "GET api/device/0000/scheduled-tasks/{id}",
    "PUT api/device/0000/scheduled-tasks/{id}",
    "DELETE api/device/0000/scheduled-tasks/{id}",
    "GET systemresource/voicerespond",
    "POST sensor/data/{topic}",
    "GET sensor/getdisabledsensorsmaskdata",
    "POST sensor/setsensorsmaskctrldata",
    "GET sensor/getsensorsbriefinfo",
    "POST tessan/shutdowntessan",
    "GET logs/customer_log",
    "POST lidar/auto_tweak",
    "GET lidar/auto_tweak/status",
    "PUT lidar/auto_tweak:accept",
    "PUT lidar/auto_tweak:reset",
    "DELETE lidar/auto_tweak",
    "GET dbowrelocalization/mapping_status",
    "PUT dbowrelocalization/mapping_status",
    "POST dbowrelocalization/observation",
    "POST dbowrelocalization/key_frame_observation",
    "PUT dbowrelocalization/pose_update",
    "PUT dbowrelocalization/key_frame_pose_update",
    "GET dbowrelocalization/query_result",
};

// "METHOD path-template" of a recorded request: the prefix dropped, appended words and usage words
// replaced by their placeholders.
std::string endpointOf(const RecordedHttpRequest& request) {
    // Maps a recorded request to its endpoint template. For example,
    // "/teravine/artifactprovider/movewalls" becomes "PUT artifactprovider/move{usage}s", and
    // "/teravine/sensor/data/front_depth" becomes "POST sensor/data/{topic}".
    std::string path = request.path;
    const std::string prefix = "/teravine/";
    // The prefix is dropped only when present, so a path without it is compared as sent.
    if (path.compare(0, prefix.size(), prefix) == 0) path = path.substr(prefix.size());
    static const std::regex artifact("^artifactprovider/(move)?(wall|track|schedule|maintenance)(s?)$");
    static const std::regex appended(
        "^(api/device/0000/diagnosis/|sensor/data/|api/device/0000/scheduled-tasks/)[^/]+$");
    std::smatch m;
    if (std::regex_match(path, m, artifact)) {
        path = "artifactprovider/" + m[1].str() + "{usage}" + m[3].str();
    } else if (std::regex_match(path, m, appended)) {
        const std::string base = m[1].str();
        // Sensor data gets {topic}, diagnosis gets {command}, and the scheduled-task base gets
        // {id}.
        path = base + (base == "sensor/data/"                        ? "{topic}"
                       : base.find("diagnosis") != std::string::npos ? "{command}"
                                                                     : "{id}");
    }
    return request.method + " " + path;
}

// The operations as a header declares them: slot number and name, in declaration order (each
// declaration starts with "/* N */ [virtual] void name(" on one line).
std::vector<std::pair<int, std::string> > declaredOperations(const std::string& header) {
    // Reads the header from the source tree. A missing file fails the EXPECT and returns an empty
    // list, which the count assertions in the table test then report.
    std::ifstream in(std::string(KIRO_SOURCE_DIR) +
                     "/platform/internal_include/kiro/robot_platforms/detail/" + header);
    EXPECT_TRUE(in.good()) << header;
    std::vector<std::pair<int, std::string> > operations;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string open, slot, close, word, name;
        if (!(words >> open >> slot >> close >> word)) continue;
        if (open != "/*" || close != "*/") continue;
        // The slot word must be all digits, so other block comments are skipped.
        if (slot.empty() || slot.find_first_not_of("0123456789") != std::string::npos) continue;
        // "virtual" is optional. When it is present, the return type is the next word.
        if (word == "virtual" && !(words >> word)) continue;
        // Only void declarations count; a name that cannot be read skips the line.
        if (word != "void" || !(words >> name)) continue;
        // The name is cut at "(" so "getPose(Callback" gives getPose.
        operations.emplace_back(std::stoi(slot), name.substr(0, name.find('(')));
    }
    return operations;
}

// The trace shown on failure, for example "9 getPose -> GET locationprovider/pose".
std::string describe(const Row& row) {
    return std::to_string(row.slot) + " " + row.op + " -> " + row.method + " " + row.path;
}

// ---- the table, once over each transport ------------------------------------------------------------

class TeravineHttpsClientCommandsTest : public ::testing::TestWithParam<FakeRestController::Transport> {
protected:
    // Each instance builds its own setup over the transport parameter, plain HTTP or TLS.
    TeravineHttpsClientCommandsTest() : setup(GetParam()) {}

    // Runs every row in turn: the request the fake must record, then what the caller gets.
    void runTable() {
        // The fake's request log is never cleared in this loop; the count of sent rows is compared
        // against its full size.
        FakeRestController& fake = setup.fake;
        Client& client = *setup.client;
        std::size_t sent = 0;
        for (const Row& row : allRows()) {
            SCOPED_TRACE(describe(row));
            const ProbePtr probe = std::make_shared<Probe>();
            // Refused rows must throw on the caller's thread and never complete.
            if (row.outcome == Row::Refused) {
                EXPECT_THROW(row.start(client, probe), rp::UnauthorizedRequestException);
                EXPECT_EQ(0, probe->callCount());
                continue;
            }
            // Unsupported rows must complete before start returns, on the test thread, with
            // unsupported_command. Their empty check still runs through verify.
            if (row.outcome == Row::Unsupported) {
                row.start(client, probe);
                ASSERT_EQ(1, probe->callCount()) << "not completed before the operation returned";
                EXPECT_EQ(std::this_thread::get_id(), probe->thread);
                EXPECT_EQ(t::make_teravine_error(t::unsupported_command), probe->ec);
                probe->verify();
                continue;
            }
            // The reply is registered for the exact method and path before the call, so the
            // request finds it.
            fake.on(row.method, restPath(row.path), row.reply);
            row.start(client, probe);
            ASSERT_TRUE(probe->wait()) << "no completion";
            // Exactly one request per call: a stray one (e.g. from an operation that must send nothing)
            // would be recorded before this one and show up in the count.
            ++sent;
            const std::vector<RecordedHttpRequest> requests = fake.requests();
            ASSERT_EQ(sent, requests.size());
            // The last request is this row's, because the count just matched.
            const RecordedHttpRequest& request = requests.back();
            EXPECT_EQ(row.method, request.method);
            EXPECT_EQ(restPath(row.path), request.path);
            // Arguments travel in the body even on GET, so no row may add a query string.
            EXPECT_EQ("", request.query);
            // Every request must carry the fixed Accept text, compared verbatim.
            EXPECT_EQ("application/vnd.norvik.cloud.version+json", request.header("Accept"));
            // Binary rows compare bytes, null-body rows require an empty body, and JSON rows
            // compare structure.
            if (!row.bodyBytes.empty()) {
                EXPECT_EQ(row.bodyBytes, request.body);
            } else if (row.body.isNull()) {
                EXPECT_EQ("", request.body) << "no body expected";
            } else {
                Json::Value sentBody;
                // The body is parsed before comparing, so member order and spacing do not matter.
                EXPECT_TRUE(kiro::system::serialization::json::parse(request.body, sentBody)) << request.body;
                EXPECT_TRUE(sameJson(row.body, sentBody))
                    << "expected body " << text(row.body) << "\n     sent body " << request.body;
            }
            EXPECT_FALSE(probe->ec) << probe->ec.message();
            // The row's check runs only without an error, since the value is not meaningful
            // otherwise.
            if (!probe->ec) probe->verify();
            EXPECT_EQ(1, probe->callCount());
            // Records the endpoint template, so the test can check coverage after all rows ran.
            endpointsSent.insert(endpointOf(request));
        }
    }

    RestClientSetup setup;
    // Filled by runTable and compared with kRestEndpoints after the table has run.
    std::set<std::string> endpointsSent;
};

TEST_P(TeravineHttpsClientCommandsTest, EveryOperationSendsItsExactRequestAndDeliversItsTypedResult) {
    runTable();
    // The endpoints sent are exactly those of the REST service.
    std::vector<std::string> missing, unknown;
    // set_difference needs sorted ranges; both are std::set, which iterates in order.
    std::set_difference(kRestEndpoints.begin(), kRestEndpoints.end(), endpointsSent.begin(),
                        endpointsSent.end(), std::back_inserter(missing));
    std::set_difference(endpointsSent.begin(), endpointsSent.end(), kRestEndpoints.begin(),
                        kRestEndpoints.end(), std::back_inserter(unknown));
    // "missing" lists endpoints no row exercised, and "unknown" lists endpoints the service lacks.
    EXPECT_EQ(std::vector<std::string>(), missing) << "endpoints never sent";
    EXPECT_EQ(std::vector<std::string>(), unknown) << "endpoints sent that the service does not have";
}

// Runs the whole table once per transport. The names make the two runs "PlainHttp" and "Tls".
INSTANTIATE_TEST_SUITE_P(Transports, TeravineHttpsClientCommandsTest,
                         ::testing::Values(FakeRestController::Plain, FakeRestController::Tls),
                         [](const ::testing::TestParamInfo<FakeRestController::Transport>& info) {
                             return info.param == FakeRestController::Tls ? std::string("Tls")
                                                                          : std::string("PlainHttp");
                         });

// Itanium C++ ABI (gcc, clang): a pointer to a virtual member function holds 1 + the byte offset of its
// entry in the vtable. Entries 0 and 1 are the two destructors emitted for the virtual destructor (slot 0),
// so slot N is entry N + 1. -1 for a function that is not virtual.
template <class F>
long compiledSlotOf(F member) {
    struct Representation {
        std::ptrdiff_t pointer;
        std::ptrdiff_t adjustment;
    };
    // Compilation stops on an ABI whose member pointers are not two words.
    static_assert(sizeof(F) == sizeof(Representation), "not the Itanium member pointer");
    Representation r;
    std::memcpy(&r, &member, sizeof r);
    // An even value is a function address and not a vtable offset, so the function is not virtual.
    if ((r.pointer & 1) == 0) return -1;
    // With 8-byte pointers, slot 3 is entry 4 at byte offset 32, stored as 33. Then (33 - 1) / 8 =
    // 4, minus 1 gives 3.
    return static_cast<long>((r.pointer - 1) / static_cast<std::ptrdiff_t>(sizeof(void*))) - 1;
}

// Pairs the name text with the slot of &Client::name. An overloaded name would leave the template
// argument undeducible and not compile.
#define KIRO_COMPILED_SLOT(name) \
    { #name, compiledSlotOf(&Client::name) }

// The slot each operation has in the compiled class (listed by name, so that the order comes from the
// compiler alone).
std::map<std::string, long> compiledSlots() {
    // Listed alphabetically, so the slot numbers come only from the compiler.
    return {KIRO_COMPILED_SLOT(acceptLidarTweakResult),
            KIRO_COMPILED_SLOT(addDbowKeyFrameObservation),
            KIRO_COMPILED_SLOT(addDbowObservation),
            KIRO_COMPILED_SLOT(addLine),
            KIRO_COMPILED_SLOT(addLines),
            KIRO_COMPILED_SLOT(addMapDiscrepancyMonitorArea),
            KIRO_COMPILED_SLOT(addMapDiscrepancyMonitorAreas),
            KIRO_COMPILED_SLOT(addRectangleArea),
            KIRO_COMPILED_SLOT(addRectangleAreas),
            KIRO_COMPILED_SLOT(addScheduledTask),
            KIRO_COMPILED_SLOT(backHome),
            KIRO_COMPILED_SLOT(beginLidarAutoTweak),
            KIRO_COMPILED_SLOT(cancelAction),
            KIRO_COMPILED_SLOT(cancelLidarTweak),
            KIRO_COMPILED_SLOT(cancelRemotePathFinder),
            KIRO_COMPILED_SLOT(clearLines),
            KIRO_COMPILED_SLOT(clearMap),
            KIRO_COMPILED_SLOT(clearMapDiscrepancyMonitorAreas),
            KIRO_COMPILED_SLOT(clearRectangleAreas),
            KIRO_COMPILED_SLOT(clearRobotHealth),
            KIRO_COMPILED_SLOT(configNetwork),
            KIRO_COMPILED_SLOT(customerLog),
            KIRO_COMPILED_SLOT(deleteScheduledTask),
            KIRO_COMPILED_SLOT(diagnosis),
            KIRO_COMPILED_SLOT(getActionReason),
            KIRO_COMPILED_SLOT(getActionStage),
            KIRO_COMPILED_SLOT(getActionStatus),
            KIRO_COMPILED_SLOT(getAuxLocalizationStatus),
            KIRO_COMPILED_SLOT(getAuxLocation),
            KIRO_COMPILED_SLOT(getBatteryPercentage),
            KIRO_COMPILED_SLOT(getBinaryConfig),
            KIRO_COMPILED_SLOT(getBoardTemperature),
            KIRO_COMPILED_SLOT(getCurrentAction),
            KIRO_COMPILED_SLOT(getDbowMappingStatus),
            KIRO_COMPILED_SLOT(getDbowQueryResult),
            KIRO_COMPILED_SLOT(getDcInConnected),
            KIRO_COMPILED_SLOT(getDeviceInfo),
            KIRO_COMPILED_SLOT(getDisabledSensorsMaskData),
            KIRO_COMPILED_SLOT(getFirmwareInfo),
            KIRO_COMPILED_SLOT(getFirmwareProgress),
            KIRO_COMPILED_SLOT(getHomePose),
            KIRO_COMPILED_SLOT(getImuInRobotCoordinate),
            KIRO_COMPILED_SLOT(getIsCharging),
            KIRO_COMPILED_SLOT(getKnownArea),
            KIRO_COMPILED_SLOT(getLaserScan),
            KIRO_COMPILED_SLOT(getLidarAutoTweakStatus),
            KIRO_COMPILED_SLOT(getLines),
            KIRO_COMPILED_SLOT(getLocalizationQuality),
            KIRO_COMPILED_SLOT(getLocation),
            KIRO_COMPILED_SLOT(getLoopClosure),
            KIRO_COMPILED_SLOT(getMapData),
            KIRO_COMPILED_SLOT(getMapDiscrepancyMonitorAreas),
            KIRO_COMPILED_SLOT(getMapKinds),
            KIRO_COMPILED_SLOT(getMapLocalization),
            KIRO_COMPILED_SLOT(getMapUpdate),
            KIRO_COMPILED_SLOT(getMorlaVersion),
            KIRO_COMPILED_SLOT(getMovementEnable),
            KIRO_COMPILED_SLOT(getNetworkStatus),
            KIRO_COMPILED_SLOT(getOperationAuditLogs),
            KIRO_COMPILED_SLOT(getPaintedSweepPath),
            KIRO_COMPILED_SLOT(getPaintedSweepPaths),
            KIRO_COMPILED_SLOT(getPois),
            KIRO_COMPILED_SLOT(getPose),
            KIRO_COMPILED_SLOT(getPowerStatus),
            KIRO_COMPILED_SLOT(getRectangleAreas),
            KIRO_COMPILED_SLOT(getRegions),
            KIRO_COMPILED_SLOT(getRemainingMilestones),
            KIRO_COMPILED_SLOT(getRemainingPath),
            KIRO_COMPILED_SLOT(getRobotConfig),
            KIRO_COMPILED_SLOT(getRobotFeaturesInfo),
            KIRO_COMPILED_SLOT(getRobotHealth),
            KIRO_COMPILED_SLOT(getRobotTrack),
            KIRO_COMPILED_SLOT(getRuntime),
            KIRO_COMPILED_SLOT(getScheduledTask),
            KIRO_COMPILED_SLOT(getScheduledTasks),
            KIRO_COMPILED_SLOT(getSensorValue),
            KIRO_COMPILED_SLOT(getSensorValues),
            KIRO_COMPILED_SLOT(getSensorValuesById),
            KIRO_COMPILED_SLOT(getSensors),
            KIRO_COMPILED_SLOT(getSensorsBriefInfo),
            KIRO_COMPILED_SLOT(getStatistics),
            KIRO_COMPILED_SLOT(getSweepArea),
            KIRO_COMPILED_SLOT(getSweepAreaById),
            KIRO_COMPILED_SLOT(getSweepTimeById),
            KIRO_COMPILED_SLOT(getSweepingRegions),
            KIRO_COMPILED_SLOT(getSystemParameter),
            KIRO_COMPILED_SLOT(getSystemResource),
            KIRO_COMPILED_SLOT(hibernate),
            KIRO_COMPILED_SLOT(insertRegions),
            KIRO_COMPILED_SLOT(lidarExtrinsicCalibrationDone),
            KIRO_COMPILED_SLOT(lidarExtrinsicCalibrationStart),
            KIRO_COMPILED_SLOT(moveBy),
            KIRO_COMPILED_SLOT(moveByTheta),
            KIRO_COMPILED_SLOT(moveLine),
            KIRO_COMPILED_SLOT(moveLines),
            KIRO_COMPILED_SLOT(moveTo),
            KIRO_COMPILED_SLOT(pauseAction),
            KIRO_COMPILED_SLOT(publishAuxiliaryPose),
            KIRO_COMPILED_SLOT(publishSensorData),
            KIRO_COMPILED_SLOT(recoverLocalization),
            KIRO_COMPILED_SLOT(recoverLocalizationByDock),
            KIRO_COMPILED_SLOT(refreshHeartbeat),
            KIRO_COMPILED_SLOT(removeLineById),
            KIRO_COMPILED_SLOT(removeMapDiscrepancyMonitorAreas),
            KIRO_COMPILED_SLOT(removeRectangleAreaByIds),
            KIRO_COMPILED_SLOT(removeRegions),
            KIRO_COMPILED_SLOT(resetLidarTweakResult),
            KIRO_COMPILED_SLOT(restartModule),
            KIRO_COMPILED_SLOT(resumeAction),
            KIRO_COMPILED_SLOT(rotate),
            KIRO_COMPILED_SLOT(rotateTo),
            KIRO_COMPILED_SLOT(searchPath),
            KIRO_COMPILED_SLOT(searchPathByRemote),
            KIRO_COMPILED_SLOT(sendAndRecvUserDefinedCbusMessage),
            KIRO_COMPILED_SLOT(sendInternalEvent),
            KIRO_COMPILED_SLOT(setDbowMappingStatus),
            KIRO_COMPILED_SLOT(setHomePose),
            KIRO_COMPILED_SLOT(setLoopClosure),
            KIRO_COMPILED_SLOT(setMapAndPose),
            KIRO_COMPILED_SLOT(setMapData),
            KIRO_COMPILED_SLOT(setMapLocalization),
            KIRO_COMPILED_SLOT(setMapUpdate),
            KIRO_COMPILED_SLOT(setMovementEnable),
            KIRO_COMPILED_SLOT(setPois),
            KIRO_COMPILED_SLOT(setPose),
            KIRO_COMPILED_SLOT(setSensorsMaskCtrlData),
            KIRO_COMPILED_SLOT(setSystemParameter),
            KIRO_COMPILED_SLOT(setVelocity),
            KIRO_COMPILED_SLOT(shutdownTessan),
            KIRO_COMPILED_SLOT(startCalibration),
            KIRO_COMPILED_SLOT(startFirmwareUpdate),
            KIRO_COMPILED_SLOT(startFollowPathSweep),
            KIRO_COMPILED_SLOT(startFollowPathsSweep),
            KIRO_COMPILED_SLOT(startFwUpgrade),
            KIRO_COMPILED_SLOT(startHeartbeat),
            KIRO_COMPILED_SLOT(startRegionSweep),
            KIRO_COMPILED_SLOT(startSweep),
            KIRO_COMPILED_SLOT(stopCalibration),
            KIRO_COMPILED_SLOT(stopHeartbeat),
            KIRO_COMPILED_SLOT(sweepSpot),
            KIRO_COMPILED_SLOT(updateBinaryConfig),
            KIRO_COMPILED_SLOT(updateDbowKeyFramePoses),
            KIRO_COMPILED_SLOT(updateDbowPoses),
            KIRO_COMPILED_SLOT(updateRegions),
            KIRO_COMPILED_SLOT(updateRobotConfig),
            KIRO_COMPILED_SLOT(updateScheduledTask),
            KIRO_COMPILED_SLOT(velocityControl),
            KIRO_COMPILED_SLOT(voiceRespond),
            KIRO_COMPILED_SLOT(wakeUp)};
}

#undef KIRO_COMPILED_SLOT

// Ties three sources together: the slots declared in the headers, the rows written in the table,
// and the slots the compiler gave.
TEST(TeravineHttpsClientCommandsTableTest, EveryOperationOfTheClientHasARow) {
    const std::vector<std::pair<int, std::string> > interface = declaredOperations("teravine_async_client.h");
    const std::vector<std::pair<int, std::string> > client =
        declaredOperations("https/teravine_https_client.h");
    // The counts pin the headers' layout. A change in the declaration format that hides operations
    // from the parser fails here first.
    ASSERT_EQ(144u, interface.size()) << "the interface header no longer reads as expected";
    ASSERT_EQ(149u, client.size()) << "the client header no longer reads as expected";
    // The interface's 144 operations must be the client's first 144, with the same slots and names
    // in the same order.
    EXPECT_TRUE(std::equal(interface.begin(), interface.end(), client.begin()))
        << "the client does not declare the interface's operations in slot order";
    std::map<int, std::set<std::string> > rowsBySlot;
    for (const Row& row : allRows()) rowsBySlot[row.slot].insert(row.op);
    for (std::size_t i = 0; i < client.size(); ++i) {
        SCOPED_TRACE(client[i].second);
        // operator[] creates an empty set for a slot without rows, so a missing row fails this
        // check with an empty set.
        EXPECT_EQ(std::set<std::string>{client[i].second}, rowsBySlot[client[i].first]);
    }
    // Every client slot now has an entry, so a size above 149 means a row names a slot the client
    // lacks.
    EXPECT_EQ(149u, rowsBySlot.size()) << "a row names a slot the client does not have";
    // The slots the compiler gave the operations are the rows' slots.
    const std::map<std::string, long> compiled = compiledSlots();
    ASSERT_EQ(149u, compiled.size());
    for (const auto& entry : rowsBySlot) {
        for (const std::string& op : entry.second) {
            SCOPED_TRACE(op);
            ASSERT_EQ(1u, compiled.count(op)) << "no such operation";
            // A slot declared in the header but compiled elsewhere fails here.
            EXPECT_EQ(entry.first, compiled.at(op)) << "compiled in another slot";
        }
    }
}

// ---- operations that send nothing, refused usages, escaped words, error replies ----------------------

class TeravineHttpsClientTest : public ::testing::Test {
protected:
    // These tests need only plain HTTP.
    TeravineHttpsClientTest() : setup(FakeRestController::Plain) {}

    // A request made after the refused ones is the first and only one the controller sees.
    void expectOnlyLaterRequestArrives() {
        // The fake's log is never cleared, so exactly one recorded request proves every earlier
        // call sent nothing.
        setup.fake.on("GET", restPath("locationprovider/location"), ok(J(R"({"x":1,"y":2,"z":0})")));
        const core::Location location = teravineBlockingCall<core::Location>(
            kTeravineRequestTimeoutMs,
            boost::bind(&Client::getLocation, setup.client, boost::placeholders::_1));
        EXPECT_DOUBLE_EQ(2.0, location.y());
        const std::vector<RecordedHttpRequest> requests = setup.fake.requests();
        ASSERT_EQ(1u, requests.size());
        EXPECT_EQ(restPath("locationprovider/location"), requests[0].path);
    }

    RestClientSetup setup;
};

// Forbidden areas (usage 4) and unknown usages have no REST path: every usage-dependent operation throws
// std::invalid_argument("usage") on the caller's thread, sends nothing and never completes.
TEST_F(TeravineHttpsClientTest, UsageWithoutPathThrowsBeforeAnythingIsSent) {
    Client& c = *setup.client;
    // Shared with the callbacks, which must never run, and might, late, with the code wrong.
    const auto calls = std::make_shared<std::atomic<int> >(0);
    const Callback<bool> boolCb = [calls](const boost::system::error_code&, const bool&) { ++*calls; };
    const core::Line line = sampleLine();
    // The three usages are the forbidden area, a value above the known usages, and a negative
    // value.
    for (const ap::ArtifactUsage usage : {ap::ArtifactUsageForbiddenArea, static_cast<ap::ArtifactUsage>(99),
                                          static_cast<ap::ArtifactUsage>(-1)}) {
        SCOPED_TRACE(static_cast<int>(usage));
        // One call per usage-dependent operation, named for the trace. Each captures the current
        // usage by reference within the loop.
        const std::vector<std::pair<const char*, std::function<void()> > > calls_ = {
            {"getRectangleAreas",
             [&] {
                 c.getRectangleAreas(usage, [calls](const boost::system::error_code&,
                                                    const std::vector<ap::RectangleArea>&) { ++*calls; });
             }},
            {"addRectangleArea", [&] { c.addRectangleArea(usage, sampleArea(), boolCb); }},
            {"addRectangleAreas",
             [&] { c.addRectangleAreas(usage, std::vector<ap::RectangleArea>{sampleArea()}, boolCb); }},
            {"removeRectangleAreaByIds",
             [&] { c.removeRectangleAreaByIds(usage, std::vector<unsigned int>{1}, boolCb); }},
            {"clearRectangleAreas", [&] { c.clearRectangleAreas(usage, boolCb); }},
            {"getLines",
             [&] {
                 c.getLines(usage, [calls](const boost::system::error_code&, const std::vector<core::Line>&) {
                     ++*calls;
                 });
             }},
            {"addLine", [&] { c.addLine(usage, line, boolCb); }},
            {"addLines", [&] { c.addLines(usage, std::vector<core::Line>{line}, boolCb); }},
            {"removeLineById", [&] { c.removeLineById(usage, 7, boolCb); }},
            {"clearLines", [&] { c.clearLines(usage, boolCb); }},
            {"moveLine", [&] { c.moveLine(usage, line, boolCb); }},
            {"moveLines", [&] { c.moveLines(usage, std::vector<core::Line>{line}, boolCb); }},
        };
        for (const auto& call : calls_) {
            SCOPED_TRACE(call.first);
            try {
                call.second();
                // Reached only when the call returned without throwing.
                ADD_FAILURE() << "no exception";
            } catch (const std::invalid_argument& e) {
                EXPECT_STREQ("usage", e.what());
            }
        }
    }
    // An unknown go-home flag is refused by its converter the same way.
    EXPECT_THROW(
        c.backHome(static_cast<mp::GoHomeFlag>(2),
                   [calls](const boost::system::error_code&, const objs::MoveActionInfo&) { ++*calls; }),
        std::invalid_argument);
    // None of the callbacks ran, neither synchronously nor late.
    EXPECT_EQ(0, calls->load());
    expectOnlyLaterRequestArrives();
}

// Through the blocking layer the operations the REST service does not offer end at once, with their
// exception, instead of after the caller's whole wait.
TEST_F(TeravineHttpsClientTest, UnservedOperationsEndTheBlockingCallAtOnce) {
    // Refused operations surface as UnauthorizedRequestException and unsupported ones as
    // UnsupportedCommandException. Each ends without waiting for the timeout.
    const boost::shared_ptr<Client>& client = setup.client;
    using boost::placeholders::_1;
    EXPECT_THROW(
        teravineBlockingCall<void>(kTeravineRequestTimeoutMs, boost::bind(&Client::startCalibration, client,
                                                                          sr::CalibrationType(1), _1)),
        rp::UnauthorizedRequestException);
    EXPECT_THROW(teravineBlockingCall<unsigned int>(kTeravineRequestTimeoutMs,
                                                    boost::bind(&Client::startHeartbeat, client, 5, _1)),
                 rp::UnauthorizedRequestException);
    EXPECT_THROW(
        teravineBlockingCall<void>(kTeravineRequestTimeoutMs, boost::bind(&Client::startFwUpgrade, client,
                                                                          std::vector<unsigned char>{1}, _1)),
        rp::UnsupportedCommandException);
    EXPECT_THROW(teravineBlockingCall<void>(kTeravineRequestTimeoutMs,
                                            boost::bind(&Client::sendInternalEvent, client,
                                                        kiro::features::InternalEventMessage(), _1)),
                 rp::UnsupportedCommandException);
    EXPECT_THROW(
        teravineBlockingCall<sr::LidarExtrinsicCalibrationData>(
            kTeravineRequestTimeoutMs, boost::bind(&Client::lidarExtrinsicCalibrationDone, client, _1)),
        rp::UnsupportedCommandException);
    EXPECT_THROW(teravineBlockingCall<objs::SystemResourceInfo>(
                     kTeravineRequestTimeoutMs, boost::bind(&Client::getSystemResource, client, _1)),
                 rp::UnsupportedCommandException);
    expectOnlyLaterRequestArrives();
}

// A map whose class does not match its package's type cannot be written whole; a truncated upload would
// store a corrupt map on the robot, so nothing is sent and the call fails with invalid arguments.
TEST_F(TeravineHttpsClientTest, MapThatCannotBeWrittenWholeIsNeverUploaded) {
    using boost::placeholders::_1;
    // A bitmap map declared with the rectangle-area type does not match its package type, so the
    // blocking call throws InvalidArgumentsException.
    EXPECT_THROW(teravineBlockingCall<bool>(
                     kTeravineRequestTimeoutMs,
                     boost::bind(&Client::setMapData, setup.client, sampleMap(), lp::MapTypeRectangleArea,
                                 lp::MapKindRectangleAreaMap, false, _1)),
                 rp::InvalidArgumentsException);
    expectOnlyLaterRequestArrives();
}

// Matches derived exception types too, because dynamic_cast succeeds on subclasses.
template <class E>
std::function<bool(const std::exception&)> isA() {
    return [](const std::exception& e) { return dynamic_cast<const E*>(&e) != nullptr; };
}

// A "/" in a diagnosis command or sensor topic separates path segments, as the REST service routes them
// (e.g. topic "sensors/7/flatten_depth_camera_scan"); within a segment every other byte arrives as it
// was given, so no "?", "#", "%" or blank changes the path. Checked against the segments the fake's
// router decodes, not against the encoder.
TEST_F(TeravineHttpsClientTest, SlashInAPathWordSeparatesSegmentsAndNothingElseChangesThePath) {
    using boost::placeholders::_1;
    const boost::shared_ptr<Client> client = setup.client;
    // Sends the word as the diagnosis command with null arguments. The fake's default reply
    // answers any path.
    const std::function<void(const std::string&)> diagnosis = [client](const std::string& word) {
        teravineBlockingCall<Json::Value>(kTeravineRequestTimeoutMs,
                                          boost::bind(&Client::diagnosis, client, word, Json::Value(), _1));
    };
    // Sends the word as the sensor topic with a fixed type and the body 1.
    const std::function<void(const std::string&)> sensorData = [client](const std::string& word) {
        teravineBlockingCall<void>(kTeravineRequestTimeoutMs, boost::bind(&Client::publishSensorData, client,
                                                                          word, "type", Json::Value(1), _1));
    };
    typedef std::vector<std::string> Segments;
    const Segments diagnosisBase = {"teravine", "api", "device", "0000", "diagnosis"};
    const Segments sensorBase = {"teravine", "sensor", "data"};
    struct Case {
        const char* name;
        std::function<void(const std::string&)> call;
        Segments base;
        std::string word;
        Segments expected;
    };
    const Case cases[] = {
        {"sensor topic",
         sensorData,
         sensorBase,
         "sensors/7/flatten_depth_camera_scan",
         {"sensors", "7", "flatten_depth_camera_scan"}},
        {"diagnosis command", diagnosis, diagnosisBase, "topic/subscribe", {"topic", "subscribe"}},
        {"one word", diagnosis, diagnosisBase, "reset", {"reset"}},
        {"query and fragment", diagnosis, diagnosisBase, "x?y=1#z/a&b", {"x?y=1#z", "a&b"}},
        {"percent", sensorData, sensorBase, "100%/%2F/%zz", {"100%", "%2F", "%zz"}},
        {"blanks and controls", sensorData, sensorBase, "a b/\t\r\n\x01+", {"a b", "\t\r\n\x01+"}},
        {"utf-8", sensorData, sensorBase, "\xc3\xbc/\xe2\x82\xac", {"\xc3\xbc", "\xe2\x82\xac"}},
        {"dots inside segments", diagnosis, diagnosisBase, "a..b/.../.x", {"a..b", "...", ".x"}},
        // Empty words and segments go out as they are: an empty topic addresses "sensor/data/" itself.
        {"empty topic", sensorData, sensorBase, "", {""}},
        {"empty command", diagnosis, diagnosisBase, "", {""}},
        {"trailing slash", sensorData, sensorBase, "a/", {"a", ""}},
        {"empty segment inside", diagnosis, diagnosisBase, "a//b", {"a", "", "b"}},
        {"leading slash", sensorData, sensorBase, "/a", {"", "a"}},
    };
    // A default 200 reply lets every case's path be answered without registering each one.
    setup.fake.setDefault(FakeHttpReply::status(200, "{}"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setup.fake.clearRequests();
        c.call(c.word);
        const std::vector<RecordedHttpRequest> requests = setup.fake.requests();
        ASSERT_EQ(1u, requests.size());
        Segments expected = c.base;
        // The expected path is the operation's base segments followed by the case's segments.
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(expected, requests[0].segments) << requests[0].target;
        // The target must equal the path, which shows that no "?" in a word started a query.
        EXPECT_EQ(requests[0].path, requests[0].target) << "a query was added";
        // None of these bytes may appear unencoded in the request target.
        EXPECT_EQ(std::string::npos, requests[0].target.find_first_of(" #\r\n\t")) << requests[0].target;
    }
}

// A word with a "." or ".." segment would address another resource (or climb out of the operation's
// prefix): it is refused before anything is sent.
TEST_F(TeravineHttpsClientTest, PathWordThatCouldLeaveItsPrefixIsRefusedBeforeSending) {
    // Each word contains a "." or ".." segment, alone or inside a longer path.
    const char* const words[] = {".", "..", "a/./b", "a/..", "./", "a//..", "../../locationprovider/pose"};
    // Shared with the callbacks, which must never run, and might, late, with the code wrong.
    const auto calls = std::make_shared<std::atomic<int> >(0);
    for (const char* word : words) {
        SCOPED_TRACE(word);
        // Both operations must throw std::invalid_argument for every word before sending.
        EXPECT_THROW(setup.client->diagnosis(
                         word, Json::Value(),
                         [calls](const boost::system::error_code&, const Json::Value&) { ++*calls; }),
                     std::invalid_argument);
        EXPECT_THROW(setup.client->publishSensorData(word, "type", Json::Value(1),
                                                     [calls](const boost::system::error_code&) { ++*calls; }),
                     std::invalid_argument);
    }
    EXPECT_EQ(0, calls->load());
    expectOnlyLaterRequestArrives();
}

// Error statuses reach the caller of a blocking call as the exception their code maps to; which code a
// status gives depends on the result type only where 404 is concerned (a default value for records,
// not_found for bool and map results, success for operations without a result).
TEST_F(TeravineHttpsClientTest, ErrorRepliesThrowTheirMappedExceptionThroughTheBlockingLayer) {
    using boost::placeholders::_1;
    const boost::shared_ptr<Client> client = setup.client;
    typedef std::function<void()> Call;
    const Call getLocation = [client] {
        const core::Location l = teravineBlockingCall<core::Location>(
            kTeravineRequestTimeoutMs, boost::bind(&Client::getLocation, client, _1));
        // Run after a 404 without an exception, the default location has x 0.
        EXPECT_DOUBLE_EQ(0.0, l.x()) << "a 404 gives the default value";
    };
    const Call setPose = [client] {
        teravineBlockingCall<bool>(kTeravineRequestTimeoutMs,
                                   boost::bind(&Client::setPose, client, samplePose(), _1));
    };
    const Call getMapData = [client] {
        teravineBlockingCall<lp::Map>(kTeravineRequestTimeoutMs,
                                      boost::bind(&Client::getMapData, client, lp::MapTypeBitmap,
                                                  core::RectangleF(), lp::MapKindExploreMap, _1));
    };
    const Call wakeUp = [client] {
        teravineBlockingCall<void>(kTeravineRequestTimeoutMs, boost::bind(&Client::wakeUp, client, _1));
    };
    const Call getBattery = [client] {
        teravineBlockingCall<int>(kTeravineRequestTimeoutMs,
                                  boost::bind(&Client::getBatteryPercentage, client, _1));
    };
    struct Case {
        const char* name;
        const char* method;
        const char* path;
        FakeHttpReply reply;
        Call call;
        // An empty function means the call must not throw.
        std::function<bool(const std::exception&)> expected;  // null: no exception
    };
    const char* location = "locationprovider/location";
    const Case cases[] = {
        {"400", "GET", location, FakeHttpReply::status(400), getLocation, isA<rp::HttpBadRequestException>()},
        {"401", "GET", location, FakeHttpReply::status(401), getLocation,
         isA<rp::HttpUnauthorizedException>()},
        {"403", "GET", location, FakeHttpReply::status(403), getLocation, isA<rp::HttpForbiddenException>()},
        {"404 record", "GET", location, FakeHttpReply::status(404), getLocation, nullptr},
        {"500", "GET", location, FakeHttpReply::status(500, "{}"), getLocation,
         isA<rp::HttpInternalServerErrorException>()},
        {"504", "GET", location, FakeHttpReply::status(504), getLocation,
         isA<rp::HttpGatewayTimeoutException>()},
        {"418", "GET", location, FakeHttpReply::status(418), getLocation,
         isA<rp::HttpInternalServerErrorException>()},
        {"200 not JSON", "GET", location, FakeHttpReply::status(200, "<html>"), getLocation,
         isA<rp::ParseInvalidException>()},
        {"no reply", "GET", location, FakeHttpReply::closeConnection(), getLocation,
         isA<rp::ConnectionFailException>()},
        {"404 bool", "POST", "locationprovider/pose", FakeHttpReply::status(404), setPose,
         isA<rp::HttpNotFoundException>()},
        {"200 string for bool", "POST", "locationprovider/pose", ok("yes"), setPose,
         isA<rp::ParseInvalidException>()},
        {"404 map", "GET", "locationprovider/map", FakeHttpReply::status(404), getMapData,
         isA<rp::HttpNotFoundException>()},
        {"short map package", "GET", "locationprovider/map", FakeHttpReply::status(200, "abc"), getMapData,
         isA<rp::ParseInvalidException>()},
        {"404 void", "POST", "systemresource/wakeup", FakeHttpReply::status(404), wakeUp, nullptr},
        {"500 void", "POST", "systemresource/wakeup", FakeHttpReply::status(500), wakeUp,
         isA<rp::HttpInternalServerErrorException>()},
        {"403 battery", "GET", "systemresource/batterypercentage", FakeHttpReply::status(403), getBattery,
         isA<rp::HttpForbiddenException>()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case registers its reply for the same method and path, replacing the one from the
        // previous case.
        setup.fake.on(c.method, restPath(c.path), c.reply);
        try {
            c.call();
            // An empty std::function converts to false, so only a case with no expected exception
            // passes this check.
            EXPECT_FALSE(c.expected) << "no exception";
        } catch (const std::exception& e) {
            ASSERT_TRUE(c.expected) << "unexpected " << e.what();
            // Checks the exception's type through the case's predicate and prints the message on
            // mismatch.
            EXPECT_TRUE(c.expected(e)) << "wrong exception: " << e.what();
        }
    }
}

}  // namespace
