/*
 * Wraps POSIX calls and Boost.Filesystem into file and path helpers that mostly report failure as
 * false, an empty result or -1, with errno left from the failing call. Every descriptor sits in an
 * Fd guard, so it is closed on each return path. Writers also check the final close through
 * closeChecked. copyFile writes a temporary file beside the destination and renames it into place.
 * renameFile refuses to replace an existing destination, falling back to a hard link or to a
 * cross-file-system copy. The path helpers after normalizePath expect '/' separators only.
 */
#include "kiro/system/util/file_utils.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>

#include <boost/filesystem/operations.hpp>

#include "kiro/system/util/string_utils.h"

namespace kiro {
namespace system {
namespace util {

namespace {

// Backslashes count as separators so Windows-style input normalizes to '/'.
bool isSeparator(char c) {
    return c == '/' || c == '\\';
}

// Closes a descriptor on scope exit unless released; keeps errno of the failure being reported.
class Fd {
public:
    // Takes ownership; a negative value, such as a failed open's -1, means there is nothing to
    // close.
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) {
            // close can overwrite errno, which would hide the cause the caller is about to report.
            const int saved = errno;
            ::close(fd_);
            errno = saved;
        }
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now and reports whether the close succeeded (a failed close can lose written data).
    bool closeChecked() {
        // fd_ is cleared before closing so the destructor never closes it a second time, even when
        // this close fails.
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

bool writeAll(int fd, const void* data, std::size_t length) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::size_t done = 0;
    while (done < length) {
        // write may accept fewer bytes than asked; the loop resumes at offset done.
        const ssize_t count = ::write(fd, bytes + done, length - done);
        if (count < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A zero-byte write makes no progress and would loop forever; EIO gives the caller a
        // meaningful errno.
        if (count == 0) {
            errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(count);
    }
    return true;
}

// Reads the whole file; false when it cannot be opened or is shorter than its size said.
bool readAll(const std::string& path, std::vector<unsigned char>& out) {
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid()) return false;
    struct stat st;
    // The size from fstat sizes the buffer in one allocation; a file that grows afterwards is read
    // only up to that size.
    if (::fstat(fd.get(), &st) != 0 || st.st_size < 0) return false;
    // Rejects sizes above half the address range before allocating, e.g. anything over about 2 GiB
    // with a 32-bit size_t.
    if (static_cast<std::uint64_t>(st.st_size) > std::numeric_limits<std::size_t>::max() / 2) return false;
    std::vector<unsigned char> bytes(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t count = ::read(fd.get(), bytes.data() + done, bytes.size() - done);
        if (count < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (count == 0) return false;
        done += static_cast<std::size_t>(count);
    }
    // out is only replaced on success, so on failure it keeps its old contents.
    out.swap(bytes);
    return true;
}

// Copies the bytes of `in` to `out`.
bool copyBytes(int in, int out) {
    // A 1 MiB buffer is allocated on each call.
    std::vector<unsigned char> buffer(1 << 20);
    for (;;) {
        const ssize_t count = ::read(in, buffer.data(), buffer.size());
        if (count < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (count == 0) return true;
        if (!writeAll(out, buffer.data(), static_cast<std::size_t>(count))) return false;
    }
}

// Moves a regular file to another file system without replacing anything there: the copy is
// created exclusively, and the source is removed only once the copy is complete.
bool moveAcrossFileSystems(const std::string& source, const std::string& destination) {
    Fd in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (!in.valid()) return false;
    struct stat st;
    // Only regular files are moved; anything else fails before a destination is created.
    if (::fstat(in.get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    // O_EXCL fails with EEXIST if the destination already exists; permission bits are copied,
    // subject to the umask.
    Fd out(::open(destination.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 07777));
    if (!out.valid()) return false;
    if (!copyBytes(in.get(), out.get()) || !out.closeChecked()) {
        ::unlink(destination.c_str());
        return false;
    }
    // Returns false if the source cannot be removed, leaving both copies in place.
    return ::unlink(source.c_str()) == 0;
}

}  // namespace

std::vector<unsigned char> readWholeFile(const std::string& path) {
    std::vector<unsigned char> bytes;
    // A failed read returns an empty vector, the same as an empty file.
    if (!readAll(path, bytes)) bytes.clear();
    return bytes;
}

std::string readTextFile(const std::string& path) {
    std::vector<unsigned char> bytes;
    if (!readAll(path, bytes) || bytes.empty()) return std::string();
    const auto* begin = reinterpret_cast<const char*>(bytes.data());
    // strnlen bounds the scan because the data has no terminator; text stops at the first NUL,
    // e.g. "ab\0cd" gives "ab".
    return std::string(begin, ::strnlen(begin, bytes.size()));
}

std::vector<std::string> readTextLines(const std::string& path) {
    // Every CR is removed, not only those before LF, so CRLF and LF files give the same lines.
    return split(removeAll(readTextFile(path), '\r'), '\n', 0, false);
}

std::int64_t getFileSize(const std::string& path) {
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid()) return -1;
    // Seeking to the end gives the size without reading; both open and seek failures yield -1.
    const off_t end = ::lseek(fd.get(), 0, SEEK_END);
    return end < 0 ? -1 : static_cast<std::int64_t>(end);
}

bool writeFile(const std::string& path, const void* data, std::size_t length) {
    // A null pointer is accepted only with zero length, which creates or empties the file.
    if (data == nullptr && length != 0) return false;
    // O_TRUNC empties an existing file before writing, so a failed write leaves it truncated or
    // partial.
    Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (!fd.valid()) return false;
    if (!writeAll(fd.get(), data, length)) return false;
    return fd.closeChecked();
}

bool writeFile(const std::string& path, const std::vector<unsigned char>& data) {
    return writeFile(path, data.data(), data.size());
}

bool writeTextFile(const std::string& path, const std::string& text) {
    return writeFile(path, text.data(), text.size());
}

std::string resolveLinkTarget(const std::string& path) {
    // The kernel's own limit on links followed in one lookup.
    const int kMaxLinks = 40;
    std::string current = path;
    // Up to 41 lookups; the first name that is not a link is returned, and a missing path comes
    // back unchanged.
    for (int links = 0; links <= kMaxLinks; ++links) {
        struct stat st;
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
        // A link's st_size is its target's length, and 255 is used when that is reported as zero;
        // the extra byte lets a complete read come back shorter than the buffer.
        std::vector<char> text(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
        ssize_t length = 0;
        for (;;) {
            length = ::readlink(current.c_str(), text.data(), text.size());
            if (length < 0) return std::string();
            // A full buffer may hold a cut target (the link changed since lstat): ask again.
            if (static_cast<std::size_t>(length) < text.size()) break;
            text.resize(text.size() * 2);
        }
        std::string target(text.data(), static_cast<std::size_t>(length));
        if (target.empty()) return std::string();
        // A relative target is resolved against the link's directory; a link name without a slash
        // leaves it relative to the working directory.
        if (target[0] != '/') {
            const std::size_t slash = current.rfind('/');
            if (slash != std::string::npos) target = current.substr(0, slash + 1) + target;
        }
        current = target;
    }
    // Reaching more than kMaxLinks hops is reported the way the kernel reports a loop.
    errno = ELOOP;
    return std::string();
}

bool copyFile(const std::string& source, const std::string& destination) {
    Fd in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (!in.valid()) return false;
    struct stat st;
    if (::fstat(in.get(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    struct stat dst;
    // stat follows links, so a link pointing at the source is caught too.
    if (::stat(destination.c_str(), &dst) == 0) {
        // The same file under another name: copying would destroy it.
        if (dst.st_dev == st.st_dev && dst.st_ino == st.st_ino) return false;
        if (S_ISDIR(dst.st_mode)) return false;
    }
    // A link stays a link: its target is what gets replaced.
    const std::string target = resolveLinkTarget(destination);
    if (target.empty()) return false;
    // Write beside the target and rename over it, so a failed copy leaves it intact.
    std::string temp = target + ".XXXXXX";
    Fd out(::mkostemp(&temp[0], O_CLOEXEC));
    if (!out.valid()) return false;
    // mkostemp creates the file with mode 0600, so the source's permission bits are applied
    // explicitly.
    const bool copied = copyBytes(in.get(), out.get()) && ::fchmod(out.get(), st.st_mode & 07777) == 0;
    // Close is evaluated first, so it runs even after a failed copy, and its errors are seen
    // before the rename publishes the file.
    if (!out.closeChecked() || !copied || ::rename(temp.c_str(), target.c_str()) != 0) {
        const int saved = errno;
        ::unlink(temp.c_str());
        errno = saved;
        return false;
    }
    return true;
}

bool renameFile(const std::string& source, const std::string& destination) {
    // Names are compared as files, not as text: "a\\b" and "a/b" are different files here.
    struct stat from;
    struct stat to;
    // Both names already refer to one file, e.g. the same path or two hard links; success is
    // reported without changing anything.
    if (::lstat(source.c_str(), &from) == 0 && ::lstat(destination.c_str(), &to) == 0 &&
        from.st_dev == to.st_dev && from.st_ino == to.st_ino) {
        return true;
    }
    // RENAME_NOREPLACE makes the move atomic and fails with EEXIST when the destination exists.
    if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, destination.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno == EXDEV) return moveAcrossFileSystems(source, destination);
    // EINVAL or ENOSYS means the kernel or file system lacks the no-replace flag; other errors are
    // final.
    if (errno != EINVAL && errno != ENOSYS) return false;
    // The file system has no no-replace rename: a hard link fails on an existing name.
    struct stat st;
    if (::lstat(source.c_str(), &st) != 0) return false;
    if (!S_ISDIR(st.st_mode)) {
        if (::link(source.c_str(), destination.c_str()) != 0) return false;
        // If removing the source fails, both names remain and false is returned.
        return ::unlink(source.c_str()) == 0;
    }
    struct stat dst;
    // Directories cannot be hard-linked, so an existing destination is checked by name before a
    // plain rename.
    if (::lstat(destination.c_str(), &dst) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(source.c_str(), destination.c_str()) == 0;
}

bool deleteFile(const std::string& path) {
    return ::unlink(path.c_str()) == 0;
}

bool isDirectory(const std::string& path) {
    return boost::filesystem::is_directory(boost::filesystem::status(path));
}

bool isFile(const std::string& path) {
    const boost::filesystem::file_status st = boost::filesystem::status(path);
    // Anything existing that is not a directory counts, such as device files; status follows
    // links, so a broken link gives false.
    return boost::filesystem::exists(st) && !boost::filesystem::is_directory(st);
}

bool createDirectory(const std::string& path, bool recursive) {
    // Normalizing first lets backslashes split the parent, e.g. "a\\b\\c" gives parent "a/b"; "/x"
    // and "x" give an empty parent.
    const std::string parent = getParentPath(normalizePath(path));
    if (!parent.empty() && !isDirectory(parent)) {
        if (!recursive) return false;
        // Recursion creates missing ancestors from the top down.
        if (!createDirectory(parent, true)) return false;
    }
    // An existing directory counts as success.
    if (isDirectory(path)) return true;
    return boost::filesystem::create_directory(path);
}

bool listDirectory(const std::string& path, std::vector<std::string>& names) {
    names.clear();
    try {
        for (boost::filesystem::directory_iterator it(path), end; it != end; ++it) {
            // Only entry names are kept, in iteration order.
            names.push_back(it->path().filename().string());
        }
    } catch (...) {
        // Any exception, e.g. a missing directory, gives false; names may hold the entries read
        // before the failure.
        return false;
    }
    return true;
}

std::string getTempDirectory() {
    boost::system::error_code ec;
    const boost::filesystem::path dir = boost::filesystem::temp_directory_path(ec);
    if (ec) return std::string();
    // The trailing slash lets callers append a file name directly.
    return dir.string() + "/";
}

std::FILE* openFile(const boost::filesystem::path& path, const boost::filesystem::path& mode) {
    // The glibc "e" flag opens with O_CLOEXEC, e.g. "rb" becomes "rbe".
    const std::string modeText = mode.string() + "e";
    return std::fopen(path.c_str(), modeText.c_str());
}

std::string normalizePath(const std::string& path) {
    std::string result;
    result.reserve(path.size());
    // A separator is emitted only before a following character, so runs collapse and trailing ones
    // vanish: "a\\\\b//" gives "a/b", and "/" alone gives "".
    bool pendingSeparator = false;
    for (char c : path) {
        if (isSeparator(c)) {
            pendingSeparator = true;
            continue;
        }
        if (pendingSeparator) {
            result.push_back('/');
            pendingSeparator = false;
        }
        result.push_back(c);
    }
    return result;
}

std::string joinPath(const std::string& a, const std::string& b) {
    // b is left as given; an empty a yields "/b".
    return normalizePath(a) + "/" + b;
}

std::vector<std::string> splitPath(const std::string& path) {
    return split(normalizePath(path), '/', 0, false);
}

std::string joinPathParts(const std::vector<std::string>& parts) {
    return join(parts, '/');
}

std::string canonicalizePath(const std::string& path) {
    const std::vector<std::string> parts = splitPath(path);
    // A leading separator splits into an empty first part, which marks the path as absolute.
    const bool absolute = !parts.empty() && parts.front().empty();
    std::vector<std::string> result;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        if (part == ".") continue;
        if (part == "..") {
            // Only the empty root part remains, so ".." stays at the root.
            if (absolute && result.size() == 1) continue;  // the root's parent is the root
            // A relative path climbing above its start keeps "..", e.g. "a/../../b" gives "../b".
            if (result.empty() || result.back() == "..") {
                result.push_back(part);
            } else {
                result.pop_back();
            }
            continue;
        }
        result.push_back(part);
    }
    // An absolute path that resolves to its root keeps it.
    if (absolute && result.size() == 1) return "/";
    return joinPathParts(result);
}

std::string getFileName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    // Only '/' is recognized, so a path should be normalized first.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string getParentPath(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    // "a/b/c" gives "a/b"; "/a" gives "", the same as a bare name.
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string getExtension(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos) return std::string();
    // A dot inside a directory name does not count: "dir.d/file" gives "", while ".bashrc" gives
    // "bashrc".
    if (path.find('/', dot) != std::string::npos) return std::string();
    return path.substr(dot + 1);
}

}  // namespace util
}  // namespace system
}  // namespace kiro
