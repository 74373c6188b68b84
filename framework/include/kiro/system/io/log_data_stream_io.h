#pragma once

// Raw binary form of the diagnosis log payload: source string, level as one byte (its low 8
// bits; read back zero-extended), message string. Strings are a uint32 length and the bytes.

#include "kiro/system/io/i_stream.h"
#include "kiro/system/util/log_data.h"

namespace kiro {
namespace system {
namespace io {

/// True when every field was written whole.
bool writeRaw(IStream& stream, const util::diagnosis::LogData& value);
/// True when every field arrived; `value` is replaced only then. Lengths are checked against the
/// bytes that remain before anything is allocated.
bool readRaw(IStream& stream, util::diagnosis::LogData& value);

}  // namespace io
}  // namespace system
}  // namespace kiro
