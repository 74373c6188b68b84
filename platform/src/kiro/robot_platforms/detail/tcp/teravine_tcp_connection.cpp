#include "kiro/robot_platforms/detail/tcp/teravine_tcp_connection.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <stdexcept>
#include <vector>

#include <boost/asio/error.hpp>
#include <boost/bind/bind.hpp>
#include <boost/make_shared.hpp>
#include <boost/pointer_cast.hpp>
#include <boost/thread/locks.hpp>

#include "kiro/robot_platforms/teravine/teravine_error.h"
#include "kiro/system/serialization/json_helper.h"
#include "kiro/system/serialization/json_long_strings.h"
#include "kiro/system/serialization/json_reply_reader.h"
#include "kiro/system/util/large_buffer.h"
#include "kiro/system/util/logger.h"
#include "teravine_tcp_log_text.h"

namespace kiro {
namespace robot_platforms {
namespace detail {

namespace json = kiro::system::serialization::json;

namespace {

kiro::system::util::Logger& logger() {
    static kiro::system::util::Logger instance("kiro.robot_platforms.detail.TeravineTcpConnection");
    return instance;
}

bool debugEnabled() {
    return logger().isEnabled(kiro::system::util::LogLevelDebug);
}
bool warnEnabled() {
    return logger().isEnabled(kiro::system::util::LogLevelWarn);
}

// The first request id is a random multiple of 65536 from 0 to 32767 * 65536, the range controllers
// have always seen: ids stay below 2^31 for the first 65536 requests, so a peer that keeps them as
// signed 32-bit numbers reads them right. The generator is our own, not the process-wide rand().
std::uint32_t initialRequestId() {
    std::random_device device;
    std::seed_seq seed{device(), device(),
                       static_cast<unsigned>(boost::chrono::steady_clock::now().time_since_epoch().count())};
    std::mt19937 generator(seed);
    return static_cast<std::uint32_t>(generator() % 32768u) << 16;
}

// The member `key` of an object, or null when it is missing (no allocation, unlike operator[]).
const Json::Value* findMember(const Json::Value& object, const char* key) {
    return object.find(key, key + std::strlen(key));
}

// Reads "request_id" and "result"; false when the message cannot be matched to any request.
bool readResponse(const Json::Value& message, std::uint32_t& id, const Json::Value*& result) {
    if (!message.isObject()) return false;
    const Json::Value* idValue = findMember(message, "request_id");
    const Json::Value* resultValue = findMember(message, "result");
    if (idValue == nullptr || resultValue == nullptr || idValue->isNull() || resultValue->isNull())
        return false;
    if (!idValue->isUInt()) return false;
    id = idValue->asUInt();
    result = resultValue;
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Handler

namespace {
boost::shared_ptr<TeravineTcpConnection> toConnection(const TeravineTcpConnectionHandler::Ptr& client) {
    return boost::dynamic_pointer_cast<TeravineTcpConnection>(client);
}
}  // namespace

void TeravineTcpConnectionHandler::onResolveFailed(const Ptr& client, const boost::system::error_code& ec) {
    if (boost::shared_ptr<TeravineTcpConnection> c = toConnection(client)) c->onConnectFailed(ec);
}

void TeravineTcpConnectionHandler::onConnected(const Ptr& client, EndpointIterator) {
    // Nagle's algorithm stays on (the socket's default), as the controller has always been spoken to.
    if (boost::shared_ptr<TeravineTcpConnection> c = toConnection(client)) c->onConnected();
}

void TeravineTcpConnectionHandler::onConnectFailed(const Ptr& client, const boost::system::error_code& ec) {
    if (boost::shared_ptr<TeravineTcpConnection> c = toConnection(client)) c->onConnectFailed(ec);
}

void TeravineTcpConnectionHandler::onSendFailed(const Ptr& client, const boost::system::error_code& ec) {
    if (boost::shared_ptr<TeravineTcpConnection> c = toConnection(client)) c->onIoError(ec);
}

void TeravineTcpConnectionHandler::onReceiveFailed(const Ptr& client, const boost::system::error_code& ec) {
    if (boost::shared_ptr<TeravineTcpConnection> c = toConnection(client)) c->onIoError(ec);
}

void TeravineTcpConnectionHandler::onDisconnected(const Ptr& client) {
    if (boost::shared_ptr<TeravineTcpConnection> c = toConnection(client)) c->onConnectionLost();
}

void TeravineTcpConnectionHandler::onDataReceived(const Ptr& client, const char* data, std::size_t length) {
    if (splitter_.overflowed()) return;
    // Every complete message is parsed first and dispatched once the splitter is done with the read, so
    // that the raw bytes of a large message are released before its value travels on.
    parsed_.clear();
    const bool ok =
        splitter_.append(data, length, [this](const char* frame, std::size_t n) { parseFrame_(frame, n); });
    boost::shared_ptr<TeravineTcpConnection> c = toConnection(client);
    if (c) {
        for (Message& message : parsed_) {
            // Nothing may escape into the IO loop: a message that cannot be handled is logged and dropped.
            try {
                if (message.plain) {
                    c->onReplyReceived(message.requestId, message.value, message.wireLength);
                } else {
                    c->onResponseReceived(message.value, message.wireLength,
                                          message.textResult ? &message.text : nullptr);
                }
            } catch (const std::exception& e) {
                logger().warn("Dropped a response that could not be handled: %s", e.what());
            } catch (...) {
                logger().warn("Dropped a response that could not be handled");
            }
        }
    }
    parsed_.clear();
    if (parsed_.capacity() > 64) std::vector<Message>().swap(parsed_);
    if (!ok && c) c->onMessageTooLarge(splitter_.maxMessageSize());
}

void TeravineTcpConnectionHandler::parseFrame_(const char* data, std::size_t length) {
    try {
        if (debugEnabled()) logger().debug("Recevied response: %s", describeRawForLog(data, length).c_str());
        parsed_.emplace_back();
        Message& message = parsed_.back();
        message.wireLength = length;
        // An ordinary reply is read straight into its result; anything else the general parse decides.
        message.plain = json::readPlainReply(data, data + length, message.requestId, message.value);
        if (message.plain) return;
        // A result that is one long string is taken out as it is: copied once, with the frame's memory
        // given back piece by piece behind the copy, so that a reply of tens of MB is never held twice.
        json::TakenString taken;
        taken.consumed = [this](const char* from, const char* to) { splitter_.consumed(from, to); };
        static const char kResult[] = "result";
        if (!json::parseFirstTakingLongString(data, data + length, kResult, message.value, taken)) {
            parsed_.pop_back();
            if (warnEnabled()) {
                logger().warn("Received corrupted response: %s", describeRawForLog(data, length).c_str());
            }
            return;
        }
        message.textResult = taken.taken;
        message.text = std::move(taken.text);
    } catch (const std::exception& e) {
        logger().warn("Dropped a response that could not be handled: %s", e.what());
    } catch (...) {
        logger().warn("Dropped a response that could not be handled");
    }
}

// ---------------------------------------------------------------------------------------------------
// Connection

TeravineTcpConnection::TeravineTcpConnection()
    : nextRequestId_(initialRequestId()),
      nextSequence_(0),
      pending_(11),
      connectCalled_(false),
      closing_(false),
      state_(Connecting) {}

TeravineTcpConnection::~TeravineTcpConnection() {}

void TeravineTcpConnection::setMaxMessageSize(std::size_t bytes) {
    handler().setMaxMessageSize(bytes);
}

int TeravineTcpConnection::connectionState() const {
    boost::lock_guard<boost::mutex> lock(mutex_);
    return state_;
}

std::size_t TeravineTcpConnection::pendingCount() const {
    boost::lock_guard<boost::mutex> lock(mutex_);
    return pending_.size();
}

void TeravineTcpConnection::connect(const std::string& host, int port, ConnectHandler handler) {
    {
        boost::lock_guard<boost::mutex> lock(mutex_);
        if (!connectCalled_) {
            connectCalled_ = true;
            connectHandler_ = handler;
            handler = ConnectHandler();
        }
    }
    if (handler) {
        handler(teravine::make_teravine_error(teravine::already_connected));
        return;
    }
    TeravineTcpSocketClient::connect(host, port);
}

void TeravineTcpConnection::disconnect() {
    // Marked before the close is queued, so that no request made after this call can still be written.
    boost::lock_guard<boost::mutex> lock(mutex_);
    if (stop()) closing_ = true;
}

void TeravineTcpConnection::sendRequest(boost::shared_ptr<TeravineTcpRequest> request,
                                        TcpResponseHandler handler) {
    sendRequest(std::move(request), C_DEFAULT_REQUEST_TIMEOUT_MS, std::move(handler));
}

void TeravineTcpConnection::sendRequest(boost::shared_ptr<TeravineTcpRequest> request, int timeoutMs,
                                        TcpResponseHandler handler) {
    TcpRequestContext context;
    context.request = std::move(request);
    context.handler = std::move(handler);
    context.start = Clock::now();
    context.deadline = context.start + boost::chrono::milliseconds(std::max(timeoutMs, 0));
    if (context.request->deferred().empty()) {
        enqueueRequest_(context);
        return;
    }
    // The bytes behind the placeholders are the caller's and may change once this call returns: a
    // request that waits for the connection takes its text now; one written at once is written from
    // them below (a connected state only ends in failure, which writes nothing).
    const boost::shared_ptr<TeravineTcpRequest> sent = context.request;
    if (connectionState() != Connected) sent->deferred().materialize(sent->args());
    enqueueRequest_(context);
    sent->deferred().release();
}

void TeravineTcpConnection::enqueueRequest_(TcpRequestContext& context) {
    std::vector<TcpRequestContext> expired;
    boost::system::error_code failedWith;
    bool failed = false;
    std::uint32_t writeId = 0;
    bool writeNow = false;
    const boost::shared_ptr<TeravineTcpRequest> request = context.request;  // context moves into the map
    // The first request of a blocking call's operation completes on whichever thread reads its reply:
    // the waiting caller reads the socket itself while no other thread does.
    kiro::system::util::detail::BlockingWaitScope* blocking =
        runningInIoThread() ? nullptr : kiro::system::util::detail::BlockingWaitScope::open();
    context.anyThread = blocking != nullptr;
    {
        boost::lock_guard<boost::mutex> lock(mutex_);
        takeExpired_(context.start, expired);
        if (state_ == Failed || closing_) {
            failed = true;
            failedWith = state_ == Failed ? lastError_
                                          : boost::system::error_code(boost::asio::error::operation_aborted);
        } else {
            std::uint32_t id = nextRequestId_++;
            while (pending_.count(id) != 0) id = nextRequestId_++;  // only after 2^32 requests
            context.requestId = id;
            context.sequence = nextSequence_++;
            context.deadlineEntry = deadlines_.insert(std::make_pair(context.deadline, id));
            // Requests made before the connection is up wait unwritten; onConnected writes them in order.
            writeNow = state_ == Connected;
            context.written = writeNow;
            writeId = id;
            pending_.emplace(id, std::move(context));
        }
    }
    completeExpired_(expired);
    if (failed) {
        invokeHandler_(context.handler, failedWith, *request, TeravineTcpResponse());
        return;
    }
    if (blocking != nullptr) {
        blocking->driver = shared_from_this();
        // The caller takes the read before its request goes out, so that the reply cannot wake the IO
        // thread first.
        blocking->claimed = writeNow && claimRead();
    }
    // Written outside the lock: a reply cannot come before the request is written, and a failure in
    // between completes the request from the map while the write then fails harmlessly.
    if (writeNow) writeFrame_(*request, writeId);
}

namespace {

// The frame buffer a writing thread keeps for its next request: a map upload of a few MB then reuses
// memory instead of taking it fresh (and growing into it copy by copy) every time; a larger buffer is
// given back once written, and a kept one 10 s after its last frame (by the keep reclaimer's thread).
const kiro::system::util::KeepPolicy kFramePolicy{std::size_t(8) << 20, std::chrono::seconds(10)};

}  // namespace

std::string TeravineTcpConnection::frameText(const TeravineTcpRequest& request, std::uint32_t requestId) {
    std::string text;
    appendFrame_(text, request, requestId);
    return text;
}

void TeravineTcpConnection::appendFrame_(std::string& text, const TeravineTcpRequest& request,
                                         std::uint32_t requestId) {
    // The same text as the compact form of {"args", "command", "request_id"} (members in key order)
    // followed by the terminator, without copying the arguments into a new document.
    text += "{\"args\":";
    if (request.deferred().empty()) {
        json::appendCompact(text, request.args());
    } else {
        kiro::system::serialization::appendCompactExpanding(text, request.args(), request.deferred());
    }
    text += ",\"command\":";
    // A command without NUL bytes is written from its own bytes, without a copy into the value.
    const std::string& name = request.command();
    if (name.find('\0') == std::string::npos) {
        json::appendCompact(text, Json::Value(Json::StaticString(name.c_str())));
    } else {
        json::appendCompact(text, Json::Value(name));
    }
    text += ",\"request_id\":";
    char digits[16];
    const int n = std::snprintf(digits, sizeof(digits), "%u", static_cast<unsigned>(requestId));
    text.append(digits, static_cast<std::size_t>(n));
    text += "}\n\r\n\r\n";
}

void TeravineTcpConnection::writeFrame_(const TeravineTcpRequest& request, std::uint32_t requestId) {
    static thread_local kiro::system::util::KeptString kept{kFramePolicy};
    // A write nested in another on this thread (from a callback) builds its frame aside.
    std::string aside;
    const bool nested = kept.inUse();
    std::string& text = nested ? aside : kept.beginUse();
    struct Release {
        kiro::system::util::KeptString* kept;
        ~Release() {
            if (kept != nullptr) kept->endUse();
        }
    } release{nested ? nullptr : &kept};
    appendFrame_(text, request, requestId);
    if (debugEnabled()) {
        Json::Value object(Json::objectValue);
        object["args"] = request.args();
        object["command"] = request.command();
        object["request_id"] = Json::Value(static_cast<Json::UInt>(requestId));
        logger().debug("Sending request: %s", describeMessageForLog(object, text.size() - 4).c_str());
    }
    send(text.data(), text.size());
}

void TeravineTcpConnection::onConnected() {
    ConnectHandler handler;
    std::vector<TcpRequestContext> expired;
    {
        boost::lock_guard<boost::mutex> lock(mutex_);
        takeExpired_(Clock::now(), expired);
        std::vector<TcpRequestContext*> waiting;
        for (PendingMap::iterator it = pending_.begin(); it != pending_.end(); ++it) {
            if (!it->second.written) waiting.push_back(&it->second);
        }
        std::sort(waiting.begin(), waiting.end(), [](const TcpRequestContext* a, const TcpRequestContext* b) {
            return a->sequence < b->sequence;
        });
        for (TcpRequestContext* context : waiting) {
            context->written = true;
            writeFrame_(*context->request, context->requestId);
        }
        state_ = Connected;
        handler = connectHandler_;
    }
    completeExpired_(expired);
    if (handler) handler(boost::system::error_code());
}

void TeravineTcpConnection::onConnectFailed(const boost::system::error_code& ec) {
    // The state is failed before the connect handler runs, so a request made by whoever learns of the
    // failure completes at once instead of waiting in the map.
    PendingMap taken;
    boost::system::error_code error;
    ConnectHandler handler;
    {
        boost::lock_guard<boost::mutex> lock(mutex_);
        error = markFailedAndTake_(ec, taken);
        handler = connectHandler_;
    }
    if (handler) {
        try {
            handler(ec);
        } catch (const std::exception& e) {
            logger().warn("Connect handler threw: %s", e.what());
        }
    }
    completeTaken_(taken, error);
}

void TeravineTcpConnection::onIoError(const boost::system::error_code& ec) {
    failAllRequests_(ec);
}

void TeravineTcpConnection::onConnectionLost() {
    failAllRequests_(teravine::make_teravine_error(teravine::connection_lost));
}

void TeravineTcpConnection::onMessageTooLarge(std::size_t limit) {
    logger().warn("Received a message longer than %zu bytes; closing the connection", limit);
    failAllRequests_(boost::asio::error::message_size);
    stop();
}

void TeravineTcpConnection::failAllRequests_(const boost::system::error_code& ec) {
    PendingMap taken;
    boost::system::error_code error;
    {
        boost::lock_guard<boost::mutex> lock(mutex_);
        error = markFailedAndTake_(ec, taken);
    }
    completeTaken_(taken, error);
}

boost::system::error_code TeravineTcpConnection::markFailedAndTake_(const boost::system::error_code& ec,
                                                                    PendingMap& taken) {
    // The first failure is the cause; later ones (e.g. the close that follows) are its echoes.
    if (state_ != Failed) lastError_ = ec;
    state_ = Failed;
    taken.swap(pending_);
    deadlines_.clear();
    return lastError_;
}

void TeravineTcpConnection::completeTaken_(PendingMap& taken, const boost::system::error_code& error) {
    std::vector<TcpRequestContext*> ordered;
    ordered.reserve(taken.size());
    for (PendingMap::iterator it = taken.begin(); it != taken.end(); ++it) ordered.push_back(&it->second);
    std::sort(ordered.begin(), ordered.end(), [](const TcpRequestContext* a, const TcpRequestContext* b) {
        return a->sequence < b->sequence;
    });
    for (TcpRequestContext* context : ordered) complete_(*context, error, nullptr);
}

void TeravineTcpConnection::complete_(TcpRequestContext& context, const boost::system::error_code& ec,
                                      TeravineTcpResponse* response) {
    if (context.anyThread || runningInIoThread()) {
        invokeHandler_(context.handler, ec, *context.request,
                       response != nullptr ? *response : emptyResponse_());
        return;
    }
    // A callback read on a waiting caller's thread still runs on the IO thread, as documented.
    boost::shared_ptr<TeravineTcpResponse> kept = boost::make_shared<TeravineTcpResponse>();
    if (response != nullptr) *kept = std::move(*response);
    post(boost::bind(&TeravineTcpConnection::invokeLater_, std::move(context.handler), ec,
                     std::move(context.request), std::move(kept)));
}

void TeravineTcpConnection::invokeLater_(const TcpResponseHandler& handler,
                                         const boost::system::error_code& ec,
                                         const boost::shared_ptr<TeravineTcpRequest>& request,
                                         const boost::shared_ptr<TeravineTcpResponse>& response) {
    invokeHandler_(handler, ec, *request, *response);
}

const TeravineTcpResponse& TeravineTcpConnection::emptyResponse_() {
    static const TeravineTcpResponse empty;
    return empty;
}

void TeravineTcpConnection::takeExpired_(Clock::time_point now, std::vector<TcpRequestContext>& out) {
    while (!deadlines_.empty() && deadlines_.begin()->first <= now) {
        PendingMap::iterator it = pending_.find(deadlines_.begin()->second);
        deadlines_.erase(deadlines_.begin());
        if (it == pending_.end()) continue;
        out.push_back(it->second);
        pending_.erase(it);
    }
}

void TeravineTcpConnection::completeExpired_(std::vector<TcpRequestContext>& expired) {
    if (expired.empty()) return;
    // The handlers may wait on other threads: the wake-ups this thread holds back go out first.
    kiro::system::util::detail::HeldWakes::issue();
    const boost::system::error_code ec = teravine::make_teravine_error(teravine::request_timeout);
    // On the thread that swept them, as for any sender or reader of the connection.
    for (TcpRequestContext& context : expired)
        invokeHandler_(context.handler, ec, *context.request, emptyResponse_());
}

void TeravineTcpConnection::invokeHandler_(const TcpResponseHandler& handler,
                                           const boost::system::error_code& ec,
                                           const TeravineTcpRequest& request,
                                           const TeravineTcpResponse& response) {
    if (!handler) return;
    // A completion must not throw; if one does, the IO loop and the other requests carry on.
    try {
        handler(ec, request, response);
    } catch (const std::exception& e) {
        logger().warn("Completion of request \"%s\" threw: %s", request.command().c_str(), e.what());
    } catch (...) {
        logger().warn("Completion of request \"%s\" threw", request.command().c_str());
    }
}

int TeravineTcpConnection::deriveStatus(const Json::Value& result) {
    if (!result.isObject()) return 0;
    const Json::Value* code = findMember(result, "code");
    const Json::Value* codestr = findMember(result, "codestr");
    if (code == nullptr || codestr == nullptr) return 0;
    if (json::asUInt(*code) != 0) return 0;
    const std::string word = json::asString(*codestr);
    if (word == "done") return 0;
    if (word == "unauthorized") return teravine::unauthorized_request;
    if (word == "path_find_fail") return teravine::path_find_fail;
    if (word == "unsupported_command") return teravine::unsupported_command;
    if (word == "invalid_arguments") return teravine::invalid_arguments;
    if (word == "out_of_resource") return teravine::out_of_resource;
    if (word == "operation_fail") return teravine::operation_fail;
    return -1;
}

void TeravineTcpConnection::onResponseReceived(Json::Value& message, std::size_t wireLength,
                                               std::string* resultText) {
    std::uint32_t id = 0;
    const Json::Value* result = nullptr;
    if (!readResponse(message, id, result)) {
        if (warnEnabled()) {
            logger().warn("Received illegal response: %s",
                          describeMessageForLog(message, wireLength, resultText).c_str());
        }
        return;
    }
    static const char kResult[] = "result";
    dispatchReply_(id, *message.demand(kResult, kResult + sizeof(kResult) - 1), &message, wireLength,
                   resultText);
}

void TeravineTcpConnection::onReplyReceived(std::uint32_t id, Json::Value& result, std::size_t wireLength) {
    dispatchReply_(id, result, nullptr, wireLength);
}

void TeravineTcpConnection::dispatchReply_(std::uint32_t id, Json::Value& result, const Json::Value* message,
                                           std::size_t wireLength, std::string* resultText) {
    TcpRequestContext context;
    bool found = false;
    std::vector<TcpRequestContext> expired;
    {
        boost::lock_guard<boost::mutex> lock(mutex_);
        PendingMap::iterator it = pending_.find(id);
        if (it != pending_.end()) {
            found = true;
            context = std::move(it->second);
            deadlines_.erase(it->second.deadlineEntry);
            pending_.erase(it);
        }
        takeExpired_(Clock::now(), expired);
    }
    completeExpired_(expired);
    if (!found) {
        if (warnEnabled()) {
            Json::Value shown;
            if (message == nullptr) {
                // Read without its whole message: only its id and result can be shown.
                shown = Json::Value(Json::objectValue);
                shown["request_id"] = Json::Value(static_cast<Json::UInt>(id));
                shown["result"] = result;
            }
            logger().warn(
                "Request context with request id %08x not found, the raw response is: %s", id,
                describeMessageForLog(message != nullptr ? *message : shown, wireLength, resultText).c_str());
        }
        return;
    }

    TeravineTcpResponse response;
    response.setRequestId(id);
    if (resultText != nullptr) {
        response.setTextResult(std::move(*resultText));
    } else {
        response.setResult(std::move(result));
    }
    int value = 0;
    try {
        // A string result carries no status (deriveStatus reads objects only); its text stays as it is.
        if (resultText == nullptr) value = deriveStatus(response.result());
    } catch (const std::exception&) {
        // The request was taken from the map, so it must still complete: its status is unreadable.
        value = teravine::parse_invalid;
    }
    if (value == teravine::unsupported_command && warnEnabled()) {
        // The reply does not say which command; the caller's exception does not either.
        logger().warn("The controller does not support the command \"%s\" (request id %08x)",
                      context.request->command().c_str(), id);
    }
    const boost::system::error_code ec =
        value == 0 ? boost::system::error_code() : teravine::make_teravine_error(value);
    complete_(context, ec, &response);
}

}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
