#pragma once

#include <string>

namespace kiro {
namespace test {

/// A certificate and its private key, PEM text.
struct TestIdentity {
    std::string certificatePem;
    std::string privateKeyPem;
};

/// TLS material made with OpenSSL when a test first asks for it (nothing is checked in): a trusted test
/// CA and server certificates for the refusal cases. Generated once per process; thread-safe.
class TestTls {
public:
    static const TestTls& instance();

    /// The CA a client is told to trust.
    const std::string& caPem() const { return caPem_; }
    /// Signed by the trusted CA, for IP 127.0.0.1 and DNS "localhost".
    const TestIdentity& server() const { return server_; }
    /// Signed by the trusted CA, but for IP 127.0.0.2 and DNS "wrong-host.invalid" only.
    const TestIdentity& wrongHost() const { return wrongHost_; }
    /// For IP 127.0.0.1, signed by a second CA that no client trusts.
    const TestIdentity& untrusted() const { return untrusted_; }
    /// Issued by the test CA for 127.0.0.1, but its validity ended a day ago.
    const TestIdentity& expired() const { return expired_; }
    /// For IP 127.0.0.1, signed by its own key.
    const TestIdentity& selfSigned() const { return selfSigned_; }
    /// The untrusted second CA (to show a CA file that does not match).
    const std::string& untrustedCaPem() const { return untrustedCaPem_; }

    /// Writes `pem` to `path`; throws std::runtime_error when it cannot.
    static void writeFile(const std::string& path, const std::string& pem);

private:
    TestTls();

    std::string caPem_;
    std::string untrustedCaPem_;
    TestIdentity server_;
    TestIdentity wrongHost_;
    TestIdentity untrusted_;
    TestIdentity expired_;
    TestIdentity selfSigned_;
};

}  // namespace test
}  // namespace kiro
