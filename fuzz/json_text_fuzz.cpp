// Controller replies and stored metadata are outside JSON text. Parsing must never throw or crash,
// the compact writer must reproduce what it reads, and the core readers must either convert or
// fail with an exception, whatever shape the value has.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "kiro/system/serialization/core_objects_json.h"
#include "kiro/system/serialization/json_first_value.h"
#include "kiro/system/serialization/json_long_strings.h"

namespace ser = kiro::system::serialization;

namespace {

template <class T>
void tryRead(const Json::Value& value) {
    try {
        ser::fromJson<T>(value);
    } catch (const std::exception&) {
        // A clean failure is fine.
    }
}

void readAll(const Json::Value& value) {
    tryRead<kiro::core::Pose>(value);
    tryRead<kiro::core::Imu>(value);
    tryRead<kiro::core::RectangleF>(value);
    tryRead<kiro::core::RectangleI>(value);
    tryRead<kiro::core::SensorBriefInfo>(value);
    tryRead<std::vector<kiro::core::Location>>(value);
    tryRead<std::vector<kiro::core::RectangleF>>(value);
    tryRead<boost::optional<kiro::core::Pose>>(value);
    tryRead<std::map<std::string, std::string>>(value);
    tryRead<std::pair<int, std::string>>(value);
    tryRead<std::int64_t>(value);
    tryRead<std::uint64_t>(value);
    tryRead<unsigned int>(value);
    tryRead<bool>(value);
}

bool sameOffsets(const Json::Value& a, const Json::Value& b) {
    if (a.getOffsetStart() != b.getOffsetStart() || a.getOffsetLimit() != b.getOffsetLimit()) return false;
    if (a.isArray()) {
        for (Json::ArrayIndex i = 0; i < a.size(); ++i)
            if (!sameOffsets(a[i], b[i])) return false;
    } else if (a.isObject()) {
        for (const std::string& name : a.getMemberNames())
            if (!sameOffsets(a[name], b[name])) return false;
    }
    return true;
}

// A long string member taken out of the first value: the rest is parseFirst's own, the taken text is
// the member's value, and the pieces handed on as consumed are exactly its bytes in the input, in order.
void checkTakenString(const char* begin, const char* end) {
    ser::json::detail::setLongStringLength(1);
    Json::Value first;
    std::string firstError;
    const bool firstOk = ser::json::parseFirst(begin, end, first, &firstError);
    Json::Value value;
    std::string error;
    ser::json::TakenString taken;
    const char* pieceBegin = nullptr;
    const char* pieceEnd = nullptr;
    taken.consumed = [&](const char* from, const char* to) {
        if (from >= to || from < begin || to > end || (pieceEnd != nullptr && from != pieceEnd)) std::abort();
        if (pieceBegin == nullptr) pieceBegin = from;
        pieceEnd = to;
    };
    const bool ok = ser::json::parseFirstTakingLongString(begin, end, "r", value, taken, &error);
    ser::json::detail::setLongStringLength(4096);
    if (ok != firstOk || error != firstError) std::abort();
    if (!taken.taken) {
        if (pieceBegin != nullptr || (ok && (value != first || !sameOffsets(value, first)))) std::abort();
        return;
    }
    if (!ok || value["r"] != Json::Value("") || first["r"] != Json::Value(taken.text)) std::abort();
    if (static_cast<std::size_t>(pieceEnd - pieceBegin) != taken.text.size() ||
        std::string(pieceBegin, pieceEnd) != taken.text)
        std::abort();
    Json::Value restored = value;
    restored["r"] = first["r"];
    if (restored != first || !sameOffsets(value, first)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* begin = reinterpret_cast<const char*>(data);
    // Every string lifted out before the library parses: the same result as the library's own
    // parse (no string lifted), down to offsets and error messages.
    Json::Value value;
    std::string error;
    ser::json::detail::setLongStringLength(1);
    const bool ok = ser::json::parse(begin, begin + size, value, &error);
    ser::json::detail::setLongStringLength(static_cast<std::size_t>(-1));
    Json::Value plain;
    std::string plainError;
    const bool plainOk = ser::json::parse(begin, begin + size, plain, &plainError);
    ser::json::detail::setLongStringLength(4096);
    if (ok != plainOk || error != plainError || value != plain || !sameOffsets(value, plain)) std::abort();
    checkTakenString(begin, begin + size);
    if (!ok) return 0;

    // Written text parses back to a value that writes the same text.
    const std::string text = ser::json::writeCompact(value);
    Json::Value again;
    if (!ser::json::parse(text, again)) std::abort();
    if (ser::json::writeCompact(again) != text) std::abort();

    readAll(value);
    for (std::size_t i = 0; i < ser::json::size(value) && i < 4; ++i) {
        if (value.isArray()) readAll(ser::json::element(value, i));
    }
    if (value.isObject()) {
        for (const std::string& name : ser::json::memberNames(value)) readAll(ser::json::member(value, name));
    }
    return 0;
}
