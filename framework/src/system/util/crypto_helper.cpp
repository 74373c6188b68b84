/*
 * Wraps OpenSSL for RSA keys loaded from PEM text, raw unpadded RSA on key-sized blocks, unpadded
 * AES-256-CBC encryption, random bytes, memory wiping and reading small key files. RsaKey owns one
 * EVP_PKEY and frees it on destruction, reload and move assignment. Every load drops the previous
 * key first, so a failed load leaves the object empty. Aes256CbcEncryptor needs a successful
 * setKey before encrypt, and every encrypt call restarts from a zero IV.
 */
#include "kiro/system/util/crypto_helper.h"

#include <cstring>

#include <openssl/bio.h>
#include <openssl/crypto.h>
#include <openssl/decoder.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>

#include "kiro/system/util/file_utils.h"

namespace kiro {
namespace system {
namespace util {
namespace crypto {

namespace {

EVP_PKEY* asKey(void* key) {
    return static_cast<EVP_PKEY*>(key);
}

// Never prompt for a password on the terminal: an encrypted key simply fails to load.
int refusePassword(char*, int, int, void*) {
    return 0;
}

// Returns null on any decoder failure, freeing a partly built key.
EVP_PKEY* decodeRsa(const std::string& pem, int selection) {
    EVP_PKEY* pkey = nullptr;
    OSSL_DECODER_CTX* dctx =
        OSSL_DECODER_CTX_new_for_pkey(&pkey, "PEM", nullptr, "RSA", selection, nullptr, nullptr);
    if (dctx == nullptr) return nullptr;
    const unsigned char* data = reinterpret_cast<const unsigned char*>(pem.data());
    std::size_t length = pem.size();
    // The decoder advances data and shrinks length as it consumes input; only the success flag is
    // used.
    const int ok = OSSL_DECODER_from_data(dctx, &data, &length);
    OSSL_DECODER_CTX_free(dctx);
    if (ok != 1) {
        EVP_PKEY_free(pkey);
        return nullptr;
    }
    return pkey;
}

}  // namespace

RsaKey::RsaKey() : key_(nullptr) {}

RsaKey::~RsaKey() {
    EVP_PKEY_free(asKey(key_));
}

// The source is left empty so only one object frees the EVP_PKEY.
RsaKey::RsaKey(RsaKey&& other) noexcept : key_(other.key_) {
    other.key_ = nullptr;
}

RsaKey& RsaKey::operator=(RsaKey&& other) noexcept {
    // Without this guard a self-move would free the key it then keeps.
    if (this != &other) {
        EVP_PKEY_free(asKey(key_));
        key_ = other.key_;
        other.key_ = nullptr;
    }
    return *this;
}

bool RsaKey::loadPublicPem(const std::string& pem) {
    EVP_PKEY_free(asKey(key_));
    key_ = decodeRsa(pem, EVP_PKEY_PUBLIC_KEY);
    return key_ != nullptr;
}

bool RsaKey::loadPrivatePem(const std::string& pem) {
    EVP_PKEY_free(asKey(key_));
    key_ = nullptr;
    BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    if (bio == nullptr) return false;
    EVP_PKEY* pkey = PEM_read_bio_PrivateKey(bio, nullptr, &refusePassword, nullptr);
    BIO_free(bio);
    // Keys of other types are freed, so both loaders leave the object holding only an RSA key or
    // nothing.
    if (pkey != nullptr && !EVP_PKEY_is_a(pkey, "RSA")) {
        EVP_PKEY_free(pkey);
        pkey = nullptr;
    }
    key_ = pkey;
    return key_ != nullptr;
}

std::size_t RsaKey::size() const {
    if (key_ == nullptr) return 0;
    // For RSA this is the modulus length in bytes, e.g. 256 for a 2048-bit key, which is also the
    // block length of the raw operations.
    const int n = EVP_PKEY_get_size(asKey(key_));
    return n > 0 ? static_cast<std::size_t>(n) : 0;
}

namespace {

bool rawRsa(EVP_PKEY* key, bool encrypt, const unsigned char* in, std::size_t length, unsigned char* out,
            std::size_t keySize) {
    // Raw RSA takes input of exactly the key size, and out must hold keySize bytes; an empty key
    // gives keySize 0 and fails here.
    if (key == nullptr || length != keySize || keySize == 0) return false;
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_from_pkey(nullptr, key, nullptr);
    if (ctx == nullptr) return false;
    bool ok = (encrypt ? EVP_PKEY_encrypt_init(ctx) : EVP_PKEY_decrypt_init(ctx)) == 1 &&
              EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_NO_PADDING) == 1;
    if (ok) {
        std::size_t outLength = keySize;
        ok = (encrypt ? EVP_PKEY_encrypt(ctx, out, &outLength, in, length)
                      : EVP_PKEY_decrypt(ctx, out, &outLength, in, length)) == 1 &&
             outLength == keySize;
    }
    EVP_PKEY_CTX_free(ctx);
    return ok;
}

}  // namespace

bool RsaKey::rawPublicEncrypt(const unsigned char* in, std::size_t length, unsigned char* out) const {
    return rawRsa(asKey(key_), true, in, length, out, size());
}

bool RsaKey::rawPrivateDecrypt(const unsigned char* in, std::size_t length, unsigned char* out) const {
    return rawRsa(asKey(key_), false, in, length, out, size());
}

// A failed context allocation leaves ctx_ null, and setKey then returns false.
Aes256CbcEncryptor::Aes256CbcEncryptor() : ctx_(EVP_CIPHER_CTX_new()), hasKey_(false) {}

// Freeing the context also wipes its key schedule.
Aes256CbcEncryptor::~Aes256CbcEncryptor() {
    EVP_CIPHER_CTX_free(static_cast<EVP_CIPHER_CTX*>(ctx_));
}

bool Aes256CbcEncryptor::setKey(const unsigned char* key32) {
    EVP_CIPHER_CTX* ctx = static_cast<EVP_CIPHER_CTX*>(ctx_);
    static const unsigned char zeroIv[16] = {};
    // With padding off, encrypt needs whole 16-byte blocks and writes as many bytes as it reads.
    hasKey_ = ctx != nullptr && EVP_EncryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr, key32, zeroIv) == 1 &&
              EVP_CIPHER_CTX_set_padding(ctx, 0) == 1;
    return hasKey_;
}

bool Aes256CbcEncryptor::encrypt(const unsigned char* in, std::size_t length, unsigned char* out) {
    EVP_CIPHER_CTX* ctx = static_cast<EVP_CIPHER_CTX*>(ctx_);
    // The length limit keeps the later int cast in range.
    if (!hasKey_ || length % 16 != 0 || length > 0x7fffffff) return false;
    static const unsigned char zeroIv[16] = {};
    // A new zero vector for every call, keeping the key schedule: calls are independent of each other.
    if (EVP_EncryptInit_ex(ctx, nullptr, nullptr, nullptr, zeroIv) != 1) return false;
    int written = 0;
    if (EVP_EncryptUpdate(ctx, out, &written, in, static_cast<int>(length)) != 1) return false;
    int tail = 0;
    if (EVP_EncryptFinal_ex(ctx, out + written, &tail) != 1) return false;
    // With padding off, Final adds nothing; the check confirms that every input byte was
    // encrypted.
    return static_cast<std::size_t>(written + tail) == length;
}

bool randomBytes(void* out, std::size_t length) {
    if (length == 0) return true;
    if (length > 0x7fffffff) return false;
    // RAND_bytes takes an int length, hence the limit above.
    return RAND_bytes(static_cast<unsigned char*>(out), static_cast<int>(length)) == 1;
}

void cleanse(void* data, std::size_t length) {
    // OPENSSL_cleanse wipes memory in a way the compiler does not drop as a dead store.
    if (data != nullptr && length > 0) OPENSSL_cleanse(data, length);
}

bool readKeyFile(const std::string& path, std::string& out) {
    out.clear();
    const std::int64_t size = getFileSize(path);
    // Sizes of 0 or less, or above 1 MiB, are refused before reading.
    if (size <= 0 || size > (1 << 20)) return false;
    out = readTextFile(path);
    // An empty read also counts as failure.
    return !out.empty();
}

}  // namespace crypto
}  // namespace util
}  // namespace system
}  // namespace kiro
