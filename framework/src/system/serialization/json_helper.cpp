#include "kiro/system/serialization/json_helper.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <streambuf>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "kiro/system/serialization/deferred_byte_strings.h"
#include "kiro/system/serialization/json_first_value.h"
#include "kiro/system/serialization/json_long_strings.h"
#include "kiro/system/util/large_buffer.h"

namespace kiro {
namespace system {
namespace serialization {
namespace json {

namespace {

// Texts of the 0.x library, kept because callers and logs have seen them.
const char* const kNotObject = "type_ == nullValue || type_ == objectValue";
const char* const kNotArray = "type_ == nullValue || type_ == arrayValue";

[[noreturn]] void fail(const char* text) {
    throw std::runtime_error(text);
}

void checkObject(const Json::Value& value) {
    if (!isObject(value)) fail(kNotObject);
}

template <class Int>
Int integerFrom(const Json::Value& value, const char* notConvertible, const char* outOfRange) {
    const double lo = static_cast<double>(std::numeric_limits<Int>::min());
    const double hi = static_cast<double>(std::numeric_limits<Int>::max());
    switch (value.type()) {
        case Json::nullValue:
            return 0;
        case Json::booleanValue:
            return value.asBool() ? 1 : 0;
        case Json::intValue: {
            const Json::LargestInt v = value.asLargestInt();
            if (v < static_cast<Json::LargestInt>(std::numeric_limits<Int>::min()) ||
                v > static_cast<Json::LargestInt>(std::numeric_limits<Int>::max()))
                fail(outOfRange);
            return static_cast<Int>(v);
        }
        case Json::uintValue: {
            const Json::LargestUInt v = value.asLargestUInt();
            if (v > static_cast<Json::LargestUInt>(std::numeric_limits<Int>::max())) fail(outOfRange);
            return static_cast<Int>(v);
        }
        case Json::realValue: {
            const double v = value.asDouble();
            // NaN fails both comparisons and is rejected with the out-of-range values.
            if (!(v >= lo && v <= hi)) fail(outOfRange);
            return static_cast<Int>(v);
        }
        default:
            fail(notConvertible);
    }
}

std::unique_ptr<Json::StreamWriter> makeWriter(const char* indentation) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = indentation;
    builder["commentStyle"] = "None";
    // Keep bytes as they are: the wire carries GBK and other non-UTF-8 text untouched.
    builder["emitUTF8"] = true;
    builder["enableYAMLCompatibility"] = false;
    builder["dropNullPlaceholders"] = false;
    builder["useSpecialFloats"] = false;
    builder["precision"] = 17;
    builder["precisionType"] = "significant";
    return std::unique_ptr<Json::StreamWriter>(builder.newStreamWriter());
}

// Stream buffer that appends to a string through a small put area: the text is copied once into
// its final string, where an ostringstream would copy it again on str() (a grid's cells make
// megabytes of text).
class StringSink final : public std::streambuf {
public:
    explicit StringSink(std::string& out) : out_(out) { setp(area_, area_ + sizeof area_); }
    StringSink(const StringSink&) = delete;
    StringSink& operator=(const StringSink&) = delete;

    void flushArea() {
        append(pbase(), static_cast<std::size_t>(pptr() - pbase()));
        setp(area_, area_ + sizeof area_);
    }

protected:
    int_type overflow(int_type c) override {
        flushArea();
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
        return c;
    }

    std::streamsize xsputn(const char* s, std::streamsize n) override {
        if (n <= epptr() - pptr()) {
            std::memcpy(pptr(), s, static_cast<std::size_t>(n));
            pbump(static_cast<int>(n));
            return n;
        }
        flushArea();
        append(s, static_cast<std::size_t>(n));
        return n;
    }

    int sync() override {
        flushArea();
        return 0;
    }

private:
    // Grows as append would (doubling), but faults large new room in at once.
    void append(const char* s, std::size_t n) {
        if (out_.capacity() - out_.size() < n) {
            std::string grown;
            grown.reserve(std::max(out_.size() + n, 2 * out_.capacity()));
            util::prefault(&grown[0], grown.capacity());
            grown.append(out_);
            out_.swap(grown);
        }
        out_.append(s, n);
    }

    std::string& out_;
    char area_[4096];
};

// The text with a closing newline.
std::string writeWith(Json::StreamWriter& writer, const Json::Value& value) {
    std::string text;
    StringSink sink(text);
    std::ostream out(&sink);
    writer.write(value, &out);
    sink.flushArea();
    text += '\n';
    return text;
}

std::unique_ptr<Json::CharReader> makeReaderWithOurSettings() {
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    builder["allowComments"] = true;
    builder["allowTrailingCommas"] = false;
    builder["strictRoot"] = false;
    builder["allowDroppedNullPlaceholders"] = false;
    builder["allowNumericKeys"] = false;
    builder["allowSingleQuotes"] = false;
    builder["stackLimit"] = 1000;
    // A document is the whole text: anything but blanks and comments after the value is refused.
    builder["failIfExtra"] = true;
    builder["rejectDupKeys"] = false;
    builder["allowSpecialFloats"] = false;
    return std::unique_ptr<Json::CharReader>(builder.newCharReader());
}

}  // namespace

bool isObject(const Json::Value& value) {
    return value.isNull() || value.isObject();
}

bool isArray(const Json::Value& value) {
    return value.isNull() || value.isArray();
}

bool isEmpty(const Json::Value& value) {
    return value.empty();
}

const Json::Value& member(const Json::Value& value, const char* key) {
    checkObject(value);
    if (value.isNull()) return Json::Value::nullSingleton();
    const Json::Value* found = value.find(key, key + std::char_traits<char>::length(key));
    return found ? *found : Json::Value::nullSingleton();
}

const Json::Value& member(const Json::Value& value, const std::string& key) {
    checkObject(value);
    if (value.isNull()) return Json::Value::nullSingleton();
    const Json::Value* found = value.find(key.data(), key.data() + key.size());
    return found ? *found : Json::Value::nullSingleton();
}

bool hasMember(const Json::Value& value, const char* key) {
    checkObject(value);
    return !value.isNull() && value.isMember(key);
}

std::vector<std::string> memberNames(const Json::Value& value) {
    checkObject(value);
    if (value.isNull()) return {};
    return value.getMemberNames();
}

std::size_t size(const Json::Value& value) {
    return value.size();
}

const Json::Value& element(const Json::Value& value, std::size_t index) {
    if (!isArray(value)) fail(kNotArray);
    if (index >= value.size()) return Json::Value::nullSingleton();
    return value[static_cast<Json::ArrayIndex>(index)];
}

std::int32_t asInt(const Json::Value& value) {
    return integerFrom<std::int32_t>(value, "Type is not convertible to int", "Integer out of int range");
}

std::uint32_t asUInt(const Json::Value& value) {
    return integerFrom<std::uint32_t>(value, "Type is not convertible to uint", "Integer out of uint range");
}

double asDouble(const Json::Value& value) {
    switch (value.type()) {
        case Json::nullValue:
            return 0.0;
        case Json::booleanValue:
            return value.asBool() ? 1.0 : 0.0;
        case Json::intValue:
        case Json::uintValue:
        case Json::realValue:
            return value.asDouble();
        default:
            fail("Type is not convertible to double");
    }
}

float asFloat(const Json::Value& value) {
    return static_cast<float>(asDouble(value));
}

bool asBool(const Json::Value& value) {
    switch (value.type()) {
        case Json::nullValue:
            return false;
        case Json::booleanValue:
            return value.asBool();
        case Json::intValue:
            return value.asLargestInt() != 0;
        case Json::uintValue:
            return value.asLargestUInt() != 0;
        case Json::realValue:
            return value.asDouble() != 0.0;
        case Json::stringValue: {
            const char* begin = nullptr;
            const char* end = nullptr;
            return value.getString(&begin, &end) && begin != end;
        }
        default:
            return value.size() != 0;
    }
}

std::string asString(const Json::Value& value) {
    switch (value.type()) {
        case Json::nullValue:
            return std::string();
        case Json::booleanValue:
            return value.asBool() ? "true" : "false";
        case Json::stringValue:
            return value.asString();
        default:
            fail("Type is not convertible to string");
    }
}

namespace {

// Compact text, byte for byte what the library's stream writer gives with makeWriter("") (the
// tests compare the two), written straight into one string: a map's cells make megabytes of
// string, which the library copies through several temporary strings on its way out.

// Makes room for `extra` more bytes and the little text that usually follows (closing brackets,
// a few more members), doubling as append would but faulting large new room in at once.
void room(std::string& out, std::size_t extra) {
    if (out.capacity() - out.size() >= extra) return;
    std::string grown;
    grown.reserve(std::max(out.size() + extra + extra / 64 + 4096, 2 * out.capacity()));
    util::prefault(&grown[0], grown.capacity());
    grown.append(out);
    out.swap(grown);
}

// Length of the stretch at p that needs no escape: anything but quote, backslash and control
// characters (other bytes, UTF-8 or not, are written as they are).
std::size_t plainRun(const char* p, const char* end) {
    const char* q = p;
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i control = _mm_set1_epi8(0x1F);
    while (end - q >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
        const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, backslash)),
                                         _mm_cmpeq_epi8(_mm_max_epu8(v, control), control));
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hit));
        if (mask != 0) return static_cast<std::size_t>(q - p) + static_cast<std::size_t>(__builtin_ctz(mask));
        q += 16;
    }
#endif
    while (q < end) {
        const auto c = static_cast<unsigned char>(*q);
        if (c == '"' || c == '\\' || c < 0x20) break;
        ++q;
    }
    return static_cast<std::size_t>(q - p);
}

void putString(std::string& out, const char* s, const char* end) {
    room(out, static_cast<std::size_t>(end - s) + 2);
    out += '"';
    while (s < end) {
        const std::size_t run = plainRun(s, end);
        out.append(s, run);
        s += run;
        if (s == end) break;
        const auto c = static_cast<unsigned char>(*s++);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default: {
                static const char kHex[] = "0123456789abcdef";
                const char escaped[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
                out.append(escaped, sizeof escaped);
            }
        }
    }
    out += '"';
}

// `deferred`, when given, writes its placeholders as their byte strings.
void putValue(std::string& out, const Json::Value& value, const DeferredByteStrings* deferred) {
    switch (value.type()) {
        case Json::nullValue:
            out += "null";
            break;
        case Json::intValue:
            out += Json::valueToString(value.asLargestInt());
            break;
        case Json::uintValue:
            out += Json::valueToString(value.asLargestUInt());
            break;
        case Json::realValue:
            out += Json::valueToString(value.asDouble(), 17, Json::PrecisionType::significantDigits);
            break;
        case Json::stringValue: {
            const char* begin = nullptr;
            const char* end = nullptr;
            if (!value.getString(&begin, &end)) break;
            if (deferred != nullptr && deferred->expand(begin, out)) break;
            putString(out, begin, end);
            break;
        }
        case Json::booleanValue:
            out += value.asBool() ? "true" : "false";
            break;
        case Json::arrayValue: {
            out += '[';
            const Json::ArrayIndex size = value.size();
            for (Json::ArrayIndex i = 0; i < size; ++i) {
                if (i > 0) out += ',';
                putValue(out, value[i], deferred);
            }
            out += ']';
            break;
        }
        case Json::objectValue: {
            out += '{';
            bool first = true;
            for (Json::Value::const_iterator it = value.begin(); it != value.end(); ++it) {
                if (!first) out += ',';
                first = false;
                const char* nameEnd = nullptr;
                const char* name = it.memberName(&nameEnd);
                putString(out, name, nameEnd);
                out += ':';
                putValue(out, *it, deferred);
            }
            out += '}';
            break;
        }
    }
}

}  // namespace

std::string writeCompact(const Json::Value& value) {
    std::string text;
    putValue(text, value, nullptr);
    text += '\n';
    return text;
}

void appendCompact(std::string& out, const Json::Value& value) {
    putValue(out, value, nullptr);
}

}  // namespace json

void appendCompactExpanding(std::string& out, const Json::Value& value, const DeferredByteStrings& deferred) {
    json::putValue(out, value, &deferred);
}

namespace json {

std::string writeStyled(const Json::Value& value) {
    thread_local std::unique_ptr<Json::StreamWriter> writer = makeWriter("   ");
    return writeWith(*writer, value);
}

namespace {

bool isBlankOrZero(char c) {
    return c == '\0' || c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The library takes a zero byte between tokens for the end of the text and ignores what follows it.
// Zero bytes are accepted only as trailing padding; `end` is moved before them. False when a zero
// byte is followed by anything but padding or blanks (a raw zero byte inside a string is not JSON
// either).
bool cutZeroPadding(const char* begin, const char*& end) {
    const void* zero = std::memchr(begin, '\0', static_cast<std::size_t>(end - begin));
    if (zero == nullptr) return true;
    const char* first = static_cast<const char*>(zero);
    if (!std::all_of(first, end, isBlankOrZero)) return false;
    end = first;
    return true;
}

}  // namespace

namespace {

// Long string values (a map's cells make megabytes of base64) are lifted out of the text before the
// library parses it: it reads strings a character at a time and copies them twice more. The text
// is parsed with those strings emptied, and each is then put back in one copy.
std::atomic<std::size_t> longString{4096};

struct LiftedString {
    std::size_t quote;    // offset of the opening quote in the shortened text
    std::size_t length;   // bytes left out after it
    const char* content;  // the bytes, in the original text
};

// The first byte in [p, end) equal to a or b, or end.
const char* findEither(const char* p, const char* end, char a, char b) {
#if defined(__SSE2__)
    const __m128i wantA = _mm_set1_epi8(a);
    const __m128i wantB = _mm_set1_epi8(b);
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const unsigned mask = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, wantA), _mm_cmpeq_epi8(v, wantB))));
        if (mask != 0) return p + __builtin_ctz(mask);
        p += 16;
    }
#endif
    while (p < end && *p != a && *p != b) ++p;
    return p;
}

// Tokenizes as the library does only as far as telling strings and comments apart: a quote
// outside both opens a string, a backslash inside one takes the next byte with it. Long strings
// without escapes that are values (not followed by ':' or a comment) are left out of `shortened`.
// False when there are none. A text the library would refuse is simply parsed whole afterwards.
bool liftLongStrings(const char* begin, const char* end, std::string& shortened,
                     std::vector<LiftedString>& lifted) {
    const char* p = begin;
    const char* copied = begin;
    for (;;) {
        // Only quotes and slashes (comments) matter outside strings.
        p = findEither(p, end, '"', '/');
        if (p == end) break;
        if (*p == '"') {
            const char* open = p;
            const char* q = p + 1;
            bool escapes = false;
            for (;;) {
                q = findEither(q, end, '"', '\\');
                if (q == end || *q == '"') break;
                escapes = true;
                if (end - q <= 2) {
                    q = end;
                    break;
                }
                q += 2;
            }
            if (q == end) break;  // unterminated: the library refuses the text
            p = q + 1;
            const auto length = static_cast<std::size_t>(q - open - 1);
            if (escapes || length < longString.load(std::memory_order_relaxed)) continue;
            const char* next = p;
            while (next < end && (*next == ' ' || *next == '\t' || *next == '\r' || *next == '\n')) ++next;
            if (next < end && (*next == ':' || *next == '/')) continue;
            shortened.append(copied, open + 1);
            lifted.push_back({shortened.size() - 1, length, open + 1});
            copied = q;
        } else if (*p == '/' && end - p >= 2 && p[1] == '*') {
            const char* q = p + 2;
            while (end - q >= 2 && !(q[0] == '*' && q[1] == '/')) ++q;
            p = end - q >= 2 ? q + 2 : end;
        } else if (*p == '/' && end - p >= 2 && p[1] == '/') {
            p += 2;
            while (p < end && *p != '\n' && *p != '\r') ++p;
        } else {
            ++p;
        }
    }
    if (lifted.empty()) return false;
    shortened.append(copied, end);
    return true;
}

// The lifted string whose opening quote lies at `start` in the shortened text, or null.
const LiftedString* liftedAt(const std::vector<LiftedString>& lifted, std::ptrdiff_t start) {
    const auto at =
        std::lower_bound(lifted.begin(), lifted.end(), static_cast<std::size_t>(start),
                         [](const LiftedString& l, std::size_t offset) { return l.quote < offset; });
    return at != lifted.end() && at->quote == static_cast<std::size_t>(start) ? &*at : nullptr;
}

// Puts the lifted strings back and moves every offset to where it lies in the original text.
class LiftedRestorer {
public:
    // `skipped` (a lifted string or null) stays empty in the value.
    LiftedRestorer(const std::vector<LiftedString>& lifted, const LiftedString* skipped)
        : lifted_(lifted), skipped_(skipped), before_(lifted.size() + 1, 0) {
        for (std::size_t i = 0; i < lifted.size(); ++i) before_[i + 1] = before_[i] + lifted[i].length;
    }

    void restore(Json::Value& value) const {
        const std::ptrdiff_t start = value.getOffsetStart();
        const std::ptrdiff_t limit = value.getOffsetLimit();
        if (value.type() == Json::stringValue) {
            const LiftedString* at = liftedAt(lifted_, start);
            if (at != nullptr && at != skipped_) {
                Json::Value full(at->content, at->content + at->length);
                value.swapPayload(full);
            }
        } else if (value.type() == Json::arrayValue || value.type() == Json::objectValue) {
            for (Json::Value& member : value) restore(member);
        }
        value.setOffsetStart(shifted(start));
        value.setOffsetLimit(shifted(limit));
    }

private:
    // An offset past the opening quote of a lifted string moves by that string's length.
    std::ptrdiff_t shifted(std::ptrdiff_t offset) const {
        const auto after = std::lower_bound(
            lifted_.begin(), lifted_.end(), offset,
            [](const LiftedString& l, std::ptrdiff_t o) { return static_cast<std::ptrdiff_t>(l.quote) < o; });
        return offset +
               static_cast<std::ptrdiff_t>(before_[static_cast<std::size_t>(after - lifted_.begin())]);
    }

    const std::vector<LiftedString>& lifted_;
    const LiftedString* skipped_;
    std::vector<std::size_t> before_;  // bytes lifted before each entry
};

// What parse takes out of the value instead of restoring it: the long string member `key`.
struct Take {
    const char* key;
    TakenString& taken;
};

// The lifted string that is the member `take.key` of the parsed (shortened) value, or null.
const LiftedString* takenMember(const Json::Value& value, const std::vector<LiftedString>& lifted,
                                const Take& take) {
    if (!value.isObject()) return nullptr;
    const Json::Value* member = value.find(take.key, take.key + std::strlen(take.key));
    if (member == nullptr || member->type() != Json::stringValue) return nullptr;
    return liftedAt(lifted, member->getOffsetStart());
}

// Copies the lifted string into the taken text in pieces of about 1 MiB that end on 64 KiB boundaries
// of the input's addresses, handing each on as consumed: whole pages of the input can be given back
// as the copy proceeds.
void copyTaken(const LiftedString& lifted, TakenString& taken) {
    constexpr std::uintptr_t kPiece = std::uintptr_t(64) << 10;
    taken.text.clear();
    taken.text.reserve(lifted.length);
    const char* p = lifted.content;
    const char* const end = lifted.content + lifted.length;
    while (p < end) {
        const auto at = reinterpret_cast<std::uintptr_t>(p);
        const std::uintptr_t step = ((at + 16 * kPiece) & ~(kPiece - 1)) - at;
        const char* next = step < static_cast<std::uintptr_t>(end - p) ? p + step : end;
        taken.text.append(p, next);
        if (taken.consumed) taken.consumed(p, next);
        p = next;
    }
    taken.taken = true;
}

bool parseWithLibrary(const char* begin, const char* end, Json::Value& out, std::string& errors) {
    thread_local std::unique_ptr<Json::CharReader> reader = makeReaderWithOurSettings();
    try {
        return reader->parse(begin, end, &out, &errors);
    } catch (const std::exception& e) {
        // The library throws for input nested beyond its stack limit.
        errors = e.what();
        return false;
    }
}

bool parseTaking(const char* begin, const char* end, Json::Value& out, std::string* error, const Take* take) {
    out = Json::Value();
    if (begin != end && !cutZeroPadding(begin, end)) {
        if (error) *error = "* Zero byte before the end of the JSON text.\n";
        return false;
    }
    std::string errors;
    bool ok = false;
    std::string shortened;
    std::vector<LiftedString> lifted;
    if (static_cast<std::size_t>(end - begin) >= longString.load(std::memory_order_relaxed) &&
        liftLongStrings(begin, end, shortened, lifted)) {
        ok = parseWithLibrary(shortened.data(), shortened.data() + shortened.size(), out, errors);
        if (ok) {
            const LiftedString* taken = take != nullptr ? takenMember(out, lifted, *take) : nullptr;
            LiftedRestorer(lifted, taken).restore(out);
            if (taken != nullptr) copyTaken(*taken, take->taken);
        }
    }
    // Refused texts are parsed whole, so that the message names the place in the original.
    if (!ok) {
        errors.clear();
        out = Json::Value();
        ok = parseWithLibrary(begin, end, out, errors);
    }
    if (!ok) {
        out = Json::Value();
        if (error) *error = errors;
    }
    return ok;
}

}  // namespace

bool parse(const char* begin, const char* end, Json::Value& out, std::string* error) {
    return parseTaking(begin, end, out, error, nullptr);
}

bool parse(const std::string& text, Json::Value& out, std::string* error) {
    return parse(text.data(), text.data() + text.size(), out, error);
}

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool isScalarByte(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '+' ||
           c == '-' || c == '.';
}

// Where the first value of [p, end) ends, told by strings, comments and bracket depth only (the
// parse that follows checks the grammar); `end` when it does not close.
const char* firstValueEnd(const char* p, const char* end) {
    int depth = 0;
    while (p < end) {
        const char c = *p;
        if (c == '"') {
            ++p;
            while (p < end && *p != '"') p += (*p == '\\' && end - p >= 2) ? 2 : 1;
            if (p == end) return end;
            ++p;
            if (depth == 0) return p;
        } else if (c == '/' && end - p >= 2 && p[1] == '/') {
            p = std::find(p, end, '\n');
        } else if (c == '/' && end - p >= 2 && p[1] == '*') {
            static const char kClose[] = "*/";
            const char* close = std::search(p + 2, end, kClose, kClose + 2);
            if (close == end) return end;
            p = close + 2;
        } else if (c == '{' || c == '[') {
            ++depth;
            ++p;
        } else if (c == '}' || c == ']') {
            ++p;
            if (--depth <= 0) return p;
        } else if (depth == 0 && !isBlank(c)) {
            // A number or literal at the root; a byte that starts no value is kept, so the parse fails.
            const char* q = p;
            while (q < end && isScalarByte(*q)) ++q;
            return q == p ? p + 1 : q;
        } else {
            ++p;
        }
    }
    return end;
}

}  // namespace

namespace {

bool parseFirstTaking(const char* begin, const char* end, Json::Value& out, std::string* error,
                      const Take* take) {
    if (parseTaking(begin, end, out, error, take)) return true;
    const char* valueEnd = firstValueEnd(begin, end);
    if (valueEnd == end) return false;
    return parseTaking(begin, valueEnd, out, error, take);
}

}  // namespace

bool parseFirst(const char* begin, const char* end, Json::Value& out, std::string* error) {
    return parseFirstTaking(begin, end, out, error, nullptr);
}

bool parseFirstTakingLongString(const char* begin, const char* end, const char* key, Json::Value& out,
                                TakenString& taken, std::string* error) {
    taken.text.clear();
    taken.taken = false;
    const Take take{key, taken};
    return parseFirstTaking(begin, end, out, error, &take);
}

namespace detail {

void setLongStringLength(std::size_t length) {
    longString.store(std::max<std::size_t>(length, 1), std::memory_order_relaxed);
}

std::unique_ptr<Json::CharReader> makeLibraryReader() {
    return makeReaderWithOurSettings();
}

}  // namespace detail

}  // namespace json
}  // namespace serialization
}  // namespace system
}  // namespace kiro
