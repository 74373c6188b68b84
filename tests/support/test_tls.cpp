/*
 * Builds one set of test TLS material with OpenSSL: two self-signed CAs, then server identities
 * issued under them with chosen names, validity windows and signers, all turned into PEM text.
 * Keys and certificates are held in unique_ptrs with OpenSSL free functions, so an exception from
 * check() still releases them. makeCertificate fills fields and extensions first and signs last.
 * instance() builds the set once, in a function-local static.
 */
#include "support/test_tls.h"

#include <fstream>
#include <memory>
#include <stdexcept>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace kiro {
namespace test {

namespace {

// Deleters that let KeyPtr and CertPtr free OpenSSL objects on every exit path, including a throw.
struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertFree {
    void operator()(X509* cert) const { X509_free(cert); }
};
typedef std::unique_ptr<EVP_PKEY, KeyFree> KeyPtr;
typedef std::unique_ptr<X509, CertFree> CertPtr;

// Each failed step becomes a std::runtime_error naming that step.
void check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("test TLS material: ") + what);
}

KeyPtr newKey() {
    // Each certificate gets its own new P-256 key; a null result is turned into an exception.
    KeyPtr key(EVP_EC_gen("P-256"));
    check(key != nullptr, "EC key generation");
    return key;
}

void addExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // Issuer and subject are both given so extensions such as the subject key identifier "hash"
    // can be computed from them.
    X509V3_set_ctx(&context, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    check(extension != nullptr, "extension");
    // X509_add_ext stores its own copy, so the local extension is freed right after.
    X509_add_ext(cert, extension, -1);
    X509_EXTENSION_free(extension);
}

long nextSerial() {
    // The first call returns 1001, and each later call returns one more.
    static long serial = 1000;
    return ++serial;
}

// A certificate for `key`, signed by `issuerKey` (self-signed when `issuer` is null).
CertPtr makeCertificate(const std::string& commonName, EVP_PKEY* key, X509* issuer, EVP_PKEY* issuerKey,
                        bool ca, const char* subjectAltName, bool expired = false) {
    CertPtr cert(X509_new());
    check(cert != nullptr, "X509_new");
    // The value 2 means X.509 v3, which is required for the extensions added below.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), nextSerial());
    // Normally valid from one hour ago to seven days ahead; when expired, valid from two days ago
    // until one day ago.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), expired ? -2L * 24 * 3600 : -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), expired ? -24L * 3600 : 7L * 24 * 3600);
    X509_set_pubkey(cert.get(), key);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("kiro tests"),
                               -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1, 0);
    // With no issuer, the certificate names itself as issuer, and below its own key signs it.
    X509* signer = issuer ? issuer : cert.get();
    X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));
    if (ca) {
        addExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE");
        addExtension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        addExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:FALSE");
        addExtension(cert.get(), signer, NID_key_usage, "critical,digitalSignature");
        addExtension(cert.get(), signer, NID_ext_key_usage, "serverAuth");
    }
    addExtension(cert.get(), signer, NID_subject_key_identifier, "hash");
    if (subjectAltName) addExtension(cert.get(), signer, NID_subject_alt_name, subjectAltName);
    // Signing comes last, because the signature covers only what is already in the certificate.
    check(X509_sign(cert.get(), issuerKey ? issuerKey : key, EVP_sha256()) > 0, "X509_sign");
    return cert;
}

std::string certPem(X509* cert) {
    // The PEM is copied out of the memory BIO into the string before BIO_free releases the buffer.
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, cert);
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio, &data);
    std::string pem(data, static_cast<std::size_t>(length));
    BIO_free(bio);
    return pem;
}

std::string keyPem(EVP_PKEY* key) {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio, &data);
    std::string pem(data, static_cast<std::size_t>(length));
    BIO_free(bio);
    return pem;
}

TestIdentity issue(const std::string& commonName, const char* subjectAltName, X509* ca, EVP_PKEY* caKey,
                   bool expired = false) {
    KeyPtr key = newKey();
    // Always a leaf: CA:FALSE, digitalSignature, and serverAuth.
    CertPtr cert = makeCertificate(commonName, key.get(), ca, caKey, false, subjectAltName, expired);
    return TestIdentity{certPem(cert.get()), keyPem(key.get())};
}

}  // namespace

TestTls::TestTls() {
    KeyPtr caKey = newKey();
    CertPtr ca = makeCertificate("kiro test CA", caKey.get(), nullptr, nullptr, true, nullptr);
    KeyPtr otherCaKey = newKey();
    // A second independent CA, so certificates under it do not chain to caPem().
    CertPtr otherCa = makeCertificate("kiro untrusted CA", otherCaKey.get(), nullptr, nullptr, true, nullptr);
    caPem_ = certPem(ca.get());
    untrustedCaPem_ = certPem(otherCa.get());
    // Only PEM text is kept; the CA keys are freed when the constructor returns.
    server_ = issue("127.0.0.1", "IP:127.0.0.1,DNS:localhost", ca.get(), caKey.get());
    wrongHost_ = issue("wrong-host.invalid", "IP:127.0.0.2,DNS:wrong-host.invalid", ca.get(), caKey.get());
    // Same names and CA as server(), differing only in its validity window.
    expired_ = issue("127.0.0.1", "IP:127.0.0.1,DNS:localhost", ca.get(), caKey.get(), true);
    untrusted_ = issue("127.0.0.1", "IP:127.0.0.1,DNS:localhost", otherCa.get(), otherCaKey.get());
    KeyPtr selfKey = newKey();
    // A self-signed leaf with CA:FALSE, so it cannot serve as its own trust anchor in a CA file.
    CertPtr self =
        makeCertificate("127.0.0.1", selfKey.get(), nullptr, nullptr, false, "IP:127.0.0.1,DNS:localhost");
    selfSigned_ = TestIdentity{certPem(self.get()), keyPem(selfKey.get())};
}

const TestTls& TestTls::instance() {
    static const TestTls tls;
    return tls;
}

void TestTls::writeFile(const std::string& path, const std::string& pem) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << pem;
    // Closing before the check also catches errors from the final flush.
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace test
}  // namespace kiro
