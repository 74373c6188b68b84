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
class CompositeMapWriter {
public:
    CompositeMapWriter();
    ~CompositeMapWriter();
    CompositeMapWriter(const CompositeMapWriter&) = delete;
    CompositeMapWriter& operator=(const CompositeMapWriter&) = delete;

    /// Writes the map to a temporary file beside `path`, flushes and syncs it, then renames it
    /// over `path`, so an existing file is replaced only by a complete one; on any failure the
    /// temporary file is removed and `path` is left as it was. When `path` is a symbolic link,
    /// the link stays and the file it leads to is replaced the same way (the temporary file lies
    /// beside that file). Throws CompositeMapException "failed to open output file" when the
    /// temporary file cannot be created or the link cannot be followed, "failed to write
    /// output file" when flushing, syncing or closing fails, "failed to replace output file" when
    /// the rename fails, and the format's error words ("MetadataTooManyEntries", ...).
    void saveFile(const std::string& path, const CompositeMap& map);
    /// As above; the wide path is opened as UTF-8.
    void saveFile(const std::wstring& path, const CompositeMap& map);
    /// Writes at the stream's position. Throws CompositeMapException "StreamNotWriteable" and
    /// the format's error words; bytes written before a failure stay in the stream.
    void saveToStream(kiro::system::io::IStream& stream, const CompositeMap& map);

    /// Non-throwing forms: true with `error` emptied on success; false with "failed to open
    /// output file", the exception's what() text or "Unknown Exception." on failure.
    bool saveFile(std::string& error, const std::string& path, const CompositeMap& map);
    bool saveFile(std::string& error, const std::wstring& path, const CompositeMap& map);
    bool saveToStream(std::string& error, kiro::system::io::IStream& stream, const CompositeMap& map);

private:
    CompositeMapWriterImpl* impl_;
};

}  // namespace objects
}  // namespace robot_platforms
}  // namespace kiro
