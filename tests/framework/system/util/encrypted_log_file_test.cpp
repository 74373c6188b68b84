/*
 * Checks FileLogAppender's encrypted mode by decrypting what it writes with the test RSA private
 * key. decryptLogFile expects a header of keys.size bytes that decrypts to 16 key characters
 * followed by zeros. After the header come 256-byte blocks, each decrypted on its own with the
 * decrypted header passed in. Every line is zero-padded to whole blocks, and withoutTimes masks
 * each line's time so lines compare exactly. The tests cover the block layout, a fresh key per
 * file, backups, the process-wide key setting, and the warnings for an unusable key or an
 * unwritable header.
 */
#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <boost/make_shared.hpp>

#include "kiro/system/util/file_log_appender.h"
#include "kiro/system/util/log_data.h"
#include "kiro/system/util/log_manager.h"
#include "support/rsa_test_keys.h"
#include "support/scratch_directory.h"

namespace {

using namespace kiro::system::util;
using kiro::test::readTestFile;
using kiro::test::RsaTestKeyPair;
using kiro::test::ScratchDirectory;
using kiro::test::writeTestFile;

// All 16 key characters of a header must come from this set.
const char kCharset[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890";

// What a reader holding the private key gets out of an encrypted log file.
struct Decrypted {
    bool ok = false;
    std::string randomKey;            // the 16 characters of the header
    bool headerTailIsZero = false;    // the rest of the decrypted header
    std::vector<std::string> blocks;  // every 256-byte block, decrypted on its own
    std::string text;                 // the blocks joined, padding removed
};

Decrypted decryptLogFile(const std::string& bytes, const RsaTestKeyPair& keys) {
    Decrypted result;
    // The file must hold at least the header plus a whole number of 256-byte blocks. Otherwise ok
    // stays false and nothing is decrypted.
    if (bytes.size() < keys.size || (bytes.size() - keys.size) % 256 != 0) return result;
    const std::vector<unsigned char> header = kiro::test::rsaRawPrivateDecrypt(
        keys.privatePem, std::vector<unsigned char>(bytes.begin(), bytes.begin() + keys.size));
    // A header whose decryption is not exactly keys.size bytes leaves ok false.
    if (header.size() != keys.size) return result;
    result.randomKey.assign(header.begin(), header.begin() + 16);
    result.headerTailIsZero =
        std::all_of(header.begin() + 16, header.end(), [](unsigned char b) { return b == 0; });
    for (std::size_t offset = keys.size; offset < bytes.size(); offset += 256) {
        const std::vector<unsigned char> plain = kiro::test::aes256CbcDecrypt(
            header.data(), reinterpret_cast<const unsigned char*>(bytes.data()) + offset, 256);
        // A block that does not decrypt to exactly 256 bytes stops here with ok false, keeping the
        // blocks read so far.
        if (plain.size() != 256) return result;
        result.blocks.emplace_back(plain.begin(), plain.end());
        const std::string& block = result.blocks.back();
        // Cutting each block at its first NUL removes the zero padding before the blocks are
        // joined.
        result.text += block.substr(0, block.find('\0'));
    }
    result.ok = true;
    return result;
}

// Drops the time of each line ("[   12.345] ") so that lines compare exactly.
std::string withoutTimes(const std::string& text) {
    std::string out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // The newline stays with its line, and a last line without a newline runs to the end of
        // the text.
        end = end == std::string::npos ? text.size() : end + 1;
        const std::string line = text.substr(start, end - start);
        const std::size_t close = line.find("] ");
        // Only a line that starts with "[" has its first bracketed part replaced. For example, "[
        // 12.345] [s] [INFO] x\n" becomes "[T] [s] [INFO] x\n".
        out += line.compare(0, 1, "[") == 0 && close != std::string::npos ? "[T] " + line.substr(close + 2)
                                                                          : line;
        start = end;
    }
    return out;
}

class EncryptedLogFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        keyFile_ = dir_.file("log_public.pem");
        ASSERT_TRUE(writeTestFile(keyFile_, keys().publicPem));
    }
    // keyFile_ holds the public half of this pair, written afresh in SetUp for each test.
    static const RsaTestKeyPair& keys() { return kiro::test::rsaTestKeyPair(4096); }

    ScratchDirectory dir_;
    std::string keyFile_;
};

// The fixed part of a line: "[" 12 "] [" source "] [" tag "] " text "\n".
std::size_t lineLength(const std::string& source, const std::string& text) {
    // The 25 fixed characters are "[", a 12-character time, "] [", "] [", a 4-character tag and "]
    // ", and the 1 is the newline. For example, source "s" with an empty text gives 27.
    return 25 + source.size() + text.size() + 1;
}

TEST_F(EncryptedLogFileTest, ReaderWithThePrivateKeyGetsBackExactlyWhatWasLogged) {
    const std::string path = dir_.file("secure/app.log.enc");
    // With source "kiro.secure" the 230 b's make a line of 25+11+230+1 = 267 bytes, just over one
    // block. The 600 a's span three blocks.
    const std::vector<std::string> texts = {"short", std::string(600, 'a'), "utf-8 \xc3\xa9 and {\"json\":1}",
                                            std::string(230, 'b')};
    {
        LogManager manager;
        manager.addAppender(
            boost::make_shared<FileLogAppender>(path, LogLevelDebug, false, false, true, keyFile_));
        for (const std::string& text : texts) manager.log("kiro.secure", LogLevelWarn, text);
        // Shuts the manager down inside the scope so every record is in the file before it is
        // read.
        manager.shutdown();
    }
    const Decrypted decrypted = decryptLogFile(readTestFile(path), keys());
    ASSERT_TRUE(decrypted.ok);
    std::string expected;
    for (const std::string& text : texts) expected += "[T] [kiro.secure] [WARN] " + text + "\n";
    EXPECT_EQ(expected, withoutTimes(decrypted.text));
    EXPECT_EQ(16u, decrypted.randomKey.size());
    EXPECT_EQ(std::string::npos, decrypted.randomKey.find_first_not_of(kCharset)) << decrypted.randomKey;
    EXPECT_TRUE(decrypted.headerTailIsZero);
}

TEST_F(EncryptedLogFileTest, EachLineTakesWholeZeroPaddedBlocks) {
    struct Case {
        std::size_t lineLength;
        std::size_t blocks;
    } cases[] = {{40, 1}, {255, 1}, {256, 1}, {257, 2}, {300, 2}, {512, 2}, {513, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lineLength);
        const std::string path = dir_.file("blocks.log");
        // The text is sized so the whole line has the case's length. For example, 40 - 27 gives 13
        // x's.
        const std::string text(c.lineLength - lineLength("s", ""), 'x');
        FileLogAppender appender(path, LogLevelDebug, false, false, true, keyFile_);
        ASSERT_TRUE(appender.isOpen());
        // The header is in the file as soon as the appender opens, before any record.
        EXPECT_EQ(keys().size, readTestFile(path).size());  // the header alone, written at once
        appender.log(boost::make_shared<const LogData>("s", LogLevelInfo, text));
        const std::string bytes = readTestFile(path);
        EXPECT_EQ(keys().size + 256 * c.blocks, bytes.size());
        const Decrypted decrypted = decryptLogFile(bytes, keys());
        ASSERT_TRUE(decrypted.ok);
        ASSERT_EQ(c.blocks, decrypted.blocks.size());
        const std::string& last = decrypted.blocks.back();
        // Bytes of the last block in use. For 300 that is 300 - 256 = 44, so the newline sits at
        // index 43 and 212 zeros follow.
        const std::size_t used = c.lineLength - 256 * (c.blocks - 1);
        EXPECT_EQ('\n', last[used - 1]);
        EXPECT_EQ(std::string(256 - used, '\0'), last.substr(used));
    }
}

TEST_F(EncryptedLogFileTest, EveryFileGetsItsOwnKeyAndIsNeverAppendedTo) {
    const std::string path = dir_.file("app.log");
    ASSERT_TRUE(writeTestFile(path, "plain old line\n"));
    std::string headers[2];
    for (std::string& header : headers) {
        // Append is requested, yet each open leaves only a fresh header where the plain line was.
        FileLogAppender appender(path, LogLevelDebug, true, false, true, keyFile_);  // append is ignored
        ASSERT_TRUE(appender.isOpen());
        header = readTestFile(path);
    }
    ASSERT_EQ(keys().size, headers[0].size());
    // Two opens of the same path yield different headers with different random keys.
    EXPECT_NE(headers[0], headers[1]);
    EXPECT_NE(decryptLogFile(headers[0], keys()).randomKey, decryptLogFile(headers[1], keys()).randomKey);
}

TEST_F(EncryptedLogFileTest, BackupMovesTheOldFileBeforeANewEncryptedOneStarts) {
    const std::string path = dir_.file("app.log");
    ASSERT_TRUE(writeTestFile(path, "plain old line\n"));
    {
        FileLogAppender appender(path, LogLevelDebug, true, true, true, keyFile_);
        ASSERT_TRUE(appender.isOpen());
        appender.log(boost::make_shared<const LogData>("s", LogLevelInfo, "fresh"));
    }
    // With backup on, the old plain content moves to the ".1" name and the new file starts
    // encrypted.
    EXPECT_EQ("plain old line\n", readTestFile(path + ".1"));
    EXPECT_EQ("[T] [s] [INFO] fresh\n", withoutTimes(decryptLogFile(readTestFile(path), keys()).text));
}

TEST_F(EncryptedLogFileTest, ProcessWideKeySettingServesAppendersWithoutAKeyOfTheirOwn) {
    const std::string path = dir_.file("app.log");
    // This key is process-wide, so it is cleared again below to keep it out of later tests'
    // appenders.
    setLogEncryptionPublicKeyFile(keyFile_);
    {
        FileLogAppender appender(path, LogLevelDebug, false, false, true);
        EXPECT_TRUE(appender.isOpen());
        appender.log(boost::make_shared<const LogData>("s", LogLevelInfo, "by setting"));
    }
    setLogEncryptionPublicKeyFile("");
    EXPECT_EQ("[T] [s] [INFO] by setting\n", withoutTimes(decryptLogFile(readTestFile(path), keys()).text));
}

TEST_F(EncryptedLogFileTest, MissingOrUnusableKeyIsReportedAndLeavesTheOldFileAlone) {
    ASSERT_TRUE(writeTestFile(dir_.file("not_a_key.pem"),
                              "-----BEGIN PUBLIC KEY-----\nAAAA\n-----END PUBLIC KEY-----\n"));
    struct Case {
        std::string keyFile;
        std::string shownKey;
    } cases[] = {
        {"", "<no key file set>"},
        {dir_.file("missing.pem"), dir_.file("missing.pem")},
        {dir_.file("not_a_key.pem"), dir_.file("not_a_key.pem")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shownKey);
        const std::string path = dir_.file("app.log");
        ASSERT_TRUE(writeTestFile(path, "old\n"));
        // The warning goes to standard error, which is captured here and compared with the exact
        // text.
        testing::internal::CaptureStderr();
        {
            // Backup is requested, but the old file keeps "old\n" and nothing is written under the
            // ".1" name.
            FileLogAppender appender(path, LogLevelDebug, false, true, true, c.keyFile);
            EXPECT_FALSE(appender.isOpen());
        }
        // With no key file set, the warning shows "<no key file set>". Otherwise it shows the key
        // path.
        EXPECT_EQ("[kiro.system.util.log] [WARN] Failed to read the public key for encrypted log file " +
                      path + " from " + c.shownKey + "\n",
                  testing::internal::GetCapturedStderr());
        EXPECT_EQ("old\n", readTestFile(path));
        EXPECT_EQ("", readTestFile(path + ".1"));
    }
}

TEST_F(EncryptedLogFileTest, HeaderThatCannotBeWrittenIsReportedAndNothingFollows) {
    testing::internal::CaptureStderr();
    // Writes to /dev/full fail, so the header cannot be written. The appender stays closed, and
    // the later log call adds nothing to standard error beyond this one warning.
    FileLogAppender appender("/dev/full", LogLevelDebug, false, false, true, keyFile_);
    EXPECT_FALSE(appender.isOpen());
    appender.log(boost::make_shared<const LogData>("s", LogLevelInfo, "lost"));
    EXPECT_EQ("[kiro.system.util.log] [WARN] Failed to write the encryption header of log file /dev/full\n",
              testing::internal::GetCapturedStderr());
}

}  // namespace
