// The status words of a reply and the typed completion of a request.

#include <string>

#include <gtest/gtest.h>

#include "kiro/robot_platforms/detail/tcp/teravine_tcp_client.h"
#include "kiro/robot_platforms/detail/tcp/teravine_tcp_connection.h"
#include "kiro/system/serialization/json_helper.h"
#include "support/json_text.h"

namespace t = kiro::robot_platforms::teravine;
using kiro::robot_platforms::detail::TeravineTcpClient;
using kiro::robot_platforms::detail::TeravineTcpConnection;
using kiro::robot_platforms::detail::TeravineTcpRequest;
using kiro::robot_platforms::detail::TeravineTcpResponse;

namespace {

using kiro::test::parseJson;

// Each row pairs a reply result with the error value deriveStatus gives it. A result that is not
// an object, a missing codestr, or a code other than 0, null or false all give 0. With such a
// code, "done" gives 0 and a known word gives its own value, for example 12 for "operation_fail".
// An empty, wrongly cased, null or non-string codestr gives -1.
TEST(TeravineTcpStatus, DerivesErrorValuesFromCodeAndCodestr) {
    const struct {
        const char* result;
        int value;
    } rows[] = {
        {"5", 0},
        {"\"text\"", 0},
        {"[1,2]", 0},
        {"true", 0},
        {"{}", 0},
        {"{\"code\":0}", 0},
        {"{\"codestr\":\"operation_fail\"}", 0},
        {"{\"code\":1,\"codestr\":\"operation_fail\"}", 0},
        {"{\"code\":0,\"codestr\":\"done\"}", 0},
        {"{\"code\":0,\"codestr\":\"Done\"}", -1},
        {"{\"code\":0,\"codestr\":\"\"}", -1},
        {"{\"code\":0,\"codestr\":\"unauthorized\"}", 4},
        {"{\"code\":0,\"codestr\":\"path_find_fail\"}", 6},
        {"{\"code\":0,\"codestr\":\"unsupported_command\"}", 7},
        {"{\"code\":0,\"codestr\":\"invalid_arguments\"}", 10},
        {"{\"code\":0,\"codestr\":\"out_of_resource\"}", 11},
        {"{\"code\":0,\"codestr\":\"operation_fail\"}", 12},
        {"{\"code\":null,\"codestr\":\"operation_fail\"}", 12},
        {"{\"code\":false,\"codestr\":\"operation_fail\"}", 12},
        {"{\"code\":true,\"codestr\":\"operation_fail\"}", 0},
        {"{\"code\":0,\"codestr\":null}", -1},
        {"{\"code\":0,\"codestr\":true}", -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.result);
        EXPECT_EQ(row.value, TeravineTcpConnection::deriveStatus(parseJson(row.result)));
    }
}

// A negative, string or array code, or an array codestr, is not read as a status at all:
// deriveStatus throws std::runtime_error rather than returning a value.
TEST(TeravineTcpStatus, UnreadableStatusFieldsThrow) {
    for (const char* text : {"{\"code\":-1,\"codestr\":\"x\"}", "{\"code\":\"0\",\"codestr\":\"x\"}",
                             "{\"code\":[0],\"codestr\":\"x\"}", "{\"code\":0,\"codestr\":[\"x\"]}"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(TeravineTcpConnection::deriveStatus(parseJson(text)), std::runtime_error);
    }
}

// What one completion delivered. `calls` lets a test check that the callback ran exactly once, and
// `value` starts value-initialised, so a default left by a failed conversion can be compared.
template <class T>
struct Captured {
    int calls = 0;
    boost::system::error_code ec;
    T value{};
};

// Runs onResponse<T> with a callback that records into `captured` by reference. `captured` is
// returned once onResponse has returned, so a test sees only the calls made during it.
template <class T>
Captured<T> complete(const boost::system::error_code& ec, const TeravineTcpResponse& response) {
    Captured<T> captured;
    TeravineTcpClient::onResponse<T>(
        [&captured](const boost::system::error_code& e, const T& v) {
            ++captured.calls;
            captured.ec = e;
            captured.value = v;
        },
        ec, TeravineTcpRequest("x"), response);
    return captured;
}

// An empty `result` stands for a reply with no result, a null Json::Value; any other text is
// parsed as JSON first.
template <class T>
Captured<T> complete(const boost::system::error_code& ec, const std::string& result) {
    TeravineTcpResponse response;
    response.setResult(result.empty() ? Json::Value() : parseJson(result));
    return complete<T>(ec, response);
}

// A result held as text (a long string taken out of the reply) must read as the string value it stands
// for, whatever type is asked, and only once it is handed over may it be gone.
TEST(TeravineTcpTypedResponse, ResultHeldAsTextReadsAsItsStringValueForEveryType) {
    // The result is handed over as plain text, not as a built Json::Value.
    const boost::system::error_code ok;
    const auto text = [](const std::string& s) {
        TeravineTcpResponse response;
        response.setTextResult(std::string(s));
        return response;
    };
    // Seventeen bytes with an embedded NUL and a quote, built with an explicit length so the NUL
    // is kept. The string must arrive unchanged, not cut at the NUL or escaped.
    const std::string bytes("text with \0 and \"", 17);
    EXPECT_EQ(bytes, complete<std::string>(ok, text(bytes)).value);
    EXPECT_EQ(Json::Value(bytes), complete<Json::Value>(ok, text(bytes)).value);
    // An int or bool cannot come from a string value, so these requests complete with
    // parse_invalid.
    EXPECT_EQ(t::make_teravine_error(t::parse_invalid), complete<int>(ok, text(bytes)).ec);
    EXPECT_EQ(t::make_teravine_error(t::parse_invalid), complete<bool>(ok, text(bytes)).ec);
    // An error passed in wins over the text, and the string stays at its default, empty.
    const Captured<std::string> failed =
        complete<std::string>(t::make_teravine_error(t::path_find_fail), text("x"));
    EXPECT_EQ(t::make_teravine_error(t::path_find_fail), failed.ec);
    EXPECT_EQ("", failed.value);

    // result() builds the Json::Value from the text on its first call. After that takeText has
    // nothing to give, yet a later completion still reads "first" from the built value.
    TeravineTcpResponse response = text("first");
    EXPECT_EQ(Json::Value("first"), response.result()) << "built on first use";
    std::string taken;
    EXPECT_FALSE(response.takeText(taken)) << "the value is built: nothing left to take";
    EXPECT_EQ("first", complete<std::string>(ok, response).value);
    // setResult after setTextResult replaces the text, so the int request reads 5.
    response = text("second");
    response.setResult(Json::Value(5));
    EXPECT_EQ(5, complete<int>(ok, response).value) << "a value set later replaces the text";
}

// A bool comes from an object's code (1 and 7 both give true, 0 gives false), from a plain true or
// false, or is false for {} and for no result. Any other shape completes with error value 9 and
// false. An error passed in, here 12, gives false even though the code would be 1.
TEST(TeravineTcpTypedResponse, BoolResultsFollowTheCodeRule) {
    const boost::system::error_code ok;
    const struct {
        boost::system::error_code ec;
        const char* result;
        int error;
        bool value;
    } rows[] = {
        {ok, "{\"code\":1}", 0, true},
        {ok, "{\"code\":0}", 0, false},
        {ok, "{\"code\":7,\"codestr\":\"done\"}", 0, true},
        {ok, "{}", 0, false},
        {ok, "", 0, false},
        {ok, "true", 0, true},
        {ok, "false", 0, false},
        {ok, "{\"code\":\"1\"}", 9, false},
        {ok, "1", 9, false},
        {ok, "\"yes\"", 9, false},
        {ok, "[true]", 9, false},
        {t::make_teravine_error(12), "{\"code\":1}", 12, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.result);
        const Captured<bool> c = complete<bool>(row.ec, row.result);
        EXPECT_EQ(1, c.calls);
        EXPECT_EQ(row.error, c.ec.value());
        EXPECT_EQ(row.value, c.value);
    }
}

// An object cannot convert to int, so the completion carries parse_invalid and the value stays 0.
TEST(TeravineTcpTypedResponse, ConversionFailureIsParseInvalidWithDefaultValue) {
    Captured<int> c = complete<int>(boost::system::error_code(), "{\"a\":1}");
    EXPECT_EQ(1, c.calls);
    EXPECT_EQ(t::make_teravine_error(t::parse_invalid), c.ec);
    EXPECT_EQ(0, c.value);

    c = complete<int>(boost::system::error_code(), "42");
    EXPECT_FALSE(c.ec);
    EXPECT_EQ(42, c.value);

    // An error from the controller wins even when the result would convert.
    c = complete<int>(t::make_teravine_error(t::path_find_fail), "42");
    EXPECT_EQ(t::make_teravine_error(t::path_find_fail), c.ec);
    EXPECT_EQ(0, c.value);

    Captured<std::string> s = complete<std::string>(boost::system::error_code(), "{\"a\":1}");
    EXPECT_EQ(t::make_teravine_error(t::parse_invalid), s.ec);
    EXPECT_EQ("", s.value);

    // A Json::Value request takes any shape unchanged, here an array holding an object.
    Captured<Json::Value> j = complete<Json::Value>(boost::system::error_code(), "[1,{\"b\":2}]");
    EXPECT_FALSE(j.ec);
    EXPECT_EQ(parseJson("[1,{\"b\":2}]"), j.value);
}

// For the ErrorCallback form the result, a string here, is never looked at: the code passed in
// reaches the callback unchanged, including -1, exactly once.
TEST(TeravineTcpTypedResponse, VoidFormPassesTheCodeThrough) {
    for (int value : {0, 12, -1}) {
        SCOPED_TRACE(value);
        int calls = 0;
        boost::system::error_code seen;
        TeravineTcpResponse response;
        response.setResult(parseJson("\"anything\""));
        TeravineTcpClient::onResponse(
            TeravineTcpClient::ErrorCallback([&](const boost::system::error_code& e) {
                ++calls;
                seen = e;
            }),
            value == 0 ? boost::system::error_code() : t::make_teravine_error(value), TeravineTcpRequest("x"),
            response);
        EXPECT_EQ(1, calls);
        EXPECT_EQ(value, seen.value());
    }
}

}  // namespace

#include "kiro/robot_platforms/detail/tcp/teravine_tcp_log_text.h"

namespace {

using kiro::robot_platforms::detail::describeMessageForLog;
using kiro::robot_platforms::detail::describeRawForLog;

// Values under password, Passphrase, apiKey and access_token are kept out of the log whatever
// their key's case, and the 5000-character binary shows only as "<5000 bytes>". The command name
// and the total length passed in, 5234, are still shown.
TEST(TeravineTcpLogText, SecretsAndPayloadsNeverReachTheLog) {
    const Json::Value message = parseJson(
        "{\"command\":\"confignetwork\",\"args\":{\"option\":{\"ssid\":\"lab\",\"password\":\"hunter2\","
        "\"Passphrase\":\"p\",\"apiKey\":\"k\",\"access_token\":\"t\"},\"binary\":\"" +
        std::string(5000, 'A') + "\"},\"request_id\":1}");
    const std::string text = describeMessageForLog(message, 5234);
    for (const char* secret :
         {"hunter2", "\"p\"", "\"k\"", "\"t\"", "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"}) {
        EXPECT_EQ(std::string::npos, text.find(secret)) << secret << " in " << text;
    }
    EXPECT_NE(std::string::npos, text.find("confignetwork"));
    EXPECT_NE(std::string::npos, text.find("<5000 bytes>"));
    EXPECT_NE(std::string::npos, text.find("(5234 bytes)"));
}

// The 1000-element array is cut to under 400 characters. The total shown is the 99999 passed in,
// not a measured length.
TEST(TeravineTcpLogText, LongTextIsCutToAPrefixWithTheTotalLength) {
    Json::Value many(Json::arrayValue);
    for (int i = 0; i < 1000; ++i) many.append(i);
    const std::string text = describeMessageForLog(many, 99999);
    EXPECT_LT(text.size(), 400u);
    EXPECT_NE(std::string::npos, text.find("(99999 bytes)"));

    const std::string raw(100000, 'g');
    EXPECT_LT(describeRawForLog(raw.data(), raw.size()).size(), 400u);
    // This raw text is not closed JSON, yet the value under "token" still stays out of the log.
    const std::string secret = "{\"token\":\"abc\"";
    EXPECT_EQ(std::string::npos, describeRawForLog(secret.data(), secret.size()).find("abc"));
}

}  // namespace
