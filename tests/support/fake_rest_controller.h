#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <json/value.h>

#include "support/test_tls.h"

namespace kiro {
namespace test {

/// One HTTP request as the fake REST controller received it.
struct RecordedHttpRequest {
    std::string method;  ///< "GET", "POST", ...
    std::string target;  ///< as sent: path and query
    std::string path;    ///< target before '?'
    std::string query;   ///< after '?' ("" when none)
    /// `path` as a router sees it: split at '/' (the leading one dropped), each piece percent-decoded.
    std::vector<std::string> segments;
    std::vector<std::pair<std::string, std::string> > headerList;  ///< in order, as sent
    std::string body;                                              ///< exact bytes, also on GET and DELETE
    int connection = 0;  ///< 1 for the first accepted connection, 2 for the next, ...

    /// Value of the first header `name` (case-insensitive); "" when absent.
    std::string header(const std::string& name) const;
    bool hasHeader(const std::string& name) const;
};

/// What the fake does with one request. Built with the factories, adjusted with the knobs.
struct FakeHttpReply {
    enum Kind { Reply, Raw, Silent, Close };

    /// A reply with this status, body and (for a non-empty body) "Content-Type: application/json".
    static FakeHttpReply status(int status, const std::string& body = std::string());
    /// 200 with the compact JSON text of `body`.
    static FakeHttpReply json(const Json::Value& body, int status = 200);
    /// A redirect to `location` (absolute or relative).
    static FakeHttpReply redirect(const std::string& location, int status = 302);
    /// These bytes as the whole reply (status line included), then the connection is closed.
    static FakeHttpReply raw(const std::string& bytes);
    /// No answer while the fake runs.
    static FakeHttpReply silent();
    /// Close the connection instead of answering.
    static FakeHttpReply closeConnection();

    FakeHttpReply& withHeader(const std::string& name, const std::string& value);
    /// Wait before answering.
    FakeHttpReply& after(int delayMs);
    /// Wait until openGate(gate) before answering (or until the fake stops).
    FakeHttpReply& waitFor(const std::string& gate);
    /// Send the body with chunked transfer coding, in chunks of `bytes`.
    FakeHttpReply& chunked(std::size_t bytes);
    /// Write the encoded reply in pieces of `bytes`, pausing `pauseMs` between them.
    FakeHttpReply& splitInto(std::size_t bytes, int pauseMs = 0);
    /// Announce the whole body but write only its first `bytes`, then close.
    FakeHttpReply& cutAfter(std::size_t bytes);
    /// Close the connection after this reply (no keep-alive).
    FakeHttpReply& thenClose();

    Kind kind = Reply;
    int statusCode = 200;
    std::string body;
    std::vector<std::pair<std::string, std::string> > headers;
    std::string bytes;  ///< for Raw
    int delayMs = 0;
    std::string gate;
    std::size_t chunkBytes = 0;
    std::size_t splitBytes = 0;
    int splitPauseMs = 0;
    bool cut = false;
    std::size_t cutBytes = 0;
    bool close = false;
};

/// A REST controller double speaking HTTP/1.1 (Boost.Beast) over plain TCP or TLS on 127.0.0.1, on an
/// ephemeral port by default. Keeps connections alive, answers each request from a per-route script
/// (method + path, query ignored), records every request. Routes without a script get the default
/// reply (404 unless changed). Never listens on anything but loopback. All methods are thread-safe;
/// each connection is served by a thread of its own.
class FakeRestController {
public:
    enum Transport { Plain, Tls };
    typedef std::function<FakeHttpReply(const RecordedHttpRequest&)> Responder;

    /// Plain HTTP, or TLS with the test server identity (TestTls::instance().server()).
    /// Throws std::runtime_error when the port cannot be bound.
    explicit FakeRestController(Transport transport = Plain, int port = 0);
    /// TLS with this certificate and key.
    FakeRestController(const TestIdentity& identity, int port = 0);
    /// Stops: closes the listener and every connection, opens every gate, joins the threads.
    ~FakeRestController();

    FakeRestController(const FakeRestController&) = delete;
    FakeRestController& operator=(const FakeRestController&) = delete;

    int port() const;
    bool tls() const;
    /// "http://127.0.0.1:<port>" or "https://127.0.0.1:<port>".
    std::string baseUrl() const;

    /// Every request of `method` `path` gets `reply`.
    void on(const std::string& method, const std::string& path, const FakeHttpReply& reply);
    void on(const std::string& method, const std::string& path, Responder responder);
    /// The next requests of the route get these replies in turn, then `on` (or the default) again.
    void queue(const std::string& method, const std::string& path, const FakeHttpReply& reply);
    void setDefault(const FakeHttpReply& reply);

    /// Releases the replies waiting for `gate` (now and later).
    void openGate(const std::string& gate);

    /// Loads {"routes": [{"method": m, "path": p, "status": n, "body": value-or-text, "headers": {..},
    /// "delay_ms": n, "chunked": bytes, "split": bytes, "redirect": location, "cut_after": bytes,
    /// "silent": true, "close": true}], "default": entry}. A JSON body (non-string) is sent as compact
    /// text. Throws std::runtime_error on a malformed scenario.
    void loadScenario(const Json::Value& scenario);
    void loadScenarioFile(const std::string& path);

    std::vector<RecordedHttpRequest> requests() const;
    std::vector<RecordedHttpRequest> requests(const std::string& method, const std::string& path) const;
    std::size_t requestCount() const;
    /// Waits until at least `count` requests were recorded; false on timeout.
    bool waitForRequests(std::size_t count, int timeoutMs) const;
    std::size_t connectionCount() const;
    /// Connections closed by a failed TLS handshake (a refusing client).
    std::size_t failedHandshakes() const;
    void clearRequests();

    void stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace test
}  // namespace kiro
