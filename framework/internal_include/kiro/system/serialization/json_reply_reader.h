#pragma once

// The reader of the controller's ordinary replies: a small object with an unsigned "request_id" and a
// non-null "result". It builds only the result, straight from the text, without the library's reader
// (its stacks, key copies and a string stream per decimal number). It takes only plain JSON it is sure
// of; anything else (comments, \u escapes, raw control bytes, deep nesting, numbers out of range,
// large texts) it leaves to json::parseFirst, so what is accepted and what it yields stay the
// library's own.

#include <cstddef>
#include <cstdint>

#include <json/value.h>

namespace kiro {
namespace system {
namespace serialization {
namespace json {

/// Texts from this length on are always left to json::parseFirst.
const std::size_t kPlainReplyLimit = 4096;

/// Reads [begin, end) when it starts with a plain reply object; whatever follows the object is
/// ignored, as json::parseFirst does. On success `id` and `result` (offsets counted from `begin`) are
/// exactly what parseFirst's value holds under "request_id" (last one wins) and "result". False, with
/// `result` null, when the text is anything else. Never throws but std::bad_alloc.
bool readPlainReply(const char* begin, const char* end, std::uint32_t& id, Json::Value& result);

}  // namespace json
}  // namespace serialization
}  // namespace system
}  // namespace kiro
