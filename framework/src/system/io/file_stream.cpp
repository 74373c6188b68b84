/*
 * Wraps a stdio FILE as a seekable stream with read, write or update access. openWith closes any
 * previous file, maps the mode to "rb", "wb" or "rb+", and records readable_, writable_ and a
 * cached size_. The size is measured at open for readable modes, updated by writes, and
 * re-measured for update streams in endOfStream and remainingBytes; when it cannot be measured, as
 * for a pipe, end of stream falls back to feof. switchTo inserts the positioning call stdio needs
 * between reads and writes, and seek, flush and measureSize reset lastOp_.
 */
#include "kiro/system/io/file_stream.h"

#include <sys/types.h>

#include <cerrno>
#include <limits>
#include <stdexcept>

#include <boost/locale/encoding_utf.hpp>

#include "kiro/system/util/file_utils.h"
#include "kiro/system/util/logger.h"

namespace kiro {
namespace system {
namespace io {

namespace {
util::Logger& logger() {
    static util::Logger instance("kiro.system.io.FileStream");
    return instance;
}
// Built at start-up like the other channels of the SDK.
const util::Logger& kStartupLogger = logger();

// Per-call cap so a byte count fits the int returned by read and write.
constexpr std::size_t kMaxCall = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
}  // namespace

FileStream::FileStream() = default;

FileStream::~FileStream() {
    close();
}

bool FileStream::open(const std::string& path, FileOpenMode mode) {
    return openWith(boost::filesystem::path(path), mode);
}

bool FileStream::open(const std::wstring& path, FileOpenMode mode) {
    // Wide paths are UTF-16/32 text; the file system takes UTF-8. Invalid sequences are dropped.
    return openWith(boost::filesystem::path(boost::locale::conv::utf_to_utf<char>(path)), mode);
}

bool FileStream::openWith(const boost::filesystem::path& path, FileOpenMode mode) {
    // path_ is recorded before opening, so it names the last attempted file even when the open
    // fails. An unknown mode returns false with the stream closed.
    close();
    path_ = path;
    const char* modeText = nullptr;
    switch (mode) {
        case FileOpenModeRead:
            modeText = "rb";
            break;
        case FileOpenModeWrite:
            modeText = "wb";
            break;
        case FileOpenModeReadWrite:
            modeText = "rb+";
            break;
        default:
            return false;
    }
    std::FILE* file = util::openFile(path, boost::filesystem::path(modeText));
    if (file == nullptr) return false;
    file_ = file;
    opened_ = true;
    lastOp_ = LastOp::None;
    // "wb" truncates the file, so a write-only stream starts at size 0 and grows only through
    // write.
    if (mode == FileOpenModeWrite) {
        writable_ = true;
        size_ = 0;
    } else {
        readable_ = true;
        writable_ = mode == FileOpenModeReadWrite;
        size_ = measureSize(0);
        sizeKnown_ = size_ >= 0;
        if (!sizeKnown_) {
            // A pipe or device: readable, but how much remains cannot be told.
            std::clearerr(file_);
            size_ = 0;
        }
    }
    return true;
}

// Returns the end offset, or -1 when seeking to the end fails, then seeks back to restorePosition.
// lastOp_ is reset because that seek counts as stdio's positioning call.
std::int64_t FileStream::measureSize(std::int64_t restorePosition) {
    if (::fseeko(file_, 0, SEEK_END) != 0) return -1;
    const std::int64_t end = ::ftello(file_);
    ::fseeko(file_, static_cast<off_t>(restorePosition), SEEK_SET);
    lastOp_ = LastOp::None;
    return end;
}

bool FileStream::isOpen() {
    return opened_;
}
bool FileStream::canRead() {
    return readable_;
}
bool FileStream::canWrite() {
    return writable_;
}
bool FileStream::canSeek() {
    return opened_;
}

void FileStream::close() {
    if (file_ == nullptr) return;
    if (std::fclose(file_) != 0) {
        logger().warn("failed to close file %s, error %d", path_.string().c_str(), errno);
    }
    file_ = nullptr;
    opened_ = readable_ = writable_ = false;
    sizeKnown_ = true;
    size_ = 0;
    lastOp_ = LastOp::None;
}

void FileStream::switchTo(LastOp op) {
    // stdio needs a positioning call between reading and writing on an update stream.
    if (lastOp_ != LastOp::None && lastOp_ != op) ::fseeko(file_, 0, SEEK_CUR);
    lastOp_ = op;
}

bool FileStream::endOfStream() {
    if (!readable_) return true;
    const std::int64_t position = ::ftello(file_);
    // With no known size only feof can answer, and it is set only after a read has hit the end.
    if (!sizeKnown_) return std::feof(file_) != 0;
    if (writable_) {
        const std::int64_t measured = measureSize(position);
        if (measured >= 0) size_ = measured;
    }
    return position >= size_;
}

// Returns -1 when the stream is unreadable, the size is unknown or the position cannot be read,
// and 0 past the end. Size 100 at position 40 gives 60.
std::int64_t FileStream::remainingBytes() {
    if (!readable_ || !sizeKnown_) return -1;
    const std::int64_t position = ::ftello(file_);
    if (position < 0) return -1;
    if (writable_) {
        const std::int64_t measured = measureSize(position);
        if (measured >= 0) size_ = measured;
    }
    return position >= size_ ? 0 : size_ - position;
}

int FileStream::read(void* buffer, std::size_t length) {
    if (!readable_) return -1;
    if (length > kMaxCall) length = kMaxCall;
    switchTo(LastOp::Read);
    auto* bytes = static_cast<unsigned char*>(buffer);
    std::size_t done = 0;
    // Loops over partial freads. Any fread that returns 0 makes the whole call return 0, even if
    // earlier passes already filled part of the buffer.
    while (done < length) {
        const std::size_t count = std::fread(bytes + done, 1, length - done, file_);
        if (count == 0) {
            logger().warn("read file %s reach end of file", path_.string().c_str());
            return 0;
        }
        done += count;
    }
    return static_cast<int>(length);
}

int FileStream::write(const void* buffer, std::size_t length) {
    if (!writable_) return -1;
    if (length > kMaxCall) length = kMaxCall;
    switchTo(LastOp::Write);
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    std::size_t done = 0;
    while (done < length) {
        const std::size_t count = std::fwrite(bytes + done, 1, length - done, file_);
        if (count == 0) {
            logger().warn("failed to write to file %s, error %08x", path_.string().c_str(), 0u);
            return 0;
        }
        done += count;
    }
    // In a 100-byte "rb+" file, seeking to 90 and writing 20 raises size_ to 110, while writing 10
    // at position 0 leaves it at 100.
    if (readable_) {
        // An update stream may overwrite inside the file: only growth past the end counts.
        const std::int64_t position = ::ftello(file_);
        if (position > size_) size_ = position;
    } else {
        size_ += static_cast<std::int64_t>(length);
    }
    return static_cast<int>(length);
}

std::int64_t FileStream::tell() {
    if (!canSeek()) throw std::runtime_error("Stream can not seek");
    return ::ftello(file_);
}

void FileStream::seek(SeekOrigin origin, std::int64_t offset) {
    if (!canSeek()) throw std::runtime_error("Stream can not seek");
    int whence = SEEK_SET;
    switch (origin) {
        case SeekOriginBegin:
            whence = SEEK_SET;
            break;
        case SeekOriginEnd:
            whence = SEEK_END;
            break;
        case SeekOriginCurrent:
            whence = SEEK_CUR;
            break;
        default:
            throw std::invalid_argument("type");
    }
    if (::fseeko(file_, static_cast<off_t>(offset), whence) != 0)
        throw std::runtime_error("failed to seek file");
    // A successful fseeko satisfies stdio's positioning rule, so the next read or write need not
    // insert another.
    lastOp_ = LastOp::None;
}

void FileStream::flush() {
    if (!canWrite()) throw std::runtime_error("Stream can not write");
    if (std::fflush(file_) != 0) throw std::runtime_error("failed to flush file");
    // fflush likewise allows switching from writing to reading, so lastOp_ is reset.
    lastOp_ = LastOp::None;
}

}  // namespace io
}  // namespace system
}  // namespace kiro
