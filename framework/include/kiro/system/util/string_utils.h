#pragma once

// Stateless text helpers over std::string (bytes; no encoding assumed unless stated) and
// std::wstring. None of them logs, locks or depends on the process locale: character classes and
// case mapping are ASCII ("C" locale) rules, and numbers are formatted and parsed with a "." decimal
// point whatever setlocale() was given. All run on the caller's thread and are reentrant.
//
// Wide strings: on this platform wchar_t is 32 bits, so a std::wstring holds one Unicode code point
// per unit (UTF-32). Where real UTF-16 is needed, use the std::u16string forms.

#include <cstddef>
#include <string>
#include <vector>

namespace kiro {
namespace system {
namespace util {

// ---- Text tests ------------------------------------------------------------------------------

/// True when text begins with prefix (an empty prefix always matches).
bool startsWith(const std::string& text, const std::string& prefix);
/// True when text is not empty and its first byte is c.
bool startsWith(const std::string& text, char c);
/// True when text ends with suffix (an empty suffix always matches).
bool endsWith(const std::string& text, const std::string& suffix);
/// True when text is not empty and its last byte is c.
bool endsWith(const std::string& text, char c);
/// True when pattern is empty or occurs in text.
bool contains(const std::string& text, const std::string& pattern);
bool contains(const std::string& text, char c);
/// True when every byte is whitespace (space, `\t`, `\n`, `\v`, `\f`, `\r`); true for an empty text.
bool isBlank(const std::string& text);

// ---- Searching -------------------------------------------------------------------------------

/// First position at or after start where pattern occurs, or -1 (also -1 for an empty pattern,
/// and for positions that do not fit an int).
int indexOf(const std::string& text, const std::string& pattern, std::size_t start = 0);
/// First position at or after start of the byte c, or -1.
int indexOf(const std::string& text, char c, std::size_t start = 0);

// ---- Building strings ------------------------------------------------------------------------

/// text repeated count times; empty for count <= 0. May throw std::bad_alloc / std::length_error.
std::string repeat(const std::string& text, int count);
std::string repeat(int count, const std::string& text);

/// Sum of the element lengths plus separatorLength * (count - 1); 0 for no elements.
std::size_t joinedLength(const std::vector<std::string>& parts, std::size_t separatorLength);
/// Elements concatenated, with the separator between neighbours (never after the last).
std::string join(const std::vector<std::string>& parts);
std::string join(const std::vector<std::string>& parts, char separator);
std::string join(const std::vector<std::string>& parts, const std::string& separator);

/// Copies with ASCII letters mapped; other bytes unchanged.
std::string toLower(const std::string& text);
std::string toUpper(const std::string& text);

/// Copies without leading / trailing / both whitespace (see isBlank).
std::string trimLeft(const std::string& text);
std::string trimRight(const std::string& text);
std::string trim(const std::string& text);

/// Every from replaced by to.
std::string replaceAll(const std::string& text, char from, char to);
/// Every from replaced by to (dropped when to is empty).
std::string replaceAll(const std::string& text, char from, const std::string& to);
/// Non-overlapping occurrences of from, scanned left to right, replaced by to. A copy of text when
/// from is empty or longer than text.
std::string replaceAll(const std::string& text, const std::string& from, const std::string& to);
std::string removeAll(const std::string& text, const std::string& pattern);
std::string removeAll(const std::string& text, char c);

/// Splits text at delimiter.
/// - maxParts <= 0: unlimited; otherwise the last part holds the unsplit rest of the text.
/// - mergeDelimiters: a run of delimiters counts as one.
/// An empty text gives no parts; a delimiter at the very end gives no trailing empty part; a
/// leading delimiter gives a leading empty part. Example: "a,,b" -> "a", "", "b" (merged: "a", "b").
std::vector<std::string> split(const std::string& text, char delimiter, int maxParts = 0,
                               bool mergeDelimiters = false);
/// split, then trim of every part.
std::vector<std::string> splitAndTrim(const std::string& text, char delimiter, int maxParts = 0,
                                      bool mergeDelimiters = false);

// ---- Hexadecimal -----------------------------------------------------------------------------

/// Each byte as two lower-case hex digits, high nibble first.
std::string binaryToHex(const std::string& bytes);
/// Each of len bytes as "%02X" (upperCase) or "%02x"; "" for len 0 or null data.
/// Throws std::bad_alloc when the text cannot be allocated.
std::string toHexString(const void* data, std::size_t len, bool upperCase);
/// Reverse of binaryToHex (either case). "" for an odd length or any non-hex character.
std::string hexToBinary(const std::string& hex);

// ---- Numbers (locale-independent) ------------------------------------------------------------

std::string toString(int value);                 ///< "%d"
std::string toString(unsigned int value);        ///< "%u"
std::string toString(long value);                ///< "%ld"
std::string toString(unsigned long value);       ///< "%lu"
std::string toString(long long value);           ///< "%lld"
std::string toString(unsigned long long value);  ///< "%llu"
std::string toString(double value);              ///< "%f": six decimals, any magnitude
std::string toString(float value);               ///< widened to double

/// Each parse succeeds exactly when the C conversion consumes the whole text: leading whitespace
/// and a sign are accepted, trailing bytes (whitespace included) are not, an empty text parses as 0,
/// out-of-range values clamp as the C functions do. out is written in every case except by the
/// int and long forms, which write it only on success. radix as for strtoll (0, or 2 to 36).
bool parseNumber(const std::string& text, long long& out, int radix = 10);
bool parseNumber(const std::string& text, unsigned long long& out, int radix = 10);
/// Stores the low 32 bits of the long long parse (no range check): "4294967297" gives 1.
bool parseNumber(const std::string& text, int& out, int radix = 10);
/// long is 64 bits here, so it holds the whole long long parse.
bool parseNumber(const std::string& text, long& out, int radix = 10);
bool parseNumber(const std::string& text, double& out);
bool parseNumber(const std::string& text, float& out);

// ---- Encodings -------------------------------------------------------------------------------

/// iconv name of the system code page: the code set of the first non-empty of LC_ALL, LC_CTYPE and
/// LANG (the text after "." and before "@", e.g. "GBK" for "zh_CN.GBK"); "UTF-8" when none names
/// one (the "C" and "POSIX" locales included).
std::string systemCodePage();

/// System code page text -> wide. len 0: empty out, true. Null text with len > 0, len >= INT_MAX,
/// an unknown code page or an invalid or incomplete sequence: empty out, false.
bool multiByteToWide(const char* text, std::size_t len, std::wstring& out);
/// Wide -> system code page. Characters the code page cannot represent fail (empty out, false)
/// instead of turning into a default character; otherwise as multiByteToWide.
bool wideToMultiByte(const wchar_t* text, std::size_t len, std::string& out);

/// Same as the two above with a named code page (any iconv name: "GBK", "GB18030", "UTF-8"...).
bool codePageToWide(const std::string& codePage, const char* text, std::size_t len, std::wstring& out);
bool wideToCodePage(const std::string& codePage, const wchar_t* text, std::size_t len, std::string& out);

/// GBK (code page 936) <-> UTF-8, strict: an invalid sequence or an unmappable character gives an
/// empty out and false.
bool gbkToUtf8(const std::string& gbk, std::string& out);
bool utf8ToGbk(const std::string& utf8, std::string& out);

/// UTF-8 <-> wide / UTF-16. Invalid or incomplete sequences (overlong forms, encoded surrogates,
/// values above U+10FFFF, unpaired surrogates) are dropped and the rest converted; always true.
bool utf8ToWide(const std::string& text, std::wstring& out);
bool utf8ToWide(const char* text, std::size_t len, std::wstring& out);
bool wideToUtf8(const std::wstring& text, std::string& out);
bool wideToUtf8(const wchar_t* text, std::size_t len, std::string& out);
bool utf8ToUtf16(const std::string& text, std::u16string& out);
bool utf16ToUtf8(const std::u16string& text, std::string& out);

}  // namespace util
}  // namespace system
}  // namespace kiro
