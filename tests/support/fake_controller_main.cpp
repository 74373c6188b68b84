// A stand-alone fake robot controller for trying the SDK and the console tool without a robot.
//
//   kiro-fake-controller <port> <scenario.json>
//
// Listens on 127.0.0.1:<port> (0 picks a free port), prints "listening on 127.0.0.1:<port>", and answers
// requests from the scenario file (see FakeController::loadScenario) until SIGINT or SIGTERM.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "support/fake_controller.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <port> <scenario.json>\n", argv[0]);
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
        kiro::test::FakeController controller(static_cast<int>(port));
        controller.loadScenarioFile(argv[2]);
        std::printf("listening on 127.0.0.1:%d\n", controller.port());
        std::fflush(stdout);
        int received = 0;
        sigwait(&signals, &received);
        std::printf("served %zu requests\n", controller.requestCount());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fake controller: %s\n", e.what());
        return 1;
    }
    return 0;
}
