#pragma once

// Whole-file and path helpers. Paths are UTF-8 byte strings. The path helpers accept '/' and
// '\\' as separators on input and always produce '/'. Nothing here logs or keeps state; failures
// are reported through results (false, -1, null, empty). Every function may run on any thread.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <boost/filesystem/path.hpp>

namespace kiro {
namespace system {
namespace util {

// ---- File utilities ----

/// Every byte of the file; empty when it cannot be opened or not all of it could be read.
std::vector<unsigned char> readWholeFile(const std::string& path);
/// The file's text up to its first zero byte; empty when it cannot be opened or read in full.
std::string readTextFile(const std::string& path);
/// readTextFile without carriage returns, split at line feeds (a final line feed adds no empty
/// line); empty for an empty or unreadable file.
std::vector<std::string> readTextLines(const std::string& path);
/// The file's size in bytes, or -1 when it cannot be opened.
std::int64_t getFileSize(const std::string& path);

/// Creates or truncates `path` and writes `length` bytes. True only when every byte was written
/// and the file closed cleanly (an empty buffer gives an empty file and true).
bool writeFile(const std::string& path, const void* data, std::size_t length);
bool writeFile(const std::string& path, const std::vector<unsigned char>& data);
/// As writeFile with the text's bytes (an empty text gives an empty file and true).
bool writeTextFile(const std::string& path, const std::string& text);

/// Copies `source` over `destination`, replacing an existing destination only once the copy is
/// complete (written beside it, then renamed over it). When `destination` is a symbolic link, the
/// link stays and its target (resolveLinkTarget) is replaced. False without copying when both name
/// the same file (same device and inode).
bool copyFile(const std::string& source, const std::string& destination);
/// Moves `source` to `destination`; never replaces an existing destination. True without doing
/// anything when both names are the same file (same device and inode, links not followed).
bool renameFile(const std::string& source, const std::string& destination);
/// The name a write to `path` lands on: `path` itself unless it is a symbolic link, else the end of
/// its chain of links (a relative target counts from its link's directory); that file need not
/// exist. Empty when a link cannot be read or the chain is longer than 40 links.
std::string resolveLinkTarget(const std::string& path);
/// Deletes a file (not a directory).
bool deleteFile(const std::string& path);

/// The path exists and is a directory. Throws boost::filesystem::filesystem_error when its status
/// cannot be read for another reason than its absence.
bool isDirectory(const std::string& path);
/// The path exists and is not a directory. Throws as isDirectory.
bool isFile(const std::string& path);
/// Creates the directory. A missing parent fails unless `recursive`, which creates every missing
/// level. True when the directory exists afterwards. Throws boost::filesystem::filesystem_error when
/// the last level cannot be created for another reason than an existing directory.
bool createDirectory(const std::string& path, bool recursive);
/// Clears `names`, then appends the last component of every entry of the directory. False on any
/// failure (names appended before it stay).
bool listDirectory(const std::string& path, std::vector<std::string>& names);
/// The system's temporary directory followed by "/"; empty when there is none.
std::string getTempDirectory();
/// fopen of `path` with `mode` ("rb", "wb", "rb+", "w+"...); the descriptor is close-on-exec.
/// Null on failure.
std::FILE* openFile(const boost::filesystem::path& path, const boost::filesystem::path& mode);

// ---- Path utilities (lexical: the file system is not consulted) ----

/// Every run of separators followed by a non-separator becomes one '/'; trailing separators are
/// dropped ("a//b\\c/" -> "a/b/c", "/x" -> "/x").
std::string normalizePath(const std::string& path);
/// normalizePath(a) + "/" + b.
std::string joinPath(const std::string& a, const std::string& b);
/// The components of the normalised path; a leading separator gives a leading empty component.
std::vector<std::string> splitPath(const std::string& path);
/// The parts joined with '/'.
std::string joinPathParts(const std::vector<std::string>& parts);
/// Resolves "." and ".." lexically ("a/./b/../c" -> "a/c", "../x" -> "../x", "x/.." -> "").
/// A ".." directly under the root of an absolute path stays at the root ("/../a" -> "/a").
std::string canonicalizePath(const std::string& path);
/// The text after the last '/'; the whole text when there is none.
std::string getFileName(const std::string& path);
/// The text before the last '/'; empty when there is none.
std::string getParentPath(const std::string& path);
/// The text after the last '.' when no '/' follows it; otherwise empty.
std::string getExtension(const std::string& path);

}  // namespace util
}  // namespace system
}  // namespace kiro
