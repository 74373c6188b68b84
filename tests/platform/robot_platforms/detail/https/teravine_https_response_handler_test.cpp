/*
 * Tests the static onResponse handlers of TeravineHttpsClient by handing them a built reply and
 * recording what their completion callback receives. handle<T> and handleVoid each wrap one call
 * and return an Outcome that counts callback runs and keeps the last error value and result, so
 * every test can check that completion happened exactly once. The status table sends each reply
 * through six result types. The other tests cover transfer errors passed on unchanged, how a bool
 * is read from the body, record conversion, and the binary map package. Expected codes are
 * compared as plain integers against the error value the handler completes with.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kiro/features/location_provider/bitmap_map.h"
#include "kiro/robot_platforms/detail/https/teravine_https_client.h"
#include "kiro/robot_platforms/detail/objects/map_package.h"
#include "kiro/system/serialization/buffer_stream_adaptor.h"

namespace {

namespace lp = kiro::features::location_provider;
namespace teravine = kiro::robot_platforms::teravine;
using kiro::robot_platforms::detail::TeravineHttpsClient;
using kiro::robot_platforms::detail::TeravineHttpsRequest;
using kiro::robot_platforms::detail::TeravineHttpsResponse;
using kiro::robot_platforms::detail::objects::MoveActionInfo;

// Error value 0 means no transfer error, so the helpers use it by default and the handler goes on
// to read the status line and body.
const boost::system::error_code kClear = teravine::make_teravine_error(0);

// Copies each char as one byte, so an empty string gives an empty body; the 204 row relies on this
// to send no body at all.
std::vector<unsigned char> bytesOf(const std::string& text) {
    return std::vector<unsigned char>(text.begin(), text.end());
}

// Sets only the status line and the body; the handlers under test see no headers.
TeravineHttpsResponse reply(const std::string& statusLine, const std::vector<unsigned char>& body) {
    TeravineHttpsResponse response;
    response.setStatusLine(statusLine);
    response.setBody(body);
    return response;
}

// Starting code at -1 tells "callback never ran" apart from success 0, and value starts
// default-constructed so a failed conversion can be compared with T().
template <class T>
struct Outcome {
    int calls = 0;
    int code = -1;
    T value = T();
};

// Runs the handler of result type T on one reply; the request plays no part.
template <class T>
Outcome<T> handle(const std::string& statusLine, const std::vector<unsigned char>& body,
                  const boost::system::error_code& ec = kClear) {
    Outcome<T> outcome;
    // The callback captures outcome by reference, and the tests read it right after this returns,
    // so they expect onResponse to complete synchronously.
    TeravineHttpsClient::onResponse<T>(
        [&outcome](const boost::system::error_code& e, const T& v) {
            ++outcome.calls;
            outcome.code = e.value();
            outcome.value = v;
        },
        ec, TeravineHttpsRequest("GET", "/teravine/x"), reply(statusLine, body));
    return outcome;
}

// The result-less overload has no value to report, so the Outcome<int> is used only for calls and
// code and its value stays 0.
Outcome<int> handleVoid(const std::string& statusLine, const std::vector<unsigned char>& body,
                        const boost::system::error_code& ec = kClear) {
    Outcome<int> outcome;
    TeravineHttpsClient::onResponse(
        [&outcome](const boost::system::error_code& e) {
            ++outcome.calls;
            outcome.code = e.value();
        },
        ec, TeravineHttpsRequest("DELETE", "/teravine/y"), reply(statusLine, body));
    return outcome;
}

// One reply, the code each variant completes with. Values of failures are checked to be the default.
struct StatusCase {
    // Used as the SCOPED_TRACE label, so a failing row is named in the test output.
    const char* name;
    std::string statusLine;
    std::string body;
    int intCode;   // generic template (int, record, vector, optional alike unless noted)
    int boolCode;  // bool specialisation
    int voidCode;  // no result
};

// Worked rows: for 404, int, vector, optional and void complete with 0 while bool and map get 404.
// A 204 with no body gives 9 where JSON must be read but 0 for void. 409 and 418 become 500 while
// 504 is kept, and 1xx, 3xx and malformed lines give 8.
TEST(HttpsResponseHandler, StatusTableForEveryVariant) {
    const StatusCase cases[] = {
        {"2xx converts", "HTTP/1.1 200 OK", "42", 0, 0, 0},
        {"299 converts", "HTTP/1.1 299 Whatever", "42", 0, 0, 0},
        {"204 empty body is no JSON", "HTTP/1.1 204 No Content", "", 9, 9, 0},
        {"bad request", "HTTP/1.1 400 Bad Request", "42", 400, 400, 400},
        {"unauthorized", "HTTP/1.1 401 Unauthorized", "42", 401, 401, 401},
        {"forbidden", "HTTP/1.1 403 Forbidden", "42", 403, 403, 403},
        {"not found: default value, but an error for bool", "HTTP/1.1 404 Not Found", "42", 0, 404, 0},
        {"conflict counts as server error", "HTTP/1.1 409 Conflict", "42", 500, 500, 500},
        {"418 counts as server error", "HTTP/1.1 418 Teapot", "42", 500, 500, 500},
        {"internal server error", "HTTP/1.1 500 Internal Server Error", "42", 500, 500, 500},
        {"bad gateway", "HTTP/1.1 502 Bad Gateway", "42", 500, 500, 500},
        {"gateway timeout", "HTTP/1.1 504 Gateway Timeout", "42", 504, 504, 504},
        {"599", "HTTP/1.1 599 x", "42", 500, 500, 500},
        {"final 1xx is no usable reply", "HTTP/1.1 199 x", "42", 8, 8, 8},
        {"unfollowed redirect is no usable reply", "HTTP/1.1 302 Found", "42", 8, 8, 8},
        {"399", "HTTP/1.1 399 x", "42", 8, 8, 8},
        {"no reply", "", "42", 8, 8, 8},
        {"short line", "HTTP/1.1", "42", 8, 8, 8},
        {"line cut in the status", "HTTP/1.1 20", "42", 8, 8, 8},
        {"status not digits", "HTTP/1.1 2x0 OK", "42", 8, 8, 8},
        {"four digits", "HTTP/1.1 2000 OK", "42", 8, 8, 8},
        {"reason without blank", "HTTP/1.1 200OK", "42", 8, 8, 8},
        {"status without reason", "HTTP/1.1 200", "42", 0, 0, 0},
        {"garbage", "\x01\xff", "42", 8, 8, 8},
    };
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<unsigned char> body = bytesOf(c.body);

        const Outcome<int> i = handle<int>(c.statusLine, body);
        EXPECT_EQ(1, i.calls);
        EXPECT_EQ(c.intCode, i.code);
        // 42 is expected only for a genuine 2xx conversion of a non-empty body; on 404 the int
        // code is 0 but boolCode is 404, so the value must stay the default 0.
        EXPECT_EQ(i.code == 0 && !c.body.empty() && c.intCode == 0 && c.boolCode == 0 ? 42 : 0, i.value);

        const Outcome<std::vector<kiro::core::RectangleF>> v =
            handle<std::vector<kiro::core::RectangleF>>(c.statusLine, body);
        EXPECT_EQ(1, v.calls);
        EXPECT_EQ(c.intCode, v.code);  // 42 reads as an empty list
        EXPECT_TRUE(v.value.empty());

        const Outcome<boost::optional<kiro::core::Pose>> o =
            handle<boost::optional<kiro::core::Pose>>(c.statusLine, body);
        EXPECT_EQ(1, o.calls);
        // 42 is no pose object: a 2xx reply fails to convert.
        EXPECT_EQ(c.intCode == 0 && c.boolCode == 0 ? 9 : c.intCode, o.code);
        EXPECT_FALSE(o.value);

        const Outcome<bool> b = handle<bool>(c.statusLine, body);
        EXPECT_EQ(1, b.calls);
        EXPECT_EQ(c.boolCode, b.code);
        // The bool result is true exactly when the code is 0, so every error case must also
        // deliver false.
        EXPECT_EQ(b.code == 0, b.value);

        const Outcome<lp::Map> m = handle<lp::Map>(c.statusLine, body);
        EXPECT_EQ(1, m.calls);
        // "42" is too short for a map package: a 2xx reply fails to read.
        EXPECT_EQ(c.boolCode == 0 ? 9 : c.boolCode, m.code);
        EXPECT_FALSE(m.value.isValid());

        const Outcome<int> n = handleVoid(c.statusLine, body);
        EXPECT_EQ(1, n.calls);
        // No body is read for void, so 204 and 404 both complete with 0.
        EXPECT_EQ(c.voidCode, n.code);
    }
}

// A transfer error wins over a 200 OK with a readable body: each variant completes with that same
// code and a default value.
TEST(HttpsResponseHandler, TransferErrorPassesOnWithoutReadingTheReply) {
    for (const int code : {teravine::request_timeout, teravine::connection_fail, teravine::connection_lost}) {
        SCOPED_TRACE(code);
        const boost::system::error_code ec = teravine::make_teravine_error(code);
        const std::vector<unsigned char> body = bytesOf("42");
        const Outcome<int> i = handle<int>("HTTP/1.1 200 OK", body, ec);
        EXPECT_EQ(1, i.calls);
        EXPECT_EQ(code, i.code);
        EXPECT_EQ(0, i.value);
        const Outcome<bool> b = handle<bool>("HTTP/1.1 200 OK", body, ec);
        EXPECT_EQ(code, b.code);
        EXPECT_FALSE(b.value);
        EXPECT_EQ(code, handle<lp::Map>("HTTP/1.1 200 OK", body, ec).code);
        EXPECT_EQ(code, handleVoid("HTTP/1.1 200 OK", body, ec).code);
    }
}

// Fractional bodies count by their integer part (2.7 true, 0.4 false), null is false, and a JSON
// comment before the number is accepted. Strings, arrays, objects, and 4294967296 (one above the
// 32-bit unsigned range) fail with 9.
TEST(HttpsResponseHandler, BoolIsTheBodysIntegerNotZero) {
    struct Case {
        const char* body;
        int code;
        bool value;
    };
    const Case cases[] = {
        {"true", 0, true},        {"1", 0, true},         {"2", 0, true},       {"-1", 0, true},
        {"2.7", 0, true},         {"false", 0, false},    {"0", 0, false},      {"null", 0, false},
        {"0.4", 0, false},        {"\"yes\"", 9, false},  {"[1]", 9, false},    {"{\"code\":1}", 9, false},
        {"4294967296", 9, false}, {"not json", 9, false}, {"/*c*/ 1", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const Outcome<bool> b = handle<bool>("HTTP/1.1 200 OK", bytesOf(c.body));
        EXPECT_EQ(1, b.calls);
        EXPECT_EQ(c.code, b.code);
        EXPECT_EQ(c.value, b.value);
    }
}

TEST(HttpsResponseHandler, RecordIsReadFromItsObjectAndWrongShapesFailWithTheDefault) {
    // 201 counts as a 2xx reply, so the object is converted.
    const Outcome<MoveActionInfo> good = handle<MoveActionInfo>(
        "HTTP/1.1 201 Created",
        bytesOf(R"({"action_name":"MoveAction","action_type":1,"id":77,"timestamp":5})"));
    EXPECT_EQ(0, good.code);
    EXPECT_EQ(77u, good.value.actionId);
    EXPECT_EQ("MoveAction", good.value.actionName);

    // An array, a bare string, a wrongly typed id, a truncated object and an empty body each end
    // in parse_invalid with every field at its default.
    for (const char* body : {"[1,2]", "\"text\"", "{\"id\":\"x\"}", "{", ""}) {
        SCOPED_TRACE(body);
        const Outcome<MoveActionInfo> bad = handle<MoveActionInfo>("HTTP/1.1 200 OK", bytesOf(body));
        EXPECT_EQ(1, bad.calls);
        EXPECT_EQ(teravine::parse_invalid, bad.code);
        EXPECT_EQ(0u, bad.value.actionId);
        EXPECT_TRUE(bad.value.actionName.empty());
    }

    // A REST form: the version info is the bare text.
    const auto version = handle<kiro::robot_platforms::detail::objects::TeravineMorlaVersionInfo>(
        "HTTP/1.1 200 OK", bytesOf("\"4.2\""));
    EXPECT_EQ(0, version.code);
    EXPECT_EQ("4.2", version.value.morla_version);
}

TEST(HttpsResponseHandler, MapIsReadFromTheBinaryPackage) {
    // A 2 x 1 grid with two cells gives a small package whose exact bytes the cut cases below can
    // slice.
    lp::BitmapMap grid = lp::BitmapMap::create();
    grid.setMapData(-1.5f, 2.0f, 2, 1, 0.05f, std::vector<std::uint8_t>{7, 9}, 0);
    kiro::robot_platforms::detail::objects::MapPackage package(grid, lp::MapTypeBitmap, lp::MapKindExploreMap,
                                                               false);
    std::vector<unsigned char> bytes;
    kiro::system::serialization::BufferStreamAdaptor adaptor(bytes);
    // ASSERT stops the test here, since without written bytes the checks below would only test an
    // empty body.
    ASSERT_TRUE(package.writeTo(adaptor));

    const Outcome<lp::Map> good = handle<lp::Map>("HTTP/1.1 200 OK", bytes);
    EXPECT_EQ(0, good.code);
    EXPECT_EQ(Eigen::Vector2i(2, 1), good.value.getMapDimension());
    EXPECT_EQ((std::vector<std::uint8_t>{7, 9}), good.value.getMapData());

    // Shorter than the ten bytes of the package header, and cut inside the map.
    for (const std::size_t size : {std::size_t(0), std::size_t(9), bytes.size() - 1}) {
        SCOPED_TRACE(size);
        const Outcome<lp::Map> cut = handle<lp::Map>(
            "HTTP/1.1 200 OK", std::vector<unsigned char>(bytes.begin(), bytes.begin() + size));
        EXPECT_EQ(1, cut.calls);
        EXPECT_EQ(teravine::parse_invalid, cut.code);
        EXPECT_FALSE(cut.value.isValid());
    }
}

}  // namespace
