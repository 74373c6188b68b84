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

/// Whether text begins with prefix.
/// @param text The text.
/// @param prefix The prefix (an empty prefix always matches).
/// @return True when text begins with prefix.
/// @ingroup api_util
bool startsWith(const std::string& text, const std::string& prefix);
/// Whether the first byte of text is c.
/// @param text The text.
/// @param c The byte.
/// @return True when text is not empty and its first byte is c.
/// @ingroup api_util
bool startsWith(const std::string& text, char c);
/// Whether text ends with suffix.
/// @param text The text.
/// @param suffix The suffix (an empty suffix always matches).
/// @return True when text ends with suffix.
/// @ingroup api_util
bool endsWith(const std::string& text, const std::string& suffix);
/// Whether the last byte of text is c.
/// @param text The text.
/// @param c The byte.
/// @return True when text is not empty and its last byte is c.
/// @ingroup api_util
bool endsWith(const std::string& text, char c);
/// Whether pattern occurs in text.
/// @param text The text.
/// @param pattern The pattern (an empty pattern always matches).
/// @return True when pattern is empty or occurs in text.
/// @ingroup api_util
bool contains(const std::string& text, const std::string& pattern);
/// Whether the byte c occurs in text.
/// @param text The text.
/// @param c The byte.
/// @return True when c occurs in text.
/// @ingroup api_util
bool contains(const std::string& text, char c);
/// Whether the text holds only whitespace.
/// @param text The text.
/// @return True when every byte is whitespace (space, `\t`, `\n`, `\v`, `\f`, `\r`); true for an
/// empty text.
/// @ingroup api_util
bool isBlank(const std::string& text);

// ---- Searching -------------------------------------------------------------------------------

/// First position at or after start where pattern occurs.
/// @param text The text.
/// @param pattern The pattern.
/// @param start Byte position to start at.
/// @return The byte position, or -1 (also -1 for an empty pattern, and for positions that do not fit
/// an int).
/// @ingroup api_util
int indexOf(const std::string& text, const std::string& pattern, std::size_t start = 0);
/// First position at or after start of the byte c.
/// @param text The text.
/// @param c The byte.
/// @param start Byte position to start at.
/// @return The byte position, or -1.
/// @ingroup api_util
int indexOf(const std::string& text, char c, std::size_t start = 0);

// ---- Building strings ------------------------------------------------------------------------

/// The text repeated.
/// @param text The text.
/// @param count How often (<= 0 gives an empty result).
/// @return text repeated count times.
/// @throws std::bad_alloc or std::length_error when the result is too large.
/// @ingroup api_util
std::string repeat(const std::string& text, int count);
/// The text repeated (arguments in the other order).
/// @param count How often (<= 0 gives an empty result).
/// @param text The text.
/// @return text repeated count times.
/// @throws std::bad_alloc or std::length_error when the result is too large.
/// @ingroup api_util
std::string repeat(int count, const std::string& text);

/// The length a join would have.
/// @param parts The parts.
/// @param separatorLength The separator's length, in bytes.
/// @return Sum of the element lengths plus separatorLength * (count - 1); 0 for no elements.
/// @ingroup api_util
std::size_t joinedLength(const std::vector<std::string>& parts, std::size_t separatorLength);
/// The parts concatenated, with nothing between them.
/// @param parts The parts.
/// @return The concatenation.
/// @ingroup api_util
std::string join(const std::vector<std::string>& parts);
/// The parts concatenated, with the separator between neighbours (never after the last).
/// @param parts The parts.
/// @param separator The separator byte.
/// @return The joined text.
/// @ingroup api_util
std::string join(const std::vector<std::string>& parts, char separator);
/// The parts concatenated, with the separator between neighbours (never after the last).
/// @param parts The parts.
/// @param separator The separator.
/// @return The joined text.
/// @ingroup api_util
std::string join(const std::vector<std::string>& parts, const std::string& separator);

/// A copy with ASCII letters lower-cased; other bytes unchanged.
/// @param text The text.
/// @return The copy.
/// @ingroup api_util
std::string toLower(const std::string& text);
/// A copy with ASCII letters upper-cased; other bytes unchanged.
/// @param text The text.
/// @return The copy.
/// @ingroup api_util
std::string toUpper(const std::string& text);

/// A copy without leading whitespace (see isBlank).
/// @param text The text.
/// @return The copy.
/// @ingroup api_util
std::string trimLeft(const std::string& text);
/// A copy without trailing whitespace (see isBlank).
/// @param text The text.
/// @return The copy.
/// @ingroup api_util
std::string trimRight(const std::string& text);
/// A copy without leading and trailing whitespace (see isBlank).
/// @param text The text.
/// @return The copy.
/// @ingroup api_util
std::string trim(const std::string& text);

/// Every byte from replaced by to.
/// @param text The text.
/// @param from The byte to replace.
/// @param to Its replacement.
/// @return The new text.
/// @ingroup api_util
std::string replaceAll(const std::string& text, char from, char to);
/// Every byte from replaced by to (dropped when to is empty).
/// @param text The text.
/// @param from The byte to replace.
/// @param to Its replacement.
/// @return The new text.
/// @ingroup api_util
std::string replaceAll(const std::string& text, char from, const std::string& to);
/// Non-overlapping occurrences of from, scanned left to right, replaced by to.
/// @param text The text.
/// @param from The pattern to replace.
/// @param to Its replacement.
/// @return The new text; a copy of text when from is empty or longer than text.
/// @ingroup api_util
std::string replaceAll(const std::string& text, const std::string& from, const std::string& to);
/// Non-overlapping occurrences of pattern removed.
/// @param text The text.
/// @param pattern The pattern.
/// @return The new text; a copy when pattern is empty.
/// @ingroup api_util
std::string removeAll(const std::string& text, const std::string& pattern);
/// Every byte c removed.
/// @param text The text.
/// @param c The byte.
/// @return The new text.
/// @ingroup api_util
std::string removeAll(const std::string& text, char c);

/// Splits text at delimiter. An empty text gives no parts; a delimiter at the very end gives no
/// trailing empty part; a leading delimiter gives a leading empty part. Example: "a,,b" -> "a", "",
/// "b" (merged: "a", "b").
/// @param text The text.
/// @param delimiter The delimiter byte.
/// @param maxParts <= 0: unlimited; otherwise the last part holds the unsplit rest of the text.
/// @param mergeDelimiters When true, a run of delimiters counts as one.
/// @return The parts.
/// @ingroup api_util
std::vector<std::string> split(const std::string& text, char delimiter, int maxParts = 0,
                               bool mergeDelimiters = false);
/// split, then trim of every part.
/// @param text The text.
/// @param delimiter The delimiter byte.
/// @param maxParts <= 0: unlimited; otherwise the last part holds the unsplit rest.
/// @param mergeDelimiters When true, a run of delimiters counts as one.
/// @return The trimmed parts.
/// @ingroup api_util
std::vector<std::string> splitAndTrim(const std::string& text, char delimiter, int maxParts = 0,
                                      bool mergeDelimiters = false);

// ---- Hexadecimal -----------------------------------------------------------------------------

/// Each byte as two lower-case hex digits, high nibble first.
/// @param bytes The bytes.
/// @return The hex text, twice as long.
/// @ingroup api_util
std::string binaryToHex(const std::string& bytes);
/// Each byte as "%02X" (upperCase) or "%02x".
/// @param data The first byte.
/// @param len The count of bytes.
/// @param upperCase Upper-case digits when true.
/// @return The hex text; "" for len 0 or null data.
/// @throws std::bad_alloc when the text cannot be allocated.
/// @ingroup api_util
std::string toHexString(const void* data, std::size_t len, bool upperCase);
/// Reverse of binaryToHex (either case).
/// @param hex The hex text.
/// @return The bytes; "" for an odd length or any non-hex character.
/// @ingroup api_util
std::string hexToBinary(const std::string& hex);

// ---- Numbers (locale-independent) ------------------------------------------------------------

/// "%d", whatever the locale.
/// @param value The number.
/// @return Its decimal text.
/// @ingroup api_util
std::string toString(int value);  ///< "%d"
/// "%u", whatever the locale.
/// @param value The number.
/// @return Its decimal text.
/// @ingroup api_util
std::string toString(unsigned int value);  ///< "%u"
/// "%ld", whatever the locale.
/// @param value The number.
/// @return Its decimal text.
/// @ingroup api_util
std::string toString(long value);  ///< "%ld"
/// "%lu", whatever the locale.
/// @param value The number.
/// @return Its decimal text.
/// @ingroup api_util
std::string toString(unsigned long value);  ///< "%lu"
/// "%lld", whatever the locale.
/// @param value The number.
/// @return Its decimal text.
/// @ingroup api_util
std::string toString(long long value);  ///< "%lld"
/// "%llu", whatever the locale.
/// @param value The number.
/// @return Its decimal text.
/// @ingroup api_util
std::string toString(unsigned long long value);  ///< "%llu"
/// "%f" with a "." decimal point: six decimals, any magnitude.
/// @param value The number.
/// @return Its text, e.g. "0.500000".
/// @ingroup api_util
std::string toString(double value);  ///< "%f": six decimals, any magnitude
/// As the double form (the value is widened).
/// @param value The number.
/// @return Its text, e.g. "0.500000".
/// @ingroup api_util
std::string toString(float value);  ///< widened to double

/// Parses a signed integer. Each parse succeeds exactly when the C conversion consumes the whole
/// text: leading whitespace and a sign are accepted, trailing bytes (whitespace included) are not,
/// an empty text parses as 0, out-of-range values clamp as the C functions do.
/// @param text The text.
/// @param[out] out The value, written in every case.
/// @param radix As for strtoll (0, or 2 to 36).
/// @return True when the whole text was a number.
/// @ingroup api_util
bool parseNumber(const std::string& text, long long& out, int radix = 10);
/// Parses an unsigned integer, with the rules of the long long form.
/// @param text The text.
/// @param[out] out The value, written in every case.
/// @param radix As for strtoull (0, or 2 to 36).
/// @return True when the whole text was a number.
/// @ingroup api_util
bool parseNumber(const std::string& text, unsigned long long& out, int radix = 10);
/// Parses an int: stores the low 32 bits of the long long parse (no range check): "4294967297"
/// gives 1.
/// @param text The text.
/// @param[out] out The value, written only on success.
/// @param radix As for strtoll (0, or 2 to 36).
/// @return True when the whole text was a number.
/// @ingroup api_util
bool parseNumber(const std::string& text, int& out, int radix = 10);
/// Parses a long (64 bits here, so it holds the whole long long parse).
/// @param text The text.
/// @param[out] out The value, written only on success.
/// @param radix As for strtoll (0, or 2 to 36).
/// @return True when the whole text was a number.
/// @ingroup api_util
bool parseNumber(const std::string& text, long& out, int radix = 10);
/// Parses a double with a "." decimal point, with the rules of the long long form.
/// @param text The text.
/// @param[out] out The value, written in every case.
/// @return True when the whole text was a number.
/// @ingroup api_util
bool parseNumber(const std::string& text, double& out);
/// Parses a float with a "." decimal point, with the rules of the long long form.
/// @param text The text.
/// @param[out] out The value, written in every case.
/// @return True when the whole text was a number.
/// @ingroup api_util
bool parseNumber(const std::string& text, float& out);

// ---- Encodings -------------------------------------------------------------------------------

/// The iconv name of the system code page: the code set of the first non-empty of LC_ALL, LC_CTYPE
/// and LANG (the text after "." and before "@", e.g. "GBK" for "zh_CN.GBK").
/// @return The name; "UTF-8" when none names one (the "C" and "POSIX" locales included).
/// @ingroup api_util
std::string systemCodePage();

/// System code page text to wide.
/// @param text The text.
/// @param len Its length, in bytes.
/// @param[out] out The wide text; empty on failure.
/// @return True on success (also for len 0); false for null text with len > 0, len >= INT_MAX, an
/// unknown code page or an invalid or incomplete sequence.
/// @ingroup api_util
bool multiByteToWide(const char* text, std::size_t len, std::wstring& out);
/// Wide to system code page. Characters the code page cannot represent fail instead of turning into
/// a default character.
/// @param text The wide text.
/// @param len Its length, in characters.
/// @param[out] out The text; empty on failure.
/// @return True on success; false as multiByteToWide, or for an unrepresentable character.
/// @ingroup api_util
bool wideToMultiByte(const wchar_t* text, std::size_t len, std::string& out);

/// As multiByteToWide with a named code page.
/// @param codePage Any iconv name ("GBK", "GB18030", "UTF-8"...).
/// @param text The text.
/// @param len Its length, in bytes.
/// @param[out] out The wide text; empty on failure.
/// @return True on success.
/// @ingroup api_util
bool codePageToWide(const std::string& codePage, const char* text, std::size_t len, std::wstring& out);
/// As wideToMultiByte with a named code page.
/// @param codePage Any iconv name ("GBK", "GB18030", "UTF-8"...).
/// @param text The wide text.
/// @param len Its length, in characters.
/// @param[out] out The text; empty on failure.
/// @return True on success.
/// @ingroup api_util
bool wideToCodePage(const std::string& codePage, const wchar_t* text, std::size_t len, std::string& out);

/// GBK (code page 936) to UTF-8, strict.
/// @param gbk The GBK text.
/// @param[out] out The UTF-8 text; empty on failure.
/// @return False for an invalid sequence.
/// @ingroup api_util
bool gbkToUtf8(const std::string& gbk, std::string& out);
/// UTF-8 to GBK (code page 936), strict.
/// @param utf8 The UTF-8 text.
/// @param[out] out The GBK text; empty on failure.
/// @return False for an invalid sequence or a character GBK lacks.
/// @ingroup api_util
bool utf8ToGbk(const std::string& utf8, std::string& out);

/// UTF-8 to wide (UTF-32 here). Invalid or incomplete sequences (overlong forms, encoded surrogates,
/// values above U+10FFFF) are dropped and the rest converted.
/// @param text The UTF-8 text.
/// @param[out] out The wide text.
/// @return Always true.
/// @ingroup api_util
bool utf8ToWide(const std::string& text, std::wstring& out);
/// As above, over a byte range.
/// @param text The first byte.
/// @param len The count of bytes.
/// @param[out] out The wide text.
/// @return Always true.
/// @ingroup api_util
bool utf8ToWide(const char* text, std::size_t len, std::wstring& out);
/// Wide (UTF-32 here) to UTF-8; invalid code points (surrogates, above U+10FFFF) are dropped.
/// @param text The wide text.
/// @param[out] out The UTF-8 text.
/// @return Always true.
/// @ingroup api_util
bool wideToUtf8(const std::wstring& text, std::string& out);
/// As above, over a character range.
/// @param text The first character.
/// @param len The count of characters.
/// @param[out] out The UTF-8 text.
/// @return Always true.
/// @ingroup api_util
bool wideToUtf8(const wchar_t* text, std::size_t len, std::string& out);
/// UTF-8 to UTF-16; invalid sequences are dropped.
/// @param text The UTF-8 text.
/// @param[out] out The UTF-16 text.
/// @return Always true.
/// @ingroup api_util
bool utf8ToUtf16(const std::string& text, std::u16string& out);
/// UTF-16 to UTF-8; unpaired surrogates are dropped.
/// @param text The UTF-16 text.
/// @param[out] out The UTF-8 text.
/// @return Always true.
/// @ingroup api_util
bool utf16ToUtf8(const std::u16string& text, std::string& out);

}  // namespace util
}  // namespace system
}  // namespace kiro
