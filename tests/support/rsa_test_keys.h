#pragma once

// RSA key pairs made in the test run and plain OpenSSL reference operations, for the tests of the
// encrypted log file and the encrypted configuration file. Written against OpenSSL directly so that
// the tests do not lean on the code they check.

#include <string>
#include <vector>

namespace kiro {
namespace test {

struct RsaTestKeyPair {
    std::string publicPem;   ///< "-----BEGIN PUBLIC KEY-----" (SubjectPublicKeyInfo)
    std::string privatePem;  ///< "-----BEGIN PRIVATE KEY-----" (PKCS#8, unencrypted)
    std::size_t size = 0;    ///< modulus bytes
};

/// A key pair of `bits` bits, generated once per process and size. Aborts the test on failure.
const RsaTestKeyPair& rsaTestKeyPair(int bits);
/// A new key pair of `bits` bits at every call. Aborts the test on failure.
RsaTestKeyPair newRsaTestKeyPair(int bits);

/// Raw RSA (no padding) with the private key; empty on failure.
std::vector<unsigned char> rsaRawPrivateDecrypt(const std::string& privatePem,
                                                const std::vector<unsigned char>& in);
/// Raw RSA (no padding) with the public key; `in` must be as long as the modulus. Empty on failure.
std::vector<unsigned char> rsaRawPublicEncrypt(const std::string& publicPem,
                                               const std::vector<unsigned char>& in);

/// AES-256-CBC decryption with a zero vector and no padding; empty on failure.
std::vector<unsigned char> aes256CbcDecrypt(const unsigned char* key32, const unsigned char* in,
                                            std::size_t length);

}  // namespace test
}  // namespace kiro
