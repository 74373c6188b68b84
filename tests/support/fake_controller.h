#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <json/value.h>

namespace kiro {
namespace test {

/// One request as the fake controller received it.
struct RecordedRequest {
    std::string command;  ///< "" when the message did not parse or had no "command"
    Json::Value args;     ///< the "args" member (null when absent)
    std::uint32_t requestId = 0;
    bool parsed = false;  ///< the message was a JSON object with a readable "request_id"
    Json::Value message;  ///< the whole message as parsed
    std::string text;     ///< the raw bytes before the terminator
    int connection = 0;   ///< 1 for the first accepted connection, 2 for the next, ...
    /// When the whole request had arrived (the fake's steady clock), for checking pauses between requests.
    std::chrono::steady_clock::time_point received;
};

/// What the fake controller does with one request. Built with the factories, adjusted with the knobs.
struct FakeReply {
    enum Kind { Result, Message, Raw, Silent, Close, Reset, Stream, StopReading };

    /// {"request_id": id, "result": result}.
    static FakeReply result(const Json::Value& result);
    /// A failed request: result {"code": code, "codestr": codestr} (code 0 is the failure form).
    static FakeReply error(const std::string& codestr, unsigned code = 0);
    /// A whole message of any JSON value (e.g. a non-object, or an object without "result").
    static FakeReply message(const Json::Value& message);
    /// These bytes as they are, followed by the terminator unless withoutTerminator().
    static FakeReply raw(std::string bytes);
    /// `head` then `body` as they are (the body shared, not copied per answer: a reply of megabytes
    /// costs the fake no copy), followed by the terminator unless withoutTerminator().
    static FakeReply raw(std::string head, std::shared_ptr<const std::string> body);
    /// No answer at all.
    static FakeReply silent();
    /// Close the connection (FIN) instead of answering.
    static FakeReply closeConnection();
    /// Reset the connection (RST) instead of answering.
    static FakeReply resetConnection();
    /// Instead of answering, write `bytes` and the terminator again and again, without pause, until the
    /// connection fails or the controller stops. Nothing more is read from this connection.
    static FakeReply stream(const std::string& bytes);
    /// No answer, and nothing more is read from this connection (the peer's writes back up) until
    /// closeConnections, resetConnections or stop.
    static FakeReply stopReading();

    /// Answer with this request id instead of the request's (an unknown or stale id).
    FakeReply& withRequestId(std::uint32_t id);
    /// Send the reply this many times (2: a duplicate).
    FakeReply& times(int copies);
    /// Write the encoded reply in pieces of `bytes`, pausing `pauseMs` between them.
    FakeReply& splitInto(std::size_t bytes, int pauseMs = 0);
    /// Leave out the "\r\n\r\n" terminator.
    FakeReply& withoutTerminator();
    /// Wait before answering.
    FakeReply& after(int delayMs);
    /// Write only the first `bytes` of the reply, then close (or reset) the connection.
    FakeReply& cutAfter(std::size_t bytes, bool reset = false);

    Kind kind = Result;
    Json::Value payload;                      ///< result, or whole message
    std::string bytes;                        ///< for Raw
    std::shared_ptr<const std::string> body;  ///< for Raw: follows bytes when set
    bool hasIdOverride = false;
    std::uint32_t idOverride = 0;
    int copies = 1;
    std::size_t chunkBytes = 0;
    int chunkPauseMs = 0;
    bool terminator = true;
    int delayMs = 0;
    bool cut = false;
    std::size_t cutBytes = 0;
    bool cutWithReset = false;
};

/// A controller double speaking the real wire protocol on 127.0.0.1 (ephemeral port by default).
///
/// It splits requests at "\r\n\r\n", records each, and answers from a per-command script: a fixed
/// FakeReply, or a responder function called with the request. Commands without a script get the
/// default reply (an "unsupported_command" failure unless changed). It never listens on anything but
/// loopback. All methods are thread-safe. Connections are served by one thread each; replies to one
/// connection are written in the order the requests arrived.
class FakeController {
public:
    typedef std::function<FakeReply(const RecordedRequest&)> Responder;

    /// Listens on 127.0.0.1:port (0: an ephemeral port) and starts accepting. Throws std::runtime_error
    /// when the port cannot be bound.
    explicit FakeController(int port = 0);
    /// Stops: closes the listener and every connection and joins the threads.
    ~FakeController();

    FakeController(const FakeController&) = delete;
    FakeController& operator=(const FakeController&) = delete;

    int port() const;

    /// Every request of `command` gets `reply`.
    void on(const std::string& command, const FakeReply& reply);
    /// Every request of `command` gets what `responder` returns (called on the connection's thread).
    void on(const std::string& command, Responder responder);
    /// The next requests of `command` get these replies in turn; after the last, the script of `on`
    /// (or the default) applies again.
    void queue(const std::string& command, const FakeReply& reply);
    /// The answer to commands without a script.
    void setDefault(const FakeReply& reply);
    /// Hold replies until `count` are ready, then write them in one write (1: write each at once).
    void setReplyBatch(std::size_t count);

    /// Loads a scenario: {"replies": {command: entry}, "default": entry}, where an entry is
    /// {"result": value} | {"error": codestr, "code": n} | {"silent": true} | {"message": value} |
    /// {"raw": text}, with optional "delay_ms", "split": bytes, "times": n, "request_id": id.
    /// Throws std::runtime_error on a malformed file.
    void loadScenario(const Json::Value& scenario);
    void loadScenarioFile(const std::string& path);

    std::vector<RecordedRequest> requests() const;
    std::vector<RecordedRequest> requests(const std::string& command) const;
    std::size_t requestCount() const;
    /// Waits until at least `count` requests were recorded; false on timeout.
    bool waitForRequests(std::size_t count, int timeoutMs) const;
    /// Waits until at least `count` connections were accepted; false on timeout.
    bool waitForConnections(std::size_t count, int timeoutMs) const;
    std::size_t connectionCount() const;
    void clearRequests();

    /// Writes bytes to every open connection (unsolicited messages, garbage).
    void sendToAll(const std::string& bytes);
    /// Closes (FIN) or resets (RST) every open connection.
    void closeConnections();
    void resetConnections();

    /// Stops accepting and closes everything; the destructor does the same.
    void stop();

    /// The encoded form of a reply message: compact JSON text and the terminator.
    static std::string encode(const Json::Value& message);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace test
}  // namespace kiro
