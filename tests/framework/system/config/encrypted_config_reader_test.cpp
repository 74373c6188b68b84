/*
 * Covers reading of encrypted configuration files, which are sequences of raw-RSA blocks, each
 * exactly the key size long. Each block decrypts to a zero-padded piece, and the reader joins what
 * comes before each block's first zero byte and parses the result as JSON with comments. On any
 * failure it returns null and logs one line that names only the file. encryptPieces and cut build
 * such files from plain text, and the fixture writes the 4096-bit private key into a scratch
 * directory before each test. The tests also check that decrypted values, such as the secret
 * member of kDocument, never appear in what is logged.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <json/json.h>

#include "kiro/system/config/config_node.h"
#include "kiro/system/config/encrypted_config_reader.h"
#include "kiro/system/serialization/json_helper.h"
#include "kiro/system/util/log_config.h"
#include "support/channel_reports.h"
#include "support/rsa_test_keys.h"
#include "support/scratch_directory.h"

namespace {

using namespace kiro::system::config;
using kiro::test::readTestFile;
using kiro::test::RsaTestKeyPair;
using kiro::test::ScratchDirectory;
using kiro::test::writeTestFile;
typedef std::vector<std::string> Texts;

// An encrypted configuration file: each piece zero-padded to the key size and raw-RSA encrypted.
std::string encryptPieces(const std::vector<std::string>& pieces, const RsaTestKeyPair& keys) {
    std::string file;
    for (const std::string& piece : pieces) {
        // Pieces must fit in keys.size bytes; the bytes after a piece stay zero and form the
        // padding the reader strips.
        std::vector<unsigned char> block(keys.size, 0);
        std::copy(piece.begin(), piece.end(), block.begin());
        const std::vector<unsigned char> cipher = kiro::test::rsaRawPublicEncrypt(keys.publicPem, block);
        // Raw RSA output is exactly one key size long, so the file length is a multiple of
        // keys.size.
        EXPECT_EQ(keys.size, cipher.size());
        file.append(cipher.begin(), cipher.end());
    }
    return file;
}

// The text cut into pieces of at most `size` bytes.
std::vector<std::string> cut(const std::string& text, std::size_t size) {
    std::vector<std::string> pieces;
    // The last piece holds the remainder and may be shorter: 609 characters cut at 512 give pieces
    // of 512 and 97.
    for (std::size_t i = 0; i < text.size(); i += size) pieces.push_back(text.substr(i, size));
    return pieces;
}

Json::Value parse(const std::string& text) {
    Json::Value value;
    EXPECT_TRUE(kiro::system::serialization::json::parse(text, value));
    return value;
}

// Holds both comment styles, which the reader must drop, and a secret member whose text must never
// show up in logged lines.
const char kDocument[] =
    "// log settings\n"
    "{\n"
    "  \"global\": {\"logLevel\": \"warn\"},  /* quiet */\n"
    "  \"files\": [{\"filename\": \"/var/log/robot.log\", \"backup\": true}],\n"
    "  \"secret\": \"hunter2-hunter2\"\n"
    "}\n";

class EncryptedConfigReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        privateKeyFile_ = dir_.file("config_private.pem");
        ASSERT_TRUE(writeTestFile(privateKeyFile_, keys().privatePem));
    }
    // 4096-bit keys give 512-byte blocks, as the first test asserts.
    static const RsaTestKeyPair& keys() { return kiro::test::rsaTestKeyPair(4096); }
    std::string write(const std::string& name, const std::string& bytes) {
        const std::string path = dir_.file(name);
        EXPECT_TRUE(writeTestFile(path, bytes));
        return path;
    }

    ScratchDirectory dir_;
    std::string privateKeyFile_;
};

TEST_F(EncryptedConfigReaderTest, DocumentInSeveralBlocksReadsBackWithItsCommentsDropped) {
    ASSERT_EQ(512u, keys().size);
    // 40-byte pieces spread the document over many blocks, each mostly zero padding.
    const std::string path = write("log.cfg", encryptPieces(cut(kDocument, 40), keys()));
    const Json::Value document = readEncryptedConfigFile(path, privateKeyFile_);
    // Compared with the parsed plain text, so the comments are expected to vanish and nothing else
    // to change.
    EXPECT_EQ(parse(kDocument), document);

    kiro::system::util::LogConfig config;
    EXPECT_TRUE(readConfigNode(document, config));
    EXPECT_EQ(kiro::system::util::LogLevelWarn, config.global.logLevel);
    ASSERT_EQ(1u, config.files.size());
    EXPECT_EQ("/var/log/robot.log", config.files[0].filename);
    EXPECT_TRUE(config.files[0].backup);
}

TEST_F(EncryptedConfigReaderTest, FullBlocksAndBlocksStartingWithZeroJoinCorrectly) {
    const std::string text = "{\"a\": \"" + std::string(600, 'x') + "\"}";
    // 609 characters cut at 512: the first block is filled completely and so has no terminating
    // zero.
    std::vector<std::string> pieces = cut(text, 512);  // a first piece without any zero byte
    // A block whose first byte is zero adds nothing, and the text after that zero is dropped.
    pieces.insert(pieces.begin() + 1, std::string(1, '\0') + "ignored");
    const std::string path = write("full.cfg", encryptPieces(pieces, keys()));
    EXPECT_EQ(parse(text), readEncryptedConfigFile(path, privateKeyFile_));
}

TEST_F(EncryptedConfigReaderTest, ProcessWideKeySettingIsUsedByTheOneArgumentReader) {
    const std::string path = write("log.cfg", encryptPieces({"{\"k\": 1}"}, keys()));
    // The one-argument reader uses the key file set process-wide; setting an empty name makes it
    // return null.
    setEncryptedConfigKeyFile(privateKeyFile_);
    EXPECT_EQ(parse("{\"k\": 1}"), readEncryptedConfigFile(path));
    setEncryptedConfigKeyFile("");
    EXPECT_TRUE(readEncryptedConfigFile(path).isNull());
}

TEST_F(EncryptedConfigReaderTest, FailuresGiveNullAndNameOnlyTheFile) {
    // A well-formed file with the document in 100-byte pieces, one 512-byte block each. The cases
    // break it by adding a byte, cutting it mid-block or after the first block, or by giving no
    // key, a missing key file or the public key.
    const std::string good = encryptPieces(cut(kDocument, 100), keys());
    ASSERT_TRUE(writeTestFile(dir_.file("public.pem"), keys().publicPem));
    const std::string otherKey = dir_.file("other_private.pem");
    ASSERT_TRUE(writeTestFile(otherKey, kiro::test::rsaTestKeyPair(2048).privatePem));
    struct Case {
        const char* name;
        std::string bytes;
        std::string keyFile;
        const char* message;
    } cases[] = {
        {"empty file", "", privateKeyFile_, "Failed to parse decrypted config file: "},
        {"one byte too many", good + "x", privateKeyFile_, "Config file is not complete: "},
        {"half a block", good.substr(0, 700), privateKeyFile_, "Config file is not complete: "},
        {"cut document", good.substr(0, 512), privateKeyFile_, "Failed to parse decrypted config file: "},
        {"text after the document", encryptPieces({"{\"a\": 1} ]]] not JSON"}, keys()), privateKeyFile_,
         "Failed to parse decrypted config file: "},
        {"block above the modulus", std::string(512, '\xff'), privateKeyFile_,
         "Failed to decrypt config file: "},
        {"no key", good, "", "Failed to decrypt config file: "},
        {"missing key file", good, dir_.file("missing.pem"), "Failed to decrypt config file: "},
        {"public key given", good, dir_.file("public.pem"), "Failed to decrypt config file: "},
    };
    // Each case overwrites the same bad.cfg and expects exactly one line: the reason followed by
    // the path.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = write("bad.cfg", c.bytes);
        kiro::test::ChannelReports reports("kiro.system.config");
        EXPECT_TRUE(readEncryptedConfigFile(path, c.keyFile).isNull());
        EXPECT_EQ(Texts{c.message + path}, reports.texts());
    }
    {
        SCOPED_TRACE("wrong key");
        kiro::test::ChannelReports reports("kiro.system.config");
        // With a 2048-bit private key for 4096-bit blocks, only the absence of the secret text is
        // checked, not which reason is logged.
        EXPECT_TRUE(readEncryptedConfigFile(write("other.cfg", good), otherKey).isNull());
        for (const std::string& line : reports.texts())
            EXPECT_EQ(std::string::npos, line.find("hunter2")) << line;
    }
    {
        SCOPED_TRACE("missing file");
        kiro::test::ChannelReports reports("kiro.system.config");
        // A file that cannot be opened gets its own reason.
        EXPECT_TRUE(readEncryptedConfigFile(dir_.file("absent.cfg"), privateKeyFile_).isNull());
        EXPECT_EQ(Texts{"Failed to open config file: " + dir_.file("absent.cfg")}, reports.texts());
    }
}

// A wrong key decrypts each block to noise; noise that begins like a JSON value must not pass for a
// document (with text after the value ignored, about one key in twenty did).
TEST_F(EncryptedConfigReaderTest, WrongKeyNeverYieldsADocument) {
    // Small keys: cheap to make, and more blocks for the same document.
    const RsaTestKeyPair right = kiro::test::newRsaTestKeyPair(1024);
    // 1024-bit keys make 128-byte blocks and are cheaper to generate for a hundred rounds.
    const std::string path = write("small.cfg", encryptPieces(cut(kDocument, 40), right));
    const std::string keyFile = dir_.file("small_private.pem");
    ASSERT_TRUE(writeTestFile(keyFile, right.privatePem));
    // The right key must work first, or the loop would prove nothing.
    ASSERT_EQ(parse(kDocument), readEncryptedConfigFile(path, keyFile));
    for (int i = 0; i < 100; ++i) {
        SCOPED_TRACE("wrong key " + std::to_string(i));
        // Each round replaces the key file with a new random key.
        ASSERT_TRUE(writeTestFile(keyFile, kiro::test::newRsaTestKeyPair(1024).privatePem));
        kiro::test::ChannelReports reports("kiro.system.config");
        const Json::Value document = readEncryptedConfigFile(path, keyFile);
        EXPECT_TRUE(document.isNull()) << kiro::system::serialization::json::writeCompact(document);
        ASSERT_EQ(1u, reports.texts().size());
        // Noise may fail in decryption or in parsing; either way there is exactly one line.
        EXPECT_TRUE(reports.texts()[0] == "Failed to decrypt config file: " + path ||
                    reports.texts()[0] == "Failed to parse decrypted config file: " + path)
            << reports.texts()[0];
    }
}

TEST_F(EncryptedConfigReaderTest, BadValueInADecryptedDocumentIsReportedByPathWithoutItsText) {
    // The second file entry has a string where a bool belongs, next to a secret-looking filename
    // that must not be reported.
    const std::string text =
        "{\"files\": [{\"filename\": \"a.log\"}, {\"filename\": \"hunter2-hunter2\", \"append\": "
        "\"hunter2\"}]}";
    const Json::Value document =
        readEncryptedConfigFile(write("bad.cfg", encryptPieces(cut(text, 64), keys())), privateKeyFile_);
    ASSERT_FALSE(document.isNull());
    kiro::test::ChannelReports reports("kiro.system.config");
    kiro::system::util::LogConfig config;
    // Decryption succeeds; the LogConfig read fails and reports from the inner node outward, with
    // paths and field names only.
    EXPECT_FALSE(readConfigNode(document, config));
    const Texts expected = {
        "Failed to parse boolean value: config node is not a bool",
        "Config path: files[1].append (string)",
        "Field: append",
        "Config path: files[1] (object)",
        "Field: files",
        "Config path: <root> (object)",
    };
    EXPECT_EQ(expected, reports.texts());
}

}  // namespace
