// A stand-alone fake REST controller for trying the agent platform without a robot.
//
//   kiro-fake-rest-controller <port> <scenario.json> [--tls <ca-out-file>]
//   kiro-fake-rest-controller --help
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

namespace {

// What FakeRestController::loadScenario and the serving code do; docs/man/kiro-fake-rest-controller.1
// and README.md say the same.
const char C_HELP[] =
    "Serves the robot controller's REST API over HTTP/1.1 on 127.0.0.1:<port> (0 picks a free port)\n"
    "from a scenario file, prints \"listening on http://127.0.0.1:<port>\" (https with --tls), and runs\n"
    "until SIGINT or SIGTERM, then prints \"served <n> requests\".\n"
    "\n"
    "  --tls <ca-out-file>  serve TLS with a certificate made at start for IP 127.0.0.1 and localhost,\n"
    "                       signed by a fresh CA whose certificate is written to <ca-out-file> (give\n"
    "                       that file to the client as its CA file)\n"
    "\n"
    "It knows no path of its own. A request whose method and path (the target before '?', as sent,\n"
    "case-sensitive; the query is ignored) are a route's gets that route's entry (a later route\n"
    "replaces an earlier one of the same method and path); any other request gets the \"default\"\n"
    "entry, or, when the scenario has none, status 404 with no body.\n"
    "\n"
    "Scenario: {\"routes\": [{\"method\": \"GET\", \"path\": \"/...\", <entry keys>}, ...], \"default\": "
    "entry}.\n"
    "An entry is one of (checked in this order):\n"
    "  {\"silent\": true}     no answer while the fake runs\n"
    "  {\"close\": true}      close the connection unanswered\n"
    "  {\"redirect\": url}    status \"status\" (302 by default) with that Location\n"
    "  otherwise            status \"status\" (200 by default) with \"body\": a string sent as it is,\n"
    "                       other JSON as compact text; Content-Type: application/json unless\n"
    "                       \"headers\" names one\n"
    "Optional keys: \"headers\" (an object of names and values), \"delay_ms\", \"chunked\" (chunked\n"
    "transfer coding, chunks of that many bytes), \"split\" (write the reply in pieces of that many\n"
    "bytes), \"cut_after\" (announce the whole body, write that many of its bytes, close). Other keys\n"
    "are ignored. A connection stays open as the request allows (HTTP/1.1 without \"Connection:\n"
    "close\"); a request that is not HTTP, or with more than 1 MiB of headers or 256 MiB of body,\n"
    "closes its connection unanswered.\n"
    "\n"
    "Exit status: 0 after SIGINT or SIGTERM (and for --help), 1 when the scenario cannot be loaded, the\n"
    "CA file cannot be written or the port is taken, 2 on wrong arguments.\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::printf("usage: %s <port> <scenario.json> [--tls <ca-out-file>]\n\n%s", argv[0], C_HELP);
        return 0;
    }
    const bool tls = argc == 5 && std::strcmp(argv[3], "--tls") == 0;
    if (argc != 3 && !tls) {
        std::fprintf(stderr, "usage: %s <port> <scenario.json> [--tls <ca-out-file>] (--help says more)\n",
                     argv[0]);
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
