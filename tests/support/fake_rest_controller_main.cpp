// A stand-alone fake REST controller for trying the agent platform without a robot.
//
//   kiro-fake-rest-controller <port> <scenario.json> [--tls <ca-out-file>]
//
// Listens on 127.0.0.1:<port> (0 picks a free port), plain HTTP, or TLS with a certificate made at
// start-up whose CA is written to <ca-out-file> (give that file to the client as its CA file). Prints
// "listening on http(s)://127.0.0.1:<port>" and answers from the scenario file (see
// FakeRestController::loadScenario) until SIGINT or SIGTERM.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

#include "support/fake_rest_controller.h"
#include "support/test_tls.h"

int main(int argc, char** argv) {
    const bool tls = argc == 5 && std::strcmp(argv[3], "--tls") == 0;
    if (argc != 3 && !tls) {
        std::fprintf(stderr, "usage: %s <port> <scenario.json> [--tls <ca-out-file>]\n", argv[0]);
        return 2;
    }
    char* end = nullptr;
    const long port = std::strtol(argv[1], &end, 10);
    if (end == argv[1] || *end != '\0' || port < 0 || port > 65535) {
        std::fprintf(stderr, "invalid port: %s\n", argv[1]);
        return 2;
    }
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);  // before any thread starts, so all inherit it
    try {
        using kiro::test::FakeRestController;
        if (tls) kiro::test::TestTls::writeFile(argv[4], kiro::test::TestTls::instance().caPem());
        FakeRestController controller(tls ? FakeRestController::Tls : FakeRestController::Plain,
                                      static_cast<int>(port));
        controller.loadScenarioFile(argv[2]);
        std::printf("listening on %s\n", controller.baseUrl().c_str());
        std::fflush(stdout);
        int received = 0;
        sigwait(&signals, &received);
        std::printf("served %zu requests\n", controller.requestCount());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fake REST controller: %s\n", e.what());
        return 1;
    }
    return 0;
}
