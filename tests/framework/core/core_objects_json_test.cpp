/*
 * Checks the JSON conversion of the core value types in both directions: toJson writes a type,
 * fromJson<T> reads it, and compactJson and parseJson from the test support turn JSON values to
 * and from text. The first test pins the exact compact text for each type and feeds that text back
 * in. The later tests cover the edges of reading: missing members, wrong JSON kinds, the corner
 * form of rectangles, Euler angles derived from a quaternion, sensor names, and the rounded point
 * lists. Every expected object string lists its keys in sorted order, and whole doubles are
 * written with a trailing ".0".
 */
#include "kiro/system/serialization/core_objects_json.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "kiro/core/core_types.h"
#include "support/json_text.h"

using namespace kiro::core;
using namespace kiro::system::serialization;

namespace {

using kiro::test::compactJson;
using kiro::test::parseJson;

// Object -> expected text, then expected text -> object -> the same text again.
template <class T>
std::function<void()> roundTrip(const T& object, const std::string& expected) {
    // The lambda captures copies of the object and the text, so a row can be built now and checked
    // later in the loop at the end of the test.
    return [object, expected] {
        EXPECT_EQ(compactJson(toJson(object)), expected);
        // The second check parses the expected text, reads it as T and writes it again. A field
        // the reader drops or renames shows up here even when the writer is right.
        EXPECT_EQ(compactJson(toJson(fromJson<T>(parseJson(expected)))), expected);
    };
}

// One named case of the table; the name goes to SCOPED_TRACE so a failure reports which type
// broke.
struct Row {
    const char* name;
    std::function<void()> check;
};

}  // namespace

// Constructor arguments map onto the keys shown in each row. For example, Rotation(0.5, 0.25,
// 0.125) gives yaw 0.5, pitch 0.25 and roll 0.125. Quaternion takes x, y, z, w, and a Vector4's
// fourth component is written as "w".
TEST(CoreObjectsJsonTest, EveryCoreTypeRoundTripsThroughItsExactForm) {
    SensorBriefInfo sensor;
    sensor.id = 3;
    sensor.type = SensorTypeDepthCamera;
    sensor.isEnabled = true;
    sensor.maskPermanencyType = MaskPermanencyTypeAlways;
    DisabledSensorMaskData disabled;
    disabled.id = 7;
    disabled.isAlways = true;
    SensorMaskCtrlData mask;
    mask.id = 7;
    mask.isEnabled = true;
    TessanShutdownParam shutdown;
    shutdown.restartTimeIntervalMinute = 60;
    // 4294967295 is the largest unsigned 32-bit value, so the row shows the minute count is
    // written and read without turning negative.
    shutdown.shutdownTimeIntervalMinute = 4294967295u;
    shutdown.resetShutdownRestartTimeInterval = true;
    // The timestamp 4000000000 does not fit a signed 32-bit int. The arguments run timestamp,
    // bitmap, quaternion, euler angle, acc, gyro, compass, then the three raw vectors, as the
    // expected text shows.
    const Imu imu(4000000000u, 5, Quaternion(0, 0, 0.5, 0.75), Eigen::Vector3f(0.5f, 0.25f, 0.125f),
                  Eigen::Vector3f(1, 2, 3), Eigen::Vector3f(4, 5, 6), Eigen::Vector3f(7, 8, 9),
                  Eigen::Vector3f(-1, -2, -3), Eigen::Vector3f(-4, -5, -6), Eigen::Vector3f(-7, -8, -9));

    // A Direction is written as a bare number. A Location list is written as [x, y] pairs with z
    // dropped, which is why these rows use z = 0. An empty Location list is written as null, while
    // an empty SensorMaskCtrlData vector is written as [].
    const Row rows[] = {
        {"Location", roundTrip(Location(1.5, -2.25, 3), "{\"x\":1.5,\"y\":-2.25,\"z\":3.0}")},
        {"Point", roundTrip(Point(0.5f, -1.25f), "{\"x\":0.5,\"y\":-1.25}")},
        {"Pose", roundTrip(Pose(Location(1, 2, 3), Rotation(0.5, 0.25, 0.125)),
                           "{\"pitch\":0.25,\"roll\":0.125,\"x\":1.0,\"y\":2.0,\"yaw\":0.5,\"z\":3.0}")},
        {"Quaternion",
         roundTrip(Quaternion(0, -1, 0.5, 0.75), "{\"w\":0.75,\"x\":0.0,\"y\":-1.0,\"z\":0.5}")},
        {"Vector2i", roundTrip(Eigen::Vector2i(1, -2), "{\"x\":1,\"y\":-2}")},
        {"Vector3i", roundTrip(Eigen::Vector3i(1, -2, 3), "{\"x\":1,\"y\":-2,\"z\":3}")},
        {"Vector4i", roundTrip(Eigen::Vector4i(1, 2, 3, 4), "{\"w\":4,\"x\":1,\"y\":2,\"z\":3}")},
        {"Vector2f", roundTrip(Eigen::Vector2f(0.5f, 1.5f), "{\"x\":0.5,\"y\":1.5}")},
        {"Vector3f", roundTrip(Eigen::Vector3f(0.5f, 1.5f, -2), "{\"x\":0.5,\"y\":1.5,\"z\":-2.0}")},
        {"Vector4f", roundTrip(Eigen::Vector4f(1, 2, 3, 4), "{\"w\":4.0,\"x\":1.0,\"y\":2.0,\"z\":3.0}")},
        {"RectangleF",
         roundTrip(RectangleF(1, 2, 3, 4.5f), "{\"height\":4.5,\"width\":3.0,\"x\":1.0,\"y\":2.0}")},
        {"RectangleI", roundTrip(RectangleI(1, -2, 3, 4), "{\"height\":4,\"width\":3,\"x\":1,\"y\":-2}")},
        {"OrientedRectangleF",
         roundTrip(OrientedRectangleF(Eigen::Vector2f(1, 2), Eigen::Vector2f(3, 4), 0.5f),
                   "{\"ex\":3.0,\"ey\":4.0,\"halfwidth\":0.5,\"sx\":1.0,\"sy\":2.0}")},
        {"Imu", roundTrip(imu,
                          "{\"acc\":{\"x\":1.0,\"y\":2.0,\"z\":3.0},\"availibilityBitMap\":5,"
                          "\"compass\":{\"x\":7.0,\"y\":8.0,\"z\":9.0},"
                          "\"euler_angle\":{\"x\":0.5,\"y\":0.25,\"z\":0.125},"
                          "\"gyro\":{\"x\":4.0,\"y\":5.0,\"z\":6.0},"
                          "\"quaternion\":{\"w\":0.75,\"x\":0.0,\"y\":0.0,\"z\":0.5},"
                          "\"raw_acc\":{\"x\":-1.0,\"y\":-2.0,\"z\":-3.0},"
                          "\"raw_compass\":{\"x\":-7.0,\"y\":-8.0,\"z\":-9.0},"
                          "\"raw_gyro\":{\"x\":-4.0,\"y\":-5.0,\"z\":-6.0},\"timestamp\":4000000000}")},
        {"SensorBriefInfo", roundTrip(sensor,
                                      "{\"id\":3,\"isEnabled\":true,\"maskPermanencyType\":\"Always\","
                                      "\"type\":\"depth_camera\"}")},
        {"SensorBriefInfo defaults", roundTrip(SensorBriefInfo(),
                                               "{\"id\":-1,\"isEnabled\":false,\"maskPermanencyType\":"
                                               "\"Unknown\",\"type\":\"unknown\"}")},
        {"DisabledSensorMaskData", roundTrip(disabled, "{\"id\":7,\"isAlways\":true}")},
        {"SensorMaskCtrlData", roundTrip(mask, "{\"id\":7,\"isAlways\":false,\"isEnabled\":true}")},
        {"TessanShutdownParam",
         roundTrip(shutdown,
                   "{\"resetShutdownRestartTimeInterval\":true,\"restartTimeIntervalMinute\":"
                   "60,\"shutdownTimeIntervalMinute\":4294967295}")},
        {"Direction", roundTrip(Direction(2), "2")},
        {"Location list", roundTrip(std::vector<Location>{Location(1.25, -2.5, 0), Location(0, 3, 0)},
                                    "[[1.25,-2.5],[0.0,3.0]]")},
        {"empty location list", roundTrip(std::vector<Location>(), "null")},
        {"vector of RectangleF", roundTrip(std::vector<RectangleF>{RectangleF(0, 0, 1, 1)},
                                           "[{\"height\":1.0,\"width\":1.0,\"x\":0.0,\"y\":0.0}]")},
        {"vector of SensorMaskCtrlData", roundTrip(std::vector<SensorMaskCtrlData>(), "[]")},
    };
    // All rows run even if an earlier one fails; the trace names the failing row.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.check();
    }
}

// Both a JSON null and an empty object must read as the type's zero values without throwing.
TEST(CoreObjectsJsonTest, MissingMembersAndNullReadAsDefaults) {
    for (const char* source : {"null", "{}"}) {
        SCOPED_TRACE(source);
        EXPECT_EQ(fromJson<Location>(parseJson(source)), Location(0, 0, 0));
        EXPECT_EQ(fromJson<Pose>(parseJson(source)), Pose());
        const Imu imu = fromJson<Imu>(parseJson(source));
        // Imu() defaults to an identity quaternion with w = 1, but a missing quaternion reads as
        // all zeros.
        EXPECT_EQ(imu.quaternion().w(), 0.0);  // read, not the default identity
        EXPECT_EQ(imu.euler_angle(), Eigen::Vector3f(0, 0, 0));
        EXPECT_EQ(imu.timestamp(), 0u);
        const TessanShutdownParam p = fromJson<TessanShutdownParam>(parseJson(source));
        EXPECT_EQ(p.shutdownTimeIntervalMinute, 0u);
        EXPECT_FALSE(p.resetShutdownRestartTimeInterval);
        EXPECT_EQ(fromJson<SensorBriefInfo>(parseJson(source)).type, SensorTypeUnknown);
        // SensorBriefInfo() defaults id to -1 (see the round-trip table), but reading gives 0 when
        // the member is missing.
        EXPECT_EQ(fromJson<SensorBriefInfo>(parseJson(source)).id, 0);  // a missing id reads as 0
    }
}

// Each case gives a JSON kind the reader does not accept. A string where a number belongs, a
// number or an array where an object belongs, 1.5e10 for a 32-bit int, and an object for an id
// must each throw std::runtime_error.
TEST(CoreObjectsJsonTest, WrongKindsFailWithRuntimeError) {
    const std::function<void()> cases[] = {
        [] { fromJson<Location>(parseJson("{\"x\":\"1\"}")); },
        [] { fromJson<Pose>(parseJson("5")); },
        [] { fromJson<Pose>(parseJson("[1,2]")); },
        [] { fromJson<Imu>(parseJson("{\"quaternion\":[1]}")); },
        [] { fromJson<RectangleF>(parseJson("\"r\"")); },
        [] { fromJson<Eigen::Vector2i>(parseJson("{\"x\":1.5e10}")); },
        [] { fromJson<SensorMaskCtrlData>(parseJson("{\"id\":{}}")); },
    };
    // The index is traced, so a failure names the case by its position in the list.
    for (std::size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        SCOPED_TRACE(i);
        EXPECT_THROW(cases[i](), std::runtime_error);
    }
}

// When "x" is missing, null or an empty array, the rectangle is read from min_x/min_y/max_x/max_y
// instead. Position is the minimum corner and size is max minus min, so 1..4 and 2..6 give
// position (1, 2) and size (3, 4).
TEST(CoreObjectsJsonTest, RectangleReadsTheCornerFormWhenXIsEmpty) {
    struct Case {
        const char* json;
        RectangleF expected;
    };
    // In the third case, min_x 1 and max_x 0.5 give width -0.5, so a reversed corner is not
    // swapped. The missing y corners read as 0. In the fourth case an "x" of 0 counts as present,
    // so the corner keys are ignored and the absent y, width and height read as 0. In the fifth
    // case max_x is ignored because "x" is given.
    const Case cases[] = {
        {"{\"min_x\":1,\"min_y\":2,\"max_x\":4,\"max_y\":6}", RectangleF(1, 2, 3, 4)},
        {"{\"x\":null,\"min_x\":1,\"min_y\":2,\"max_x\":4,\"max_y\":6}", RectangleF(1, 2, 3, 4)},
        {"{\"x\":[],\"min_x\":1,\"max_x\":0.5}", RectangleF(1, 0, -0.5f, 0)},
        {"{\"x\":0,\"min_x\":1,\"min_y\":2,\"max_x\":4,\"max_y\":6}", RectangleF(0, 0, 0, 0)},
        {"{\"x\":1,\"y\":2,\"width\":3,\"height\":4,\"max_x\":100}", RectangleF(1, 2, 3, 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const RectangleF r = fromJson<RectangleF>(parseJson(c.json));
        EXPECT_EQ(r.position(), c.expected.position());
        EXPECT_EQ(r.size(), c.expected.size());
    }
    // Integer rectangles use the same rule: -3..4 gives width 7, and 2..2 gives height 0.
    const RectangleI cells =
        fromJson<RectangleI>(parseJson("{\"min_x\":-3,\"min_y\":2,\"max_x\":4,\"max_y\":2}"));
    EXPECT_EQ(cells.position(), Eigen::Vector2i(-3, 2));
    EXPECT_EQ(cells.size(), Eigen::Vector2i(7, 0));
    // Hostile corners: the extent does not fit 32 bits.
    EXPECT_THROW(fromJson<RectangleI>(parseJson("{\"min_x\":-2147483648,\"max_x\":2147483647}")),
                 std::runtime_error);
}

// Euler angles are computed from the quaternion only when the euler_angle member is absent. A
// member given explicitly, even as null, wins.
TEST(CoreObjectsJsonTest, ImuDerivesEulerAnglesOnlyWhenAbsent) {
    // x = y = 0 and z = w = sqrt(0.5) is a quarter turn about z, so the derived yaw is pi/2, about
    // 1.5707964 as a float.
    const std::string quarterTurn =
        "\"quaternion\":{\"x\":0,\"y\":0,\"z\":0.7071067811865476,\"w\":0.7071067811865476}";
    const Imu derived = fromJson<Imu>(parseJson("{" + quarterTurn + "}"));
    EXPECT_FLOAT_EQ(derived.euler_angle().z(), 1.5707964f);
    const Imu given =
        fromJson<Imu>(parseJson("{" + quarterTurn + ",\"euler_angle\":{\"x\":1,\"y\":2,\"z\":3}}"));
    EXPECT_EQ(given.euler_angle(), Eigen::Vector3f(1, 2, 3));
    // A null euler_angle counts as present and reads as zeros; it is not replaced by the derived
    // angles.
    const Imu nulled = fromJson<Imu>(parseJson("{" + quarterTurn + ",\"euler_angle\":null}"));
    EXPECT_EQ(nulled.euler_angle(), Eigen::Vector3f(0, 0, 0));
}

// Unknown names, numeric codes and wrongly cased names all read as the Unknown values. Sensor
// types are written in lower case ("unknown") and mask permanency types capitalised ("Unknown"),
// so "always" does not match "Always".
TEST(CoreObjectsJsonTest, SensorNamesMapUnknownsToMinusOne) {
    EXPECT_EQ(fromJson<SensorBriefInfo>(parseJson("{\"type\":\"lidar\"}")).type, SensorTypeUnknown);
    EXPECT_EQ(fromJson<SensorBriefInfo>(parseJson("{\"type\":3}")).type, SensorTypeUnknown);
    EXPECT_EQ(fromJson<SensorBriefInfo>(parseJson("{\"maskPermanencyType\":\"always\"}")).maskPermanencyType,
              MaskPermanencyTypeUnknown);
    // Out-of-range enum values are written as the unknown name rather than failing.
    EXPECT_EQ(compactJson(toJson(static_cast<SensorType>(7))), "\"unknown\"");
    EXPECT_EQ(compactJson(toJson(static_cast<MaskPermanencyType>(5))), "\"Unknown\"");
    const char* names[] = {"bumper",       "cliff",       "sonar",
                           "depth_camera", "wall_sensor", "magnetic_tape_detector"};
    // Codes 0 to 5 map to the six names in table order, checked both ways.
    for (int code = 0; code < 6; ++code) {
        SCOPED_TRACE(names[code]);
        EXPECT_EQ(compactJson(toJson(static_cast<SensorType>(code))), std::string("\"") + names[code] + "\"");
        EXPECT_EQ(fromJson<SensorType>(Json::Value(names[code])), code);
    }
}

TEST(CoreObjectsJsonTest, LocationListRoundsToCentimetresAndDropsZ) {
    const std::vector<Location> back =
        fromJson<std::vector<Location>>(toJson(std::vector<Location>{Location(1.234, 5.678, 9)}));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_DOUBLE_EQ(back[0].x(), 1.23);
    EXPECT_DOUBLE_EQ(back[0].y(), 5.68);
    EXPECT_EQ(back[0].z(), 0.0);
    // Only the first two numbers of an entry are used; the rest are ignored.
    EXPECT_EQ(fromJson<std::vector<Location>>(parseJson("[[1,2,3,4]]")).at(0), Location(1, 2, 0));
    // A null, a string or an object where the list belongs reads as an empty list. A malformed
    // entry inside a list throws instead.
    EXPECT_TRUE(fromJson<std::vector<Location>>(parseJson("null")).empty());
    EXPECT_TRUE(fromJson<std::vector<Location>>(parseJson("\"abc\"")).empty());
    EXPECT_TRUE(fromJson<std::vector<Location>>(parseJson("{}")).empty());
    // An entry without both coordinates is rejected rather than read past its end.
    EXPECT_THROW(fromJson<std::vector<Location>>(parseJson("[[1]]")), std::runtime_error);
    // A null entry and a string coordinate are rejected like a short entry.
    EXPECT_THROW(fromJson<std::vector<Location>>(parseJson("[null]")), std::runtime_error);
    EXPECT_THROW(fromJson<std::vector<Location>>(parseJson("[[1,\"2\"]]")), std::runtime_error);
}
