/*
 * Exercises the path and file helpers of file_utils: whole-file and text reads and writes, copy,
 * rename, delete, directory creation and listing, and the pure string functions that normalise,
 * canonicalise and split paths. FileUtilsTest gives each test its own scratch directory. Its
 * helpers write setup files through the test support writer but read results back through
 * readWholeFile, so every read in a check also goes through the code under test. The PathUtils
 * tests touch no files and need no fixture.
 */
#include "kiro/system/util/file_utils.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <boost/filesystem.hpp>

#include "support/scratch_directory.h"

using namespace kiro::system::util;
using Bytes = std::vector<unsigned char>;

namespace {

class FileUtilsTest : public ::testing::Test {
protected:
    std::string path(const std::string& name) const { return scratch_.file(name); }
    void put(const std::string& name, const std::string& content) const {
        // A failed ASSERT here returns only from put, not from the calling test, as with any gtest
        // helper function.
        ASSERT_TRUE(kiro::test::writeTestFile(path(name), content));
    }
    std::string content(const std::string& name) const {
        // Goes through readWholeFile, so a missing file reads as "".
        const Bytes b = readWholeFile(path(name));
        return std::string(b.begin(), b.end());
    }

    kiro::test::ScratchDirectory scratch_;
    // Members initialise in declaration order, so scratch_ is built before dir_ reads its path;
    // swapping the two would read an unbuilt object.
    const std::string dir_ = scratch_.path();
};

}  // namespace

TEST_F(FileUtilsTest, WholeFileReadAndWrite) {
    // Zero and 255 bytes show that binary data round-trips unchanged.
    const Bytes data{0, 1, 2, 255, 0, 7};
    ASSERT_TRUE(writeFile(path("bin"), data));
    EXPECT_EQ(readWholeFile(path("bin")), data);
    EXPECT_EQ(getFileSize(path("bin")), 6);

    ASSERT_TRUE(writeFile(path("empty"), Bytes{}));
    EXPECT_TRUE(isFile(path("empty")));
    EXPECT_EQ(getFileSize(path("empty")), 0);
    EXPECT_TRUE(readWholeFile(path("empty")).empty());

    // An empty text is a complete write too.
    EXPECT_TRUE(writeTextFile(path("empty.txt"), ""));
    EXPECT_TRUE(isFile(path("empty.txt")));
    ASSERT_TRUE(writeTextFile(path("t"), "hello"));
    EXPECT_EQ(readTextFile(path("t")), "hello");

    // Missing files read as empty rather than failing, and their size is -1.
    EXPECT_TRUE(readWholeFile(path("missing")).empty());
    EXPECT_EQ(readTextFile(path("missing")), "");
    EXPECT_EQ(getFileSize(path("missing")), -1);
    // writeFile creates no missing directories, unlike the log appender.
    EXPECT_FALSE(writeFile(path("no/dir/x"), data));
    // A null pointer with a nonzero length is refused.
    EXPECT_FALSE(writeFile(path("null"), nullptr, 3));
}

TEST_F(FileUtilsTest, WriteFailuresAreReported) {
    // Writes to /dev/full fail with ENOSPC, so the helpers must check the write itself and not
    // just the open.
    if (!boost::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    EXPECT_FALSE(writeFile("/dev/full", Bytes(10, 1)));
    EXPECT_FALSE(writeTextFile("/dev/full", "x"));
}

TEST_F(FileUtilsTest, TextEndsAtZeroByteAndLinesDropCarriageReturns) {
    put("z", std::string("ab\0cd", 5));
    // Text reading stops at the first NUL byte: "ab\0cd" gives "ab".
    EXPECT_EQ(readTextFile(path("z")), "ab");
    put("lines", "a\r\nb\n");
    // A trailing "\r" is dropped from each line, and a final newline adds no empty line.
    EXPECT_EQ(readTextLines(path("lines")), (std::vector<std::string>{"a", "b"}));
    put("inner", "a\n\nb");
    // Inner empty lines are kept, and a last line without a newline still counts: "a\n\nb" gives
    // three entries.
    EXPECT_EQ(readTextLines(path("inner")), (std::vector<std::string>{"a", "", "b"}));
    put("blank", "");
    EXPECT_TRUE(readTextLines(path("blank")).empty());
    EXPECT_TRUE(readTextLines(path("missing")).empty());
}

TEST_F(FileUtilsTest, CopyReplacesDestinationButNeverItself) {
    put("src", "new content");
    put("dst", "old");
    ASSERT_TRUE(copyFile(path("src"), path("dst")));
    EXPECT_EQ(content("dst"), "new content");
    EXPECT_EQ(content("src"), "new content");

    // The same file written differently, or through a hard link, is left alone.
    EXPECT_FALSE(copyFile(path("src"), dir_ + "//src"));
    // A hard link is the same inode under another name, so it is refused too.
    ASSERT_EQ(::link(path("src").c_str(), path("alias").c_str()), 0);
    EXPECT_FALSE(copyFile(path("src"), path("alias")));
    EXPECT_EQ(content("src"), "new content");

    EXPECT_FALSE(copyFile(path("missing"), path("dst2")));
    // A failed copy from a missing source leaves no destination behind.
    EXPECT_FALSE(isFile(path("dst2")));
    EXPECT_FALSE(copyFile(path("src"), path("no/dir/x")));
    // No temporary file is left behind by a copy.
    std::vector<std::string> names;
    ASSERT_TRUE(listDirectory(dir_, names));
    std::sort(names.begin(), names.end());
    // Only the three real files remain, so no temporary file from the copies above is left in the
    // directory.
    EXPECT_EQ(names, (std::vector<std::string>{"alias", "dst", "src"}));
}

TEST_F(FileUtilsTest, CopyKeepsPermissions) {
    put("exe", "#!/bin/sh\n");
    ASSERT_EQ(::chmod(path("exe").c_str(), 0750), 0);
    ASSERT_TRUE(copyFile(path("exe"), path("exe2")));
    struct stat st;
    ASSERT_EQ(::stat(path("exe2").c_str(), &st), 0);
    // The 0777 mask drops the file-type bits, leaving only the permission bits copied from the
    // source.
    EXPECT_EQ(st.st_mode & 0777, 0750u);
}

TEST_F(FileUtilsTest, RenameNeverReplacesItsDestination) {
    put("a", "A");
    put("b", "B");
    // The destination exists, so the rename fails and both files keep their content.
    EXPECT_FALSE(renameFile(path("a"), path("b")));
    EXPECT_EQ(content("a"), "A");
    EXPECT_EQ(content("b"), "B");

    ASSERT_TRUE(renameFile(path("a"), path("c")));
    EXPECT_FALSE(isFile(path("a")));
    EXPECT_EQ(content("c"), "A");

    // The same path written differently: nothing to do.
    EXPECT_TRUE(renameFile(path("c"), dir_ + "/./c"));
    EXPECT_EQ(content("c"), "A");
    EXPECT_FALSE(renameFile(path("missing"), path("d")));

    // Directories move too, and do not replace one either.
    ASSERT_TRUE(createDirectory(path("d1"), false));
    ASSERT_TRUE(createDirectory(path("d2"), false));
    // An existing directory is not replaced either.
    EXPECT_FALSE(renameFile(path("d1"), path("d2")));
    EXPECT_TRUE(renameFile(path("d1"), path("d3")));
    EXPECT_TRUE(isDirectory(path("d3")));
}

TEST_F(FileUtilsTest, BackslashAndSlashNamesAreDifferentFilesForRenameAndCopy) {
    // "a\\b" is one file in the scratch directory; "a/b" is b inside directory a.
    ASSERT_TRUE(createDirectory(path("a"), false));
    // On POSIX a backslash is an ordinary name character, although normalizePath treats it as a
    // separator; rename and copy must use the names unnormalised, or "a\\b" would be taken for
    // "a/b".
    put("a\\b", "moved");
    ASSERT_TRUE(renameFile(path("a\\b"), path("a/b")));
    EXPECT_FALSE(isFile(path("a\\b")));
    EXPECT_EQ(content("a/b"), "moved");

    put("c\\d", "copied");
    ASSERT_TRUE(createDirectory(path("c"), false));
    ASSERT_TRUE(copyFile(path("c\\d"), path("c/d")));
    EXPECT_EQ(content("c/d"), "copied");
    EXPECT_EQ(content("c\\d"), "copied");
}

TEST_F(FileUtilsTest, CopyOverSymbolicLinkReplacesItsTargetAndKeepsTheLink) {
    ASSERT_TRUE(createDirectory(path("maps"), false));
    put("maps/target", "old");
    put("src", "new");
    struct Row {
        const char* what;
        std::string link;
        std::string linkText;  // what the link holds
        std::string target;    // the file that must receive the copy
    } rows[] = {
        {"relative link", "rel", "maps/target", "maps/target"},
        {"absolute link", "abs", path("maps/target"), "maps/target"},
        {"link to a link", "chain", "rel", "maps/target"},
        {"dangling link creates its target", "dangling", "maps/new", "maps/new"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Reset for each row, so the "new" checked below comes from that row's own copy.
        put("maps/target", "old");
        // Relative link text resolves against the link's directory, the scratch directory here, so
        // "maps/target" and "rel" point where the table says.
        ASSERT_EQ(::symlink(row.linkText.c_str(), path(row.link).c_str()), 0);
        ASSERT_TRUE(copyFile(path("src"), path(row.link)));
        struct stat st;
        ASSERT_EQ(::lstat(path(row.link).c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link was replaced by a file";
        EXPECT_EQ(content(row.target), "new");
        // resolveLinkTarget follows every link in a chain and gives the final absolute path.
        EXPECT_EQ(resolveLinkTarget(path(row.link)), path(row.target));
    }
    // No temporary file is left beside the target.
    std::vector<std::string> names;
    ASSERT_TRUE(listDirectory(path("maps"), names));
    std::sort(names.begin(), names.end());
    // "new" is the file the dangling-link row created.
    EXPECT_EQ(names, (std::vector<std::string>{"new", "target"}));

    // A loop of links is refused and creates nothing.
    ASSERT_EQ(::symlink("loop2", path("loop1").c_str()), 0);
    ASSERT_EQ(::symlink("loop1", path("loop2").c_str()), 0);
    // A loop of links resolves to "", and the copy is refused with nothing created.
    EXPECT_EQ(resolveLinkTarget(path("loop1")), "");
    EXPECT_FALSE(copyFile(path("src"), path("loop1")));
}

TEST_F(FileUtilsTest, DeleteRemovesFilesOnly) {
    put("f", "x");
    EXPECT_TRUE(deleteFile(path("f")));
    EXPECT_FALSE(isFile(path("f")));
    // A second delete of the same file fails.
    EXPECT_FALSE(deleteFile(path("f")));
    ASSERT_TRUE(createDirectory(path("d"), false));
    // deleteFile refuses directories and leaves them in place.
    EXPECT_FALSE(deleteFile(path("d")));
    EXPECT_TRUE(isDirectory(path("d")));
}

TEST_F(FileUtilsTest, DirectoriesCreateTestAndList) {
    EXPECT_FALSE(createDirectory(path("p/q/r"), false));
    EXPECT_FALSE(isDirectory(path("p")));
    EXPECT_TRUE(createDirectory(path("p/q/r"), true));
    EXPECT_TRUE(isDirectory(path("p/q/r")));
    // An existing directory counts as success.
    EXPECT_TRUE(createDirectory(path("p/q/r"), false));  // already there
    put("p/file", "1");
    EXPECT_TRUE(isFile(path("p/file")));
    EXPECT_FALSE(isDirectory(path("p/file")));
    EXPECT_FALSE(isFile(path("p")));
    // An existing regular file at the path throws rather than returning false.
    EXPECT_THROW(createDirectory(path("p/file"), false), boost::filesystem::filesystem_error);
    // A level that cannot be made throws whether it is the last one or one on the way to it.
    EXPECT_FALSE(createDirectory(path("p/file/x"), false));  // missing parent, not recursive
    EXPECT_THROW(createDirectory(path("p/file/x/y"), true), boost::filesystem::filesystem_error);

    // listDirectory clears the vector first, so "stale" must not survive; names come unsorted and
    // without their directory.
    std::vector<std::string> names{"stale"};
    ASSERT_TRUE(listDirectory(path("p"), names));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"file", "q"}));
    EXPECT_FALSE(listDirectory(path("missing"), names));
    // On failure the vector is left empty too.
    EXPECT_TRUE(names.empty());

    const std::string temp = getTempDirectory();
    ASSERT_FALSE(temp.empty());
    // The temporary directory comes with a trailing '/', ready for a file name to be appended.
    EXPECT_EQ(temp.back(), '/');
    EXPECT_TRUE(isDirectory(temp));
}

TEST_F(FileUtilsTest, OpenFileUsesTheGivenMode) {
    // The mode string is passed on as is; the caller owns the returned FILE* and must close it.
    std::FILE* f = openFile(path("o"), "w+");
    ASSERT_NE(f, nullptr);
    std::fputs("xy", f);
    std::fclose(f);
    EXPECT_EQ(content("o"), "xy");
    // A failed open gives null.
    EXPECT_EQ(openFile(path("missing"), "rb"), nullptr);
}

TEST(PathUtils, Normalisation) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"a//b\\c/", "a/b/c"}, {"/x", "/x"}, {"//x", "/x"}, {"\\\\x\\y", "/x/y"}, {"a", "a"}, {"", ""},
        {"a///", "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(normalizePath(c.in), c.out);
    }
    EXPECT_EQ(joinPath("a\\b/", "c"), "a/b/c");
    // A leading "" part marks an absolute path, and joinPathParts turns it back into the leading
    // '/'.
    EXPECT_EQ(splitPath("/a//b"), (std::vector<std::string>{"", "a", "b"}));
    EXPECT_TRUE(splitPath("").empty());
    EXPECT_EQ(joinPathParts({"", "a", "b"}), "/a/b");
    EXPECT_EQ(joinPathParts({}), "");
}

TEST(PathUtils, Canonicalisation) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"a/./b/../c", "a/c"},
        {"../x", "../x"},
        {"a/../..", ".."},
        {"x/..", ""},
        {"/b/../a", "/a"},
        {"../../a", "../../a"},
        {"a\\.\\b", "a/b"},
        // The root has no parent: an absolute path never turns relative.
        {"/../a", "/a"},
        {"/a/../..", "/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(canonicalizePath(c.in), c.out);
    }
}

TEST(PathUtils, Components) {
    struct Case {
        const char* in;
        const char* name;
        const char* parent;
        const char* extension;
    };
    const Case cases[] = {
        {"a/b.tar.gz", "b.tar.gz", "a", "gz"},
        {"a/.cfg", ".cfg", "a", "cfg"},
        {"a.b/c", "c", "a.b", ""},
        {"name.", "name.", "", ""},
        {"/a", "a", "", ""},
        {"plain", "plain", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(getFileName(c.in), c.name);
        EXPECT_EQ(getParentPath(c.in), c.parent);
        EXPECT_EQ(getExtension(c.in), c.extension);
    }
}

TEST_F(FileUtilsTest, SizesPastTwoGibibytes) {
    put("big", "");
    // 2^32 + 3 = 4294967299 bytes, beyond 32 bits; truncate makes a sparse file, so no disk space
    // is used.
    ASSERT_EQ(::truncate(path("big").c_str(), (off_t(1) << 32) + 3), 0);  // sparse
    EXPECT_EQ(getFileSize(path("big")), (std::int64_t(1) << 32) + 3);
}
