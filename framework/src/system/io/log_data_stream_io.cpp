/*
 * Serializes LogData as its source, a one-byte level and its message, in that order, using the raw
 * helpers.
 */
#include "kiro/system/io/log_data_stream_io.h"

#include <cstdint>

#include "kiro/system/io/i_stream_io.h"

namespace kiro {
namespace system {
namespace io {

bool writeRaw(IStream& stream, const util::diagnosis::LogData& value) {
    // Only the low 8 bits of logLevel are kept, and the read side assigns that byte straight back.
    return writeRaw(stream, value.logSource) &&
           writeRaw(stream, static_cast<std::uint8_t>(static_cast<unsigned>(value.logLevel) & 0xFFu)) &&
           writeRaw(stream, value.logMessage);
}

bool readRaw(IStream& stream, util::diagnosis::LogData& value) {
    // Decodes into a local object, so value is overwritten only when all three fields have been
    // read.
    util::diagnosis::LogData result;
    std::uint8_t level = 0;
    if (!readRaw(stream, result.logSource) || !readRaw(stream, level) ||
        !readRaw(stream, result.logMessage)) {
        return false;
    }
    result.logLevel = level;
    value = result;
    return true;
}

}  // namespace io
}  // namespace system
}  // namespace kiro
