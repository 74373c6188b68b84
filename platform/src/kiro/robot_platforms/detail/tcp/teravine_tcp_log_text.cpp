/*
 * Produces short one-line log text for protocol traffic with secrets hidden. describeMessageForLog
 * runs the JSON message through redact, which walks it recursively, summarises long strings and
 * arrays, and blanks values under secret-looking keys. It then serialises the result and hands it
 * to cut. describeRawForLog keeps a printable prefix of bytes that did not parse, withholds it if
 * it mentions a secret word, and also ends in cut, so both report the total byte count.
 */
#include "teravine_tcp_log_text.h"

#include <algorithm>
#include <cctype>

#include <json/writer.h>

namespace kiro {
namespace robot_platforms {
namespace detail {

namespace {

const std::size_t C_MAX_LOGGED_CHARS = 256;
// Strings longer than this become a length note: a 100-byte string logs as <100 bytes>, while one
// of exactly 48 bytes is kept as it is.
const std::size_t C_MAX_LOGGED_STRING = 48;
const Json::ArrayIndex C_MAX_LOGGED_ARRAY = 8;
const int C_MAX_LOGGED_DEPTH = 8;

std::string lower(const std::string& text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool isSecretName(const std::string& name) {
    const std::string l = lower(name);
    return l.find("password") != std::string::npos || l.find("passphrase") != std::string::npos ||
           l.find("passwd") != std::string::npos || l.find("key") != std::string::npos ||
           l.find("token") != std::string::npos || l.find("secret") != std::string::npos;
}

Json::Value redactString(const char* begin, const char* end) {
    const std::size_t n = static_cast<std::size_t>(end - begin);
    if (n > C_MAX_LOGGED_STRING) return Json::Value("<" + std::to_string(n) + " bytes>");
    return Json::Value(begin, end);
}

Json::Value redact(const Json::Value& value, int depth) {
    // Nesting deeper than 8 levels is replaced by a marker, which bounds the recursion on deeply
    // nested input.
    if (depth > C_MAX_LOGGED_DEPTH) return Json::Value("<...>");
    switch (value.type()) {
        case Json::stringValue: {
            const char* begin = nullptr;
            const char* end = nullptr;
            value.getString(&begin, &end);
            return redactString(begin, end);
        }
        case Json::arrayValue: {
            Json::Value out(Json::arrayValue);
            const Json::ArrayIndex n = value.size();
            for (Json::ArrayIndex i = 0; i < n && i < C_MAX_LOGGED_ARRAY; ++i)
                out.append(redact(value[i], depth + 1));
            // A 10-element array keeps its first 8 entries, each redacted in turn, followed by <2
            // more>.
            if (n > C_MAX_LOGGED_ARRAY) out.append("<" + std::to_string(n - C_MAX_LOGGED_ARRAY) + " more>");
            return out;
        }
        case Json::objectValue: {
            Json::Value out(Json::objectValue);
            for (Json::Value::const_iterator it = value.begin(); it != value.end(); ++it) {
                const std::string name = it.name();
                // A secret key keeps its name, but its value is never walked, whatever its type.
                out[name] = isSecretName(name) ? Json::Value("<redacted>") : redact(*it, depth + 1);
            }
            return out;
        }
        default:
            return value;
    }
}

std::string cut(std::string text, std::size_t total) {
    // Text over 256 characters is cut to 256 and marked with ...; the total is always appended, so
    // a 300-character text with wireLength 310 ends in ... (310 bytes).
    if (text.size() > C_MAX_LOGGED_CHARS) {
        text.resize(C_MAX_LOGGED_CHARS);
        text += "...";
    }
    return text + " (" + std::to_string(total) + " bytes)";
}

}  // namespace

std::string describeMessageForLog(const Json::Value& message, std::size_t wireLength,
                                  const std::string* resultText) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    Json::Value shown = redact(message, 0);
    // The caller's result string replaces whatever redact produced for result, but it still goes
    // through the length summary.
    if (resultText != nullptr && shown.isObject() && shown.isMember("result"))
        shown["result"] = redactString(resultText->data(), resultText->data() + resultText->size());
    return cut(Json::writeString(builder, shown), wireLength);
}

std::string describeRawForLog(const char* data, std::size_t length) {
    // At most 256 bytes are copied, so cut never adds ... here, and the secret-word check sees
    // only those first 256 bytes.
    std::string text(data, std::min(length, C_MAX_LOGGED_CHARS));
    for (char& c : text) {
        if (!std::isprint(static_cast<unsigned char>(c))) c = '.';
    }
    const std::string l = lower(text);
    if (l.find("pass") != std::string::npos || l.find("key") != std::string::npos ||
        l.find("token") != std::string::npos || l.find("secret") != std::string::npos) {
        text = "<withheld>";
    }
    return cut(text, length);
}

}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
