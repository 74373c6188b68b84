// The encrypted form of a log file: a header holding the file's AES-256 key under raw RSA, then the
// lines in independent 256-byte AES-256-CBC blocks. Readers of existing files depend on this layout.

#include <cstring>
#include <mutex>
#include <vector>

#include "kiro/system/util/crypto_helper.h"
#include "kiro/system/util/file_log_appender.h"

namespace kiro {
namespace system {
namespace util {

namespace {

std::mutex& keyFileMutex() {
    static std::mutex mutex;
    return mutex;
}

std::string& keyFileSetting() {
    static std::string path;
    return path;
}

const char kCharset[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890";
const std::size_t kCharsetSize = sizeof kCharset - 1;  // 62
const std::size_t kRandomKeyLength = 16;
const std::size_t kAesKeyLength = 32;

// 16 characters drawn uniformly from the charset (bytes at or above 248 are redrawn so that every
// character has the same chance).
bool drawRandomKey(unsigned char* out) {
    std::size_t filled = 0;
    while (filled < kRandomKeyLength) {
        unsigned char bytes[32];
        if (!crypto::randomBytes(bytes, sizeof bytes)) return false;
        for (std::size_t i = 0; i < sizeof bytes && filled < kRandomKeyLength; ++i) {
            if (bytes[i] >= 248) continue;
            out[filled++] = static_cast<unsigned char>(kCharset[bytes[i] % kCharsetSize]);
        }
        crypto::cleanse(bytes, sizeof bytes);
    }
    return true;
}

}  // namespace

void setLogEncryptionPublicKeyFile(const std::string& path) {
    std::lock_guard<std::mutex> lock(keyFileMutex());
    keyFileSetting() = path;
}

std::string getLogEncryptionPublicKeyFile() {
    std::lock_guard<std::mutex> lock(keyFileMutex());
    return keyFileSetting();
}

bool FileLogAppender::writeEncryptionHeader_(const crypto::RsaKey& publicKey) {
    const std::size_t rsaSize = publicKey.size();
    std::vector<unsigned char> keyBlock(rsaSize, 0);
    std::vector<unsigned char> header(rsaSize, 0);
    bool ok = rsaSize >= kAesKeyLength && drawRandomKey(keyBlock.data());
    if (ok) {
        // The AES key is the first 32 bytes of the key block: the 16 characters and 16 zero bytes.
        aes_.reset(new crypto::Aes256CbcEncryptor());
        ok = aes_->setKey(keyBlock.data()) &&
             publicKey.rawPublicEncrypt(keyBlock.data(), rsaSize, header.data());
    }
    crypto::cleanse(keyBlock.data(), keyBlock.size());
    if (!ok) {
        aes_.reset();
        return false;
    }
    return std::fwrite(header.data(), 1, rsaSize, file_) == rsaSize && std::fflush(file_) == 0;
}

bool FileLogAppender::writeEncryptedLine_() {
    if (!aes_) return false;
    // Each line takes whole blocks of its own; the last one is padded with zero bytes.
    const std::size_t blocks = (pending_.size() + kBlockSize - 1) / kBlockSize;
    const std::size_t length = blocks * kBlockSize;
    pending_.resize(length, '\0');
    cipher_.resize(length);
    const unsigned char* plain = reinterpret_cast<const unsigned char*>(pending_.data());
    bool ok = true;
    for (std::size_t offset = 0; ok && offset < length; offset += kBlockSize) {
        ok = aes_->encrypt(plain + offset, kBlockSize, cipher_.data() + offset);
    }
    pending_.clear();
    if (!ok) return false;
    const bool written = std::fwrite(cipher_.data(), 1, length, file_) == length;
    return std::fflush(file_) == 0 && written;
}

}  // namespace util
}  // namespace system
}  // namespace kiro
