// The TCP client reads ordinary replies with its own reader and leaves every other text to the general
// parse. Whatever the reader takes must be what the general parse yields for the same text: the same
// request id, the same result value with the same number types, and the same offsets.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "kiro/system/serialization/json_first_value.h"
#include "kiro/system/serialization/json_reply_reader.h"

namespace ser = kiro::system::serialization;

namespace {

bool sameTree(const Json::Value& a, const Json::Value& b) {
    if (a.type() != b.type() || !(a == b)) return false;
    if (a.getOffsetStart() != b.getOffsetStart() || a.getOffsetLimit() != b.getOffsetLimit()) return false;
    if (a.isArray()) {
        for (Json::ArrayIndex i = 0; i < a.size(); ++i)
            if (!sameTree(a[i], b[i])) return false;
    } else if (a.isObject()) {
        for (const std::string& name : b.getMemberNames()) {
            const Json::Value* mine = a.find(name.data(), name.data() + name.size());
            if (mine == nullptr || !sameTree(*mine, b[name])) return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* begin = reinterpret_cast<const char*>(data);
    const char* end = begin + size;
    std::uint32_t id = 0;
    Json::Value result;
    if (!ser::json::readPlainReply(begin, end, id, result)) {
        if (!result.isNull()) std::abort();
        return 0;
    }
    Json::Value message;
    if (!ser::json::parseFirst(begin, end, message) || !message.isObject()) std::abort();
    static const char kId[] = "request_id";
    static const char kResult[] = "result";
    const Json::Value* libraryId = message.find(kId, kId + sizeof(kId) - 1);
    const Json::Value* libraryResult = message.find(kResult, kResult + sizeof(kResult) - 1);
    if (libraryId == nullptr || libraryResult == nullptr || !libraryId->isUInt()) std::abort();
    if (libraryId->asUInt() != id || !sameTree(result, *libraryResult)) std::abort();
    return 0;
}
