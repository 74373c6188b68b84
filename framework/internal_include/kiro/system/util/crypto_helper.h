#pragma once

// The SDK's one door to OpenSSL for the encrypted log file and the encrypted configuration file:
// RSA keys read from PEM text, raw (unpadded) RSA, AES-256-CBC without padding and random bytes.
// Everything goes through OpenSSL 3's EVP interfaces. Nothing here logs or throws (beyond
// std::bad_alloc); failures are reported through results. All functions may run on any thread; an
// RsaKey or an Aes256CbcEncryptor is used by one thread at a time.

#include <cstddef>
#include <memory>
#include <string>

namespace kiro {
namespace system {
namespace util {
namespace crypto {

/// An RSA key (public, or private with its public half).
class RsaKey {
public:
    RsaKey();
    ~RsaKey();
    RsaKey(RsaKey&& other) noexcept;
    RsaKey& operator=(RsaKey&& other) noexcept;
    RsaKey(const RsaKey&) = delete;
    RsaKey& operator=(const RsaKey&) = delete;

    /// Reads a public key in the PEM public-key form (SubjectPublicKeyInfo) or the PKCS#1 form.
    /// False (key left empty) when the text holds no RSA public key.
    bool loadPublicPem(const std::string& pem);
    /// Reads an RSA private key in PEM form (PKCS#8 or PKCS#1, unencrypted). False when the text holds
    /// none (a password-protected key is refused without asking for a password).
    bool loadPrivatePem(const std::string& pem);

    bool empty() const { return key_ == nullptr; }
    /// The modulus size in bytes (512 for a 4096-bit key); 0 when empty.
    std::size_t size() const;

    /// Raw RSA (no padding) of exactly size() bytes read as a big-endian number below the modulus.
    /// `out` receives size() bytes. False on any failure (wrong length, number not below the modulus).
    bool rawPublicEncrypt(const unsigned char* in, std::size_t length, unsigned char* out) const;
    /// The inverse with the private key; same rules.
    bool rawPrivateDecrypt(const unsigned char* in, std::size_t length, unsigned char* out) const;

private:
    void* key_;  // EVP_PKEY
};

/// AES-256-CBC encryption without padding, restarting from a zero initialisation vector for every
/// call of encrypt (each call's output is independent of the previous ones).
class Aes256CbcEncryptor {
public:
    Aes256CbcEncryptor();
    ~Aes256CbcEncryptor();
    Aes256CbcEncryptor(const Aes256CbcEncryptor&) = delete;
    Aes256CbcEncryptor& operator=(const Aes256CbcEncryptor&) = delete;

    /// Sets the 32-byte key. False when the cipher cannot be set up.
    bool setKey(const unsigned char* key32);
    /// Encrypts `length` bytes (a multiple of 16) into `out` (same length). False on failure or
    /// before setKey.
    bool encrypt(const unsigned char* in, std::size_t length, unsigned char* out);

private:
    void* ctx_;  // EVP_CIPHER_CTX, holding the key schedule
    bool hasKey_;
};

/// Cryptographically strong random bytes. False when the generator fails.
bool randomBytes(void* out, std::size_t length);

/// Overwrites memory in a way the compiler does not remove (for key material and decrypted text).
void cleanse(void* data, std::size_t length);

/// Reads a key file (PEM text) into `out`. False when it cannot be read or is empty. Files larger
/// than 1 MiB are refused (no key is that long).
bool readKeyFile(const std::string& path, std::string& out);

}  // namespace crypto
}  // namespace util
}  // namespace system
}  // namespace kiro
