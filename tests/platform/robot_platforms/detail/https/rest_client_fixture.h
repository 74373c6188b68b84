#pragma once

// A REST client connected to a fresh fake REST controller on loopback, over plain HTTP (allowed
// explicitly) or over TLS (the client trusts the test CA only).

#include <string>

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>

#include "kiro/robot_platforms/detail/https/teravine_https_client.h"
#include "kiro/system/util/https_client.h"
#include "support/fake_rest_controller.h"
#include "support/scratch_directory.h"
#include "support/test_tls.h"

namespace kiro {
namespace test {

/// The REST path of `path` (given without its prefix, as the operations name it).
inline std::string restPath(const std::string& path) {
    return "/teravine/" + path;
}

class RestClientSetup {
public:
    explicit RestClientSetup(FakeRestController::Transport transport) : fake(transport) {
        kiro::system::util::HttpsClientOptions options;
        std::string host = "http://127.0.0.1";
        if (transport == FakeRestController::Tls) {
            const std::string caFile = scratch.file("ca.pem");
            TestTls::writeFile(caFile, TestTls::instance().caPem());
            options.caFile = caFile;
            host = "https://127.0.0.1";
        } else {
            options.allowPlainHttp = true;
        }
        client = boost::make_shared<kiro::robot_platforms::detail::TeravineHttpsClient>(options);
        client->connect(host, fake.port());
    }

    ScratchDirectory scratch;
    FakeRestController fake;
    boost::shared_ptr<kiro::robot_platforms::detail::TeravineHttpsClient> client;
};

}  // namespace test
}  // namespace kiro
