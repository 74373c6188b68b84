#include "support/rsa_test_keys.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <gtest/gtest.h>

namespace kiro {
namespace test {

namespace {

std::string bioText(BIO* bio) {
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio, &data);
    return std::string(data, static_cast<std::size_t>(length));
}

EVP_PKEY* readKey(const std::string& pem, bool isPrivate) {
    BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    EVP_PKEY* key = isPrivate ? PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr)
                              : PEM_read_bio_PUBKEY(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    return key;
}

std::vector<unsigned char> rawRsa(const std::string& pem, bool isPrivate,
                                  const std::vector<unsigned char>& in) {
    std::vector<unsigned char> out;
    EVP_PKEY* key = readKey(pem, isPrivate);
    if (key == nullptr) return out;
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(key, nullptr);
    std::size_t length = static_cast<std::size_t>(EVP_PKEY_get_size(key));
    out.resize(length);
    const bool ok = ctx != nullptr &&
                    (isPrivate ? EVP_PKEY_decrypt_init(ctx) : EVP_PKEY_encrypt_init(ctx)) == 1 &&
                    EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_NO_PADDING) == 1 &&
                    (isPrivate ? EVP_PKEY_decrypt(ctx, out.data(), &length, in.data(), in.size())
                               : EVP_PKEY_encrypt(ctx, out.data(), &length, in.data(), in.size())) == 1;
    EVP_PKEY_CTX_free(ctx);
    EVP_PKEY_free(key);
    if (!ok) out.clear();
    return out;
}

}  // namespace

const RsaTestKeyPair& rsaTestKeyPair(int bits) {
    static std::mutex mutex;
    static std::map<int, RsaTestKeyPair> pairs;
    std::lock_guard<std::mutex> lock(mutex);
    std::map<int, RsaTestKeyPair>::iterator found = pairs.find(bits);
    if (found != pairs.end()) return found->second;
    return pairs[bits] = newRsaTestKeyPair(bits);
}

RsaTestKeyPair newRsaTestKeyPair(int bits) {
    EVP_PKEY* key = EVP_RSA_gen(static_cast<unsigned int>(bits));
    if (key == nullptr) {
        ADD_FAILURE() << "RSA key generation failed";
        std::abort();
    }
    RsaTestKeyPair pair;
    BIO* pub = BIO_new(BIO_s_mem());
    BIO* priv = BIO_new(BIO_s_mem());
    PEM_write_bio_PUBKEY(pub, key);
    PEM_write_bio_PrivateKey(priv, key, nullptr, nullptr, 0, nullptr, nullptr);
    pair.publicPem = bioText(pub);
    pair.privatePem = bioText(priv);
    pair.size = static_cast<std::size_t>(EVP_PKEY_get_size(key));
    BIO_free(pub);
    BIO_free(priv);
    EVP_PKEY_free(key);
    return pair;
}

std::vector<unsigned char> rsaRawPrivateDecrypt(const std::string& privatePem,
                                                const std::vector<unsigned char>& in) {
    return rawRsa(privatePem, true, in);
}

std::vector<unsigned char> rsaRawPublicEncrypt(const std::string& publicPem,
                                               const std::vector<unsigned char>& in) {
    return rawRsa(publicPem, false, in);
}

std::vector<unsigned char> aes256CbcDecrypt(const unsigned char* key32, const unsigned char* in,
                                            std::size_t length) {
    std::vector<unsigned char> out(length + 32);
    const unsigned char iv[16] = {};
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int written = 0;
    int tail = 0;
    const bool ok = EVP_DecryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr, key32, iv) == 1 &&
                    EVP_CIPHER_CTX_set_padding(ctx, 0) == 1 &&
                    EVP_DecryptUpdate(ctx, out.data(), &written, in, static_cast<int>(length)) == 1 &&
                    EVP_DecryptFinal_ex(ctx, out.data() + written, &tail) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok) return std::vector<unsigned char>();
    out.resize(static_cast<std::size_t>(written + tail));
    return out;
}

}  // namespace test
}  // namespace kiro
