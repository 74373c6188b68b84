// The scenario files of the standalone fake controllers: what their --help, manual pages and README.md
// promise about which requests get which answer.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "support/fake_controller.h"
#include "support/fake_rest_controller.h"
#include "support/json_text.h"

namespace kiro {
namespace test {
namespace {

// A plain loopback client: writes `request`, then reads until `until` has appeared `count` times or the
// peer closes. A receive timeout keeps a missing answer from hanging the test.
std::string exchange(int port, const std::string& request, const std::string& until, int count = 1) {
    // If the socket cannot be made, fd is -1, connect fails and the function still closes fd and
    // returns an empty string, so a test sees a plain mismatch rather than a crash.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Sixty seconds without data makes recv fail, which ends the loop below with whatever had
    // arrived.
    timeval timeout{60, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
    // Loopback address and port both go in network byte order; the port is narrowed to 16 bits
    // first.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    std::string received;
    // A failed connect or a short send skips reading altogether. MSG_NOSIGNAL turns a peer that
    // already closed into an error return instead of a SIGPIPE that would end the test process.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
        char buffer[4096];
        for (;;) {
            // The count is redone over the whole buffer on each pass, since a terminator may be
            // split across two recv calls.
            int seen = 0;
            // Searching again from at + 1 counts overlapping matches, so "\r\n\r\n\r\n" holds two
            // copies of "\r\n\r\n".
            for (std::size_t at = received.find(until); at != std::string::npos;
                 at = received.find(until, at + 1))
                ++seen;
            // An empty `until` never stops the loop here, so those callers read until the peer
            // closes or the timeout fires.
            if (!until.empty() && seen >= count) break;
            // Zero means the peer closed and a negative value means error or timeout; both end the
            // read.
            const ssize_t n = ::recv(fd, buffer, sizeof(buffer), 0);
            if (n <= 0) break;
            received.append(buffer, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    return received;
}

TEST(FakeControllerScenario, AnswersNamedCommandsAndGivesEveryOtherRequestTheDefault) {
    // Each entry under "replies" is keyed by the exact command string, and "default" answers every
    // request that no key matches.
    const char* const scenario = R"({
        "replies": {
            "getlocation": {"result": {"x": 1.5}},
            "failing": {"error": "operation_fail"},
            "both": {"result": 1, "error": "ignored"},
            "whole": {"message": {"anything": true}},
            "text": {"raw": "not json"},
            "stale": {"result": 2, "request_id": 99},
            "twice": {"result": 3, "times": 2}
        },
        "default": {"error": "not_here", "code": 7}
    })";
    struct Case {
        const char* name;
        std::string request;
        std::string reply;  // without the terminator (JSON text ends with a line feed)
        int copies;
    };
    // Each expected reply is the JSON text the fake writes for that entry; "raw" is the one form
    // sent without a trailing line feed.
    const Case cases[] = {
        {"named command, the request's id", R"({"command":"getlocation","request_id":5})",
         R"({"request_id":5,"result":{"x":1.5}})"
         "\n",
         1},
        {"error without code is the failure form", R"({"command":"failing","request_id":6})",
         R"({"request_id":6,"result":{"code":0,"codestr":"operation_fail"}})"
         "\n",
         1},
        {"result wins over error", R"({"command":"both","request_id":7})",
         R"({"request_id":7,"result":1})"
         "\n",
         1},
        {"message is the whole reply", R"({"command":"whole","request_id":8})",
         R"({"anything":true})"
         "\n",
         1},
        {"raw text as it is", R"({"command":"text","request_id":9})", "not json", 1},
        {"request_id override", R"({"command":"stale","request_id":10})",
         R"({"request_id":99,"result":2})"
         "\n",
         1},
        {"times", R"({"command":"twice","request_id":11})",
         R"({"request_id":11,"result":3})"
         "\n",
         2},
        {"unnamed command gets the default", R"({"command":"getpose","request_id":12})",
         R"({"request_id":12,"result":{"code":7,"codestr":"not_here"}})"
         "\n",
         1},
        {"command names are case-sensitive", R"({"command":"GetLocation","request_id":13})",
         R"({"request_id":13,"result":{"code":7,"codestr":"not_here"}})"
         "\n",
         1},
        {"no command: the default, id 0 without an unsigned id", R"({"request_id":-1})",
         R"({"request_id":0,"result":{"code":7,"codestr":"not_here"}})"
         "\n",
         1},
        {"not JSON: the default, id 0", "garbage",
         R"({"request_id":0,"result":{"code":7,"codestr":"not_here"}})"
         "\n",
         1},
    };
    // One controller serves every case, each over a fresh connection, so the cases also show that
    // replies do not depend on earlier requests.
    FakeController controller;
    controller.loadScenario(parseJson(scenario));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string expected;
        // For "twice" this gives the same reply followed by the terminator two times, and exchange
        // is told to wait for two terminators.
        for (int i = 0; i < c.copies; ++i) expected += c.reply + "\r\n\r\n";
        EXPECT_EQ(exchange(controller.port(), c.request + "\r\n\r\n", "\r\n\r\n", c.copies), expected);
    }
}

// With no "default", an unknown command gets the unsupported_command failure with code 0 and the
// request's own id.
TEST(FakeControllerScenario, WithoutDefaultUnnamedCommandsFailAsUnsupported) {
    FakeController controller;
    controller.loadScenario(parseJson(R"({"replies": {"gone": {"close": true}}})"));
    EXPECT_EQ(exchange(controller.port(), "{\"command\":\"getpose\",\"request_id\":3}\r\n\r\n", "\r\n\r\n"),
              "{\"request_id\":3,\"result\":{\"code\":0,\"codestr\":\"unsupported_command\"}}\n\r\n\r\n");
    // "close": the connection ends unanswered.
    EXPECT_EQ(exchange(controller.port(), "{\"command\":\"gone\",\"request_id\":4}\r\n\r\n", ""), "");
}

// Each scenario gives a wrong type somewhere: a top-level array, an array of replies, a reply that
// is not an object, or a field of the wrong kind.
TEST(FakeControllerScenario, MalformedScenariosAreRefused) {
    const char* const scenarios[] = {
        "[]",
        R"({"replies": []})",
        R"({"replies": {"x": 1}})",
        R"({"replies": {"x": {"silent": false}}})",
        R"({"replies": {"x": {"error": 5}}})",
        R"({"replies": {}, "default": {"delay_ms": "soon", "result": 1}})",
    };
    for (const char* scenario : scenarios) {
        SCOPED_TRACE(scenario);
        // A new controller per scenario, so every load is checked on its own.
        FakeController controller;
        EXPECT_ANY_THROW(controller.loadScenario(parseJson(scenario)));
    }
}

// HTTP/1.1 request with Connection: close; the empty `until` makes exchange read until the server
// closes, so the whole reply comes back.
std::string httpGet(const FakeRestController& controller, const std::string& method,
                    const std::string& target) {
    return exchange(controller.port(),
                    method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n", "");
}

TEST(FakeRestControllerScenario, RoutesMatchMethodAndPathOnlyAndEverythingElseGetsTheDefault) {
    FakeRestController controller;
    // Two routes share GET /teravine/a, so the cases below show which of them answers.
    controller.loadScenario(parseJson(R"({
        "routes": [
            {"method": "GET", "path": "/teravine/a", "body": "first"},
            {"method": "GET", "path": "/teravine/a", "body": {"k": 1}},
            {"method": "GET", "path": "/teravine/b c", "body": "decoded"},
            {"method": "PUT", "path": "/teravine/moved", "redirect": "/teravine/a"},
            {"method": "GET", "path": "/teravine/plain", "body": "text", "headers": {"Content-Type": "text/plain"}}
        ],
        "default": {"status": 409}
    })"));
    struct Case {
        const char* name;
        const char* method;
        const char* target;
        const char* statusLine;
        const char* inReply;  // a further piece of the reply
    };
    // The compact body {"k":1} is 7 bytes, and with its line feed that gives the Content-Length of
    // 8.
    const Case cases[] = {
        {"a later route replaces an earlier one, JSON as compact text", "GET", "/teravine/a",
         "HTTP/1.1 200 OK", "Content-Length: 8\r\n\r\n{\"k\":1}\n"},
        {"a body gets application/json", "GET", "/teravine/a", "HTTP/1.1 200 OK",
         "Content-Type: application/json"},
        {"the query is ignored", "GET", "/teravine/a?x=1&y=2", "HTTP/1.1 200 OK", "{\"k\":1}\n"},
        {"the path is not decoded", "GET", "/teravine/b%20c", "HTTP/1.1 409 Conflict", "Content-Length: 0"},
        {"another method is another route", "POST", "/teravine/a", "HTTP/1.1 409 Conflict",
         "Content-Length: 0"},
        {"redirect, 302 by default", "PUT", "/teravine/moved", "HTTP/1.1 302 Found", "Location: /teravine/a"},
        {"a named Content-Type stays", "GET", "/teravine/plain", "HTTP/1.1 200 OK",
         "Content-Type: text/plain"},
        {"unknown path", "GET", "/teravine/elsewhere", "HTTP/1.1 409 Conflict", "Content-Length: 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string reply = httpGet(controller, c.method, c.target);
        // A compare at offset 0 checks that the reply starts with the status line.
        EXPECT_EQ(reply.compare(0, std::string(c.statusLine).size(), c.statusLine), 0) << reply;
        // The further piece may appear anywhere in the reply, headers or body.
        EXPECT_NE(reply.find(c.inReply), std::string::npos) << reply;
    }
}

TEST(FakeRestControllerScenario, WithoutDefaultOtherRequestsGet404WithoutBody) {
    FakeRestController controller;
    controller.loadScenario(parseJson(R"({"routes": []})"));
    const std::string reply = httpGet(controller, "GET", "/teravine/locationprovider/location");
    // "HTTP/1.1 404 Not Found" is exactly 22 characters long, so this is a prefix check.
    EXPECT_EQ(reply.compare(0, 22, "HTTP/1.1 404 Not Found"), 0) << reply;
    EXPECT_NE(reply.find("Content-Length: 0\r\n\r\n"), std::string::npos) << reply;
    // An empty 404 carries no Content-Type header at all.
    EXPECT_EQ(reply.find("Content-Type"), std::string::npos) << reply;
}

}  // namespace
}  // namespace test
}  // namespace kiro
