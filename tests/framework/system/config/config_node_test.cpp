/*
 * Checks how JSON configuration nodes are read and written: scalars, numbers with units, arrays,
 * rectangles, poses, child lookups with and without defaults, integer and structure writers, and
 * the comment helpers. Failures are judged by the lines logged on the kiro.system.config channel,
 * which ConfigReports collects. Each failure logs a reason, then a "Config path: <path> (<kind>)"
 * line, and nested reads add field or child lines and the paths of the enclosing nodes out to
 * <root>. Failed scalar reads are expected to leave their output unchanged, and the logged lines
 * carry paths and JSON kinds but never values.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <json/json.h>

#include "kiro/core/pose.h"
#include "kiro/system/config/config_node.h"
#include "kiro/system/serialization/json_helper.h"
#include "support/channel_reports.h"
#include "support/json_text.h"

namespace {

using namespace kiro::system::config;
using kiro::test::ChannelReports;
typedef std::vector<std::string> Texts;
using kiro::test::parseJson;

// Collects what is logged on the config channel while it lives; lines accumulate within one
// object, so tests open a new one per block to count only that block's reports.
class ConfigReports : public ChannelReports {
public:
    ConfigReports() : ChannelReports("kiro.system.config") {}
};

TEST(ConfigNodeTest, ScalarReadersAcceptOnlyTheirJsonType) {
    // One case per JSON kind: only a string node satisfies the string reader, and only a boolean
    // node the bool reader.
    struct Case {
        const char* json;
        const char* kind;
        bool isString;
        bool isBool;
    } cases[] = {
        {"\"text\"", "string", true, false}, {"true", "boolean", false, true}, {"1", "integer", false, false},
        {"1.5", "number", false, false},     {"null", "null", false, false},   {"[]", "array", false, false},
        {"{}", "object", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const Json::Value node = parseJson(c.json);
        // The kind word is the JSON type, with integers and other numbers told apart: 1 reports
        // integer and 1.5 reports number.
        const std::string path = std::string("Config path: <root> (") + c.kind + ")";
        std::string text = "unchanged";
        bool flag = false;
        {
            ConfigReports reports;
            EXPECT_EQ(c.isString, readConfigNode(node, text));
            EXPECT_EQ(c.isString ? "text" : "unchanged", text);
            EXPECT_EQ(c.isString ? Texts()
                                 : Texts({"Failed to parse string value: config node is not a string", path}),
                      reports.texts());
        }
        {
            ConfigReports reports;
            EXPECT_EQ(c.isBool, readConfigNode(node, flag));
            EXPECT_EQ(c.isBool ? Texts()
                               : Texts({"Failed to parse boolean value: config node is not a bool", path}),
                      reports.texts());
        }
    }
}

// Plain numbers read as given, while strings are parsed as a number with an optional unit and
// converted to base units, such as 5cm to 0.05 and 90deg to pi/2.
TEST(ConfigNodeTest, NumbersReadAsTheyAreAndUnitTextsConvertToBaseUnits) {
    struct Case {
        const char* json;
        bool ok;
        double value;
    } cases[] = {
        {"1.25", true, 1.25},
        {"-3", true, -3.0},
        {"4294967295", true, 4294967295.0},
        {"\"5cm\"", true, 0.05},
        {"\"90deg\"", true, M_PI / 2},
        {"\"0.3 m/s\"", true, 0.3},
        {"\"250 ms\"", true, 0.25},
        {"\"12\"", true, 12.0},
        {"\"\"", false, 0},
        {"\"  \"", false, 0},
        {"\"5 furlongs\"", false, 0},
        {"\"fast\"", false, 0},
        {"true", false, 0},
        {"null", false, 0},
        {"{}", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        double number = -1.0;
        float single = -1.0f;
        ConfigReports reports;
        EXPECT_EQ(c.ok, readConfigNode(parseJson(c.json), number));
        EXPECT_EQ(c.ok, readConfigNode(parseJson(c.json), single));
        if (c.ok) {
            // The tolerance is relative, a millionth of the value, so the float reader also passes
            // for 4294967295, which a float holds only as 4294967296.
            EXPECT_NEAR(c.value, number, std::fabs(c.value) * 1e-6);
            EXPECT_NEAR(c.value, single, std::fabs(c.value) * 1e-6);
        } else {
            EXPECT_EQ(-1.0, number);
            const Texts texts = reports.texts();
            ASSERT_FALSE(texts.empty());
            EXPECT_EQ("Failed to parse number value: config node is not a number or a value with unit",
                      texts[0]);
        }
    }
}

// The absent member is read as a null node at path name, so the string failure and its path come
// first, followed by the lookup failure for the child and the path of its parent.
TEST(ConfigNodeTest, MissingRequiredStringReportsTheNodeThenTheKeyWithTheirPaths) {
    ConfigReports reports;
    std::string out;
    EXPECT_FALSE(readConfigChild(parseJson("{\"other\": 1}"), "name", out));
    const Texts expected = {"Failed to parse string value: config node is not a string",
                            "Config path: name (null)", "Child `name' not found",
                            "Config path: <root> (object)"};
    EXPECT_EQ(expected, reports.texts());
}

TEST(ConfigNodeTest, ChildReadersTakeDefaultsOnlyForAbsentMembers) {
    ConfigReports reports;
    std::vector<std::string> list = {"stale"};
    EXPECT_TRUE(readConfigChild(parseJson("{}"), "list", list));  // a missing array reads as empty, silently
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(reports.texts().empty());

    bool flag = false;
    EXPECT_TRUE(readConfigChild(Json::Value(), "flag", flag, true));  // null parent: every member absent
    EXPECT_TRUE(flag);
    double distance = 0;
    // A present member wins over the default, and "2 km" converts to 2000.
    EXPECT_TRUE(readConfigChild(parseJson("{\"d\": \"2 km\"}"), "d", distance, 1.0));
    EXPECT_DOUBLE_EQ(2000.0, distance);
    // An absent member takes the default 1.5 and logs nothing.
    EXPECT_TRUE(readConfigChild(parseJson("{}"), "d", distance, 1.5));
    EXPECT_DOUBLE_EQ(1.5, distance);

    std::string text;
    // A member that is present but null is not absent: the read fails with a report instead of
    // taking the default.
    EXPECT_FALSE(
        readConfigChild(parseJson("{\"s\": null}"), "s", text, std::string("default")));  // present null
    // text keeps its previous empty value, so the default is not written.
    EXPECT_EQ("", text);
    EXPECT_EQ((Texts{"Failed to parse string value: config node is not a string", "Config path: s (null)"}),
              reports.texts());
}

// A parent that is an array, a number or a string fails both the required and the defaulted read,
// with two lines each.
TEST(ConfigNodeTest, ParentThatIsNoObjectFailsForRequiredAndOptionalChildren) {
    for (const char* json : {"[1]", "7", "\"s\""}) {
        SCOPED_TRACE(json);
        ConfigReports reports;
        std::string text;
        EXPECT_FALSE(readConfigChild(parseJson(json), "k", text));
        EXPECT_FALSE(readConfigChild(parseJson(json), "k", text, std::string("d")));
        const Texts texts = reports.texts();
        ASSERT_EQ(4u, texts.size());
        EXPECT_EQ("Failed to parse child `k': config node is not a JSON object", texts[0]);
        // Both reads log the same reason, so the default does not hide a parent of the wrong type.
        EXPECT_EQ(texts[0], texts[2]);
    }
}

TEST(ConfigNodeTest, BadArrayElementKeepsTheElementsBeforeItAndNamesItsIndex) {
    ConfigReports reports;
    std::vector<std::string> names;
    // Reading stops at the integer at index 1: "a" is kept and "c" is never reached.
    EXPECT_FALSE(readConfigChild(parseJson("{\"names\": [\"a\", 2, \"c\"]}"), "names", names));
    EXPECT_EQ(Texts{"a"}, names);
    const Texts texts = reports.texts();
    ASSERT_EQ(2u, texts.size());
    EXPECT_EQ("Config path: names[1] (integer)", texts[1]);

    // An object is not an array; this report lands after the two earlier ones on the same
    // collector, at index 2.
    EXPECT_FALSE(readConfigNode(parseJson("{\"a\": 1}"), names));
    EXPECT_EQ("Failed to parse array: config node is not a JSON array", reports.texts().at(2));
}

// Lines carry paths and kinds only, so the digits of the value must appear in none of them.
TEST(ConfigNodeTest, ReportsNeverShowConfigurationValues) {
    ConfigReports reports;
    std::string text;
    readConfigChild(parseJson("{\"password\": 12345678}"), "password", text);
    for (const std::string& line : reports.texts())
        EXPECT_EQ(std::string::npos, line.find("12345678")) << line;
}

TEST(ConfigNodeTest, RectangleAndPoseReadNumbersOrUnitTexts) {
    kiro::core::RectangleF rect(9, 9, 9, 9);
    {
        ConfigReports reports;  // a missing side fails silently; the caller names the field
        EXPECT_FALSE(readConfigNode(parseJson("{\"x\": 1, \"width\": 2}"), rect));  // no height
        EXPECT_TRUE(reports.texts().empty());
    }
    // With x and y absent the position comes out as 0, 0, and "50cm" gives a height of 0.5.
    EXPECT_TRUE(readConfigNode(parseJson("{\"width\": 2, \"height\": \"50cm\"}"), rect));
    EXPECT_EQ(kiro::core::RectangleF(0, 0, 2, 0.5f).position(), rect.position());
    EXPECT_EQ(kiro::core::RectangleF(0, 0, 2, 0.5f).size(), rect.size());

    kiro::core::Pose pose;
    // y is absent and reads 0, "10cm" gives 0.1, and "180deg" gives pi.
    EXPECT_TRUE(readConfigNode(parseJson("{\"x\": 1, \"z\": \"10cm\", \"yaw\": \"180deg\"}"), pose));
    EXPECT_DOUBLE_EQ(1.0, pose.x());
    EXPECT_DOUBLE_EQ(0.0, pose.y());
    EXPECT_NEAR(0.1, pose.z(), 1e-6);
    EXPECT_NEAR(M_PI, pose.yaw(), 1e-6);

    ConfigReports reports;
    EXPECT_FALSE(readConfigNode(parseJson("{\"roll\": true}"), pose));
    EXPECT_FALSE(readConfigNode(parseJson("[1, 2]"), pose));
    const Texts texts = reports.texts();
    // The roll failure gives four lines (reason, its path, the field, the root path) and the array
    // input gives two, so the pose reason sits at index 4.
    ASSERT_EQ(6u, texts.size());
    EXPECT_EQ("Config path: roll (boolean)", texts[1]);
    EXPECT_EQ("Failed to parse pose: config node is not a JSON object", texts[4]);
    EXPECT_EQ("Field: roll", texts[2]);
}

TEST(ConfigNodeTest, WritersProduceTheDocumentedJson) {
    // Signed values inside the 32-bit int range become JSON integers and those outside become
    // decimal strings: 2147483647 stays a number, while one more becomes "2147483648".
    EXPECT_EQ(Json::Value("2147483648"), writeConfigNode(2147483648LL));
    EXPECT_EQ(Json::Value(2147483647), writeConfigNode(2147483647LL));
    EXPECT_EQ(Json::Value(-5), writeConfigNode(-5LL));
    EXPECT_EQ(Json::Value("-2147483649"), writeConfigNode(-2147483649LL));
    // Unsigned values follow the 32-bit unsigned range: 4294967295 stays a number, while
    // 4294967296 becomes a string.
    EXPECT_EQ(Json::Value(4294967295u), writeConfigNode(4294967295ULL));
    EXPECT_EQ(Json::Value("4294967296"), writeConfigNode(4294967296ULL));
    EXPECT_EQ(Json::Value(0.5), writeConfigNode(0.5f));
    EXPECT_EQ(Json::Value(true), writeConfigNode(true));
    EXPECT_EQ(Json::Value("text"), writeConfigNode("text"));
    // A null C string is written as an empty string, and an empty vector as an empty array rather
    // than null.
    EXPECT_EQ(Json::Value(""), writeConfigNode(static_cast<const char*>(nullptr)));
    EXPECT_EQ(Json::Value(Json::arrayValue), writeConfigNode(std::vector<std::string>()));
    EXPECT_EQ(parseJson("[\"a\", \"b\"]"), writeConfigNode(std::vector<std::string>{"a", "b"}));

    Json::Value parent = parseJson("{\"k\": 1, \"other\": 2}");
    // Only member k is replaced; its sibling stays.
    writeConfigChild(std::string("v"), parent, "k");
    EXPECT_EQ(parseJson("{\"k\": \"v\", \"other\": 2}"), parent);

    kiro::core::Pose pose(kiro::core::Location(1, 2, 3), kiro::core::Rotation(0.5, 0.25, 0.125));
    kiro::core::Pose back;
    EXPECT_TRUE(readConfigNode(writeConfigNode(pose), back));
    EXPECT_EQ(pose, back);
    kiro::core::RectangleF rect(1.5f, -2, 3, 4), rectBack;
    EXPECT_TRUE(readConfigNode(writeConfigNode(rect), rectBack));
    EXPECT_EQ(rect.position(), rectBack.position());
    EXPECT_EQ(rect.size(), rectBack.size());
}

// makeConfigComment rewrites text in place. Single-line mode prefixes "// " unless the text
// already begins as a comment, and leaves empty text empty. Multi-line mode always starts the
// result with a "//" line: "abc" becomes "//\n// abc", text that already begins with a comment or
// is blank only gets that line put in front, and "//\nkeep", already starting that way, is left as
// it is.
TEST(ConfigNodeTest, CommentHelpers) {
    struct Case {
        const char* text;
        bool singleLine;
        const char* expected;
    } cases[] = {
        {"abc", true, "// abc"},          {"/* x */", true, "/* x */"},
        {"// x", true, "// x"},           {"", true, ""},
        {"abc", false, "//\n// abc"},     {"   ", false, "//\n   "},
        {"//\nkeep", false, "//\nkeep"},  {"// c", false, "//\n// c"},
        {"  abc", false, "//\n//   abc"}, {"", false, "//\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        makeConfigComment(text, c.singleLine);
        EXPECT_EQ(c.expected, text);
    }
    EXPECT_TRUE(isConfigComment("//"));
    EXPECT_TRUE(isConfigComment("/*"));
    EXPECT_FALSE(isConfigComment("/"));
    EXPECT_FALSE(isConfigComment(" //"));
}

}  // namespace
