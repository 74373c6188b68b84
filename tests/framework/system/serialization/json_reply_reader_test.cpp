/*
 * Checks that json::readPlainReply either accepts a reply and yields the same request id and
 * result tree as json::parseFirst on the same text, or declines and leaves the result null. Each
 * Case pairs a text with whether the reader must accept it (Plain), must decline it (Left), or may
 * do either. The loop runs the reader first and runs the reference parse only when the reader
 * accepted. expectSameTree then walks both trees together, comparing each node's value, type and
 * offsets.
 */
#include "kiro/system/serialization/json_reply_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "kiro/system/serialization/json_first_value.h"

namespace json = kiro::system::serialization::json;

namespace {

// Same value, same types (operator== already compares types) and the same offsets at every level.
void expectSameTree(const Json::Value& ours, const Json::Value& library, const std::string& path) {
    // The path, such as "result[2].a", is attached to every failure below, so a mismatch deep in
    // the tree names the node.
    SCOPED_TRACE(path);
    EXPECT_EQ(ours, library);
    EXPECT_EQ(ours.type(), library.type());
    EXPECT_EQ(ours.getOffsetStart(), library.getOffsetStart());
    EXPECT_EQ(ours.getOffsetLimit(), library.getOffsetLimit());
    // The four checks above have already reported a type mismatch; descending further would
    // compare children of different kinds.
    if (ours.type() != library.type()) return;
    if (ours.isArray()) {
        // Bounded by both sizes so that a length difference, already reported by the value
        // comparison, never indexes past the shorter array.
        for (Json::ArrayIndex i = 0; i < ours.size() && i < library.size(); ++i)
            expectSameTree(ours[i], library[i], path + "[" + std::to_string(i) + "]");
    } else if (ours.isObject()) {
        // Members are taken from the library's tree and looked up in ours by pointer range, so an
        // empty key is found like any other. ASSERT_NE returns only from this helper call, and the
        // caller's remaining checks still run.
        for (const std::string& name : library.getMemberNames()) {
            const Json::Value* mine = ours.find(name.data(), name.data() + name.size());
            ASSERT_NE(mine, nullptr) << name;
            expectSameTree(*mine, library[name], path + "." + name);
        }
    }
}

// Either leaves acceptance open and checks only that an accepted result agrees with the general
// parse, as for the underflowing doubles.
enum Expect { Plain, Left, Either };

struct Case {
    const char* name;
    std::string text;
    Expect expect;  // Plain: the reader takes it; Left: it leaves it to parseFirst
};

// Builds a reply whose result is nested empty arrays; nested(3) gives
// {"request_id":1,"result":[[[]]]}.
std::string nested(int levels) {
    return "{\"request_id\":1,\"result\":" + std::string(static_cast<std::size_t>(levels), '[') +
           std::string(static_cast<std::size_t>(levels), ']') + "}";
}

}  // namespace

// Whatever the reader takes must be exactly what the general parse yields for the same text (value,
// number types, offsets, request id); what it does not take is left whole to the general parse.
TEST(JsonReplyReader, ReadsExactlyWhatTheGeneralParseReadsOrLeavesTheText) {
    // Built with an explicit length, because a string literal would stop at the first NUL byte.
    const std::string zeros("\0\0", 2);
    const Case cases[] = {
        {"ordinary", R"({"request_id":7,"result":{"x":1.5,"y":-2.25,"z":0.0}})", Plain},
        {"blanks everywhere", " \r\n\t{ \"request_id\" : 7 ,\n\"result\" :\t[ 1 , { } , [ ] ] }\n", Plain},
        {"integers at the 64-bit edges",
         R"({"request_id":0,"result":[0,-0,9223372036854775807,-9223372036854775808,9223372036854775808,)"
         R"(18446744073709551615,18446744073709551616,-9223372036854775809,123456789012345678901234567890]})",
         Plain},
        {"doubles",
         R"({"request_id":1,"result":[1e308,1.7976931348623157e308,2.2250738585072014e-308,4.9e-324,0.1,-0.0,)"
         R"(1E5,1e+5,1e-5,3.141592653589793238462643383279,-2.5e-3]})",
         Plain},
        {"overflowing double", R"({"request_id":1,"result":1e400})", Left},
        {"underflowing double", R"({"request_id":1,"result":[1e-400,-1e-400]})", Either},
        {"short escapes", R"({"request_id":1,"result":{"k\"\\\/\b\f\n\r\t":"a\"b\\c\/d\b\f\n\r\te"}})",
         Plain},
        {"unicode escape", R"({"request_id":1,"result":"\u00e9"})", Left},
        {"surrogate pair", R"({"request_id":1,"result":"\ud83d\ude00"})", Left},
        {"lone surrogate", R"({"request_id":1,"result":"\ud83d"})", Left},
        {"bad escape", R"({"request_id":1,"result":"\x"})", Left},
        {"raw UTF-8", "{\"request_id\":1,\"result\":\"h\xc3\xa9 \xe2\x82\xac\"}", Plain},
        {"raw control byte", "{\"request_id\":1,\"result\":\"a\tb\"}", Left},
        {"literals and empty key", R"({"request_id":1,"result":{"":"","t":true,"f":false,"n":null}})", Plain},
        {"duplicate keys: the last wins",
         R"({"request_id":1,"result":1,"result":{"a":1,"a":[2]},"request_id":3,"other":{"x":[1,2]}})", Plain},
        {"nesting within the reader's depth", nested(60), Plain},
        {"nesting at the library's limit", nested(999), Left},
        {"nesting beyond the library's limit", nested(1001), Left},
        {"text after the value", R"({"request_id":1,"result":2}xyz)", Plain},
        {"second value after the value", "{\"request_id\":1,\"result\":2}\n{\"request_id\":2,\"result\":3}",
         Plain},
        {"zero padding", "{\"request_id\":1,\"result\":2}" + zeros, Plain},
        {"comment", R"({"request_id":1,/* c */"result":2})", Left},
        {"trailing comma", R"({"request_id":1,"result":2,})", Left},
        {"leading zero", R"({"request_id":1,"result":01})", Left},
        {"bare fraction point", R"({"request_id":1,"result":1.})", Left},
        {"bare exponent", R"({"request_id":1,"result":1e})", Left},
        {"fractional id", R"({"request_id":1.0,"result":2})", Left},
        {"negative id", R"({"request_id":-1,"result":2})", Left},
        {"id above 32 bits", R"({"request_id":4294967296,"result":2})", Left},
        {"largest id", R"({"request_id":4294967295,"result":2})", Plain},
        {"string id", R"({"request_id":"5","result":2})", Left},
        {"null result", R"({"request_id":1,"result":null})", Left},
        {"no result", R"({"request_id":1})", Left},
        {"no id", R"({"result":1})", Left},
        {"array root", R"([{"request_id":1,"result":2}])", Left},
        {"byte order mark", "\xef\xbb\xbf{\"request_id\":1,\"result\":2}", Left},
        {"cut short", R"({"request_id":1,"result":{"a":)", Left},
        {"long text", "{\"request_id\":1,\"result\":\"" + std::string(5000, 'a') + "\"}", Left},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const char* begin = c.text.data();
        const char* end = begin + c.text.size();
        // Both outputs start with values the reader must replace: a declined read has to reset the
        // array to null, and an accepted read has to overwrite the id.
        std::uint32_t id = 12345;
        Json::Value result(Json::arrayValue);
        const bool plain = json::readPlainReply(begin, end, id, result);
        // Either cases skip this check and fall through to the comparison below only if the reader
        // accepted.
        if (c.expect != Either) {
            EXPECT_EQ(plain, c.expect == Plain);
        }
        if (!plain) {
            EXPECT_TRUE(result.isNull());
            continue;
        }
        Json::Value message;
        // The reference parse reads the same [begin, end) range, so text after the first value,
        // such as "xyz", trailing zeros or a second message, is ignored by both readers alike.
        ASSERT_TRUE(json::parseFirst(begin, end, message));
        ASSERT_TRUE(message.isObject());
        // The reader's id is a 32-bit unsigned value, so the reference id must be a UInt before
        // the two can be compared.
        ASSERT_TRUE(message["request_id"].isUInt());
        EXPECT_EQ(id, message["request_id"].asUInt());
        expectSameTree(result, message["result"], "result");
    }
}
