#pragma once

#include <string>

#include <boost/shared_ptr.hpp>

#include "kiro/robot_platforms/objects/composite_map.h"
#include "kiro/system/io/i_stream.h"

namespace kiro {
namespace robot_platforms {
namespace objects {

class CompositeMapReaderImpl;

/// Reads composite map files (".pxqr"). Every load returns a complete map or fails as a whole;
/// sections it cannot interpret become UnknownMapLayers. A file is outside input: every size in
/// it is checked before memory is sized for it. Runs on the caller's thread and waits only for
/// the file or stream; one load at a time per reader (separate readers are independent).
/// @threadsafety One load at a time per reader; separate readers may run on several threads.
/// @ingroup api_composite_maps
class CompositeMapReader {
public:
    /// A reader.
    CompositeMapReader();
    /// Destroys the reader.
    ~CompositeMapReader();
    /// Not copyable: the reader owns its implementation.
    CompositeMapReader(const CompositeMapReader&) = delete;
    /// Not copyable.
    CompositeMapReader& operator=(const CompositeMapReader&) = delete;

    /// Throws CompositeMapException "failed to open input file" when the file cannot be opened,
    /// CompositeMapException with the format's error word ("ReadMapBodyFailed", ...) for a bad
    /// file, boost::bad_lexical_cast for a metadata number of the wrong kind, std::bad_alloc.
    /// @param path Path of the file (UTF-8), with its extension.
    /// @return The map (never null).
    /// @throws kiro::robot_platforms::objects::CompositeMapException when the file cannot be opened or is
    /// malformed (see above).
    /// @throws boost::bad_lexical_cast for a metadata number of the wrong kind.
    /// @blocks Until the file is read; no network.
    boost::shared_ptr<CompositeMap> loadFile(const std::string& path);
    /// As above; the wide path is taken as UTF-32/UTF-16 text and opened as UTF-8.
    /// @param path Path of the file.
    /// @return The map (never null).
    /// @throws kiro::robot_platforms::objects::CompositeMapException when the file cannot be opened or is
    /// malformed.
    boost::shared_ptr<CompositeMap> loadFile(const std::wstring& path);
    /// Reads from the stream's current position; throws as loadFile (without the open failure)
    /// and CompositeMapException "StreamNotReadable".
    /// @param stream The stream, read from its current position.
    /// @return The map (never null).
    /// @throws kiro::robot_platforms::objects::CompositeMapException when the stream is not readable or the
    /// data is malformed.
    boost::shared_ptr<CompositeMap> loadFromStream(kiro::system::io::IStream& stream);

    /// Non-throwing forms: on success `error` is emptied; on failure an empty pointer is
    /// returned and `error` holds "failed to open input file", the exception's what() text
    /// ("<file>(<line>): ExceptionBase: <word>" for the format's errors) or "Unknown Exception.".
    /// @param[out] error Emptied on success; the failure text otherwise.
    /// @param path Path of the file (UTF-8).
    /// @return The map, or an empty pointer on failure. Does not throw.
    boost::shared_ptr<CompositeMap> loadFile(std::string& error, const std::string& path);
    /// The non-throwing form with a wide path.
    /// @param[out] error Emptied on success; the failure text otherwise.
    /// @param path Path of the file.
    /// @return The map, or an empty pointer on failure. Does not throw.
    boost::shared_ptr<CompositeMap> loadFile(std::string& error, const std::wstring& path);
    /// The non-throwing stream form.
    /// @param[out] error Emptied on success; the failure text otherwise.
    /// @param stream The stream, read from its current position.
    /// @return The map, or an empty pointer on failure. Does not throw.
    boost::shared_ptr<CompositeMap> loadFromStream(std::string& error, kiro::system::io::IStream& stream);

private:
    CompositeMapReaderImpl* impl_;
};

}  // namespace objects
}  // namespace robot_platforms
}  // namespace kiro
