/*
 * Exercises the common toJson and fromJson converters on optionals, vectors, string-keyed maps,
 * pairs, 64-bit integers, scalars and enumerations. Sample and Colour get their converters by
 * explicit specialisation in the serialization namespace, so containers of them show how
 * user-defined converters are reached through the generic ones. parseJson and compactJson from the
 * test support turn text into trees and back, so expected output is compared as exact compact
 * text. Reads cover both accepted forms and the kinds of input that must throw.
 */
#include "kiro/system/serialization/json_serialization.h"

#include <gtest/gtest.h>

#include <boost/lexical_cast.hpp>
#include <cstdint>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "kiro/system/serialization/core_objects_json.h"
#include "support/json_text.h"

using namespace kiro::system::serialization;
using kiro::core::Location;
using kiro::core::Pose;
using kiro::core::RectangleF;
using kiro::core::Rotation;

namespace {

// A type of this test with its own converters, declared the way every unit declares them.
struct Sample {
    // The one field, written under the key "n"; the vector and map tests expect {"n":1} for
    // Sample{1}.
    int n = 0;
};
enum Colour : int { ColourRed = 1, ColourBlue = 2 };

}  // namespace

namespace kiro {
namespace system {
namespace serialization {
// The explicit specialisations that follow must be declared in this namespace, the one enclosing
// the converter templates, for the language to accept them.
KIRO_JSON_DECLARE_CONVERTERS(Sample);
KIRO_JSON_DECLARE_CONVERTERS(Colour);

template <>
Json::Value convertToJson<Sample>(const Sample& object) {
    Json::Value result;
    result["n"] = toJson<int>(object.n);
    return result;
}
template <>
Sample convertFromJson<Sample>(const Json::Value& value) {
    Sample sample;
    sample.n = fromJson<int>(json::member(value, "n"));
    return sample;
}
template <>
Json::Value convertToJson<Colour>(const Colour& object) {
    // Writes the bare underlying number; ColourBlue comes out as 2 and an unlisted value such as
    // 99 reads back unchanged.
    return enumToJson(object);
}
template <>
Colour convertFromJson<Colour>(const Json::Value& value) {
    return enumFromJson<Colour>(value);
}
}  // namespace serialization
}  // namespace system
}  // namespace kiro

namespace {

using kiro::test::compactJson;
using kiro::test::parseJson;

}  // namespace

TEST(JsonSerializationTest, OptionalIsPresentUnlessFlaggedFalse) {
    struct Case {
        const char* name;
        const char* json;
        bool present;
        double x;
    };
    // An "optional" member that is false or 0 means absent. With no flag the object itself is read
    // as the pose, so x is 1. A true flag with no other members, or null, gives a present pose at
    // the origin.
    const Case cases[] = {
        {"flag false", "{\"optional\":false,\"x\":1}", false, 0},   {"no flag", "{\"x\":1}", true, 1},
        {"flag true only", "{\"optional\":true}", true, 0},         {"null", "null", true, 0},
        {"flag as number 0", "{\"optional\":0,\"x\":2}", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const boost::optional<Pose> pose = fromJson<boost::optional<Pose>>(parseJson(c.json));
        ASSERT_EQ(static_cast<bool>(pose), c.present);
        if (c.present) {
            EXPECT_EQ(*pose, Pose(Location(c.x, 0, 0)));
        }
    }
    // An array is neither a flag object nor a pose, so the read throws instead of treating it as
    // absent.
    EXPECT_THROW(fromJson<boost::optional<Pose>>(parseJson("[1]")), std::runtime_error);

    // Written forms read back to what was written.
    EXPECT_EQ(compactJson(toJson(boost::optional<Pose>())), "{\"optional\":false}");
    // The written {"optional":false} reads back as absent, and the present case below reads back
    // equal to the pose written.
    EXPECT_FALSE(fromJson<boost::optional<Pose>>(toJson(boost::optional<Pose>())));
    const Pose pose(Location(1, 2, 3), Rotation(0.5, 0, 0));
    EXPECT_EQ(*fromJson<boost::optional<Pose>>(toJson(boost::optional<Pose>(pose))), pose);
    // A scalar optional has no room for the flag; it is present.
    EXPECT_EQ(fromJson<boost::optional<int>>(Json::Value(5)).value_or(0), 5);
}

TEST(JsonSerializationTest, VectorsAreArraysAndToleratesNullAndScalars) {
    EXPECT_EQ(compactJson(toJson(std::vector<int>())), "[]");
    EXPECT_EQ(compactJson(toJson(std::vector<unsigned int>{1, 4294967295u})), "[1,4294967295]");
    EXPECT_EQ(compactJson(toJson(std::vector<std::vector<int>>{{1, 2}, {}, {3}})), "[[1,2],[],[3]]");
    EXPECT_EQ(compactJson(toJson(std::vector<bool>{true, false})), "[true,false]");
    EXPECT_EQ(compactJson(toJson(std::vector<Sample>{Sample{1}, Sample{2}})), "[{\"n\":1},{\"n\":2}]");

    // Every non-array input here, including an empty object, reads as an empty vector instead of
    // throwing.
    for (const char* empty : {"null", "5", "\"abc\"", "{}", "[]"}) {
        SCOPED_TRACE(empty);
        EXPECT_TRUE(fromJson<std::vector<RectangleF>>(parseJson(empty)).empty());
    }
    // An empty object element still yields one rectangle, with missing members read as zero.
    const std::vector<RectangleF> one = fromJson<std::vector<RectangleF>>(parseJson("[{}]"));
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].x(), 0.0f);
    EXPECT_EQ(one[0].width(), 0.0f);
    // An object with members where a list is expected fails at its first element.
    EXPECT_THROW(fromJson<std::vector<int>>(parseJson("{\"a\":1}")), std::runtime_error);
    // The second element "x" is not an int, so the whole read throws.
    EXPECT_THROW(fromJson<std::vector<int>>(parseJson("[1,\"x\"]")), std::runtime_error);
    // A null inner list reads as an empty vector, which keeps the three positions.
    EXPECT_EQ(fromJson<std::vector<std::vector<int>>>(parseJson("[[1,2],null,[3]]")),
              (std::vector<std::vector<int>>{{1, 2}, {}, {3}}));
}

TEST(JsonSerializationTest, StringMapsArePlainObjectsAndEmptyIsNull) {
    // An empty map is written as null, not as an empty object.
    EXPECT_EQ(compactJson(toJson(std::map<std::string, std::string>())), "null");
    const std::map<std::string, std::string> map{{"b", "x"}, {"a", "\xC4\xE3"}, {"", "empty key"}};
    const std::string written = compactJson(toJson(map));
    // Members come out sorted by key as text, so the empty key comes first. The value bytes are
    // written through exactly as stored in the map.
    EXPECT_EQ(written, "{\"\":\"empty key\",\"a\":\"\xC4\xE3\",\"b\":\"x\"}");
    EXPECT_EQ((fromJson<std::map<std::string, std::string>>(parseJson(written))), map);
    EXPECT_TRUE((fromJson<std::map<std::string, std::string>>(Json::Value()).empty()));
    // Values must be strings: a number member throws, and an array in place of the object throws
    // as well.
    EXPECT_THROW((fromJson<std::map<std::string, std::string>>(parseJson("{\"a\":1}"))), std::runtime_error);
    EXPECT_THROW((fromJson<std::map<std::string, std::string>>(parseJson("[\"a\"]"))), std::runtime_error);

    const std::map<std::string, Sample> samples{{"one", Sample{1}}, {"two", Sample{2}}};
    const std::string samplesText = compactJson(toJson(samples));
    EXPECT_EQ(samplesText, "{\"one\":{\"n\":1},\"two\":{\"n\":2}}");
    EXPECT_EQ((fromJson<std::map<std::string, Sample>>(parseJson(samplesText)).at("two").n), 2);
}

TEST(JsonSerializationTest, PairsUseFirstAndSecond) {
    const std::pair<Pose, Pose> poses(Pose(Location(1, 0, 0)), Pose(Rotation(0.5, 0, 0)));
    const std::string written = compactJson(toJson(poses));
    // Members of each pose appear in sorted order, and whole numbers are written with ".0", so x =
    // 1 appears as 1.0.
    EXPECT_EQ(written,
              "{\"first\":{\"pitch\":0.0,\"roll\":0.0,\"x\":1.0,\"y\":0.0,\"yaw\":0.0,\"z\":0.0},"
              "\"second\":{\"pitch\":0.0,\"roll\":0.0,\"x\":0.0,\"y\":0.0,\"yaw\":0.5,\"z\":0.0}}");
    const std::pair<Pose, Pose> back = fromJson<std::pair<Pose, Pose>>(parseJson(written));
    EXPECT_EQ(back.first, poses.first);
    EXPECT_EQ(back.second, poses.second);
    EXPECT_EQ(compactJson(toJson(std::vector<std::pair<Pose, Pose>>())), "[]");
    // first and second are read by their own converters, so mixed element types work.
    const auto mixed = fromJson<std::pair<int, std::string>>(parseJson("{\"first\":3,\"second\":\"s\"}"));
    EXPECT_EQ(mixed, std::make_pair(3, std::string("s")));
}

TEST(JsonSerializationTest, SixtyFourBitIntegersTravelAsDecimalText) {
    // 64-bit types, including long long, are written as quoted decimal strings; -1 becomes "-1".
    EXPECT_EQ(compactJson(toJson<std::int64_t>(-1)), "\"-1\"");
    EXPECT_EQ(compactJson(toJson<std::uint64_t>(std::numeric_limits<std::uint64_t>::max())),
              "\"18446744073709551615\"");
    EXPECT_EQ(compactJson(toJson<long long>(42)), "\"42\"");
    EXPECT_EQ(compactJson(int64ToJson(std::numeric_limits<std::int64_t>::min())), "\"-9223372036854775808\"");

    const std::int64_t signedValues[] = {0, -1, 42, std::numeric_limits<std::int64_t>::min(),
                                         std::numeric_limits<std::int64_t>::max()};
    for (std::int64_t v : signedValues) {
        SCOPED_TRACE(v);
        EXPECT_EQ(fromJson<std::int64_t>(toJson(v)), v);
        EXPECT_EQ(fromJson<long long>(toJson<long long>(v)), v);
    }
    const std::uint64_t unsignedValues[] = {0, 1, 4294967296ull, std::numeric_limits<std::uint64_t>::max()};
    for (std::uint64_t v : unsignedValues) {
        SCOPED_TRACE(v);
        EXPECT_EQ(fromJson<std::uint64_t>(toJson(v)), v);
        EXPECT_EQ(fromJson<unsigned long long>(toJson<unsigned long long>(v)), v);
    }

    // Null reads as zero for both widths, and a leading plus or a "-0" on the unsigned reader are
    // accepted.
    EXPECT_EQ(int64FromJson(Json::Value()), 0);
    EXPECT_EQ(uint64FromJson(Json::Value()), 0u);
    EXPECT_EQ(int64FromJson(Json::Value("+7")), 7);
    EXPECT_EQ(uint64FromJson(Json::Value("-0")), 0u);

    struct Bad {
        const char* text;
        bool forSigned;
    };
    // Each text must throw bad_lexical_cast: out of range for the target width, empty, surrounded
    // by blanks, with trailing letters, a lone sign, hex, an exponent or a fraction.
    const Bad rejected[] = {
        {"18446744073709551615", true},  // fits unsigned only
        {"9223372036854775808", true},
        {"-9223372036854775809", true},
        {"18446744073709551616", false},
        {"-1", false},  // must not wrap to the maximum
        {"", true},
        {"", false},
        {" 5", true},
        {"5 ", false},
        {"12a", true},
        {"+", false},
        {"-", true},
        {"0x10", false},
        {"1e3", true},
        {"1.0", false},
    };
    for (const Bad& b : rejected) {
        SCOPED_TRACE(b.text);
        if (b.forSigned)
            EXPECT_THROW(int64FromJson(Json::Value(b.text)), boost::bad_lexical_cast);
        else
            EXPECT_THROW(uint64FromJson(Json::Value(b.text)), boost::bad_lexical_cast);
    }
    // A JSON number, as opposed to decimal text, is rejected with runtime_error, not
    // bad_lexical_cast.
    EXPECT_THROW(int64FromJson(Json::Value(5)), std::runtime_error);
    EXPECT_THROW(uint64FromJson(Json::Value(5u)), std::runtime_error);
}

TEST(JsonSerializationTest, ScalarsAndMarkers) {
    EXPECT_EQ(compactJson(toJson(NoArgument())), "null");
    EXPECT_EQ(compactJson(toJson(0.1f)), "0.10000000149011612");  // widened, not rounded to 0.1
    // Narrowing the widened double back to float recovers exactly 0.1f.
    EXPECT_EQ(fromJson<float>(toJson(0.1f)), 0.1f);
    // Doubles convert to int by truncating toward zero: 3.9 gives 3 and -3.9 gives -3.
    EXPECT_EQ(fromJson<int>(Json::Value(3.9)), 3);
    EXPECT_EQ(fromJson<int>(Json::Value(-3.9)), -3);
    // 4294967295 is above the int range and -1 is below the unsigned range, so both throw instead
    // of wrapping.
    EXPECT_THROW(fromJson<int>(Json::Value(4294967295u)), std::runtime_error);
    EXPECT_THROW(fromJson<unsigned int>(Json::Value(-1)), std::runtime_error);
    EXPECT_THROW(fromJson<std::string>(Json::Value(5)), std::runtime_error);
    // The string's text is not read as a word: "false" gives true.
    EXPECT_TRUE(fromJson<bool>(Json::Value("false")));
    EXPECT_TRUE(fromJson<bool>(parseJson("[0]")));  // a container with members is true, not an error
    // An empty object gives false, against the non-empty array above.
    EXPECT_FALSE(fromJson<bool>(Json::Value(Json::objectValue)));
    EXPECT_EQ(fromJson<double>(Json::Value(2)), 2.0);
    EXPECT_EQ(fromJson<double>(Json::Value()), 0.0);
    EXPECT_EQ(compactJson(toJson(std::string("s"))), "\"s\"");
    const Json::Value tree = parseJson("{\"k\":[1,2]}");
    // A Json::Value passes through both converters unchanged.
    EXPECT_EQ(fromJson<Json::Value>(tree), tree);
    EXPECT_EQ(toJson(tree), tree);

    // Enumerations as bare numbers pass unknown values through.
    EXPECT_EQ(compactJson(toJson(ColourBlue)), "2");
    // 99 is not a listed Colour, yet it survives a write and a read as the same number.
    EXPECT_EQ(fromJson<Colour>(toJson(static_cast<Colour>(99))), static_cast<Colour>(99));
}
