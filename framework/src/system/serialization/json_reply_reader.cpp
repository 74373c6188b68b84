#include "kiro/system/serialization/json_reply_reader.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>

namespace kiro {
namespace system {
namespace serialization {
namespace json {

namespace {

// Nesting this reader follows itself; deeper texts go to the library's reader (1000 levels).
const int kMaxDepth = 64;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Plain JSON only (RFC 8259 without \u escapes and raw control bytes); every other byte sequence
// makes it give up, never guess. Values are built as the library builds them: integers that fit
// 64 bits as Int64 (UInt64 above the Int64 range), other numbers as doubles, and every value with
// the offsets of its text.
class PlainReader {
public:
    PlainReader(const char* begin, const char* end) : begin_(begin), p_(begin), end_(end) {}

    bool reply(std::uint32_t& id, Json::Value& result) {
        skipBlanks_();
        if (!take_('{')) return false;
        bool haveId = false;
        bool haveResult = false;
        for (;;) {
            skipBlanks_();
            const char* key = nullptr;
            std::size_t keyLength = 0;
            if (!string_(key, keyLength) || !separator_()) return false;
            // A repeated member replaces the earlier one, as in the library's reader.
            if (keyLength == 10 && std::memcmp(key, "request_id", 10) == 0) {
                if (!requestId_(id)) return false;
                haveId = true;
            } else if (keyLength == 6 && std::memcmp(key, "result", 6) == 0) {
                if (!value_(&result, 1)) return false;
                haveResult = true;
            } else if (!value_(nullptr, 1)) {
                return false;
            }
            skipBlanks_();
            if (take_(',')) continue;
            if (take_('}')) break;
            return false;
        }
        // What follows the object is ignored, as by parseFirst.
        return haveId && haveResult && !result.isNull();
    }

private:
    void skipBlanks_() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\r' || *p_ == '\n')) ++p_;
    }

    bool take_(char c) {
        if (p_ == end_ || *p_ != c) return false;
        ++p_;
        return true;
    }

    // The ':' between a key and its value, with the blanks around it.
    bool separator_() {
        skipBlanks_();
        if (!take_(':')) return false;
        skipBlanks_();
        return true;
    }

    void setOffsets_(Json::Value* out, const char* start) const {
        if (out == nullptr) return;
        out->setOffsetStart(start - begin_);
        out->setOffsetLimit(p_ - begin_);
    }

    // `out` null: the value is only checked, not built.
    bool value_(Json::Value* out, int depth) {
        if (p_ == end_) return false;
        const char* start = p_;
        switch (*p_) {
            case '{':
                return object_(out, depth + 1);
            case '[':
                return array_(out, depth + 1);
            case '"': {
                const char* text = nullptr;
                std::size_t length = 0;
                if (!string_(text, length)) return false;
                if (out != nullptr) *out = Json::Value(text, text + length);
                break;
            }
            case 't':
                if (!word_("true", 4)) return false;
                if (out != nullptr) *out = Json::Value(true);
                break;
            case 'f':
                if (!word_("false", 5)) return false;
                if (out != nullptr) *out = Json::Value(false);
                break;
            case 'n':
                if (!word_("null", 4)) return false;
                if (out != nullptr) *out = Json::Value();
                break;
            default:
                if (!number_(out)) return false;
                break;
        }
        setOffsets_(out, start);
        return true;
    }

    bool word_(const char* word, std::size_t length) {
        if (static_cast<std::size_t>(end_ - p_) < length || std::memcmp(p_, word, length) != 0) return false;
        p_ += length;
        return true;
    }

    bool object_(Json::Value* out, int depth) {
        if (depth > kMaxDepth) return false;
        const char* start = p_++;
        if (out != nullptr) *out = Json::Value(Json::objectValue);
        skipBlanks_();
        if (!take_('}')) {
            for (;;) {
                skipBlanks_();
                const char* key = nullptr;
                std::size_t keyLength = 0;
                if (!string_(key, keyLength) || !separator_()) return false;
                // Found or made before the value is read: the key may lie in scratch_, which the value's
                // own strings reuse.
                Json::Value* member = out != nullptr ? out->demand(key, key + keyLength) : nullptr;
                if (!value_(member, depth)) return false;
                skipBlanks_();
                if (take_(',')) continue;
                if (take_('}')) break;
                return false;
            }
        }
        setOffsets_(out, start);
        return true;
    }

    bool array_(Json::Value* out, int depth) {
        if (depth > kMaxDepth) return false;
        const char* start = p_++;
        if (out != nullptr) *out = Json::Value(Json::arrayValue);
        skipBlanks_();
        if (!take_(']')) {
            for (Json::ArrayIndex index = 0;; ++index) {
                skipBlanks_();
                if (!value_(out != nullptr ? &(*out)[index] : nullptr, depth)) return false;
                skipBlanks_();
                if (take_(',')) continue;
                if (take_(']')) break;
                return false;
            }
        }
        setOffsets_(out, start);
        return true;
    }

    // A string token; its text is in place when it has no escapes, else decoded into scratch_.
    bool string_(const char*& text, std::size_t& length) {
        if (p_ == end_ || *p_ != '"') return false;
        const char* q = p_ + 1;
        const char* run = q;
        bool escaped = false;
        for (;;) {
            if (q == end_) return false;
            const auto c = static_cast<unsigned char>(*q);
            if (c == '"') break;
            if (c < 0x20) return false;
            if (c != '\\') {
                ++q;
                continue;
            }
            if (end_ - q < 2) return false;
            char decoded = 0;
            switch (q[1]) {
                case '"':
                case '\\':
                case '/':
                    decoded = q[1];
                    break;
                case 'b':
                    decoded = '\b';
                    break;
                case 'f':
                    decoded = '\f';
                    break;
                case 'n':
                    decoded = '\n';
                    break;
                case 'r':
                    decoded = '\r';
                    break;
                case 't':
                    decoded = '\t';
                    break;
                default:
                    return false;  // \u and anything else: the library's
            }
            if (!escaped) scratch_.clear();
            escaped = true;
            scratch_.append(run, q);
            scratch_ += decoded;
            q += 2;
            run = q;
        }
        if (escaped) {
            scratch_.append(run, q);
            text = scratch_.data();
            length = scratch_.size();
        } else {
            text = p_ + 1;
            length = static_cast<std::size_t>(q - text);
        }
        p_ = q + 1;
        return true;
    }

    // Bounds of a number token in the strict grammar; false for anything else, also for the looser
    // tokens the library takes (leading zeros, "1.", "1e"), which it then reads its own way.
    bool numberToken_(const char*& digits, const char*& tokenEnd, bool& negative, bool& integral) const {
        const char* q = p_;
        negative = q != end_ && *q == '-';
        if (negative) ++q;
        digits = q;
        if (q == end_ || !isDigit(*q)) return false;
        if (*q == '0') {
            ++q;
        } else {
            while (q != end_ && isDigit(*q)) ++q;
        }
        integral = true;
        if (q != end_ && *q == '.') {
            ++q;
            if (q == end_ || !isDigit(*q)) return false;
            while (q != end_ && isDigit(*q)) ++q;
            integral = false;
        }
        if (q != end_ && (*q == 'e' || *q == 'E')) {
            ++q;
            if (q != end_ && (*q == '+' || *q == '-')) ++q;
            if (q == end_ || !isDigit(*q)) return false;
            while (q != end_ && isDigit(*q)) ++q;
            integral = false;
        }
        if (q != end_ && (isDigit(*q) || *q == '.' || *q == 'e' || *q == 'E' || *q == '+' || *q == '-'))
            return false;
        tokenEnd = q;
        return true;
    }

    static bool magnitude_(const char* digits, const char* end, std::uint64_t& value) {
        value = 0;
        for (const char* d = digits; d != end; ++d) {
            if (__builtin_mul_overflow(value, 10u, &value) ||
                __builtin_add_overflow(value, static_cast<unsigned>(*d - '0'), &value))
                return false;
        }
        return true;
    }

    bool number_(Json::Value* out) {
        const char* digits = nullptr;
        const char* tokenEnd = nullptr;
        bool negative = false;
        bool integral = false;
        if (!numberToken_(digits, tokenEnd, negative, integral)) return false;
        const std::uint64_t int64Limit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
        std::uint64_t magnitude = 0;
        if (integral && magnitude_(digits, tokenEnd, magnitude) &&
            (!negative || magnitude <= int64Limit + 1)) {
            if (out != nullptr) {
                if (negative) {
                    // -(2^63) included, without overflowing on the way.
                    *out = Json::Value(static_cast<Json::Int64>(0 - magnitude));
                } else if (magnitude <= int64Limit) {
                    *out = Json::Value(static_cast<Json::Int64>(magnitude));
                } else {
                    *out = Json::Value(static_cast<Json::UInt64>(magnitude));
                }
            }
        } else {
            // Correctly rounded, locale-independent: the same double as the library's C-locale stream.
            // Out of range (the library turns overflow into infinity) is left to the library.
            double value = 0;
            const std::from_chars_result read = std::from_chars(p_, tokenEnd, value);
            if (read.ec != std::errc() || read.ptr != tokenEnd || !std::isfinite(value)) return false;
            if (out != nullptr) *out = Json::Value(value);
        }
        p_ = tokenEnd;
        return true;
    }

    bool requestId_(std::uint32_t& id) {
        const char* digits = nullptr;
        const char* tokenEnd = nullptr;
        bool negative = false;
        bool integral = false;
        std::uint64_t value = 0;
        if (!numberToken_(digits, tokenEnd, negative, integral) || negative || !integral ||
            tokenEnd - digits > 10 || !magnitude_(digits, tokenEnd, value) ||
            value > std::numeric_limits<std::uint32_t>::max())
            return false;
        id = static_cast<std::uint32_t>(value);
        p_ = tokenEnd;
        return true;
    }

    const char* begin_;
    const char* p_;
    const char* end_;
    std::string scratch_;  // decoded text of the last string with escapes
};

}  // namespace

bool readPlainReply(const char* begin, const char* end, std::uint32_t& id, Json::Value& result) {
    result = Json::Value();
    if (static_cast<std::size_t>(end - begin) >= kPlainReplyLimit) return false;
    std::uint32_t readId = 0;
    PlainReader reader(begin, end);
    if (!reader.reply(readId, result)) {
        result = Json::Value();
        return false;
    }
    id = readId;
    return true;
}

}  // namespace json
}  // namespace serialization
}  // namespace system
}  // namespace kiro
