#pragma once

// Scratch files for tests: a temporary directory that cleans up after itself, and whole-file
// reads and writes that do not go through the code under test.

#include <string>

namespace kiro {
namespace test {

/// A fresh empty directory under the system's temporary directory, removed with its content by the
/// destructor.
class ScratchDirectory {
public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::string& path() const { return path_; }
    /// path() + "/" + name.
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

/// Writes `text` to `path` (truncating). False on failure.
bool writeTestFile(const std::string& path, const std::string& text);
/// The whole file as bytes; empty when unreadable.
std::string readTestFile(const std::string& path);

}  // namespace test
}  // namespace kiro
