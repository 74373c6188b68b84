/*
 * Provides ASCII-only string helpers (tests, searching, building, trimming, splitting, hex and
 * number conversion) plus text encoding conversion between code pages, wide strings and UTF forms.
 * Character classification and case mapping use the local ASCII rules, and number parsing uses a
 * cached "C" locale, so results do not depend on the process locale. Searches report positions as
 * int, with -1 for not found. Code page conversions go through one whole-buffer iconv helper,
 * while UTF-to-UTF conversions use Boost.Locale and drop invalid sequences instead of failing.
 */
#include "kiro/system/util/string_utils.h"

#include <errno.h>
#include <iconv.h>
#include <locale.h>
#include <stdlib.h>

#include <boost/locale/encoding_utf.hpp>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace kiro {
namespace system {
namespace util {

namespace {

// ASCII rules, the same as the C library's in the "C" locale, whatever locale the process set.
inline bool isSpace(char c) {
    // Accepts space and the control range tab through carriage return (tab, newline, vertical tab,
    // form feed, carriage return).
    return c == ' ' || (c >= '\t' && c <= '\r');
}
inline char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
inline char upperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Maps both npos and any position too large for int to -1, so callers see one "not found" value.
int toIndex(std::size_t pos) {
    return (pos == std::string::npos || pos > static_cast<std::size_t>(INT_MAX)) ? -1 : static_cast<int>(pos);
}

// The "C" locale for the *_l conversions, made once.
locale_t cLocale() {
    // Function-local static, so the locale is created once on first use and then shared by every
    // parse.
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

template <class T>
std::string formatInteger(T value) {
    // 32 bytes holds any 64-bit value with its sign (at most 20 characters); to_chars writes no
    // terminator, so the string is built from the range up to r.ptr.
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// One iconv conversion of a whole buffer; false on any invalid, incomplete or unmappable input.
bool iconvConvert(const char* toCode, const char* fromCode, const char* in, std::size_t inBytes,
                  std::string& out) {
    out.clear();
    iconv_t cd = iconv_open(toCode, fromCode);
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    std::unique_ptr<void, int (*)(iconv_t)> guard(cd, iconv_close);
    // First guess of twice the input plus slack; E2BIG below doubles it. Because iconv advances
    // src and srcLeft, the retry resumes where the last call stopped.
    std::string result(inBytes * 2 + 16, '\0');
    char* src = const_cast<char*>(in);  // iconv's interface is not const-correct; it does not write here
    std::size_t srcLeft = inBytes;
    std::size_t used = 0;
    for (;;) {
        char* dst = &result[used];
        std::size_t dstLeft = result.size() - used;
        const std::size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        // Recomputed after every call, including failing ones, because iconv may have written
        // partial output before returning E2BIG.
        used = result.size() - dstLeft;
        if (rc != static_cast<std::size_t>(-1)) {
            // A positive count means characters were converted non-reversibly; treat that as failure.
            if (rc > 0) return false;
            break;
        }
        if (errno != E2BIG) return false;  // EILSEQ or EINVAL
        result.resize(result.size() * 2);
    }
    // Flush any shift state.
    for (;;) {
        char* dst = &result[used];
        std::size_t dstLeft = result.size() - used;
        // Calling iconv with null input emits any closing shift sequence the target encoding
        // needs. It can also hit E2BIG, so it uses the same grow-and-retry loop.
        if (iconv(cd, nullptr, nullptr, &dst, &dstLeft) != static_cast<std::size_t>(-1)) {
            used = result.size() - dstLeft;
            break;
        }
        if (errno != E2BIG) return false;
        result.resize(result.size() * 2);
    }
    result.resize(used);
    // out is only replaced on success, and it was cleared at entry, so on failure the caller sees
    // an empty string.
    out.swap(result);
    return true;
}

}  // namespace

// ---- Text tests ------------------------------------------------------------------------------

bool startsWith(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}
bool startsWith(const std::string& text, char c) {
    return !text.empty() && text.front() == c;
}
bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}
bool endsWith(const std::string& text, char c) {
    return !text.empty() && text.back() == c;
}
bool contains(const std::string& text, const std::string& pattern) {
    // An empty pattern counts as contained, which indexOf alone would not report because it
    // returns -1 for an empty pattern.
    return pattern.empty() || indexOf(text, pattern, 0) >= 0;
}
bool contains(const std::string& text, char c) {
    return text.find(c) != std::string::npos;
}
// Returns true for an empty string, and for one made only of ASCII whitespace.
bool isBlank(const std::string& text) {
    for (char c : text) {
        if (!isSpace(c)) return false;
    }
    return true;
}

// ---- Searching -------------------------------------------------------------------------------

int indexOf(const std::string& text, const std::string& pattern, std::size_t start) {
    // Returns -1 early for an empty pattern, or one longer than the text, before any search; start
    // past the end also gives -1 through find.
    if (text.size() < pattern.size() || pattern.empty()) return -1;
    return toIndex(text.find(pattern, start));
}
int indexOf(const std::string& text, char c, std::size_t start) {
    return toIndex(text.find(c, start));
}

// ---- Building strings ------------------------------------------------------------------------

std::string repeat(const std::string& text, int count) {
    std::string out;
    if (count <= 0) return out;
    // Reserves the final size once; count has already been checked positive, so the cast cannot
    // wrap a negative value.
    out.reserve(text.size() * static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) out += text;
    return out;
}
std::string repeat(int count, const std::string& text) {
    return repeat(text, count);
}

std::size_t joinedLength(const std::vector<std::string>& parts, std::size_t separatorLength) {
    if (parts.empty()) return 0;
    // One separator between each pair of parts. Example: parts "a", "bc", "def" with a 2-byte
    // separator give 2*2 + 6 = 10.
    std::size_t n = separatorLength * (parts.size() - 1);
    for (const auto& p : parts) n += p.size();
    return n;
}

std::string join(const std::vector<std::string>& parts) {
    return join(parts, std::string());
}
std::string join(const std::vector<std::string>& parts, char separator) {
    return join(parts, std::string(1, separator));
}
std::string join(const std::vector<std::string>& parts, const std::string& separator) {
    std::string out;
    out.reserve(joinedLength(parts, separator.size()));
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) out += separator;
        out += parts[i];
    }
    return out;
}

std::string toLower(const std::string& text) {
    std::string out(text);
    for (char& c : out) c = lowerAscii(c);
    return out;
}
std::string toUpper(const std::string& text) {
    std::string out(text);
    for (char& c : out) c = upperAscii(c);
    return out;
}

std::string trimLeft(const std::string& text) {
    std::size_t b = 0;
    while (b < text.size() && isSpace(text[b])) ++b;
    // All-whitespace input leaves b at size, and substr(size) yields an empty string.
    return text.substr(b);
}
std::string trimRight(const std::string& text) {
    std::size_t e = text.size();
    while (e > 0 && isSpace(text[e - 1])) --e;
    return text.substr(0, e);
}
std::string trim(const std::string& text) {
    // Trims the left side first, then the right side of that result, so "  x\t" becomes "x".
    return trimRight(trimLeft(text));
}

std::string replaceAll(const std::string& text, char from, char to) {
    std::string out(text);
    for (char& c : out) {
        if (c == from) c = to;
    }
    return out;
}
std::string replaceAll(const std::string& text, char from, const std::string& to) {
    // A one-character replacement takes the in-place per-character path instead of building a new
    // string.
    if (to.size() == 1) return replaceAll(text, from, to[0]);
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == from) {
            out += to;
        } else {
            out += c;
        }
    }
    return out;
}
std::string replaceAll(const std::string& text, const std::string& from, const std::string& to) {
    // Text shorter than the pattern cannot contain it, so a copy is returned unchanged.
    if (from.empty() || from.size() > text.size()) return text;
    if (from.size() == 1) return replaceAll(text, from[0], to);
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    for (;;) {
        // Matches are found left to right and do not overlap: replacing "aa" with "-" in "aaa"
        // gives "-a", and "XY" with "-" in "aXYbXY" gives "a-b-".
        const std::size_t hit = text.find(from, pos);
        if (hit == std::string::npos) break;
        out.append(text, pos, hit - pos);
        out += to;
        pos = hit + from.size();
    }
    // Appends whatever follows the last match, or the whole text if nothing matched.
    out.append(text, pos, std::string::npos);
    return out;
}
std::string removeAll(const std::string& text, const std::string& pattern) {
    return replaceAll(text, pattern, std::string());
}
std::string removeAll(const std::string& text, char c) {
    std::string out;
    out.reserve(text.size());
    for (char x : text) {
        if (x != c) out += x;
    }
    return out;
}

std::vector<std::string> split(const std::string& text, char delimiter, int maxParts, bool mergeDelimiters) {
    std::vector<std::string> parts;
    std::size_t pos = 0;
    while (pos < text.size()) {
        // Once one slot is left under maxParts, the rest of the text goes in unsplit: "a,b,c" with
        // maxParts 2 gives "a" and "b,c". maxParts 0 or less means no limit.
        if (maxParts > 0 && static_cast<std::size_t>(maxParts) == parts.size() + 1) {
            parts.push_back(text.substr(pos));
            break;
        }
        const std::size_t hit = text.find(delimiter, pos);
        // The loop stops when pos reaches the end, so a trailing delimiter adds no empty last part
        // ("a," gives just "a"). A leading one does add an empty first part (",a" gives "" and
        // "a"), and empty text gives no parts.
        if (hit == std::string::npos) {
            parts.push_back(text.substr(pos));
            break;
        }
        std::size_t next = hit + 1;
        if (mergeDelimiters) {
            while (next < text.size() && text[next] == delimiter) ++next;
        }
        parts.push_back(text.substr(pos, hit - pos));
        pos = next;
    }
    return parts;
}
std::vector<std::string> splitAndTrim(const std::string& text, char delimiter, int maxParts,
                                      bool mergeDelimiters) {
    std::vector<std::string> parts = split(text, delimiter, maxParts, mergeDelimiters);
    // Trimming happens after splitting, so maxParts and mergeDelimiters apply to the raw text.
    for (auto& p : parts) p = trim(p);
    return parts;
}

// ---- Hexadecimal -----------------------------------------------------------------------------

std::string binaryToHex(const std::string& bytes) {
    return toHexString(bytes.data(), bytes.size(), false);
}

std::string toHexString(const void* data, std::size_t len, bool upperCase) {
    static const char kLower[] = "0123456789abcdef";
    static const char kUpper[] = "0123456789ABCDEF";
    const char* digits = upperCase ? kUpper : kLower;
    std::string out;
    // Null data or zero length gives an empty string rather than reading the pointer.
    if (!data || len == 0) return out;
    out.resize(len * 2);
    const auto* in = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < len; ++i) {
        // High nibble first: byte 0xA7 becomes "a7", or "A7" when upperCase is set.
        out[2 * i] = digits[in[i] >> 4];
        out[2 * i + 1] = digits[in[i] & 0x0F];
    }
    return out;
}

std::string hexToBinary(const std::string& hex) {
    std::string out;
    // Odd-length input cannot form whole bytes and yields an empty string, as does any non-hex
    // digit below; so "" is also what a failed decode looks like.
    if (hex.size() % 2 != 0) return out;
    out.resize(hex.size() / 2);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const int hi = hexValue(hex[2 * i]);
        const int lo = hexValue(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return std::string();
        // Example: "1f" gives hi 1 and lo 15, stored as the byte 0x1F.
        out[i] = static_cast<char>(hi << 4 | lo);
    }
    return out;
}

// ---- Numbers ---------------------------------------------------------------------------------

std::string toString(int value) {
    return formatInteger(value);
}
std::string toString(unsigned int value) {
    return formatInteger(value);
}
std::string toString(long value) {
    return formatInteger(value);
}
std::string toString(unsigned long value) {
    return formatInteger(value);
}
std::string toString(long long value) {
    return formatInteger(value);
}
std::string toString(unsigned long long value) {
    return formatInteger(value);
}
std::string toString(double value) {
    // Room for the largest double in fixed notation (309 digits, sign, point, six decimals).
    char buf[400];
    // Fixed notation with six decimals and no locale influence, so 1.5 becomes "1.500000" with a
    // '.' point.
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 6);
    return std::string(buf, r.ptr);
}
std::string toString(float value) {
    return toString(static_cast<double>(value));
}

bool parseNumber(const std::string& text, long long& out, int radix) {
    const char* begin = text.c_str();
    char* end = nullptr;
    out = strtoll_l(begin, &end, radix, cLocale());
    // Succeeds only when strtoll_l consumed every character, so trailing text such as "12x" or a
    // trailing space fails. The radix is passed straight through.
    return end == begin + text.size();
}
bool parseNumber(const std::string& text, unsigned long long& out, int radix) {
    const char* begin = text.c_str();
    char* end = nullptr;
    out = strtoull_l(begin, &end, radix, cLocale());
    return end == begin + text.size();
}
bool parseNumber(const std::string& text, int& out, int radix) {
    long long v = 0;
    if (!parseNumber(text, v, radix)) return false;
    // Parses as long long, then keeps only the low 32 bits of the value.
    out = static_cast<int>(static_cast<std::uint32_t>(static_cast<unsigned long long>(v)));
    return true;
}
bool parseNumber(const std::string& text, long& out, int radix) {
    long long v = 0;
    if (!parseNumber(text, v, radix)) return false;
    out = static_cast<long>(v);
    return true;
}
bool parseNumber(const std::string& text, double& out) {
    const char* begin = text.c_str();
    char* end = nullptr;
    out = strtod_l(begin, &end, cLocale());
    return end == begin + text.size();
}
bool parseNumber(const std::string& text, float& out) {
    double v = 0;
    const bool ok = parseNumber(text, v);
    // out is written even when parsing fails; the double result is narrowed to float.
    out = static_cast<float>(v);
    return ok;
}

// ---- Encodings -------------------------------------------------------------------------------

std::string systemCodePage() {
    // Variables are tried in this order, but the first non-empty one decides: if it has no '.',
    // the loop stops and UTF-8 is used without checking the rest.
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value) continue;
        const std::string locale(value);
        const std::size_t dot = locale.find('.');
        if (dot == std::string::npos) break;
        // Takes the text between the dot and any '@' modifier: "en_US.UTF-8@euro" gives "UTF-8".
        // Without '@', find returns npos and substr takes the rest of the string.
        const std::string codeSet = locale.substr(dot + 1, locale.find('@', dot) - dot - 1);
        if (!codeSet.empty()) return codeSet;
        break;
    }
    return "UTF-8";
}

bool codePageToWide(const std::string& codePage, const char* text, std::size_t len, std::wstring& out) {
    out.clear();
    if (len == 0) return true;
    // Zero length has already returned true with empty output, so a null text pointer only fails
    // when len is positive.
    if (!text || len >= static_cast<std::size_t>(INT_MAX)) return false;
    std::string bytes;
    if (!iconvConvert("WCHAR_T", codePage.c_str(), text, len, bytes)) return false;
    // The converted bytes are reinterpreted as wchar_t units; any trailing bytes short of a whole
    // unit are dropped by the division.
    out.resize(bytes.size() / sizeof(wchar_t));
    std::memcpy(&out[0], bytes.data(), out.size() * sizeof(wchar_t));
    return true;
}

bool wideToCodePage(const std::string& codePage, const wchar_t* text, std::size_t len, std::string& out) {
    out.clear();
    if (len == 0) return true;
    if (!text || len >= static_cast<std::size_t>(INT_MAX)) return false;
    // len counts wide characters, so it is scaled to bytes for iconv.
    return iconvConvert(codePage.c_str(), "WCHAR_T", reinterpret_cast<const char*>(text),
                        len * sizeof(wchar_t), out);
}

bool multiByteToWide(const char* text, std::size_t len, std::wstring& out) {
    // Uses the code set from the environment on each call, not the process locale set through
    // setlocale.
    return codePageToWide(systemCodePage(), text, len, out);
}
bool wideToMultiByte(const wchar_t* text, std::size_t len, std::string& out) {
    return wideToCodePage(systemCodePage(), text, len, out);
}

bool gbkToUtf8(const std::string& gbk, std::string& out) {
    return iconvConvert("UTF-8", "GBK", gbk.data(), gbk.size(), out);
}
bool utf8ToGbk(const std::string& utf8, std::string& out) {
    return iconvConvert("GBK", "UTF-8", utf8.data(), utf8.size(), out);
}

bool utf8ToWide(const std::string& text, std::wstring& out) {
    return utf8ToWide(text.data(), text.size(), out);
}
bool utf8ToWide(const char* text, std::size_t len, std::wstring& out) {
    if (!text || len == 0) {
        out.clear();
        return true;
    }
    // The skip policy drops invalid sequences instead of throwing, so this overload reports
    // success for any input.
    out = boost::locale::conv::utf_to_utf<wchar_t>(text, text + len, boost::locale::conv::skip);
    return true;
}
bool wideToUtf8(const std::wstring& text, std::string& out) {
    return wideToUtf8(text.data(), text.size(), out);
}
bool wideToUtf8(const wchar_t* text, std::size_t len, std::string& out) {
    if (!text || len == 0) {
        out.clear();
        return true;
    }
    out = boost::locale::conv::utf_to_utf<char>(text, text + len, boost::locale::conv::skip);
    return true;
}
bool utf8ToUtf16(const std::string& text, std::u16string& out) {
    // Unlike the pointer overloads, there is no early return for empty input; an empty range
    // simply converts to an empty result.
    out = boost::locale::conv::utf_to_utf<char16_t>(text.data(), text.data() + text.size(),
                                                    boost::locale::conv::skip);
    return true;
}
bool utf16ToUtf8(const std::u16string& text, std::string& out) {
    out = boost::locale::conv::utf_to_utf<char>(text.data(), text.data() + text.size(),
                                                boost::locale::conv::skip);
    return true;
}

}  // namespace util
}  // namespace system
}  // namespace kiro
