#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include <boost/filesystem/path.hpp>

#include "kiro/system/io/i_stream.h"

namespace kiro {
namespace system {
namespace io {

/// How FileStream::open opens a file.
/// @ingroup api_streams
enum FileOpenMode : std::int32_t {
    FileOpenModeRead = 1,       ///< "rb": the file must exist
    FileOpenModeWrite = 2,      ///< "wb": creates or truncates
    FileOpenModeReadWrite = 3,  ///< "rb+": the file must exist
};

/// IStream over a C stdio file. Paths are UTF-8. Positions and sizes are 64-bit.
/// Warnings (end of file, failed writes, a failed close) go to the logger "kiro.system.io.FileStream".
/// Calls block on the file system.
/// @threadsafety One thread at a time per stream.
/// @ingroup api_streams
class FileStream : public IStream {
public:
    /// A closed stream.
    FileStream();
    /// Closes the file.
    ~FileStream() override;
    /// Not copyable: the stream owns its open file.
    FileStream(const FileStream&) = delete;
    /// Not copyable.
    FileStream& operator=(const FileStream&) = delete;

    /// Closes any open file, then opens `path`.
    /// @param path The file's path (UTF-8).
    /// @param mode How to open it.
    /// @return False when it cannot be opened or `mode` is not one of FileOpenMode (the stream then
    /// stays closed).
    bool open(const std::string& path, FileOpenMode mode);
    /// As above with a wide path (converted to UTF-8).
    /// @param path The file's path.
    /// @param mode How to open it.
    /// @return False when it cannot be opened or `mode` is not one of FileOpenMode.
    bool open(const std::wstring& path, FileOpenMode mode);

    /// Whether a file is open.
    /// @return True when a file is open.
    bool isOpen() override;
    /// Whether the open file can be read.
    /// @return True when open with FileOpenModeRead or FileOpenModeReadWrite.
    bool canRead() override;
    /// Whether the open file can be written.
    /// @return True when open with FileOpenModeWrite or FileOpenModeReadWrite.
    bool canWrite() override;
    /// Whether tell() and seek() may be called: whenever a file is open.
    /// @return True when a file is open.
    bool canSeek() override;
    /// Closes the file; does nothing when closed.
    void close() override;
    /// Whether no byte is left to read.
    /// @return True at the end of the file, or when the stream cannot read (closed or write-only).
    bool endOfStream() override;
    /// Reads exactly `length` bytes, all or nothing.
    /// @param buffer Destination of at least `length` bytes.
    /// @param length Bytes wanted.
    /// @return `length`, or 0 when the end of the file comes first (a warning is logged; the position
    /// then is past the bytes that were taken); -1 when not readable.
    int read(void* buffer, std::size_t length) override;
    /// Stores all `length` bytes.
    /// @param buffer Source of at least `length` bytes.
    /// @param length Bytes to store.
    /// @return `length`; 0 when a write fails (a warning is logged; bytes before the failure may have
    /// been written); -1 when not writable.
    int write(const void* buffer, std::size_t length) override;
    /// The current position.
    /// @return The position, in bytes from the start; -1 when the file has none (a pipe or device).
    /// @throws std::runtime_error "Stream can not seek" when closed.
    std::int64_t tell() override;
    /// Moves the position. SeekOriginEnd places the position at length + offset (a negative offset
    /// moves back from the end).
    /// @param origin Where `offset` counts from.
    /// @param offset Bytes from the origin.
    /// @throws std::runtime_error "Stream can not seek" when closed.
    /// @throws std::invalid_argument "type" for an unknown origin.
    /// @throws std::runtime_error when the file position cannot be moved.
    void seek(SeekOrigin origin, std::int64_t offset) override;
    /// Bytes between the position and the end of the file.
    /// @return The count, or -1 for a pipe or device whose size is unknown, and when the stream cannot
    /// read (closed or write-only).
    std::int64_t remainingBytes() override;

    /// Flushes the stdio buffer to the file.
    /// @throws std::runtime_error "Stream can not write" when the stream cannot write.
    /// @throws std::runtime_error "failed to flush file" when the flush fails.
    void flush();
    /// The file length, measured at open and grown by writes.
    /// @return The length, in bytes (0 for a pipe or device that cannot seek; remainingBytes() is then -1).
    std::int64_t size() const { return size_; }
    /// The path last given to open.
    /// @return The path.
    boost::filesystem::path path() const { return path_; }

private:
    enum class LastOp { None, Read, Write };
    bool openWith(const boost::filesystem::path& path, FileOpenMode mode);
    std::int64_t measureSize(std::int64_t restorePosition);
    void switchTo(LastOp op);

    boost::filesystem::path path_;
    bool opened_ = false;
    bool readable_ = false;
    bool writable_ = false;
    std::int64_t size_ = 0;
    bool sizeKnown_ = true;  // false for pipes and devices that cannot seek
    std::FILE* file_ = nullptr;
    LastOp lastOp_ = LastOp::None;
};

}  // namespace io
}  // namespace system
}  // namespace kiro
