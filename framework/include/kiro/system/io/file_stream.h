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
enum FileOpenMode : std::int32_t {
    FileOpenModeRead = 1,       ///< "rb": the file must exist
    FileOpenModeWrite = 2,      ///< "wb": creates or truncates
    FileOpenModeReadWrite = 3,  ///< "rb+": the file must exist
};

/// IStream over a C stdio file. Paths are UTF-8. Positions and sizes are 64-bit.
/// Warnings (end of file, failed writes) go to the logger "kiro.system.io.FileStream".
class FileStream : public IStream {
public:
    FileStream();
    ~FileStream() override;
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    /// Closes any open file, then opens `path`. False when it cannot be opened or `mode` is not
    /// one of FileOpenMode (the stream then stays closed).
    bool open(const std::string& path, FileOpenMode mode);
    /// As above with a wide path (converted to UTF-8).
    bool open(const std::wstring& path, FileOpenMode mode);

    bool isOpen() override;
    bool canRead() override;
    bool canWrite() override;
    bool canSeek() override;
    void close() override;
    bool endOfStream() override;
    /// Delivers all `length` bytes, or 0 when the end of the file comes first (a warning is
    /// logged; the position then is past the bytes that were taken); -1 when not readable.
    int read(void* buffer, std::size_t length) override;
    /// Stores all `length` bytes and returns `length`; on a failed write the count fwrite
    /// returned (0); -1 when not writable.
    int write(const void* buffer, std::size_t length) override;
    /// Throws std::runtime_error "Stream can not seek" when closed.
    std::int64_t tell() override;
    /// Throws std::runtime_error "Stream can not seek" when closed, std::invalid_argument "type"
    /// for an unknown origin, std::runtime_error when the file position cannot be moved.
    /// SeekOriginEnd places the position at length + offset.
    void seek(SeekOrigin origin, std::int64_t offset) override;
    std::int64_t remainingBytes() override;

    /// Flushes the stdio buffer. Throws std::runtime_error "Stream can not write" when the
    /// stream cannot write, std::runtime_error "failed to flush file" when the flush fails.
    void flush();
    /// The file length, measured at open and grown by writes (0 for a pipe or device that cannot
    /// seek; remainingBytes() is then -1).
    std::int64_t size() const { return size_; }
    /// The path last given to open.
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
