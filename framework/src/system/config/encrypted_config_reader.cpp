/*
 * Decrypts a config file made of fixed-size blocks, each the size of the RSA private key, and
 * parses the joined plain text as JSON. The key comes from a PEM file given per call, or from a
 * process-wide setting guarded by a mutex. Each block's text runs up to its first zero byte. Every
 * failure logs a message and returns a null Json::Value, and the decrypted text and the PEM are
 * wiped before their buffers are freed.
 */
#include "kiro/system/config/encrypted_config_reader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "kiro/system/config/config_node.h"
#include "kiro/system/serialization/json_helper.h"
#include "kiro/system/util/crypto_helper.h"
#include "kiro/system/util/file_utils.h"

namespace kiro {
namespace system {
namespace config {

namespace crypto = util::crypto;

namespace {

// The largest block a reader of these files has to handle (a 4096-bit key).
const std::size_t kMaxBlockSize = 512;

std::mutex& keyFileMutex() {
    static std::mutex mutex;
    return mutex;
}

std::string& keyFileSetting() {
    static std::string path;
    return path;
}

// Wipes a buffer of decrypted text when the reader leaves, whatever the path.
class WipeOnExit {
public:
    // Holds only a reference, so it must be declared after the string it wipes. Being destroyed
    // first, it wipes the text before the string releases its memory.
    explicit WipeOnExit(std::string& text) : text_(text) {}
    ~WipeOnExit() { crypto::cleanse(&text_[0], text_.size()); }
    WipeOnExit(const WipeOnExit&) = delete;
    WipeOnExit& operator=(const WipeOnExit&) = delete;

private:
    std::string& text_;
};

// Deleter for unique_ptr, so every early return closes the file.
struct FileCloser {
    void operator()(std::FILE* file) const {
        if (file != nullptr) std::fclose(file);
    }
};

}  // namespace

void setEncryptedConfigKeyFile(const std::string& privateKeyFile) {
    std::lock_guard<std::mutex> lock(keyFileMutex());
    keyFileSetting() = privateKeyFile;
}

std::string getEncryptedConfigKeyFile() {
    std::lock_guard<std::mutex> lock(keyFileMutex());
    return keyFileSetting();
}

Json::Value readEncryptedConfigFile(const std::string& path) {
    return readEncryptedConfigFile(path, getEncryptedConfigKeyFile());
}

Json::Value readEncryptedConfigFile(const std::string& path, const std::string& privateKeyFile) {
    std::unique_ptr<std::FILE, FileCloser> file(util::openFile(path, "rb"));
    if (!file) {
        reportConfigError("Failed to open config file: %s", path.c_str());
        return Json::Value();
    }

    crypto::RsaKey key;
    {
        std::string pem;
        // An empty key path fails without reading anything and is reported as a decryption
        // failure. Key sizes outside 1 to kMaxBlockSize are rejected the same way.
        const bool loaded =
            !privateKeyFile.empty() && crypto::readKeyFile(privateKeyFile, pem) && key.loadPrivatePem(pem);
        // Wiped whether or not loading worked; pem ends with this block.
        crypto::cleanse(&pem[0], pem.size());
        if (!loaded || key.size() == 0 || key.size() > kMaxBlockSize) {
            reportConfigError("Failed to decrypt config file: %s", path.c_str());
            return Json::Value();
        }
    }
    const std::size_t blockSize = key.size();

    if (std::fseek(file.get(), 0, SEEK_END) != 0) {
        reportConfigError("Failed to open config file: %s", path.c_str());
        return Json::Value();
    }
    const long fileSize = std::ftell(file.get());
    if (fileSize < 0 || std::fseek(file.get(), 0, SEEK_SET) != 0) {
        reportConfigError("Failed to open config file: %s", path.c_str());
        return Json::Value();
    }

    std::string text;
    // Reserved up front so that growing the text leaves no unwiped copies behind (up to 16 MiB).
    text.reserve(std::min<std::size_t>(static_cast<std::size_t>(fileSize), 16u << 20));
    WipeOnExit wipeText(text);
    std::vector<unsigned char> input(blockSize);
    std::string plain(blockSize, '\0');
    WipeOnExit wipePlain(plain);
    // The file must hold a whole number of blocks. With a 256-byte key a 768-byte file gives three
    // blocks, while a 700-byte file fails at offset 512, since only 188 bytes remain.
    for (std::size_t offset = 0; offset < static_cast<std::size_t>(fileSize); offset += blockSize) {
        if (static_cast<std::size_t>(fileSize) - offset < blockSize ||
            std::fread(input.data(), 1, blockSize, file.get()) != blockSize) {
            reportConfigError("Config file is not complete: %s", path.c_str());
            return Json::Value();
        }
        unsigned char* out = reinterpret_cast<unsigned char*>(&plain[0]);
        if (!key.rawPrivateDecrypt(input.data(), blockSize, out)) {
            reportConfigError("Failed to decrypt config file: %s", path.c_str());
            return Json::Value();
        }
        // The block's piece of text ends at its first zero byte.
        const void* zero = std::memchr(out, 0, blockSize);
        // A block with no zero byte contributes all blockSize bytes.
        const std::size_t length =
            zero != nullptr ? static_cast<const unsigned char*>(zero) - out : blockSize;
        text.append(plain, 0, length);
    }
    // Closes the file before parsing; the text is still wiped on return.
    file.reset();

    Json::Value document;
    if (!serialization::json::parse(text, document)) {
        reportConfigError("Failed to parse decrypted config file: %s", path.c_str());
        return Json::Value();
    }
    return document;
}

}  // namespace config
}  // namespace system
}  // namespace kiro
