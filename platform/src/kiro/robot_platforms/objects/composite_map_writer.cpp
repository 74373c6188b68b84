/*
 * Saves a composite map either into a caller's stream or into a file. For a file, the map is
 * written to a fresh temporary file in the target's directory, which is then renamed over the
 * target. saveReplacing resolves a link and creates the temporary with an exclusive open. It
 * copies the old file's permission bits, streams the map through CompositeMapWriterImpl, syncs and
 * closes, renames, and finally syncs the directory. The wide-path overloads convert to UTF-8
 * first, and the overloads taking an error string run the same work through catchAll, which turns
 * any exception into a message and a false result.
 */
#include "kiro/robot_platforms/objects/composite_map_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <random>

#include <boost/locale/encoding_utf.hpp>

#include "kiro/robot_platforms/objects/composite_map_writer_impl.h"
#include "kiro/system/util/file_utils.h"

namespace kiro {
namespace robot_platforms {
namespace objects {

namespace {

const char kOpenFailed[] = "failed to open output file";

/// Write-only stream over a file descriptor, so the temporary file can be synced before it
/// replaces the target.
class DescriptorWriteStream : public kiro::system::io::IStream {
public:
    explicit DescriptorWriteStream(int fd) : fd_(fd) {}
    bool isOpen() override { return fd_ >= 0; }
    bool canRead() override { return false; }
    bool canWrite() override { return fd_ >= 0; }
    bool canSeek() override { return false; }
    // The descriptor is closed by saveReplacing, which needs close's result to detect late write
    // errors.
    void close() override {}
    bool endOfStream() override { return true; }
    // Reads always fail; this stream exists only for writing.
    int read(void*, std::size_t) override { return -1; }
    int write(const void* buffer, std::size_t length) override {
        const char* bytes = static_cast<const char*>(buffer);
        std::size_t done = 0;
        // ::write may accept part of the data, so the loop repeats until all is written;
        // interrupted calls are retried.
        while (done < length) {
            const ssize_t n = ::write(fd_, bytes + done, length - done);
            if (n < 0 && errno == EINTR) continue;
            // A zero or failed write stops the loop, and the short count makes exactWrite throw.
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        return static_cast<int>(done);
    }
    std::int64_t tell() override { throw std::runtime_error("not supported"); }
    void seek(kiro::system::io::SeekOrigin, std::int64_t) override {
        throw std::runtime_error("not supported");
    }

private:
    int fd_;
};

std::string temporaryNameFor(const std::string& path) {
    // Process id, a shared counter and 24 random bits keep names apart across processes and
    // threads; a name that still exists is retried by the caller.
    static std::atomic<unsigned> counter{0};
    static thread_local std::mt19937 random{std::random_device{}()};
    return path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter++) + "." +
           std::to_string(random() & 0xFFFFFF);
}

void saveReplacing(CompositeMapWriterImpl& impl, const std::string& requested, const CompositeMap& map) {
    // Saving through a symbolic link replaces the file it points to and keeps the link.
    const std::string path = kiro::system::util::resolveLinkTarget(requested);
    // An empty resolved path is reported as an open failure.
    if (path.empty()) KIRO_THROW_COMPOSITE_MAP(kOpenFailed);
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temporary = temporaryNameFor(path);
        // O_EXCL fails with EEXIST when the name is taken, so an existing file is never reused; up
        // to 16 names are tried, and any other error ends the loop at once.
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) KIRO_THROW_COMPOSITE_MAP(kOpenFailed);
    // A replaced file keeps its permissions.
    struct stat existing;
    // Permissions are copied only when the target already exists as a regular file.
    if (::stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
        ::fchmod(fd, existing.st_mode & 07777);
    // If writing or syncing throws, the temporary is closed and removed and the target is left as
    // it was before the exception is rethrown.
    try {
        DescriptorWriteStream stream(fd);
        impl.saveToStream(stream, map);
        // Syncing before the rename puts the data on disk before the target name refers to it.
        if (::fsync(fd) != 0) KIRO_THROW_COMPOSITE_MAP("failed to write output file");
    } catch (...) {
        ::close(fd);
        ::unlink(temporary.c_str());
        throw;
    }
    // close can report write errors that surfaced late, so its failure also discards the
    // temporary.
    if (::close(fd) != 0) {
        ::unlink(temporary.c_str());
        KIRO_THROW_COMPOSITE_MAP("failed to write output file");
    }
    // The temporary lies in the target's directory, so the rename replaces the target in one step.
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        KIRO_THROW_COMPOSITE_MAP("failed to replace output file");
    }
    // Make the rename itself durable; a failure here does not undo the save.
    const std::string::size_type slash = path.find_last_of('/');
    // "/a/b.map" gives "/a", "/b.map" gives "/", and "b.map" gives ".".
    const std::string directory =
        slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const int dirFd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

std::string toUtf8(const std::wstring& path) {
    return boost::locale::conv::utf_to_utf<char>(path);
}

template <class Save>
bool catchAll(std::string& error, Save save) {
    try {
        save();
        // The error text is cleared only on success.
        error.clear();
        return true;
    } catch (const CompositeMapException& e) {
        // An open failure reports only its bare word; other map exceptions use their formatted
        // text.
        error = e.message() == kOpenFailed ? std::string(kOpenFailed) : e.formatWhat_();
    } catch (const kiro::system::detail::ExceptionBase& e) {
        error = e.formatWhat_();
    } catch (const std::exception& e) {
        error = e.what();
    } catch (...) {
        error = "Unknown Exception.";
    }
    return false;
}

}  // namespace

CompositeMapWriter::CompositeMapWriter() : impl_(new CompositeMapWriterImpl()) {}

// impl_ is created in the constructor and owned by this object.
CompositeMapWriter::~CompositeMapWriter() {
    delete impl_;
}

void CompositeMapWriter::saveFile(const std::string& path, const CompositeMap& map) {
    saveReplacing(*impl_, path, map);
}

void CompositeMapWriter::saveFile(const std::wstring& path, const CompositeMap& map) {
    saveReplacing(*impl_, toUtf8(path), map);
}

void CompositeMapWriter::saveToStream(kiro::system::io::IStream& stream, const CompositeMap& map) {
    impl_->saveToStream(stream, map);
}

bool CompositeMapWriter::saveFile(std::string& error, const std::string& path, const CompositeMap& map) {
    return catchAll(error, [&] { saveReplacing(*impl_, path, map); });
}

bool CompositeMapWriter::saveFile(std::string& error, const std::wstring& path, const CompositeMap& map) {
    return catchAll(error, [&] { saveReplacing(*impl_, toUtf8(path), map); });
}

bool CompositeMapWriter::saveToStream(std::string& error, kiro::system::io::IStream& stream,
                                      const CompositeMap& map) {
    return catchAll(error, [&] { impl_->saveToStream(stream, map); });
}

}  // namespace objects
}  // namespace robot_platforms
}  // namespace kiro
