/*
 * Adds request bookkeeping to TeravineHttpsEngine. sendRequest wraps each request in a context
 * holding a fresh response, a deadline and the handler; it gives the context an id under mutex_,
 * files it in pending_ and passes it to the engine's send. The engine reports replies through
 * TeravineHttpsConnectionHandler::receiveComplete, which reaches onResponseReceived. That method
 * takes the context out of pending_ under the lock, fills the response and runs the handler
 * outside the lock. A handler runs at most once: whichever path removes its context from pending_
 * calls it (the reply, stop, or sendRequest on refusal).
 */
#include "kiro/robot_platforms/detail/https/teravine_https_connection.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <exception>
#include <random>
#include <utility>

#include <boost/make_shared.hpp>
#include <boost/pointer_cast.hpp>
#include <boost/thread/locks.hpp>

#include "kiro/robot_platforms/teravine/teravine_error.h"
#include "kiro/system/util/logger.h"

namespace kiro {
namespace robot_platforms {
namespace detail {

namespace {

// One logger shared by every connection in the process.
kiro::system::util::Logger connectionLogger("kiro.robot_platforms.detail.TeravineHttpsConnection");

// A private generator: the first id is a multiple of 65536 in [0, 32767 * 65536], so that ids of
// successive connections seldom meet, without touching the process-wide rand() state.
int initialRequestId() {
    std::random_device device;
    std::mt19937 generator(device());
    std::uniform_int_distribution<int> high(0, 32767);
    // The top value 32767 shifted by 16 is 2147418112, which still fits a positive int, so the
    // shift never overflows.
    return high(generator) << 16;
}

// The error value is the reply limit in bytes itself, so message can name it. INT_MAX stands for a
// limit too large to fit, as clamped in errorFor.
class ReplyLimitCategory : public boost::system::error_category {
public:
    const char* name() const noexcept override { return "kiro.https.reply_limit"; }
    std::string message(int value) const override {
        if (value == INT_MAX) return "reply larger than the reply size limit";
        return "reply larger than the limit of " + std::to_string(value) + " bytes";
    }
};

// TooLarge maps to the limit category; for example, a limit of 1048576 gives value 1048576 and the
// text "reply larger than the limit of 1048576 bytes". None gives teravine value 0, Timeout gives
// request_timeout, and every other engine error gives connection_fail.
boost::system::error_code errorFor(kiro::system::util::HttpsTransferError error, std::size_t replyLimit) {
    switch (error) {
        case kiro::system::util::HttpsTransferError::TooLarge:
            return boost::system::error_code(
                static_cast<int>(std::min<std::size_t>(replyLimit, static_cast<std::size_t>(INT_MAX))),
                httpsReplyLimitCategory());
        case kiro::system::util::HttpsTransferError::None:
            return teravine::make_teravine_error(0);
        case kiro::system::util::HttpsTransferError::Timeout:
            return teravine::make_teravine_error(teravine::request_timeout);
        default:
            return teravine::make_teravine_error(teravine::connection_fail);
    }
}

}  // namespace

// A function-local static, so one category object exists and comparisons by category identity
// hold; C++11 makes its first construction thread-safe.
const boost::system::error_category& httpsReplyLimitCategory() {
    static const ReplyLimitCategory category;
    return category;
}

// The engine passes itself as its base type. An engine that is not a TeravineHttpsConnection fails
// the cast, and its reply is dropped without a handler call.
void TeravineHttpsConnectionHandler::receiveComplete(const boost::shared_ptr<TeravineHttpsEngine>& client,
                                                     int requestId,
                                                     kiro::system::util::HttpsTransferError error,
                                                     const std::string& statusLine,
                                                     const std::vector<std::string>& headerLines,
                                                     std::vector<unsigned char>&& body) {
    boost::shared_ptr<TeravineHttpsConnection> connection =
        boost::dynamic_pointer_cast<TeravineHttpsConnection>(client);
    if (connection)
        connection->onResponseReceived(requestId, error, statusLine, headerLines, std::move(body));
}

TeravineHttpsConnection::TeravineHttpsConnection()
    : TeravineHttpsEngine(kiro::system::util::HttpsClientOptions(true, std::string())) {
    // The three constructors differ only in the engine options they build; init_ runs after the
    // base is complete, so options() is available to it.
    init_();
}

TeravineHttpsConnection::TeravineHttpsConnection(const std::string& caFile)
    : TeravineHttpsEngine(kiro::system::util::HttpsClientOptions(true, caFile)) {
    init_();
}

TeravineHttpsConnection::TeravineHttpsConnection(const kiro::system::util::HttpsClientOptions& options)
    : TeravineHttpsEngine(options) {
    init_();
}

void TeravineHttpsConnection::init_() {
    nextRequestId_ = initialRequestId();
    // Pre-sizes the bucket table of pending_ before any request is filed.
    pending_.rehash(11);
    port_ = 0;
    stopped_ = false;
    if (!options().verifyPeer) {
        connectionLogger.warn(
            "TLS certificate verification is off: the controller's identity is not checked");
    }
}

TeravineHttpsConnection::~TeravineHttpsConnection() {
    // The qualified call runs this class's stop, which also fails every pending request with
    // connection_lost before the object goes away.
    TeravineHttpsConnection::stop();
}

void TeravineHttpsConnection::setEndpoint(const std::string& host, int port) {
    // A new endpoint affects only requests written afterwards, because url_ is built inside
    // writeRequest_.
    boost::lock_guard<boost::mutex> lock(mutex_);
    host_ = host;
    port_ = port;
}

void TeravineHttpsConnection::stop() {
    {
        boost::lock_guard<boost::mutex> lock(mutex_);
        // stopped_ is set first so enqueueRequest_ refuses new work. The lock is released before
        // failAllRequests_, which takes mutex_ itself; boost::mutex is not recursive.
        stopped_ = true;
    }
    TeravineHttpsEngine::stop();
    failAllRequests_(teravine::make_teravine_error(teravine::connection_lost));
}

void TeravineHttpsConnection::sendRequest(boost::shared_ptr<TeravineHttpsRequest> request,
                                          HttpsResponseHandler handler, bool followLocation) {
    sendRequest(std::move(request), C_DEFAULT_REQUEST_TIMEOUT_MS, std::move(handler), followLocation);
}

void TeravineHttpsConnection::sendRequest(boost::shared_ptr<TeravineHttpsRequest> request, int timeoutMs,
                                          HttpsResponseHandler handler, bool followLocation) {
    HttpsRequestContext context;
    context.request = request;
    context.response = boost::make_shared<TeravineHttpsResponse>();
    context.start = Clock::now();
    // The deadline keeps the requested span; writeRequest_ turns deadline minus start back into
    // milliseconds.
    context.deadline = context.start + boost::chrono::milliseconds(timeoutMs);
    context.handler = std::move(handler);
    // On refusal, enqueueRequest_ has moved the context back into this local, so the handler,
    // request and empty response are still here. The handler then runs on the calling thread with
    // connection_lost.
    if (!enqueueRequest_(context, followLocation)) {
        invokeHandler_(context.handler, teravine::make_teravine_error(teravine::connection_lost),
                       *context.request, *context.response);
    }
}

bool TeravineHttpsConnection::enqueueRequest_(HttpsRequestContext& context, bool followLocation) {
    // The lock is held across writeRequest_, so a reply arriving on another thread waits in
    // onResponseReceived until the context is stored. For the same reason, send must not deliver a
    // reply synchronously on this thread.
    boost::lock_guard<boost::mutex> lock(mutex_);
    if (stopped_) return false;
    const int id = nextRequestId_;
    // Wraps like the unsigned counter it stands for, without signed overflow.
    nextRequestId_ = static_cast<int>(static_cast<unsigned>(nextRequestId_) + 1u);
    context.id = id;
    // Moved in, and back out should the engine refuse it: the caller completes it then.
    HttpsRequestContext& stored = pending_[id];
    stored = std::move(context);
    bool written = false;
    try {
        written = writeRequest_(stored, followLocation);
    } catch (...) {
        // Nothing was registered: the caller's operation throws, and its handler must never run (stop
        // would otherwise complete it as well).
        context = std::move(stored);
        pending_.erase(id);
        throw;
    }
    if (written) return true;
    context = std::move(stored);
    pending_.erase(id);
    return false;
}

std::string TeravineHttpsConnection::urlFor(const std::string& path) const {
    boost::lock_guard<boost::mutex> lock(mutex_);
    return url_(path);
}

std::string TeravineHttpsConnection::url_(const std::string& path) const {
    // Port 0 or less: the scheme's default, so none is written. Built in one piece: it is made per request.
    char port[16] = "";
    // Port 8443 yields ":8443" between host_ and path; no separator is added, so path is appended
    // exactly as given.
    if (port_ > 0) std::snprintf(port, sizeof port, ":%d", port_);
    std::string url;
    url.reserve(host_.size() + std::strlen(port) + path.size());
    url.append(host_).append(port).append(path);
    return url;
}

bool TeravineHttpsConnection::writeRequest_(const HttpsRequestContext& context, bool followLocation) {
    const std::string url = url_(context.request->path());
    std::vector<std::string> lines;
    lines.reserve(context.request->headers().size());
    for (const HttpHeaders::value_type& entry : context.request->headers()) {
        const HttpHeaderValue& value = entry.second;
        // number is filled only for integer headers; text then refers to whichever of the two
        // applies.
        const std::string number = value.isString() ? std::string() : std::to_string(value.intValue());
        const std::string& text = value.isString() ? value.stringValue() : number;
        std::string line;
        line.reserve(entry.first.size() + 2 + text.size());
        line.append(entry.first).append(": ").append(text);
        lines.push_back(std::move(line));
    }
    // This is the full requested timeout, not the time left. Zero or negative spans are sent as 1
    // ms, so send never receives a non-positive timeout.
    const long timeoutMs = static_cast<long>(
        boost::chrono::duration_cast<boost::chrono::milliseconds>(context.deadline - context.start).count());
    return send(context.id, context.request->method(), url, lines, context.request->body(), followLocation,
                timeoutMs > 0 ? timeoutMs : 1);
}

std::size_t TeravineHttpsConnection::pendingCount() const {
    boost::lock_guard<boost::mutex> lock(mutex_);
    // A snapshot only: replies and stop can change the count as soon as the lock is released.
    return pending_.size();
}

// Splits each line at its first colon and drops at most one following space. "Content-Type:
// text/plain" gives "text/plain", and "X:  a" gives " a". A line without a colon is both name and
// value, and a repeated name keeps its last value.
HttpHeaders TeravineHttpsConnection::parseHeaderLines(const std::vector<std::string>& headerLines) {
    HttpHeaders headers;
    for (const std::string& line : headerLines) {
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) {
            headers[line] = line;
            continue;
        }
        const std::size_t start = colon + 1 < line.size() && line[colon + 1] == ' ' ? colon + 2 : colon + 1;
        headers[line.substr(0, colon)] = line.substr(start);
    }
    return headers;
}

void TeravineHttpsConnection::onResponseReceived(int requestId, kiro::system::util::HttpsTransferError error,
                                                 const std::string& statusLine,
                                                 const std::vector<std::string>& headerLines,
                                                 std::vector<unsigned char>&& body) {
    HttpsRequestContext context;
    {
        boost::lock_guard<boost::mutex> lock(mutex_);
        PendingMap::iterator it = pending_.find(requestId);
        // A missing id means stop already failed the request, or it was never stored; the reply is
        // dropped here.
        if (it == pending_.end()) {
            // Bodies may carry robot data; the log keeps to status and size.
            connectionLogger.warn(
                "Request context with request id %08x not found, the response is: %s (%zu body bytes)",
                static_cast<unsigned>(requestId), statusLine.c_str(), body.size());
            return;
        }
        // The context is moved out and erased under the lock, so stop cannot complete it a second
        // time; the handler then runs unlocked and may send new requests.
        context = std::move(it->second);
        pending_.erase(it);
    }
    context.response->setStatusLine(statusLine);
    context.response->setHeaders(parseHeaderLines(headerLines));
    if (error == kiro::system::util::HttpsTransferError::None &&
        kiro::system::util::parseHttpStatusCode(statusLine) == 404) {
        // The controller has no such resource: name the request, which the reply alone does not.
        connectionLogger.warn("request %08x: %s %s: \"%s\"", static_cast<unsigned>(requestId),
                              context.request->method().c_str(), context.request->path().c_str(),
                              statusLine.c_str());
    } else {
        connectionLogger.debug("request %08x: \"%s\", %zu body bytes", static_cast<unsigned>(requestId),
                               statusLine.c_str(), body.size());
    }
    context.response->setBody(std::move(body));
    // maxReplyBytes is needed only for TooLarge, whose error value carries the limit.
    invokeHandler_(context.handler, errorFor(error, options().maxReplyBytes), *context.request,
                   *context.response);
}

void TeravineHttpsConnection::failAllRequests_(const boost::system::error_code& ec) {
    PendingMap taken;
    {
        boost::lock_guard<boost::mutex> lock(mutex_);
        // Swapping empties pending_ at once. Handlers run without the lock, and a late reply finds
        // no context. One empty response serves every failed request.
        taken.swap(pending_);
    }
    if (taken.empty()) return;
    const TeravineHttpsResponse empty;
    for (PendingMap::value_type& entry : taken)
        invokeHandler_(entry.second.handler, ec, *entry.second.request, empty);
}

void TeravineHttpsConnection::invokeHandler_(const HttpsResponseHandler& handler,
                                             const boost::system::error_code& ec,
                                             const TeravineHttpsRequest& request,
                                             const TeravineHttpsResponse& response) {
    // An empty handler is skipped. Only std::exception is caught and logged; anything else
    // propagates to the caller.
    if (!handler) return;
    try {
        handler(ec, request, response);
    } catch (const std::exception& e) {
        connectionLogger.error("response handler threw: %s", e.what());
    }
}

}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
