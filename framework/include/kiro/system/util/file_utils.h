#pragma once

// Whole-file and path helpers. Paths are UTF-8 byte strings. The path helpers accept '/' and
// '\\' as separators on input and always produce '/'. Nothing here logs or keeps state; failures
// are reported through results (false, -1, null, empty), except where a function says it throws.
// Every function may run on any thread.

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

/// Every byte of a file. Blocks on the file system.
/// @param path The file's path (UTF-8).
/// @return The bytes; empty when it cannot be opened or not all of it could be read.
/// @ingroup api_util
std::vector<unsigned char> readWholeFile(const std::string& path);
/// The file's text up to its first zero byte. Blocks on the file system.
/// @param path The file's path (UTF-8).
/// @return The text; empty when it cannot be opened or read in full.
/// @ingroup api_util
std::string readTextFile(const std::string& path);
/// readTextFile without carriage returns, split at line feeds (a final line feed adds no empty line).
/// @param path The file's path (UTF-8).
/// @return The lines; empty for an empty or unreadable file.
/// @ingroup api_util
std::vector<std::string> readTextLines(const std::string& path);
/// The file's size.
/// @param path The file's path (UTF-8).
/// @return The size in bytes, or -1 when it cannot be opened.
/// @ingroup api_util
std::int64_t getFileSize(const std::string& path);

/// Creates or truncates a file and writes `length` bytes. Blocks on the file system.
/// @param path The file's path (UTF-8).
/// @param data The bytes.
/// @param length Their count.
/// @return True only when every byte was written and the file closed cleanly (an empty buffer gives
/// an empty file and true).
/// @ingroup api_util
bool writeFile(const std::string& path, const void* data, std::size_t length);
/// As above with the vector's bytes.
/// @param path The file's path (UTF-8).
/// @param data The bytes.
/// @return True only when every byte was written and the file closed cleanly.
/// @ingroup api_util
bool writeFile(const std::string& path, const std::vector<unsigned char>& data);
/// As writeFile with the text's bytes (an empty text gives an empty file and true).
/// @param path The file's path (UTF-8).
/// @param text The text.
/// @return True only when every byte was written and the file closed cleanly.
/// @ingroup api_util
bool writeTextFile(const std::string& path, const std::string& text);

/// Copies `source` over `destination`, replacing an existing destination only once the copy is
/// complete (written beside it, then renamed over it). When `destination` is a symbolic link, the
/// link stays and its target (resolveLinkTarget) is replaced.
/// @param source The file to copy (UTF-8 path).
/// @param destination Where to copy it (UTF-8 path).
/// @return True on success; false without copying when both name the same file (same device and
/// inode), or on any failure.
/// @ingroup api_util
bool copyFile(const std::string& source, const std::string& destination);
/// Moves `source` to `destination`; never replaces an existing destination.
/// @param source The file to move (UTF-8 path).
/// @param destination Its new name (UTF-8 path); must not exist.
/// @return True on success, and without doing anything when both names are the same file (same
/// device and inode, links not followed).
/// @ingroup api_util
bool renameFile(const std::string& source, const std::string& destination);
/// The name a write to `path` lands on: `path` itself unless it is a symbolic link, else the end of
/// its chain of links (a relative target counts from its link's directory); that file need not
/// exist.
/// @param path The path (UTF-8).
/// @return The resolved path; empty when a link cannot be read or the chain is longer than 40 links.
/// @ingroup api_util
std::string resolveLinkTarget(const std::string& path);
/// Deletes a file (not a directory).
/// @param path The file's path (UTF-8).
/// @return True when the file was deleted.
/// @ingroup api_util
bool deleteFile(const std::string& path);

/// Whether the path exists and is a directory.
/// @param path The path (UTF-8).
/// @return True for an existing directory.
/// @throws boost::filesystem::filesystem_error when its status cannot be read for another reason
/// than its absence.
/// @ingroup api_util
bool isDirectory(const std::string& path);
/// Whether the path exists and is not a directory.
/// @param path The path (UTF-8).
/// @return True for an existing non-directory.
/// @throws boost::filesystem::filesystem_error as isDirectory.
/// @ingroup api_util
bool isFile(const std::string& path);
/// Creates a directory.
/// @param path The directory's path (UTF-8).
/// @param recursive When true, every missing level is created; else a missing parent fails.
/// @return True when the directory exists afterwards; false for a missing parent without recursive.
/// @throws boost::filesystem::filesystem_error when a level to create (the last one, or with
/// recursive any missing one above it) cannot be created for another reason than an existing
/// directory, or when a level's status cannot be read (see isDirectory).
/// @ingroup api_util
bool createDirectory(const std::string& path, bool recursive);
/// Lists a directory's entries.
/// @param path The directory's path (UTF-8).
/// @param[out] names Cleared, then the last component of every entry appended.
/// @return False on any failure (names appended before it stay).
/// @ingroup api_util
bool listDirectory(const std::string& path, std::vector<std::string>& names);
/// The system's temporary directory.
/// @return Its path followed by "/"; empty when there is none.
/// @ingroup api_util
std::string getTempDirectory();
/// fopen of `path`; the descriptor is close-on-exec.
/// @param path The file's path.
/// @param mode The fopen mode ("rb", "wb", "rb+", "w+"...).
/// @return The open file (the caller closes it with fclose), or null on failure.
/// @ingroup api_util
std::FILE* openFile(const boost::filesystem::path& path, const boost::filesystem::path& mode);

// ---- Path utilities (lexical: the file system is not consulted) ----

/// Every run of separators ('/' or '\\') followed by a non-separator becomes one '/'; trailing
/// separators are dropped ("a//b\\c/" -> "a/b/c", "/x" -> "/x"). Lexical only.
/// @param path The path.
/// @return The normalised path.
/// @ingroup api_util
std::string normalizePath(const std::string& path);
/// normalizePath(a) + "/" + b. Lexical only.
/// @param a The leading part.
/// @param b The trailing part, appended as it is.
/// @return The joined path.
/// @ingroup api_util
std::string joinPath(const std::string& a, const std::string& b);
/// The components of the normalised path. Lexical only.
/// @param path The path.
/// @return The components; a leading separator gives a leading empty component.
/// @ingroup api_util
std::vector<std::string> splitPath(const std::string& path);
/// The parts joined with '/'.
/// @param parts The components.
/// @return The path.
/// @ingroup api_util
std::string joinPathParts(const std::vector<std::string>& parts);
/// Resolves "." and ".." lexically ("a/./b/../c" -> "a/c", "../x" -> "../x", "x/.." -> "").
/// A ".." directly under the root of an absolute path stays at the root ("/../a" -> "/a").
/// @param path The path.
/// @return The resolved path.
/// @ingroup api_util
std::string canonicalizePath(const std::string& path);
/// The last component. Expects a normalised path (normalizePath): '\\' is not a separator here.
/// @param path The path.
/// @return The text after the last '/'; the whole text when there is none.
/// @ingroup api_util
std::string getFileName(const std::string& path);
/// Everything but the last component. Expects a normalised path: '\\' is not a separator here.
/// @param path The path.
/// @return The text before the last '/'; empty when there is none.
/// @ingroup api_util
std::string getParentPath(const std::string& path);
/// The file name's extension. Expects a normalised path: '\\' is not a separator here.
/// @param path The path.
/// @return The text after the last '.' when no '/' follows it (without the '.'); otherwise empty.
/// @ingroup api_util
std::string getExtension(const std::string& path);

}  // namespace util
}  // namespace system
}  // namespace kiro
