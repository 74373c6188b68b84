// A stand-alone fake robot controller for trying the SDK and the console tool without a robot.
//
//   kiro-fake-controller <port> <scenario.json>
//   kiro-fake-controller --help
//
// Listens on 127.0.0.1:<port> (0 picks a free port), prints "listening on 127.0.0.1:<port>", and answers
// requests from the scenario file (see FakeController::loadScenario) until SIGINT or SIGTERM.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "support/fake_controller.h"

namespace {

// What FakeController::loadScenario and the serving code do; docs/man/kiro-fake-controller.1 and
// README.md say the same.
const char C_HELP[] =
    "Answers the robot controller's TCP protocol on 127.0.0.1:<port> (0 picks a free port) from a\n"
    "scenario file, prints \"listening on 127.0.0.1:<port>\", and runs until SIGINT or SIGTERM, then\n"
    "prints \"served <n> requests\".\n"
    "\n"
    "It knows no command of its own. A request is a message ended by \"\\r\\n\\r\\n\"; any command named\n"
    "in the scenario's \"replies\" gets its entry, the same for every request; any other command, and\n"
    "a message that is not a JSON object with a string \"command\", gets the \"default\" entry, or, when\n"
    "the scenario has none, the failure {\"code\": 0, \"codestr\": \"unsupported_command\"}.\n"
    "\n"
    "Scenario: {\"replies\": {\"<command>\": entry, ...}, \"default\": entry}. An entry is one of (the\n"
    "first of these keys present wins):\n"
    "  {\"result\": value}               reply {\"request_id\": <the request's>, \"result\": value}\n"
    "  {\"error\": codestr, \"code\": n}   the same with result {\"code\": n, \"codestr\": codestr}\n"
    "                                  (code 0 when absent)\n"
    "  {\"message\": value}              the value as the whole reply\n"
    "  {\"raw\": text}                   the text as it is\n"
    "  {\"silent\": true}                no answer\n"
    "  {\"close\": true}                 close the connection\n"
    "Replies end with \"\\r\\n\\r\\n\". Optional keys: \"delay_ms\" (wait before answering; the "
    "connection's\n"
    "next requests wait too), \"split\" (write in pieces of that many bytes), \"times\" (send the reply\n"
    "n times; 0: none), \"request_id\" (answer a result or error with this id instead of the\n"
    "request's, which is 0 when the request has no unsigned \"request_id\"). Other keys are ignored.\n"
    "A message above 256 MiB closes its connection.\n"
    "\n"
    "Exit status: 0 after SIGINT or SIGTERM (and for --help), 1 when the scenario cannot be loaded or\n"
    "the port is taken, 2 on wrong arguments.\n";

}  // namespace

// The exit status matches the help text: 0 for --help and after a signal, 2 for wrong arguments,
// and 1 when the controller or scenario loading throws.
int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::printf("usage: %s <port> <scenario.json>\n\n%s", argv[0], C_HELP);
        return 0;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <port> <scenario.json> (--help says more)\n", argv[0]);
        return 2;
    }
    // The whole argument must be decimal. "80x" stops at 'x' and "" leaves end at the start, so
    // both are rejected. The range check keeps 0 to 65535, where 0 lets the controller pick a free
    // port.
    char* end = nullptr;
    const long port = std::strtol(argv[1], &end, 10);
    if (end == argv[1] || *end != '\0' || port < 0 || port > 65535) {
        std::fprintf(stderr, "invalid port: %s\n", argv[1]);
        return 2;
    }
    // SIGINT and SIGTERM are blocked here and taken later with sigwait, so no handler runs on an
    // arbitrary thread. The mask must be set before the controller is built, because its threads
    // start in the constructor and take the mask of the thread that creates them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);  // before any thread starts, so all inherit it
    try {
        // Construction binds the port and may throw, and a bad scenario file also throws. Both
        // land in the catch and exit with 1.
        kiro::test::FakeController controller(static_cast<int>(port));
        controller.loadScenarioFile(argv[2]);
        // The bound port is printed, so with port 0 a caller learns the chosen port from this
        // line. The flush makes the line appear at once when stdout is a pipe.
        std::printf("listening on 127.0.0.1:%d\n", controller.port());
        std::fflush(stdout);
        int received = 0;
        // Blocks until one of the two blocked signals arrives; which one it was is not used.
        sigwait(&signals, &received);
        // The count is printed while the controller still exists. Leaving the try block then runs
        // its destructor, which stops everything and joins the threads.
        std::printf("served %zu requests\n", controller.requestCount());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fake controller: %s\n", e.what());
        return 1;
    }
    return 0;
}
