#pragma once

// Raw binary form of the diagnosis log payload: source string, level as one byte (its low 8
// bits; read back zero-extended), message string. Strings are a uint32 length and the bytes.

#include "kiro/system/io/i_stream.h"
#include "kiro/system/util/log_data.h"

namespace kiro {
namespace system {
namespace io {

/// Writes a diagnosis log record in its raw binary form (source string, level as one byte,
/// message string). Does not throw.
/// @param stream The stream to append to.
/// @param value The record to write.
/// @return True when every field was written whole.
/// @ingroup api_streams
bool writeRaw(IStream& stream, const util::diagnosis::LogData& value);
/// Reads a diagnosis log record in its raw binary form. Lengths are checked against the bytes that
/// remain before anything is allocated. Does not throw.
/// @param stream The stream to read from.
/// @param[out] value Replaced only when every field arrived.
/// @return True when every field arrived.
/// @ingroup api_streams
bool readRaw(IStream& stream, util::diagnosis::LogData& value);

}  // namespace io
}  // namespace system
}  // namespace kiro
