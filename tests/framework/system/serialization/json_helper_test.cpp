/*
 * Checks the json helper layer against fixed expectations and against the JSON library's own
 * writer and reader. It covers kind conversions and their std::runtime_error failures,
 * null-tolerant member and element access, compact and styled writing, whole-text parsing,
 * first-value parsing, and taking one long string member out of a value. Several tests compare
 * byte for byte with a library writer or reader set up like the helpers, and randomValue feeds the
 * writer comparison with seeded random trees. Tests that change json::detail::setLongStringLength
 * set it back to 4096 at their end, so later tests see the default again.
 */
#include "kiro/system/serialization/json_helper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>

#include "kiro/system/serialization/json_first_value.h"
#include "kiro/system/serialization/json_long_strings.h"
#include "support/json_text.h"

namespace json = kiro::system::serialization::json;

namespace {

using kiro::test::parseJson;

// Renders the outcome of a conversion: its value, or "error" for a std::runtime_error.
template <class F>
std::string outcome(F convert, const Json::Value& value) {
    // The conversion and the streaming share one try, and only std::runtime_error becomes "error".
    // Any other exception type escapes and fails the test, which is how the table checks that
    // every failure has exactly that type.
    try {
        std::ostringstream text;
        // Ten significant digits print 3.9 as "3.9" and 4294967296 as "4294967296". The default of
        // six would give "4.29497e+09" and break the rows for 2^31 and 2^32.
        text.precision(10);
        text << std::boolalpha << convert(value);
        return text.str();
    } catch (const std::runtime_error&) {
        return "error";
    }
}

// One row per input value: the text each reader must produce, or "error" where that reader must
// throw.
struct ConversionCase {
    const char* name;
    Json::Value value;
    const char* asInt;
    const char* asUInt;
    const char* asDouble;
    const char* asString;
    const char* asBool;
};

}  // namespace

// The readers keep the 0.x table: every failure is a std::runtime_error, and numbers are not strings.
TEST(JsonHelperTest, ConversionsFollowTheKindTable) {
    // Rows pin the edges. Int min and uint max fit their readers, while 2^31 overflows asInt but
    // not asUInt and 2^32 overflows both. Reals truncate toward zero (3.9 gives 3, -3.9 gives -3),
    // and negatives fail asUInt. asBool is false only for null, false, zero and empty strings or
    // containers, so the string "false" reads as true.
    const ConversionCase cases[] = {
        {"null", Json::Value(), "0", "0", "0", "", "false"},
        {"true", Json::Value(true), "1", "1", "1", "true", "true"},
        {"false", Json::Value(false), "0", "0", "0", "false", "false"},
        {"int 7", Json::Value(7), "7", "7", "7", "error", "true"},
        {"int 0", Json::Value(0), "0", "0", "0", "error", "false"},
        {"int -1", Json::Value(-1), "-1", "error", "-1", "error", "true"},
        {"int min", Json::Value(-2147483647 - 1), "-2147483648", "error", "-2147483648", "error", "true"},
        {"uint max", Json::Value(4294967295u), "error", "4294967295", "4294967295", "error", "true"},
        {"int64 beyond uint", Json::Value(Json::Int64(4294967296LL)), "error", "error", "4294967296", "error",
         "true"},
        {"real 3.9", Json::Value(3.9), "3", "3", "3.9", "error", "true"},
        {"real -3.9", Json::Value(-3.9), "-3", "error", "-3.9", "error", "true"},
        {"real 0", Json::Value(0.0), "0", "0", "0", "error", "false"},
        {"real 2^31", Json::Value(2147483648.0), "error", "2147483648", "2147483648", "error", "true"},
        {"real 2^32", Json::Value(4294967296.0), "error", "error", "4294967296", "error", "true"},
        {"string", Json::Value("abc"), "error", "error", "error", "abc", "true"},
        {"string false", Json::Value("false"), "error", "error", "error", "false", "true"},
        {"empty string", Json::Value(""), "error", "error", "error", "", "false"},
        {"numeric string", Json::Value("5"), "error", "error", "error", "5", "true"},
        {"empty array", Json::Value(Json::arrayValue), "error", "error", "error", "error", "false"},
        {"array", parseJson("[0]"), "error", "error", "error", "error", "true"},
        {"empty object", Json::Value(Json::objectValue), "error", "error", "error", "error", "false"},
        {"object", parseJson("{\"a\":0}"), "error", "error", "error", "error", "true"},
    };
    for (const ConversionCase& c : cases) {
        // Names the row in any failure, since the five expectations below look alike for every
        // row.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(outcome(json::asInt, c.value), c.asInt);
        EXPECT_EQ(outcome(json::asUInt, c.value), c.asUInt);
        EXPECT_EQ(outcome(json::asDouble, c.value), c.asDouble);
        EXPECT_EQ(outcome(json::asString, c.value), c.asString);
        EXPECT_EQ(outcome(json::asBool, c.value), c.asBool);
    }
    // asFloat is checked on its own: 0.1 as a double differs from 0.1f, so this equality holds
    // only if the reader narrows to float.
    EXPECT_EQ(json::asFloat(Json::Value(0.1)), 0.1f);
}

TEST(JsonHelperTest, NullPassesObjectAndArrayTests) {
    // A null value passes both the object and the array test, so an absent field reads like an
    // empty container. The number 0 is not empty, so isEmpty is not a falsy test.
    EXPECT_TRUE(json::isObject(Json::Value()));
    EXPECT_TRUE(json::isArray(Json::Value()));
    EXPECT_TRUE(json::isObject(Json::Value(Json::objectValue)));
    EXPECT_FALSE(json::isObject(Json::Value(Json::arrayValue)));
    EXPECT_FALSE(json::isArray(Json::Value(Json::objectValue)));
    EXPECT_FALSE(json::isObject(Json::Value(1)));
    EXPECT_FALSE(json::isArray(Json::Value("x")));
    EXPECT_TRUE(json::isEmpty(Json::Value()));
    EXPECT_TRUE(json::isEmpty(Json::Value(Json::arrayValue)));
    EXPECT_FALSE(json::isEmpty(Json::Value(0)));
}

TEST(JsonHelperTest, MemberAndElementAccessFailWithRuntimeErrorOnWrongKinds) {
    const Json::Value object = parseJson("{\"a\":1,\"b\":[10,20]}");
    EXPECT_EQ(json::member(object, "a").asInt(), 1);
    // A missing name, a null parent or an index past the end gives null rather than throwing. Only
    // the wrong kind of parent throws, as the misuse list below checks.
    EXPECT_TRUE(json::member(object, "missing").isNull());
    EXPECT_TRUE(json::member(Json::Value(), "a").isNull());
    EXPECT_EQ(json::member(object, std::string("b")).size(), 2u);
    EXPECT_EQ(json::element(json::member(object, "b"), 1).asInt(), 20);
    EXPECT_TRUE(json::element(json::member(object, "b"), 2).isNull());
    EXPECT_TRUE(json::element(Json::Value(), 0).isNull());
    EXPECT_TRUE(json::hasMember(object, "a"));
    EXPECT_FALSE(json::hasMember(object, "c"));
    EXPECT_FALSE(json::hasMember(Json::Value(), "a"));
    EXPECT_EQ(json::memberNames(object), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(json::memberNames(Json::Value()).empty());
    // size of a scalar is 0 rather than an error, unlike member and element.
    EXPECT_EQ(json::size(Json::Value(5)), 0u);

    // Each lambda applies an accessor to a parent of the wrong kind: a name lookup on a number,
    // array, string or boolean, and an index on an object or number.
    const std::function<void()> misuses[] = {
        [&] { json::member(Json::Value(5), "a"); },
        [&] { json::member(parseJson("[1]"), "a"); },
        [&] { json::member(Json::Value("s"), std::string("a")); },
        [&] { json::hasMember(Json::Value(Json::arrayValue), "a"); },
        [&] { json::memberNames(Json::Value(true)); },
        [&] { json::element(object, 0); },
        [&] { json::element(Json::Value(3), 0); },
    };
    // An indexed loop so that SCOPED_TRACE can report which misuse failed to throw.
    for (std::size_t i = 0; i < sizeof(misuses) / sizeof(misuses[0]); ++i) {
        SCOPED_TRACE(i);
        EXPECT_THROW(misuses[i](), std::runtime_error);
    }
}

TEST(JsonHelperTest, CompactTextEndsWithLineFeedAndKeepsBytes) {
    Json::Value request;
    request["request_id"] = 65536;
    request["command"] = "getlocation";
    request["args"] = Json::Value();
    // Members come out sorted by name (args, command, request_id), not in the order they were set.
    // A null member is written as null, and the text ends with one line feed.
    EXPECT_EQ(json::writeCompact(request),
              "{\"args\":null,\"command\":\"getlocation\",\"request_id\":65536}\n");

    // GBK text and a stray 0xFF byte travel untouched; control characters, quote and backslash are
    // escaped, the slash is not.
    const std::string raw("\xC4\xE3\xBA\xC3\xFF\x01\"\\/\n", 10);
    const std::string text = json::writeCompact(Json::Value(raw));
    EXPECT_EQ(text, std::string("\"\xC4\xE3\xBA\xC3\xFF\\u0001\\\"\\\\/\\n\"\n"));
    // Parsing the text back must give the same 10 bytes, so the escaping loses nothing.
    EXPECT_EQ(parseJson(text).asString(), raw);

    // The length argument keeps the embedded NUL; from the literal alone the string would stop
    // after "a".
    const std::string withNul("a\0b", 3);
    EXPECT_EQ(parseJson(json::writeCompact(Json::Value(withNul))).asString(), withNul);

    EXPECT_EQ(json::writeCompact(parseJson("[1,[2,[]],{},{\"k\":[true,null]}]")),
              "[1,[2,[]],{},{\"k\":[true,null]}]\n");
    // Reals use 17 significant digits, so 0.1 is written as 0.10000000000000001 and reads back as
    // the same double. A whole real keeps ".0", so it still reads as a real and not an int.
    EXPECT_EQ(json::writeCompact(Json::Value(0.1)), "0.10000000000000001\n");
    EXPECT_EQ(json::writeCompact(Json::Value(2.0)), "2.0\n");
    EXPECT_EQ(json::writeCompact(Json::Value()), "null\n");

    const std::string styled = json::writeStyled(parseJson("{\"a\":[1,2],\"s\":\"\xC4\xE3\"}"));
    // The first line feed comes before the last byte, so the styled text spans several lines. Its
    // high bytes stay raw, and parsing it back gives the same compact form.
    EXPECT_NE(styled.find('\n'), styled.size() - 1);
    EXPECT_NE(styled.find("\xC4\xE3"), std::string::npos);
    EXPECT_EQ(json::writeCompact(parseJson(styled)), "{\"a\":[1,2],\"s\":\"\xC4\xE3\"}\n");
}

TEST(JsonHelperTest, LongTextIsWrittenWholeAndInOrder) {
    // Small tokens and strings larger than the writer's staging room, in turn, so that pieces that
    // fit, pieces that don't and the final flush all come out in order.
    Json::Value doc(Json::arrayValue);
    std::string expected = "[";
    // Six of the 3000 strings are long: those at i = 7, 507, …, 2507. For example, i = 507 gives
    // 5507 bytes of 'n'. All the others are 3 bytes, with the letter cycling through 'a' + i % 26.
    for (int i = 0; i < 3000; ++i) {
        const std::string big(i % 500 == 7 ? 5000 + i : 3, static_cast<char>('a' + i % 26));
        doc.append(i);
        doc.append(big);
        // No comma follows the last element (i + 1 < 3000 is false only for i = 2999), matching
        // the compact writer.
        expected += std::to_string(i) + ",\"" + big + "\"" + (i + 1 < 3000 ? "," : "");
    }
    expected += "]\n";
    EXPECT_EQ(json::writeCompact(doc), expected);
    const std::string styled = json::writeStyled(doc);
    // Styled output is checked only by a round trip, since its whitespace layout is not pinned
    // down here.
    EXPECT_EQ(json::writeCompact(parseJson(styled)), expected);
}

// The library's own compact writer, with the settings the wire uses.
std::string libraryCompact(const Json::Value& value) {
    // No indentation, no comments, raw UTF-8 and 17 significant digits: the same choices the
    // compact expectations above show.
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["commentStyle"] = "None";
    builder["emitUTF8"] = true;
    builder["precision"] = 17;
    builder["precisionType"] = "significant";
    std::ostringstream out;
    // newStreamWriter returns a heap object the caller owns, so the unique_ptr deletes it right
    // after this one write.
    std::unique_ptr<Json::StreamWriter>(builder.newStreamWriter())->write(value, &out);
    // The line feed is added because writeCompact's text ends with one.
    return out.str() + "\n";
}

// Past depth 4 only cases 0 to 5 can come up, all scalars, so the recursion ends. Below that,
// cases 7 and 8 both build objects, making objects twice as likely as arrays.
Json::Value randomValue(std::mt19937& rng, int depth) {
    const auto text = [&rng] {
        // Lengths run from 0 to 39 bytes, so empty strings and names occur too.
        std::string s(rng() % 40, ' ');
        // Every byte value turns up: quotes, backslashes, controls, NUL, UTF-8 and stray high bytes.
        for (char& c : s) c = static_cast<char>(rng() % 3 == 0 ? rng() % 0x28 : rng() % 256);
        return s;
    };
    // Signed zero, a subnormal, very large values, infinities and NaN, so both writers must agree
    // on all of them. Case 4 may scale each by 7.5: 1e300 gives 7.5e300, still finite, and 0.1
    // gives 0.75.
    const double reals[] = {0.0,
                            -0.0,
                            0.1,
                            2.0,
                            -1e-310,
                            1e300,
                            123456789.125,
                            1.0 / 3,
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN()};
    switch (depth > 4 ? rng() % 6 : rng() % 9) {
        case 0:
            return Json::Value();
        case 1:
            return Json::Value(rng() % 2 == 0);
        case 2:
            // A third of the time this is the Int64 minimum. Otherwise 32 random bits are read as
            // signed, so about half the values are negative.
            return Json::Value(static_cast<Json::Int64>(
                rng() % 3 == 0 ? std::numeric_limits<Json::Int64>::min() : static_cast<std::int32_t>(rng())));
        case 3:
            // The UInt64 maximum lies beyond Int64, so it must be written as unsigned.
            return Json::Value(rng() % 3 == 0 ? std::numeric_limits<Json::UInt64>::max()
                                              : static_cast<Json::UInt64>(rng()));
        case 4:
            return Json::Value(reals[rng() % (sizeof reals / sizeof reals[0])] * (rng() % 2 == 0 ? 1 : 7.5));
        case 5:
            return Json::Value(text());
        case 6: {
            Json::Value array(Json::arrayValue);
            const unsigned n = rng() % 6;
            for (unsigned i = 0; i < n; ++i) array.append(randomValue(rng, depth + 1));
            // Writing past the end grows the array. For example, n = 3 gives elements 0 to 2,
            // nulls at 3 and 4, and 1 at index 5.
            if (rng() % 5 == 0) array[n + 2] = 1;  // a gap reads as nulls
            return array;
        }
        default: {
            Json::Value object(Json::objectValue);
            const unsigned n = rng() % 6;
            // Random names can repeat; a later assignment then replaces the earlier member, so the
            // object may hold fewer than n members.
            for (unsigned i = 0; i < n; ++i) object[text()] = randomValue(rng, depth + 1);
            return object;
        }
    }
}

TEST(JsonHelperTest, CompactTextIsTheLibraryWritersByteForByte) {
    // The fixed seed makes the 3000 trees the same on every run, so a failure reproduces. ASSERT
    // stops at the first mismatch and streams its index.
    std::mt19937 rng(11);
    for (int i = 0; i < 3000; ++i) {
        const Json::Value value = randomValue(rng, 0);
        const std::string expected = libraryCompact(value);
        ASSERT_EQ(json::writeCompact(value), expected) << i;
    }
    // A string past the faulted-in growth threshold, with escapes at its ends.
    const std::string big = "\"" + std::string(3u << 20, 'x') + "\x01\\";
    EXPECT_EQ(json::writeCompact(Json::Value(big)), libraryCompact(Json::Value(big)));
}

// The library's own reader, with the settings of json::parse.
bool libraryParse(const std::string& text, Json::Value& out, std::string& errors) {
    // The reader comes from json::detail, so it carries exactly the settings json::parse uses and
    // any difference lies in the helper's own handling.
    const std::unique_ptr<Json::CharReader> reader = json::detail::makeLibraryReader();
    return reader->parse(text.data(), text.data() + text.size(), &out, &errors);
}

// Same values, and the same places in the text (the library records where each value lies).
void expectSameTree(const Json::Value& ours, const Json::Value& library, const std::string& path) {
    SCOPED_TRACE(path);
    // ASSERT ends this level at the first unequal value. Offsets are then compared at every level
    // of the walk, not just at the root.
    ASSERT_EQ(ours, library);
    EXPECT_EQ(ours.getOffsetStart(), library.getOffsetStart());
    EXPECT_EQ(ours.getOffsetLimit(), library.getOffsetLimit());
    if (library.isArray()) {
        for (Json::ArrayIndex i = 0; i < library.size(); ++i)
            expectSameTree(ours[i], library[i], path + "/" + std::to_string(i));
    } else if (library.isObject()) {
        for (const std::string& name : library.getMemberNames())
            expectSameTree(ours[name], library[name], path + "/" + name.substr(0, 8));
    }
}

TEST(JsonHelperTest, LongStringsParseAsTheLibraryParsesThem) {
    // Long strings are taken out of the text before the library sees it; wherever they stand
    // (values, names, inside comments, with escapes, at the ends of broken texts) the result, the
    // recorded places and the error messages must be the library's own.
    const std::string a(5000, 'A');
    const std::string b(9000, 'b');
    // A string made only of slashes, which must not be taken as the start of a comment.
    const std::string slashes(6000, '/');
    // The rows include broken texts, duplicate names, strings inside comments, and a pair of
    // strings of 4095 and 4096 bytes at the default length's edge. For each row, whatever the
    // library does is the expectation.
    const std::string texts[] = {
        "\"" + a + "\"",
        "{\"map\":\"" + a + "\",\"n\":1,\"more\":[\"" + b + "\", \"" + a + "\" ,2]}",
        "{\"" + a + "\":\"" + b + "\"}",
        "{\"" + a + "\"  :  1, \"k\" : \"" + b + "\"\n}",
        "[\"" + a + "\" /* after */, \"" + b + "\" // line\n]",
        "/* \"" + a + "\" */ [\"" + b + "\"]",
        "// \"" + a + "\n[\"" + b + "\"]",
        "[\"" + a + "\\n" + b + "\", \"" + slashes + "\"]",
        "[\"" + a + "\\\"" + b + "\"]",
        "{\"dup\":\"" + a + "\",\"dup\":\"" + b + "\"}",
        "{\"dup\":\"" + a + "\",\"dup\":\"\"}",
        "[\"" + a + "\", 1/2]",
        "[\"" + a + "\", tru]",
        "[\"" + a + "\",]",
        "[\"" + a + "\"] extra",
        "[\"" + a + "\"] /* trailing */",
        "[\"" + a + "\", \"" + b,
        "[\"" + a + "\", \"x\\",
        "[\"" + a + "\"] /*/",
        "{\"a\":\"" + a + "\"}\n\n{",
        "[\"" + std::string(4095, 'c') + "\", \"" + std::string(4096, 'd') + "\"]",
        "{\"k\" /* c */ : \"v\", \"s\":\"\\u00e9\", \"e\":\"\"}",
        "[\"a\" // c \"\r\"b\"]",
    };
    // Each text with the default length, then with every string lifted.
    for (std::size_t i = 0; i < 2 * (sizeof texts / sizeof texts[0]); ++i) {
        SCOPED_TRACE(i);
        // i runs over the table twice. The first pass uses length 4096 and the second uses 1, and
        // i % count picks the same text in both passes.
        json::detail::setLongStringLength(i < sizeof texts / sizeof texts[0] ? 4096 : 1);
        Json::Value ours;
        Json::Value library;
        std::string ourError;
        std::string libraryError;
        const std::string& text = texts[i % (sizeof texts / sizeof texts[0])];
        const bool ok = json::parse(text, ours, &ourError);
        // ASSERT, so trees and errors are compared only when both parsers agree on success.
        ASSERT_EQ(ok, libraryParse(text, library, libraryError));
        if (ok) {
            expectSameTree(ours, library, "");
        } else {
            EXPECT_EQ(ourError, libraryError);
            // A failed parse must leave the output null, not a partly built tree.
            EXPECT_TRUE(ours.isNull());
        }
    }
    json::detail::setLongStringLength(4096);
}

TEST(JsonHelperTest, ParseNeverThrowsAndRejectsBadInput) {
    struct Case {
        const char* name;
        std::string text;
        bool ok;
    };
    // Empty or blank text fails, and so do 100000 open brackets and 5000 nested objects. Each must
    // come back as false with a message, not as an exception.
    const Case cases[] = {
        {"scalar root", "42", true},
        {"string root", "\"x\"", true},
        {"comments", "// note\n{\"a\": /* inline */ 1}", true},
        {"empty", "", false},
        {"blank", "   ", false},
        {"truncated object", "{\"a\":", false},
        {"trailing comma", "[1,2,]", false},
        {"single quotes", "{'a':1}", false},
        {"bare word", "nope", false},
        {"unterminated string", "\"abc", false},
        {"deep nesting", std::string(100000, '['), false},
        {"deep objects",
         [] {
             std::string s;
             for (int i = 0; i < 5000; ++i) s += "{\"a\":";
             return s;
         }(),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The output starts as 7, so a failure is seen to reset it to null rather than leave it
        // untouched.
        Json::Value out(7);
        std::string error;
        bool ok = false;
        EXPECT_NO_THROW(ok = json::parse(c.text, out, &error));
        EXPECT_EQ(ok, c.ok);
        if (!ok) {
            EXPECT_TRUE(out.isNull());
            EXPECT_FALSE(error.empty());
        }
    }
    Json::Value out;
    const char bytes[] = "{\"a\":1}garbage";
    // This overload reads only the 7 bytes of {"a":1}, so the "garbage" that follows is never
    // seen.
    ASSERT_TRUE(json::parse(bytes, bytes + 7, out));
    EXPECT_EQ(out["a"].asInt(), 1);
}

TEST(JsonHelperTest, TextAfterTheValueIsRefusedExceptBlanksCommentsAndZeroPadding) {
    using namespace std::string_literals;
    struct Case {
        const char* name;
        std::string text;
        bool ok;
    };
    const Case cases[] = {
        {"wire reply's line feed", "{\"a\":1}\n", true},
        {"blanks", "{\"a\":1} \t\r\n", true},
        {"comment", "{\"a\":1} // end\n", true},
        {"zero padding", "{\"a\":1}\0\0\0"s, true},
        {"line feed then zero padding", "{\"a\":1}\n\0\0"s, true},
        {"escaped zero in a string", "{\"a\":\"x\\u0000y\"}", true},
        {"brackets after an object", "{\"a\": 1} ]]] not JSON", false},
        {"word after a number", "5 x", false},
        {"second value", "{\"a\":1}{\"b\":2}", false},
        {"extra closing bracket", "[1]]", false},
        {"bytes after a zero byte", "{\"a\":1}\0junk"s, false},
        {"raw zero byte in a string", "{\"a\":\"x\0y\"}"s, false},
        {"zero padding only", "\0\0"s, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json::Value out(7);
        std::string error;
        // The parser's message is streamed, so an unexpected refusal shows why.
        EXPECT_EQ(c.ok, json::parse(c.text, out, &error)) << error;
        if (c.ok) {
            EXPECT_TRUE(out.isObject());
        } else {
            EXPECT_TRUE(out.isNull());
            EXPECT_FALSE(error.empty());
        }
    }
}

// The wire's reader takes the first value of a message and ignores what follows it; documents
// (parse) stay whole-text only.
TEST(JsonHelperTest, FirstValueParseIgnoresWhatFollowsAWholeValue) {
    using namespace std::string_literals;
    struct Case {
        const char* name;
        std::string text;
        const char* expected;  // compact text of the value read; nullptr: refused
    };
    const Case cases[] = {
        {"whole text", "{\"a\":1}\n", "{\"a\":1}"},
        {"one stray byte", "{\"a\":1}x", "{\"a\":1}"},
        {"extra closing brace", "{\"a\":1}}", "{\"a\":1}"},
        {"second value", "{\"a\":1}{\"b\":2}", "{\"a\":1}"},
        {"bytes after a zero byte", "{\"a\":1}\0junk"s, "{\"a\":1}"},
        {"brackets inside strings", "{\"a\":\"}]\\\"{\"}]", "{\"a\":\"}]\\\"{\"}"},
        {"comment before the value", "/* { */ [1,[2]] ]", "[1,[2]]"},
        {"line comment inside", "{\"a\": // }\n 1}x", "{\"a\":1}"},
        {"number at the root", "-1.5e3 x", "-1500.0"},
        {"string at the root", "\"s\"x", "\"s\""},
        {"value not closed", "{\"a\":1", nullptr},
        {"bad value before the extra", "{\"a\":}x", nullptr},
        {"garbage first", "x{\"a\":1}", nullptr},
        {"nothing", "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json::Value out(7);
        const bool ok = json::parseFirst(c.text.data(), c.text.data() + c.text.size(), out);
        if (c.expected == nullptr) {
            EXPECT_FALSE(ok);
            EXPECT_TRUE(out.isNull());
        } else {
            ASSERT_TRUE(ok);
            // The expected texts are written without the line feed that writeCompact appends, so
            // one is added here.
            EXPECT_EQ(std::string(c.expected) + "\n", json::writeCompact(out));
        }
    }
}

// A long string member taken out of the value must be exactly the one parseFirst reads there, the rest of
// the value (offsets too) must be parseFirst's, and the pieces handed on as consumed must be that string's
// bytes, in order, each once: a piece given back too early or outside it would lose bytes still read.
TEST(JsonHelperTest, TakenLongStringIsTheMemberParseFirstReadsAndItsPiecesAreItsOwnBytes) {
    // 3u << 20 is 3145728 bytes, long enough to be handed on in more than one consumed piece.
    const std::string a(3u << 20, 'a');  // several pieces
    const std::string b(5000, 'b');
    struct Case {
        const char* name;
        std::string text;
        bool taken;
    };
    // In these rows a string is taken only when it is the last value of the top-level "result"
    // member, long enough and free of escapes. A refused text takes nothing and gives parseFirst's
    // error.
    const Case cases[] = {
        {"result alone", "{\"request_id\":1,\"result\":\"" + a + "\"}", true},
        {"beside other long strings", "{\"x\":\"" + b + "\",\"result\":\"" + a + "\",\"y\":[\"" + b + "\"]}",
         true},
        {"bytes after the value", "{\"result\":\"" + b + "\"}\n}garbage", true},
        {"given twice, the last wins", "{\"result\":\"" + a + "\",\"result\":\"" + b + "\"}", true},
        {"given twice, a short one last", "{\"result\":\"" + b + "\",\"result\":\"s\"}", false},
        {"escapes", "{\"result\":\"" + b + "\\n\"}", false},
        {"short", "{\"result\":\"" + std::string(100, 'c') + "\",\"pad\":\"" + b + "\"}", false},
        {"nested", "{\"result\":{\"result\":\"" + b + "\"}}", false},
        {"other key", "{\"results\":\"" + b + "\"}", false},
        {"root string", "\"" + b + "\"", false},
        {"refused", "{\"result\":\"" + b + "\" 1}", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const char* begin = c.text.data();
        const char* end = begin + c.text.size();
        Json::Value expected;
        std::string expectedError;
        const bool expectedOk = json::parseFirst(begin, end, expected, &expectedError);
        Json::Value out;
        std::string error;
        json::TakenString taken;
        // Preset to "stale", so the untaken case shows the text is cleared to "".
        taken.text = "stale";
        const char* first = nullptr;
        const char* next = nullptr;  // where the next consumed piece must start
        const char* last = nullptr;
        // Every piece must start where the previous one ended and must not be empty. first and
        // last record the span the pieces cover together.
        taken.consumed = [&](const char* from, const char* to) {
            if (first == nullptr) first = next = from;
            EXPECT_EQ(next, from);
            EXPECT_LT(from, to);
            next = last = to;
        };
        // The result and error text must be parseFirst's for the same bytes.
        ASSERT_EQ(expectedOk, json::parseFirstTakingLongString(begin, end, "result", out, taken, &error));
        EXPECT_EQ(expectedError, error);
        ASSERT_EQ(c.taken, taken.taken);
        if (!c.taken) {
            EXPECT_EQ("", taken.text);
            EXPECT_EQ(nullptr, next);
            if (expectedOk) expectSameTree(out, expected, "");
            continue;
        }
        // The taken member stays in the tree as an empty string.
        EXPECT_EQ(Json::Value(""), out["result"]);
        const std::string& text = expected["result"].asString();
        EXPECT_TRUE(text == taken.text) << "length " << taken.text.size();
        // The pieces cover the string's bytes in the input, and nothing else.
        const char* content = std::search(begin, end, text.data(), text.data() + text.size());
        EXPECT_EQ(content, first);
        EXPECT_EQ(content + text.size(), last);
        // The string is put back with the placeholder's offsets, and the tree must then equal
        // parseFirst's, offsets included.
        Json::Value restored = out;
        restored["result"] = taken.text;
        restored["result"].setOffsetStart(out["result"].getOffsetStart());
        restored["result"].setOffsetLimit(out["result"].getOffsetLimit());
        expectSameTree(restored, expected, "");
    }
}

// The readers scan the caller's bytes for quotes, escapes, comments and brackets. A text cut off inside
// any of them (a backslash, a "/*", a GBK or UTF-8 sequence at the very end) must be read within its
// bytes: each prefix of each text lies in a heap block of exactly its size, so under ASan a read one
// byte past the end fails.
TEST(JsonHelperTest, TextCutOffAnywhereIsReadWithinItsBytes) {
    const std::string pad(40, 'p');  // beyond one 16-byte block, so the block scans run too
    const std::string texts[] = {
        "{\"request_id\":1,\"result\":\"" + pad + "\\\"\\u00e9\xd6\xd0\xce\xc4\"}",
        "{\"result\":\"" + pad + "\xd6\",\"n\":\"\xc3\xa9\xe2\x82\xac\"} /* c */ // d\n",
        "[\"" + pad + "\\\\\", -1.5e3, true, null, {\"a\\\"\":[]}]" + std::string(2, '\0'),
        // Bare values: a string cut right after a backslash or inside a \u escape, numbers, literals.
        "\"" + pad + "\\\"\\\\\\u00e9\\n\"",
        " -12.5e+3 ",
        "true",
        "false",
        "null",
    };
    // Both lengths, so the scans run with long strings taken out and with nearly every string
    // taken out.
    for (std::size_t lifted : {std::size_t(4096), std::size_t(1)}) {
        json::detail::setLongStringLength(lifted);
        for (const std::string& text : texts) {
            for (std::size_t n = 0; n <= text.size(); ++n) {
                SCOPED_TRACE(std::to_string(lifted) + ": " + text.substr(0, n));
                // Each prefix, even the empty one, gets a block of exactly n bytes, so there is no
                // slack past end.
                const std::unique_ptr<char[]> bytes(new char[n]);
                std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n), bytes.get());
                const char* begin = bytes.get();
                const char* end = begin + n;
                Json::Value out;
                // Results of parse and the taking call are not checked here; only reading within
                // the bytes matters. Only parseFirst on a whole text has a required result.
                json::parse(begin, end, out);
                const bool first = json::parseFirst(begin, end, out);
                if (n == text.size()) {
                    EXPECT_TRUE(first);
                }
                json::TakenString taken;
                json::parseFirstTakingLongString(begin, end, "result", out, taken);
            }
        }
    }
    json::detail::setLongStringLength(4096);
}
