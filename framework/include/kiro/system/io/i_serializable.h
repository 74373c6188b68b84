#pragma once

#include "kiro/system/io/i_stream.h"

namespace kiro {
namespace system {
namespace io {

/// An object that stores itself in a binary form on an IStream.
/// Implementations never throw from these calls: failure is reported as false.
/// @ingroup api_streams
class ISerializable {
public:
    /// Releases the object.
    virtual ~ISerializable() = default;
    /// Replaces this object's content with the form read from the stream.
    /// @param stream The stream to read from, at the object's first byte.
    /// @return False when the bytes are short or malformed.
    virtual bool readFrom(IStream& stream) = 0;
    /// Appends this object's form to the stream.
    /// @param stream The stream to append to.
    /// @return False when a write falls short.
    virtual bool writeTo(IStream& stream) = 0;
};

}  // namespace io
}  // namespace system
}  // namespace kiro
