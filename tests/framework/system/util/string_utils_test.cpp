/*
 * Checks the string helpers: searching, replacing, splitting and joining, trimming, ASCII case
 * change, hex conversion, number formatting and parsing, and conversion between GBK, UTF-8,
 * UTF-16, wide strings and the code page the environment names. Most tests keep their cases in a
 * table and check them in a loop under SCOPED_TRACE, so a failure names its case. Two tests change
 * process-wide state. One switches the C locale to a decimal-comma locale and restores the saved
 * name afterwards. The other clears the locale environment variables through ScopedEnv and puts
 * them back when it ends. The GBK sample table is shared by the encoding tests and the environment
 * test.
 */
#include "kiro/system/util/string_utils.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace kiro::system::util;
using Parts = std::vector<std::string>;

// The two calls treat an empty needle differently: indexOf reports -1 while contains reports true.
// In "aaab" the match tried at 0 breaks at the third character, so the first full "aab" begins at
// 1.
TEST(StringSearch, IndexOfAndContains) {
    EXPECT_EQ(indexOf("aaab", std::string("aab")), 1);
    EXPECT_EQ(indexOf("ab", std::string("abc")), -1);
    EXPECT_EQ(indexOf("abc", std::string("")), -1);
    EXPECT_TRUE(contains("abc", std::string("")));
    // The start position is inclusive and counted from the beginning. Starting at 2 skips the "bc"
    // at 1 and finds the one at 4. A start past the end gives -1.
    EXPECT_EQ(indexOf("abcabc", std::string("bc"), 2), 4);
    EXPECT_EQ(indexOf("abcabc", std::string("bc"), 99), -1);
    EXPECT_EQ(indexOf("abcabc", std::string("c"), 3), 5);
    EXPECT_EQ(indexOf("abc", 'z'), -1);
    EXPECT_TRUE(startsWith("kiro.system.util", std::string("kiro.")));
    // Every text starts with the empty string, but an empty text starts with no character.
    EXPECT_TRUE(startsWith("x", std::string()));
    EXPECT_FALSE(startsWith("", 'x'));
    EXPECT_FALSE(endsWith("a", std::string("ba")));
    EXPECT_TRUE(endsWith("ab", 'b'));
}

TEST(StringBuild, ReplaceAndRemove) {
    struct Case {
        std::string got, want;
    };
    // Matches are taken left to right without overlap. In "aaa" the pattern "aa" matches at 0 and
    // the last "a" stays, giving "ba". An empty pattern, or one longer than the text, leaves the
    // text as it was. In "--a----b" the four dashes count as two separate matches of "--".
    const Case cases[] = {
        {replaceAll("abab", std::string("ab"), std::string("x")), "xx"},
        {replaceAll("aaa", std::string("aa"), std::string("b")), "ba"},
        {replaceAll("abc", std::string(""), std::string("x")), "abc"},
        {replaceAll("ab", std::string("abc"), std::string("x")), "ab"},
        {replaceAll("a.b", '.', std::string("")), "ab"},
        {replaceAll("a.b", '.', std::string("::")), "a::b"},
        {replaceAll("a.b.", '.', '/'), "a/b/"},
        {removeAll("a-b-c", '-'), "abc"},
        {removeAll("xaxbx", std::string("x")), "ab"},
        {removeAll("--a----b", std::string("--")), "ab"},
    };
    for (std::size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cases[i].got, cases[i].want);
    }
}

TEST(StringBuild, Split) {
    struct Case {
        const char* text;
        int maxParts;
        bool merge;
        Parts want;
    };
    // maxParts 0 sets no limit. With 2, the last part keeps the rest of the text with its
    // separators, and 1 returns the text whole. A trailing separator adds no empty part, and an
    // empty text gives no parts. Merging collapses runs of separators, yet a leading run still
    // gives one empty first part: ",,a" becomes {"", "a"}.
    const Case cases[] = {
        {"a,,b", 0, false, {"a", "", "b"}}, {"a,,b", 0, true, {"a", "b"}},
        {"a,b,c", 2, false, {"a", "b,c"}},  {"a,b,c", 1, false, {"a,b,c"}},
        {"a,b,", 0, false, {"a", "b"}},     {",,a", 0, true, {"", "a"}},
        {",,a", 0, false, {"", "", "a"}},   {"", 0, false, {}},
        {"abc", 0, false, {"abc"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " max " + std::to_string(c.maxParts) + (c.merge ? " merged" : ""));
        EXPECT_EQ(split(c.text, ',', c.maxParts, c.merge), c.want);
    }
    // Each part is trimmed of its spaces and tabs after the split on ';'.
    EXPECT_EQ(splitAndTrim(" a ; b\t;c ", ';'), (Parts{"a", "b", "c"}));
}

TEST(StringBuild, JoinRepeatTrimCase) {
    EXPECT_EQ(join({"a", "b", "c"}, std::string(", ")), "a, b, c");
    EXPECT_EQ(join({}, std::string(", ")), "");
    EXPECT_EQ(join({"x"}, ','), "x");
    // The separator goes only between parts, so three empty parts give two separators.
    EXPECT_EQ(join({"", "", ""}, std::string("--")), "----");
    EXPECT_EQ(join({"a", "b"}), "ab");
    // joinedLength adds the part sizes and one separator between each pair: 2 + 1 + 3 = 6. No
    // parts give 0.
    EXPECT_EQ(joinedLength({"ab", "c"}, 3), 6u);
    EXPECT_EQ(joinedLength({}, 3), 0u);

    EXPECT_EQ(repeat("ab", 3), "ababab");
    // In the count-first form, a negative count gives an empty result.
    EXPECT_EQ(repeat(-1, "ab"), "");
    EXPECT_EQ(repeat("x", 100000).size(), 100000u);  // no recursion depth issue

    EXPECT_EQ(trim("  a b \t\n"), "a b");
    // Vertical tab and form feed are trimmed too, along with space, tab, CR and LF.
    EXPECT_EQ(trimLeft("\v\f x "), "x ");
    EXPECT_EQ(trimRight(" x \r"), " x");
    // An empty text counts as blank.
    EXPECT_TRUE(isBlank(""));
    EXPECT_TRUE(isBlank(" \t\r\n"));
    EXPECT_FALSE(isBlank(" a"));
    // Only ASCII letters change; GBK/UTF-8 bytes stay as they are.
    EXPECT_EQ(toUpper("ab\xD6\xD0z1"), "AB\xD6\xD0Z1");
    EXPECT_EQ(toLower("AB\xC4\xE3Z"), "ab\xC4\xE3z");
}

TEST(StringHex, Conversions) {
    // Hex digits are accepted in either case. An odd length, or any non-hex digit, gives an empty
    // result rather than a partial one, even after a valid pair as in "0g".
    EXPECT_EQ(hexToBinary("0A1f"), std::string("\x0A\x1F"));
    EXPECT_EQ(hexToBinary("abc"), "");
    EXPECT_EQ(hexToBinary("zz"), "");
    EXPECT_EQ(hexToBinary("0g"), "");
    const unsigned char bytes[] = {0xAB, 0x01};
    // The flag picks upper or lower case; a zero length gives an empty string.
    EXPECT_EQ(toHexString(bytes, 2, true), "AB01");
    EXPECT_EQ(toHexString(bytes, 2, false), "ab01");
    EXPECT_EQ(toHexString(bytes, 0, true), "");
    // The input is built with an explicit length so that its zero byte is kept; binaryToHex writes
    // lower case.
    EXPECT_EQ(binaryToHex(std::string("\x00\xff", 2)), "00ff");
    // A round trip keeps zero bytes and bytes with the high bit set.
    EXPECT_EQ(hexToBinary(binaryToHex(std::string("\x00\x80\x7f", 3))), std::string("\x00\x80\x7f", 3));
}

TEST(StringNumbers, Formatting) {
    // Written as -2147483647 - 1 because the literal 2147483648 does not fit in int and would take
    // a wider type. The 64-bit minimum two lines below is written the same way.
    EXPECT_EQ(toString(-2147483647 - 1), "-2147483648");
    EXPECT_EQ(toString(4294967295u), "4294967295");
    EXPECT_EQ(toString(-9223372036854775807LL - 1), "-9223372036854775808");
    EXPECT_EQ(toString(18446744073709551615ULL), "18446744073709551615");
    EXPECT_EQ(toString(std::size_t{7}), "7");
    // Floating values print with six fixed decimals. -0.0000004 rounds to zero but keeps its minus
    // sign, and 0.1f shows no float error at six places.
    EXPECT_EQ(toString(1.5), "1.500000");
    EXPECT_EQ(toString(-0.0000004), "-0.000000");
    EXPECT_EQ(toString(0.1f), "0.100000");
    // 2.5e-7 rounds to zero and, being positive, has no sign.
    EXPECT_EQ(toString(2.5e-7), "0.000000");
    // Far beyond 63 characters: the whole fixed text, not a cut one.
    const std::string big = toString(1e300);
    // The text is a 301-digit integer part, then the point and six decimals: 301 + 7 = 308
    // characters.
    EXPECT_EQ(big.size(), 301u + 7u);
    EXPECT_EQ(big.substr(0, 2), "10");
    EXPECT_EQ(big.substr(big.size() - 7), ".000000");
}

TEST(StringNumbers, Parsing) {
    int i = 42;
    // A failed parse leaves the target as it was, so i keeps 42.
    EXPECT_FALSE(parseNumber("12x", i));
    EXPECT_EQ(i, 42);
    // 4294967297 is 2^32 + 1, so its low 32 bits are 1.
    EXPECT_TRUE(parseNumber("4294967297", i));  // low 32 bits kept
    EXPECT_EQ(i, 1);
    // Leading whitespace is skipped, but trailing whitespace makes the parse fail because the
    // whole text must be consumed.
    EXPECT_TRUE(parseNumber("  -17", i));
    EXPECT_EQ(i, -17);
    EXPECT_FALSE(parseNumber("17 ", i));
    EXPECT_TRUE(parseNumber("", i));  // the C conversion consumes an empty text
    EXPECT_EQ(i, 0);

    long long ll = 0;
    // The base is passed through. 16 reads "ff" as 255, and 0 detects the 0x prefix, so "0x10" is
    // 16.
    EXPECT_TRUE(parseNumber("ff", ll, 16));
    EXPECT_EQ(ll, 255);
    EXPECT_TRUE(parseNumber("0x10", ll, 0));
    EXPECT_EQ(ll, 16);
    EXPECT_TRUE(parseNumber("9223372036854775808", ll));  // clamps like strtoll
    EXPECT_EQ(ll, 9223372036854775807LL);

    unsigned long long ull = 0;
    EXPECT_TRUE(parseNumber("18446744073709551615", ull));
    EXPECT_EQ(ull, 18446744073709551615ULL);

    long l = 0;
    EXPECT_TRUE(parseNumber("-5000000000", l));
    EXPECT_EQ(l, -5000000000L);

    double d = 0;
    EXPECT_TRUE(parseNumber("1.5", d));
    EXPECT_EQ(d, 1.5);
    // A comma is not taken as a decimal point, so "1,5" leaves unread text and fails.
    EXPECT_FALSE(parseNumber("1,5", d));
    float f = 0;
    EXPECT_TRUE(parseNumber("-2.25e1", f));
    EXPECT_EQ(f, -22.5f);
}

// Sets a process locale whose decimal point is a comma: an installed one, else one compiled into
// a temporary directory from the system's locale sources.
bool setCommaLocale() {
    // Installed locales are tried first under their usual names, and the first one setlocale
    // accepts stays set.
    for (const char* n : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"}) {
        if (std::setlocale(LC_ALL, n)) return true;
    }
    // Failing that, a de_DE UTF-8 locale is compiled with localedef into a directory under the
    // build tree. If that command fails, the caller skips the test.
    const std::string dir = std::string(KIRO_BINARY_DIR) + "/string_utils_test_locales";
    const std::string cmd =
        "mkdir -p '" + dir + "' && localedef -i de_DE -f UTF-8 '" + dir + "/de_DE.UTF-8' >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) return false;
    // LOCPATH points the C library's locale lookup at that directory for this one setlocale call
    // only. It is removed right after, so later lookups use the system paths.
    setenv("LOCPATH", dir.c_str(), 1);
    const bool ok = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    unsetenv("LOCPATH");
    return ok;
}

TEST(StringNumbers, IgnoreTheProcessLocale) {
    // The name is copied into a std::string because a later setlocale call may overwrite the
    // string it returned.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    if (!setCommaLocale()) GTEST_SKIP() << "no locale with a decimal comma available";
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    double d = 0;
    // All calls under test run while the comma locale is set. The checks come only after the saved
    // locale is restored.
    const bool parsed = parseNumber("2.5", d);
    const bool commaRejected = !parseNumber("2,5", d);
    // d2 starts at zero, so its value can come only from this parse.
    double d2 = 0;
    parseNumber("2.5", d2);
    const std::string text = toString(2.5);
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_TRUE(parsed);
    EXPECT_TRUE(commaRejected);
    EXPECT_EQ(d2, 2.5);
    EXPECT_EQ(text, "2.500000");
}

// GBK and UTF-8 bytes of common characters, written independently of the converters.
struct GbkSample {
    // Used as the SCOPED_TRACE label.
    const char* name;
    std::string gbk;
    std::string utf8;
    // The same text as code points, one wchar_t for each character.
    std::wstring wide;
};
// The environment test below also uses the first sample, converting it through the system code
// page.
const GbkSample kGbkSamples[] = {
    {"zhongwen", "\xD6\xD0\xCE\xC4", "\xE4\xB8\xAD\xE6\x96\x87", L"\x4E2D\x6587"},
    {"nihao", "\xC4\xE3\xBA\xC3", "\xE4\xBD\xA0\xE5\xA5\xBD", L"\x4F60\x597D"},
    {"jiqiren", "\xBB\xFA\xC6\xF7\xC8\xCB", "\xE6\x9C\xBA\xE5\x99\xA8\xE4\xBA\xBA", L"\x673A\x5668\x4EBA"},
    {"mixed ascii", "map \xB5\xD8\xCD\xBC 1", "map \xE5\x9C\xB0\xE5\x9B\xBE 1", L"map \x5730\x56FE 1"},
};

// out and wide are reused across calls, so the equalities hold only if each converter replaces its
// output rather than appending to it.
TEST(StringEncoding, GbkAndUtf8BothWays) {
    for (const auto& s : kGbkSamples) {
        SCOPED_TRACE(s.name);
        std::string out;
        EXPECT_TRUE(gbkToUtf8(s.gbk, out));
        EXPECT_EQ(out, s.utf8);
        EXPECT_TRUE(utf8ToGbk(s.utf8, out));
        EXPECT_EQ(out, s.gbk);
        std::wstring wide;
        EXPECT_TRUE(codePageToWide("GBK", s.gbk.data(), s.gbk.size(), wide));
        EXPECT_EQ(wide, s.wide);
        EXPECT_TRUE(wideToCodePage("GBK", wide.data(), wide.size(), out));
        EXPECT_EQ(out, s.gbk);
        EXPECT_TRUE(utf8ToWide(s.utf8, wide));
        EXPECT_EQ(wide, s.wide);
        EXPECT_TRUE(wideToUtf8(s.wide, out));
        EXPECT_EQ(out, s.utf8);
    }
}

TEST(StringEncoding, InvalidOrUnmappableCodePageTextFails) {
    // The outputs start non-empty, so the checks show that a failing call clears them.
    std::string out = "stale";
    EXPECT_FALSE(gbkToUtf8("ab\xD6", out));  // lead byte without its trail byte
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(utf8ToGbk("\xF0\x9F\x98\x80", out));  // U+1F600 has no GBK form
    // A 0xFF byte never appears in valid UTF-8.
    EXPECT_FALSE(utf8ToGbk("\xFF", out));
    std::wstring wide = L"stale";
    // An unknown code page name also fails and clears the output.
    EXPECT_FALSE(codePageToWide("NO-SUCH-CODE-PAGE", "a", 1, wide));
    EXPECT_TRUE(wide.empty());
    // A single wchar_t holding a code point above 0xFFFF, which GBK cannot express.
    const wchar_t emoji[] = {0x1F600};
    EXPECT_FALSE(wideToCodePage("GBK", emoji, 1, out));
}

// Clears LC_ALL, LC_CTYPE and LANG for its lifetime and puts each back afterwards. The bool tells
// a variable that was unset apart from one set to an empty value.
class ScopedEnv {
public:
    ScopedEnv() {
        for (const char* n : {"LC_ALL", "LC_CTYPE", "LANG"}) {
            const char* v = std::getenv(n);
            saved_.push_back(v ? std::make_pair(true, std::string(v)) : std::make_pair(false, std::string()));
            unsetenv(n);
        }
    }
    ~ScopedEnv() {
        const char* names[] = {"LC_ALL", "LC_CTYPE", "LANG"};
        // The indexes follow the order in which the constructor saved the names.
        for (std::size_t i = 0; i < 3; ++i) {
            if (saved_[i].first) {
                setenv(names[i], saved_[i].second.c_str(), 1);
            } else {
                unsetenv(names[i]);
            }
        }
    }

private:
    std::vector<std::pair<bool, std::string>> saved_;
};

TEST(StringEncoding, SystemCodePageFollowsTheEnvironment) {
    ScopedEnv env;
    // With all three variables unset, and with LANG=C, the result is UTF-8. Otherwise the part
    // after the dot is taken and cut at '@', and LC_CTYPE wins over LANG.
    EXPECT_EQ(systemCodePage(), "UTF-8");
    setenv("LANG", "C", 1);
    EXPECT_EQ(systemCodePage(), "UTF-8");
    setenv("LANG", "en_US.ISO-8859-1", 1);
    EXPECT_EQ(systemCodePage(), "ISO-8859-1");
    setenv("LC_CTYPE", "zh_CN.GBK@euro", 1);
    EXPECT_EQ(systemCodePage(), "GBK");
    setenv("LC_ALL", "", 1);  // empty values are skipped
    EXPECT_EQ(systemCodePage(), "GBK");

    const std::string gbk = kGbkSamples[0].gbk;
    std::wstring wide;
    // These two convert through the code page the environment names, which is GBK at this point.
    EXPECT_TRUE(multiByteToWide(gbk.data(), gbk.size(), wide));
    EXPECT_EQ(wide, kGbkSamples[0].wide);
    std::string back;
    EXPECT_TRUE(wideToMultiByte(wide.data(), wide.size(), back));
    EXPECT_EQ(back, gbk);

    // A non-empty LC_ALL overrides LC_CTYPE and switches the conversion to UTF-8.
    setenv("LC_ALL", "C.UTF-8", 1);
    EXPECT_TRUE(multiByteToWide("\xE4\xB8\xAD", 3, wide));
    EXPECT_EQ(wide, L"\x4E2D");
}

TEST(StringEncoding, MultiByteToWideEdgeArguments) {
    std::wstring wide = L"stale";
    // A null pointer with a non-zero length fails. A zero length succeeds whatever the pointer.
    // Both leave the output empty.
    EXPECT_FALSE(multiByteToWide(nullptr, 3, wide));
    EXPECT_TRUE(wide.empty());
    wide = L"stale";
    EXPECT_TRUE(multiByteToWide("ignored", 0, wide));
    EXPECT_TRUE(wide.empty());
    std::string text = "stale";
    EXPECT_FALSE(wideToMultiByte(nullptr, 2, text));
    EXPECT_TRUE(text.empty());
}

TEST(StringEncoding, InvalidUtfSequencesAreSkipped) {
    struct Case {
        const char* name;
        std::string utf8;
        std::wstring wide;
    };
    // Each malformed sequence leaves nothing in the output. The characters around it are kept, and
    // the call still returns true.
    const Case cases[] = {
        {"overlong slash",
         "a\xC0\xAF"
         "b",
         L"ab"},
        {"encoded surrogate",
         "a\xED\xA0\x80"
         "b",
         L"ab"},
        {"above U+10FFFF",
         "a\xF4\x90\x80\x80"
         "b",
         L"ab"},
        {"truncated at the end", "a\xE4\xB8", L"a"},
        {"stray continuation",
         "\x80"
         "a",
         L"a"},
        {"four-byte character kept", "\xF0\x9F\x98\x80", std::wstring(1, static_cast<wchar_t>(0x1F600))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::wstring wide;
        EXPECT_TRUE(utf8ToWide(c.utf8, wide));
        EXPECT_EQ(wide, c.wide);
    }
    std::string out;
    // When encoding, a lone high surrogate is dropped the same way.
    const wchar_t lone[] = {L'a', static_cast<wchar_t>(0xD800), L'b'};
    EXPECT_TRUE(wideToUtf8(lone, 3, out));
    EXPECT_EQ(out, "ab");

    std::u16string u16;
    EXPECT_TRUE(utf8ToUtf16("\xF0\x9F\x98\x80\xE4\xB8\xAD", u16));
    // 0x1F600 - 0x10000 = 0xF600. Its high ten bits, 0x3D, give 0xD800 + 0x3D = 0xD83D, and its
    // low ten bits, 0x200, give 0xDC00 + 0x200 = 0xDE00.
    EXPECT_EQ(u16, (std::u16string{0xD83D, 0xDE00, 0x4E2D}));
    EXPECT_TRUE(utf16ToUtf8(std::u16string{u'x', 0xDC00, u'y'}, out));  // unpaired low surrogate
    EXPECT_EQ(out, "xy");
    EXPECT_TRUE(utf16ToUtf8(u16, out));
    EXPECT_EQ(out, "\xF0\x9F\x98\x80\xE4\xB8\xAD");
}

}  // namespace
