#pragma once

#include <string>

#include "kiro/robot_platforms/objects/composite_map.h"
#include "kiro/system/io/i_stream.h"

namespace kiro {
namespace robot_platforms {
namespace objects {

class CompositeMapWriterImpl;

/// Writes composite map files (".pxqr"). A layer's "type" metadata entry chooses its section
/// form, its "compression" entry ("rle") whether the body is compressed; UnknownMapLayers are
/// written back unchanged. Runs on the caller's thread; one save at a time per writer. The map
/// must not change while it is written.
/// @threadsafety One save at a time per writer; separate writers may run on several threads.
/// @ingroup api_composite_maps
class CompositeMapWriter {
public:
    /// A writer.
    CompositeMapWriter();
    /// Destroys the writer.
    ~CompositeMapWriter();
    /// Not copyable: the writer owns its implementation.
    CompositeMapWriter(const CompositeMapWriter&) = delete;
    /// Not copyable.
    CompositeMapWriter& operator=(const CompositeMapWriter&) = delete;

    /// Writes the map to a temporary file beside `path`, flushes and syncs it, then renames it
    /// over `path`, so an existing file is replaced only by a complete one; on any failure the
    /// temporary file is removed and `path` is left as it was. When `path` is a symbolic link,
    /// the link stays and the file it leads to is replaced the same way (the temporary file lies
    /// beside that file). Throws CompositeMapException "failed to open output file" when the
    /// temporary file cannot be created or the link cannot be followed, "failed to write
    /// output file" when flushing, syncing or closing fails, "failed to replace output file" when
    /// the rename fails, and the format's error words ("MetadataTooManyEntries", ...).
    /// @param path Path of the file (UTF-8), with its extension.
    /// @param map The map to write.
    /// @throws kiro::robot_platforms::objects::CompositeMapException as listed above.
    /// @blocks Until the file is written and synced; no network.
    void saveFile(const std::string& path, const CompositeMap& map);
    /// As above; the wide path is opened as UTF-8.
    /// @param path Path of the file.
    /// @param map The map to write.
    /// @throws kiro::robot_platforms::objects::CompositeMapException as saveFile(const std::string&, const
    /// CompositeMap&).
    void saveFile(const std::wstring& path, const CompositeMap& map);
    /// Writes at the stream's position. Throws CompositeMapException "StreamNotWriteable" and
    /// the format's error words; bytes written before a failure stay in the stream.
    /// @param stream The stream, written at its position.
    /// @param map The map to write.
    /// @throws kiro::robot_platforms::objects::CompositeMapException when the stream is not writeable or the
    /// map breaks a limit of the format.
    void saveToStream(kiro::system::io::IStream& stream, const CompositeMap& map);

    /// Non-throwing forms: true with `error` emptied on success; false with "failed to open
    /// output file", the exception's what() text or "Unknown Exception." on failure.
    /// @param[out] error Emptied on success; the failure text otherwise.
    /// @param path Path of the file (UTF-8).
    /// @param map The map to write.
    /// @return True when the file was written. Does not throw.
    bool saveFile(std::string& error, const std::string& path, const CompositeMap& map);
    /// The non-throwing form with a wide path.
    /// @param[out] error Emptied on success; the failure text otherwise.
    /// @param path Path of the file.
    /// @param map The map to write.
    /// @return True when the file was written. Does not throw.
    bool saveFile(std::string& error, const std::wstring& path, const CompositeMap& map);
    /// The non-throwing stream form.
    /// @param[out] error Emptied on success; the failure text otherwise.
    /// @param stream The stream, written at its position.
    /// @param map The map to write.
    /// @return True when the map was written. Does not throw.
    bool saveToStream(std::string& error, kiro::system::io::IStream& stream, const CompositeMap& map);

private:
    CompositeMapWriterImpl* impl_;
};

}  // namespace objects
}  // namespace robot_platforms
}  // namespace kiro
