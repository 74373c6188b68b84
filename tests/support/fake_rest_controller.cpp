#include "support/fake_rest_controller.h"

#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include "kiro/system/serialization/json_helper.h"

namespace kiro {
namespace test {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = boost::beast::http;
namespace json = kiro::system::serialization::json;
using asio::ip::tcp;

namespace {

// Header names are compared with ASCII case folding and the lengths must match first, so "Host"
// matches "host" but "Hos" does not.
bool equalsNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Gives the value of one hex digit in either case, or -1 for any other character, which
// percentDecode takes as "not an escape".
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// RFC 3986 decoding of one path segment; a '%' without two hex digits after it stays as it is.
std::string percentDecode(const std::string& text) {
    // For example, "a%20b" becomes "a b". "50%" and "%4" stay as they are because fewer than two
    // characters follow the '%', and "%zz" stays because 'z' is not hex.
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
            hexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The path is split on '/' before decoding, so an encoded "%2F" stays inside its segment as a '/'.
// Only one leading slash is dropped: "/a/b" gives ["a","b"], "/a/" gives ["a",""], and both "/"
// and "" give [""].
std::vector<std::string> routeSegments(const std::string& path) {
    std::vector<std::string> segments;
    std::size_t begin = !path.empty() && path[0] == '/' ? 1 : 0;
    for (;;) {
        const std::size_t end = path.find('/', begin);
        if (end == std::string::npos) {
            segments.push_back(percentDecode(path.substr(begin)));
            return segments;
        }
        segments.push_back(percentDecode(path.substr(begin, end - begin)));
        begin = end + 1;
    }
}

}  // namespace

// ---- RecordedHttpRequest / FakeHttpReply ----------------------------------------------------------------

std::string RecordedHttpRequest::header(const std::string& name) const {
    // Returns the first header whose name matches regardless of case, so of two "X-A" headers only
    // the first is seen. An absent header gives "", and hasHeader tells that apart from a header
    // with an empty value.
    for (const auto& entry : headerList) {
        if (equalsNoCase(entry.first, name)) return entry.second;
    }
    return std::string();
}

bool RecordedHttpRequest::hasHeader(const std::string& name) const {
    for (const auto& entry : headerList) {
        if (equalsNoCase(entry.first, name)) return true;
    }
    return false;
}

FakeHttpReply FakeHttpReply::status(int status, const std::string& body) {
    FakeHttpReply r;
    r.statusCode = status;
    r.body = body;
    return r;
}

// The body is compact JSON. No Content-Type is set here because encode adds application/json to
// any non-empty body that has none.
FakeHttpReply FakeHttpReply::json(const Json::Value& body, int status) {
    return FakeHttpReply::status(status, json::writeCompact(body));
}

FakeHttpReply FakeHttpReply::redirect(const std::string& location, int status) {
    FakeHttpReply r = FakeHttpReply::status(status);
    r.headers.emplace_back("Location", location);
    return r;
}

FakeHttpReply FakeHttpReply::raw(const std::string& bytes) {
    FakeHttpReply r;
    r.kind = Raw;
    r.bytes = bytes;
    return r;
}

FakeHttpReply FakeHttpReply::silent() {
    FakeHttpReply r;
    r.kind = Silent;
    return r;
}

FakeHttpReply FakeHttpReply::closeConnection() {
    FakeHttpReply r;
    r.kind = Close;
    return r;
}

FakeHttpReply& FakeHttpReply::withHeader(const std::string& name, const std::string& value) {
    headers.emplace_back(name, value);
    return *this;
}

FakeHttpReply& FakeHttpReply::after(int ms) {
    delayMs = ms;
    return *this;
}

// The reply is held until openGate is called with this name. A gate stays open for every later
// reply that names it, because openGates is only ever added to.
FakeHttpReply& FakeHttpReply::waitFor(const std::string& name) {
    gate = name;
    return *this;
}

// A non-zero size sends the body as chunks of that many bytes instead of with a Content-Length
// (see encode).
FakeHttpReply& FakeHttpReply::chunked(std::size_t bytes) {
    chunkBytes = bytes;
    return *this;
}

// Splits the bytes as written, not the HTTP framing, so the peer gets one message arriving in
// pieces.
FakeHttpReply& FakeHttpReply::splitInto(std::size_t bytes, int pauseMs) {
    splitBytes = bytes;
    splitPauseMs = pauseMs;
    return *this;
}

FakeHttpReply& FakeHttpReply::cutAfter(std::size_t bytes) {
    cut = true;
    cutBytes = bytes;
    return *this;
}

FakeHttpReply& FakeHttpReply::thenClose() {
    close = true;
    return *this;
}

// ---- FakeRestController ----------------------------------------------------------------------------

struct FakeRestController::Impl {
    // One route can hold a fixed reply, a responder and a queue at the same time; pick decides
    // which of them applies.
    struct Route {
        bool hasReply = false;
        FakeHttpReply reply;
        Responder responder;
        std::deque<FakeHttpReply> queued;
    };
    struct Connection {
        std::shared_ptr<tcp::socket> socket;  // kept open until stop, so its fd is never reused meanwhile
        // The raw descriptor is kept separately so that stop can shut the connection down from
        // another thread without touching the socket object its serving thread is using.
        int fd = -1;
        std::thread thread;
    };

    // The TLS context loads the identity's PEM chain and key, with SSLv2 and SSLv3 turned off. The
    // listener binds only to loopback. Port 0 lets the system pick a free port, which is read back
    // into boundPort. A failure in open, set_option, bind or listen throws with the error text.
    // The accept thread starts last, after every member has been initialized.
    Impl(bool useTls, const TestIdentity& identity, int port) : tls(useTls), acceptor(io) {
        if (tls) {
            ssl.reset(new asio::ssl::context(asio::ssl::context::tls_server));
            ssl->set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                             asio::ssl::context::no_sslv3);
            ssl->use_certificate_chain(asio::buffer(identity.certificatePem));
            ssl->use_private_key(asio::buffer(identity.privateKeyPem), asio::ssl::context::pem);
        }
        beast::error_code ec;
        const tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port));
        acceptor.open(endpoint.protocol(), ec);
        if (!ec) acceptor.set_option(asio::socket_base::reuse_address(true), ec);
        if (!ec) acceptor.bind(endpoint, ec);
        if (!ec) acceptor.listen(asio::socket_base::max_listen_connections, ec);
        if (ec) throw std::runtime_error("fake REST controller cannot listen: " + ec.message());
        boundPort = acceptor.local_endpoint().port();
        acceptThread = std::thread([this] { acceptLoop(); });
    }

    ~Impl() { stop(); }

    // Runs only once: the stopping flag makes later calls return at once, so the destructor does
    // nothing more after an explicit stop. Shutting down each fd and the listener makes blocked
    // reads and accept fail, and the notify wakes every timed or gate wait. The accept thread is
    // joined before the list is taken, so no connection is added afterwards. The serving threads
    // are joined outside the lock because they need the mutex to finish.
    void stop() {
        std::vector<Connection> taken;
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (stopping) return;
            stopping = true;
            for (Connection& c : connections) {
                if (c.fd >= 0) ::shutdown(c.fd, SHUT_RDWR);
            }
            ::shutdown(acceptor.native_handle(), SHUT_RDWR);
        }
        changed.notify_all();
        if (acceptThread.joinable()) acceptThread.join();
        {
            std::lock_guard<std::mutex> lock(mutex);
            taken.swap(connections);
        }
        for (Connection& c : taken) {
            if (c.thread.joinable()) c.thread.join();
        }
        beast::error_code ignored;
        acceptor.close(ignored);
    }

    // After a failed accept the loop tries again unless the controller is stopping. The flag is
    // checked under the same mutex that stop sets it with, so no connection is registered after
    // stop has taken the list. Numbers follow connections.size(), which only stop empties, so they
    // run 1, 2, 3 in accept order.
    void acceptLoop() {
        for (;;) {
            auto socket = std::make_shared<tcp::socket>(io);
            beast::error_code ec;
            acceptor.accept(*socket, ec);
            std::lock_guard<std::mutex> lock(mutex);
            if (stopping) return;
            if (ec) continue;
            // Nagle's algorithm is turned off so that small replies and split pieces go out
            // without delay.
            socket->set_option(tcp::no_delay(true), ec);
            const int number = static_cast<int>(connections.size()) + 1;
            Connection c;
            c.socket = socket;
            c.fd = socket->native_handle();
            c.thread = std::thread([this, socket, number] { serveSocket(socket, number); });
            connections.push_back(std::move(c));
            changed.notify_all();
        }
    }

    // With TLS, a failed handshake only raises the failedHandshakes count and nothing is served.
    // In every case the socket is shut down here but not closed; its Connection entry keeps it
    // open until stop.
    void serveSocket(std::shared_ptr<tcp::socket> socket, int number) {
        if (!tls) {
            serve(*socket, number);
        } else {
            asio::ssl::stream<tcp::socket&> stream(*socket, *ssl);
            beast::error_code ec;
            stream.handshake(asio::ssl::stream_base::server, ec);
            if (ec) {
                std::lock_guard<std::mutex> lock(mutex);
                ++handshakeFailures;
                changed.notify_all();
            } else {
                serve(stream, number);
            }
        }
        beast::error_code ignored;
        socket->shutdown(tcp::socket::shutdown_both, ignored);
    }

    template <class Stream>
    void serve(Stream& stream, int number) {
        // The buffer outlives each parser, so bytes of a following pipelined request that were
        // read along with the current one are kept for the next round.
        beast::flat_buffer buffer;
        for (;;) {
            http::request_parser<http::string_body> parser;
            // A header above 1 MiB or a body above 256 MiB makes the read fail, which ends the
            // connection just like any other read error or the peer closing.
            parser.header_limit(1024 * 1024);
            parser.body_limit(256 * 1024 * 1024);
            beast::error_code ec;
            http::read(stream, buffer, parser, ec);
            if (ec) return;
            const http::request<http::string_body>& message = parser.get();
            RecordedHttpRequest request;
            request.method = std::string(message.method_string());
            request.target = std::string(message.target());
            // The path is the target up to the first '?' and the query is what follows it. For
            // example, "/v1/x?a=1" gives path "/v1/x" and query "a=1", and a target with no '?'
            // has an empty query.
            const std::size_t question = request.target.find('?');
            request.path = request.target.substr(0, question);
            if (question != std::string::npos) request.query = request.target.substr(question + 1);
            request.segments = routeSegments(request.path);
            for (const auto& field : message) {
                request.headerList.emplace_back(std::string(field.name_string()), std::string(field.value()));
            }
            request.body = message.body();
            request.connection = number;
            // pick records the request before any delay, gate or silence, so waitForRequests also
            // sees requests that never get an answer.
            const FakeHttpReply reply = pick(request);
            if (!waitBeforeReply(reply)) return;
            // The client's HTTP version and keep-alive wish shape the response. A false result
            // leaves the loop and so ends the connection.
            if (!writeReply(stream, reply, message.version(), message.keep_alive())) return;
        }
    }

    // Matching is exact on the method and on the undecoded path without the query. A queued reply
    // is used once and wins over everything. Otherwise a responder wins over a fixed reply. A
    // route that has neither, such as one that was only ever queued, falls back to the default.
    FakeHttpReply pick(const RecordedHttpRequest& request) {
        Responder responder;
        FakeHttpReply reply;
        {
            std::lock_guard<std::mutex> lock(mutex);
            recorded.push_back(request);
            changed.notify_all();
            auto it = routes.find(std::make_pair(request.method, request.path));
            if (it == routes.end()) return defaultReply;
            Route& route = it->second;
            if (!route.queued.empty()) {
                reply = route.queued.front();
                route.queued.pop_front();
                return reply;
            }
            if (!route.responder) return route.hasReply ? route.reply : defaultReply;
            responder = route.responder;
        }
        // The responder runs outside the lock, on the connection's thread, so it may call the
        // controller's own locking methods without deadlock.
        return responder(request);
    }

    // False when the controller stops first.
    bool waitBeforeReply(const FakeHttpReply& reply) {
        std::unique_lock<std::mutex> lock(mutex);
        if (reply.delayMs > 0) {
            changed.wait_for(lock, std::chrono::milliseconds(reply.delayMs), [this] { return stopping; });
        }
        if (!reply.gate.empty()) {
            changed.wait(lock, [this, &reply] { return stopping || openGates.count(reply.gate) > 0; });
        }
        if (reply.kind == FakeHttpReply::Silent) changed.wait(lock, [this] { return stopping; });
        return !stopping;
    }

    static std::string encode(const FakeHttpReply& reply, unsigned version, bool keepAlive) {
        http::response<http::string_body> response;
        response.version(version);
        response.result(static_cast<unsigned>(reply.statusCode));
        bool hasContentType = false;
        // The reply's headers are inserted exactly as given, duplicates included.
        for (const auto& header : reply.headers) {
            response.insert(header.first, header.second);
            hasContentType = hasContentType || equalsNoCase(header.first, "Content-Type");
        }
        // Content-Type application/json is added only when the body is non-empty and no header of
        // that name, in any case, was given.
        if (!reply.body.empty() && !hasContentType)
            response.set(http::field::content_type, "application/json");
        // Keep-alive is announced only when the client asked for it and the reply neither closes
        // nor cuts.
        response.keep_alive(keepAlive && !reply.close && !reply.cut);
        std::ostringstream out;
        // For example, a 10-byte body with chunkBytes 4 gives chunks of sizes 4, 4 and 2 (written
        // in hex), then the final "0\r\n\r\n". An empty body gives only the final chunk. This
        // branch always writes the whole body.
        if (reply.chunkBytes > 0) {
            response.chunked(true);
            out << response.base();
            for (std::size_t at = 0; at < reply.body.size(); at += reply.chunkBytes) {
                const std::string piece = reply.body.substr(at, reply.chunkBytes);
                char size[32];
                std::snprintf(size, sizeof(size), "%zx\r\n", piece.size());
                out << size << piece << "\r\n";
            }
            out << "0\r\n\r\n";
            return out.str();
        }
        response.body() = reply.body;
        // prepare_payload sets Content-Length from the whole body. So cutAfter(10) on a 100-byte
        // body announces 100 while only 10 bytes follow, and the connection then ends.
        response.prepare_payload();
        out << response.base();
        if (reply.cut) {
            out << reply.body.substr(0, reply.cutBytes);
        } else {
            out << reply.body;
        }
        return out.str();
    }

    // False when the connection ends after this reply.
    template <class Stream>
    bool writeReply(Stream& stream, const FakeHttpReply& reply, unsigned version, bool keepAlive) {
        // Close writes nothing and ends the connection.
        if (reply.kind == FakeHttpReply::Close) return false;
        const std::string bytes =
            reply.kind == FakeHttpReply::Raw ? reply.bytes : encode(reply, version, keepAlive);
        // For example, 25 bytes split into pieces of 10 go out as 10, 10 and 5, with a pause
        // before the second and third pieces. A splitBytes of 0 writes everything in one piece.
        const std::size_t piece = reply.splitBytes > 0 ? reply.splitBytes : bytes.size();
        for (std::size_t at = 0; at < bytes.size(); at += piece) {
            if (at > 0 && reply.splitPauseMs > 0) {
                std::unique_lock<std::mutex> lock(mutex);
                // wait_for returns the predicate's value, which is true only when stop came during
                // the pause.
                if (changed.wait_for(lock, std::chrono::milliseconds(reply.splitPauseMs),
                                     [this] { return stopping; })) {
                    return false;
                }
            }
            beast::error_code ec;
            asio::write(stream, asio::buffer(bytes.data() + at, std::min(piece, bytes.size() - at)), ec);
            if (ec) return false;
        }
        // True keeps this connection serving further requests.
        return reply.kind == FakeHttpReply::Reply && keepAlive && !reply.close && !reply.cut;
    }

    // The first of "silent", "close" and "redirect" that is present decides the kind; a redirect's
    // status defaults to 302. Otherwise the reply uses "status" (200 by default) and "body": a
    // string body is sent as it is, any other JSON value as compact text, and a missing or null
    // body as nothing. "headers", "delay_ms", "chunked", "split" and "cut_after" are then set on
    // whichever kind was chosen.
    FakeHttpReply entryFromJson(const Json::Value& entry) {
        if (!entry.isObject()) throw std::runtime_error("scenario entry is not an object");
        FakeHttpReply reply;
        if (entry.get("silent", false).asBool()) {
            reply = FakeHttpReply::silent();
        } else if (entry.get("close", false).asBool()) {
            reply = FakeHttpReply::closeConnection();
        } else if (entry.isMember("redirect")) {
            reply = FakeHttpReply::redirect(entry["redirect"].asString(), entry.get("status", 302).asInt());
        } else {
            const Json::Value& body = entry["body"];
            reply = FakeHttpReply::status(
                entry.get("status", 200).asInt(),
                body.isNull() ? std::string()
                              : (body.isString() ? body.asString() : json::writeCompact(body)));
        }
        const Json::Value& headers = entry["headers"];
        if (headers.isObject()) {
            for (const std::string& name : headers.getMemberNames())
                reply.withHeader(name, headers[name].asString());
        }
        reply.delayMs = entry.get("delay_ms", 0).asInt();
        if (entry.isMember("chunked")) reply.chunked(entry["chunked"].asUInt());
        if (entry.isMember("split")) reply.splitInto(entry["split"].asUInt());
        if (entry.isMember("cut_after")) reply.cutAfter(entry["cut_after"].asUInt());
        return reply;
    }

    const bool tls;
    asio::io_context io;
    std::unique_ptr<asio::ssl::context> ssl;
    tcp::acceptor acceptor;
    int boundPort = 0;
    std::thread acceptThread;

    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    bool stopping = false;
    std::map<std::pair<std::string, std::string>, Route> routes;
    // A request without a route gets 404 with an empty body unless setDefault changes it.
    FakeHttpReply defaultReply = FakeHttpReply::status(404);
    std::set<std::string> openGates;
    std::vector<RecordedHttpRequest> recorded;
    std::vector<Connection> connections;
    std::size_t handshakeFailures = 0;
};

// Uses the shared test server identity. That identity is used only when the transport is Tls.
FakeRestController::FakeRestController(Transport transport, int port)
    : impl_(new Impl(transport == Tls, TestTls::instance().server(), port)) {}

// Always serves TLS, using the caller's certificate and key.
FakeRestController::FakeRestController(const TestIdentity& identity, int port)
    : impl_(new Impl(true, identity, port)) {}

FakeRestController::~FakeRestController() {
    impl_->stop();
}

int FakeRestController::port() const {
    return impl_->boundPort;
}

bool FakeRestController::tls() const {
    return impl_->tls;
}

std::string FakeRestController::baseUrl() const {
    return std::string(impl_->tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(impl_->boundPort);
}

void FakeRestController::on(const std::string& method, const std::string& path, const FakeHttpReply& reply) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    // operator[] creates the route if it is missing. Setting a reply clears any responder, so the
    // fixed reply applies from the next request on.
    Impl::Route& route = impl_->routes[std::make_pair(method, path)];
    route.hasReply = true;
    route.reply = reply;
    route.responder = nullptr;
}

void FakeRestController::on(const std::string& method, const std::string& path, Responder responder) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    // The fixed reply and hasReply are left as they are, but pick checks the responder first, so
    // the responder takes over.
    impl_->routes[std::make_pair(method, path)].responder = responder;
}

void FakeRestController::queue(const std::string& method, const std::string& path,
                               const FakeHttpReply& reply) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    // Queueing does not set hasReply. Once a queue runs out on a route that has only been queued,
    // the default answers.
    impl_->routes[std::make_pair(method, path)].queued.push_back(reply);
}

void FakeRestController::setDefault(const FakeHttpReply& reply) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->defaultReply = reply;
}

void FakeRestController::openGate(const std::string& gate) {
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        impl_->openGates.insert(gate);
    }
    // Notifying after the lock is released wakes the replies held in waitBeforeReply for this
    // gate.
    impl_->changed.notify_all();
}

// "routes" is an array of objects, each with a string "method" and "path" plus entry keys. A
// missing "routes" is null and adds nothing. Each route replaces the fixed reply for its pair, and
// routes set before this call stay. When an entry is malformed the call throws, but the routes
// before it are already set.
void FakeRestController::loadScenario(const Json::Value& scenario) {
    if (!scenario.isObject()) throw std::runtime_error("scenario is not a JSON object");
    const Json::Value& routes = scenario["routes"];
    if (!routes.isNull() && !routes.isArray())
        throw std::runtime_error("scenario \"routes\" is not an array");
    for (const Json::Value& route : routes) {
        if (!route.isObject() || !route["method"].isString() || !route["path"].isString()) {
            throw std::runtime_error("scenario route needs \"method\" and \"path\"");
        }
        on(route["method"].asString(), route["path"].asString(), impl_->entryFromJson(route));
    }
    if (scenario.isMember("default")) setDefault(impl_->entryFromJson(scenario["default"]));
}

void FakeRestController::loadScenarioFile(const std::string& path) {
    // The file is read whole in binary mode. Parse errors carry the parser's message after the
    // path.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open scenario " + path);
    std::stringstream text;
    text << in.rdbuf();
    Json::Value scenario;
    std::string error;
    if (!json::parse(text.str(), scenario, &error))
        throw std::runtime_error("scenario " + path + ": " + error);
    loadScenario(scenario);
}

std::vector<RecordedHttpRequest> FakeRestController::requests() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->recorded;
}

std::vector<RecordedHttpRequest> FakeRestController::requests(const std::string& method,
                                                              const std::string& path) const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    std::vector<RecordedHttpRequest> out;
    for (const RecordedHttpRequest& r : impl_->recorded) {
        if (r.method == method && r.path == path) out.push_back(r);
    }
    return out;
}

std::size_t FakeRestController::requestCount() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->recorded.size();
}

bool FakeRestController::waitForRequests(std::size_t count, int timeoutMs) const {
    std::unique_lock<std::mutex> lock(impl_->mutex);
    // Returns false when the timeout passes with fewer requests. Since clearRequests empties the
    // record, a wait after it counts from zero.
    return impl_->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                   [this, count] { return impl_->recorded.size() >= count; });
}

std::size_t FakeRestController::connectionCount() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    // Counts every connection accepted since start, open or closed, because entries are removed
    // only by stop.
    return impl_->connections.size();
}

std::size_t FakeRestController::failedHandshakes() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->handshakeFailures;
}

void FakeRestController::clearRequests() {
    // Only the record is emptied. Routes, queues, gates and the connection numbering stay as they
    // are.
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->recorded.clear();
}

void FakeRestController::stop() {
    impl_->stop();
}

}  // namespace test
}  // namespace kiro
