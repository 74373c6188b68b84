/*
 * Runs a loopback TCP server that plays a controller for tests: an accept thread starts one
 * serving thread per connection, which splits incoming bytes into frames, records each as a
 * RecordedRequest and answers it with a FakeReply. For each request a queued reply comes first,
 * then a responder or fixed reply for its command, else the default; these tables and the records
 * sit under Impl::mutex, whose condition variable wakes the request and connection waits. Each
 * session's own mutex guards its socket and writes, so closeConnections, resetConnections,
 * sendToAll and stop can act while serving threads run. The destructor calls stop, which joins
 * every thread.
 */
#include "support/fake_controller.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <fstream>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "kiro/robot_platforms/detail/tcp/teravine_tcp_frame_splitter.h"
#include "kiro/system/serialization/json_helper.h"

namespace kiro {
namespace test {

namespace json = kiro::system::serialization::json;

// ---- FakeReply ---------------------------------------------------------------------------------

FakeReply FakeReply::result(const Json::Value& result) {
    FakeReply r;
    r.kind = Result;
    r.payload = result;
    return r;
}

// An error is an ordinary result object holding code and codestr, so encodeReply gives it the
// request's id like any other result.
FakeReply FakeReply::error(const std::string& codestr, unsigned code) {
    Json::Value result(Json::objectValue);
    result["code"] = code;
    result["codestr"] = codestr;
    return FakeReply::result(result);
}

FakeReply FakeReply::message(const Json::Value& message) {
    FakeReply r;
    r.kind = Message;
    r.payload = message;
    return r;
}

FakeReply FakeReply::raw(std::string bytes) {
    FakeReply r;
    r.kind = Raw;
    r.bytes = std::move(bytes);
    return r;
}

// The body sits behind a shared pointer, so copies of the reply kept in the fixed, queued or
// default tables share one buffer; it is written after the head.
FakeReply FakeReply::raw(std::string head, std::shared_ptr<const std::string> body) {
    FakeReply r = raw(std::move(head));
    r.body = std::move(body);
    return r;
}

FakeReply FakeReply::silent() {
    FakeReply r;
    r.kind = Silent;
    return r;
}

FakeReply FakeReply::closeConnection() {
    FakeReply r;
    r.kind = Close;
    return r;
}

FakeReply FakeReply::resetConnection() {
    FakeReply r;
    r.kind = Reset;
    return r;
}

FakeReply FakeReply::stream(const std::string& bytes) {
    FakeReply r;
    r.kind = Stream;
    r.bytes = bytes;
    return r;
}

FakeReply FakeReply::stopReading() {
    FakeReply r;
    r.kind = StopReading;
    return r;
}

FakeReply& FakeReply::withRequestId(std::uint32_t id) {
    hasIdOverride = true;
    idOverride = id;
    return *this;
}

// A count of 0 or less makes handle encode nothing; a count above 1 writes the encoded reply that
// many times back to back, each copy with its own terminator.
FakeReply& FakeReply::times(int n) {
    copies = n;
    return *this;
}

// A chunk size of 0 means one write. Any other size makes writeChunks send pieces of that size
// with the pause between them, and also keeps the reply out of batching and the fast raw path.
FakeReply& FakeReply::splitInto(std::size_t bytes_, int pauseMs) {
    chunkBytes = bytes_;
    chunkPauseMs = pauseMs;
    return *this;
}

FakeReply& FakeReply::withoutTerminator() {
    terminator = false;
    return *this;
}

FakeReply& FakeReply::after(int ms) {
    delayMs = ms;
    return *this;
}

// The encoded reply is truncated to this many bytes and written, then the connection is shut down,
// or reset when reset is true; the session ends either way.
FakeReply& FakeReply::cutAfter(std::size_t bytes_, bool reset) {
    cut = true;
    cutBytes = bytes_;
    cutWithReset = reset;
    return *this;
}

// ---- Impl ----------------------------------------------------------------------------------------

namespace {

const char C_TERMINATOR[] = "\r\n\r\n";

// Loops because send may write less than asked; EINTR is retried and any other error returns
// false. MSG_NOSIGNAL makes a write to a closed peer fail with EPIPE instead of raising SIGPIPE.
bool sendAll(int fd, const char* data, std::size_t length) {
    while (length > 0) {
        const ssize_t n = ::send(fd, data, length, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        length -= static_cast<std::size_t>(n);
    }
    return true;
}

// Sends head, middle and tail in as few calls as the socket allows (one, usually).
bool sendAllParts(int fd, const std::string& head, const std::string& middle, const std::string& tail) {
    const std::string* const all[] = {&head, &middle, &tail};
    std::size_t sent = 0;
    const std::size_t total = head.size() + middle.size() + tail.size();
    // Each pass rebuilds the iovec list from what is still unsent: with parts of 10, 5 and 4 bytes
    // and 12 already sent, the first part is skipped, the second starts at offset 2 with 3 bytes,
    // and the tail goes whole. Empty parts are never added.
    while (sent < total) {
        iovec parts[3];
        int count = 0;
        std::size_t start = 0;  // of the part in the whole
        for (const std::string* part : all) {
            if (sent < start + part->size()) {
                const std::size_t from = sent > start ? sent - start : 0;
                parts[count].iov_base = const_cast<char*>(part->data() + from);
                parts[count++].iov_len = part->size() - from;
            }
            start += part->size();
        }
        msghdr message{};
        message.msg_iov = parts;
        message.msg_iovlen = static_cast<decltype(message.msg_iovlen)>(count);
        const ssize_t n = ::sendmsg(fd, &message, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

// A zero-second linger makes the next close() send a reset instead of the normal orderly shutdown.
void resetSocket(int fd) {
    linger option;
    option.l_onoff = 1;
    option.l_linger = 0;
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &option, sizeof(option));
}

}  // namespace

struct FakeController::Impl {
    struct Session {
        int id = 0;
        int fd = -1;       // guarded by mutex; -1 once closed
        std::mutex mutex;  // guards fd and writes
        std::thread thread;
        // While replyBatch is above 1, encoded replies collect here and batched counts them;
        // handle flushes them as one write once the count reaches the batch size.
        std::string batch;  // replies held for one write
        std::size_t batched = 0;
        bool woken = false;  // guarded by Impl::mutex: closeConnections/resetConnections happened
    };

    int listenFd = -1;
    int port = 0;
    std::thread acceptThread;

    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    bool stopping = false;
    // Per command a reply is looked up in queued first, then responders, then fixed; on() keeps
    // responders and fixed exclusive for each command.
    std::map<std::string, FakeReply> fixed;
    std::map<std::string, Responder> responders;
    std::map<std::string, std::deque<FakeReply> > queued;
    FakeReply defaultReply = FakeReply::error("unsupported_command");
    // setReplyBatch keeps this at least 1; at 1 each reply is written as soon as it is made.
    std::size_t replyBatch = 1;
    // Shared, so that recording a request (which may carry megabytes of map data) copies nothing.
    std::vector<std::shared_ptr<const RecordedRequest> > recorded;
    std::vector<std::shared_ptr<Session> > sessions;
    // Counts every connection accepted, and never drops when one closes; it also numbers the
    // sessions from 1.
    int accepted = 0;

    void acceptLoop() {
        for (;;) {
            // Blocks until a connection arrives or stop shuts the listening socket down, which
            // makes accept fail and ends the loop.
            const int fd = ::accept(listenFd, nullptr, nullptr);
            if (fd < 0) {
                if (errno == EINTR) continue;
                return;  // the listener was shut down
            }
            // Answer at once: the fake must not add Nagle delays of its own to what is measured.
            const int one = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
            std::shared_ptr<Session> session = std::make_shared<Session>();
            session->fd = fd;
            std::lock_guard<std::mutex> lock(mutex);
            // A connection accepted after stop began is closed without a session, and the loop
            // ends.
            if (stopping) {
                ::close(fd);
                return;
            }
            session->id = ++accepted;
            sessions.push_back(session);
            // Sessions stay in the list after their connection ends; stop joins the thread of each
            // one.
            session->thread = std::thread([this, session] { serve(session); });
            changed.notify_all();
        }
    }

    // Reads until the peer closes, a read fails, the splitter rejects the framing, or a reply ends
    // the connection. The fd is re-read under the session lock on each pass, because other threads
    // may close it and set it to -1.
    void serve(const std::shared_ptr<Session>& session) {
        kiro::robot_platforms::detail::TeravineTcpFrameSplitter splitter;
        std::vector<char> buffer(64 * 1024);
        bool open = true;
        while (open) {
            int fd;
            {
                std::lock_guard<std::mutex> lock(session->mutex);
                fd = session->fd;
            }
            if (fd < 0) break;
            const ssize_t n = ::recv(fd, buffer.data(), buffer.size(), 0);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            // Frames are collected inside the callback and handled after append returns; frames
            // completed before a framing error are still answered before the loop stops.
            std::vector<std::string> frames;
            const bool ok = splitter.append(
                buffer.data(), static_cast<std::size_t>(n),
                [&frames](const char* data, std::size_t length) { frames.emplace_back(data, length); });
            for (std::string& frame : frames) {
                if (!handle(session, std::move(frame))) {
                    open = false;
                    break;
                }
            }
            if (!ok) break;
        }
        // Closes the socket unless a reset reply or cutAfter with reset already did so and set fd
        // to -1.
        std::lock_guard<std::mutex> lock(session->mutex);
        if (session->fd >= 0) {
            ::close(session->fd);
            session->fd = -1;
        }
    }

    // A queued reply is used once and removed. A responder is copied out and only called after the
    // lock is released, so it may take its time or call controller methods that lock the same
    // mutex. Example: queue two replies for a command that also has a fixed one, and the first two
    // requests get the queued replies, later ones the fixed reply.
    FakeReply pickReply(const RecordedRequest& request) {
        Responder responder;
        FakeReply reply = defaultReply;
        {
            std::lock_guard<std::mutex> lock(mutex);
            std::map<std::string, std::deque<FakeReply> >::iterator q = queued.find(request.command);
            if (q != queued.end() && !q->second.empty()) {
                reply = q->second.front();
                q->second.pop_front();
                return reply;
            }
            std::map<std::string, Responder>::const_iterator r = responders.find(request.command);
            if (r != responders.end()) {
                responder = r->second;
            } else {
                std::map<std::string, FakeReply>::const_iterator f = fixed.find(request.command);
                if (f != fixed.end()) reply = f->second;
            }
        }
        if (responder) reply = responder(request);
        return reply;
    }

    // Returns false when the connection was closed by the reply.
    bool handle(const std::shared_ptr<Session>& session, std::string&& frame) {
        // The request is recorded before its reply is chosen or sent, so waitForRequests can
        // return while a delayed or parked reply is still pending.
        auto recording = std::make_shared<RecordedRequest>();
        RecordedRequest& request = *recording;
        request.received = std::chrono::steady_clock::now();
        request.text = std::move(frame);
        request.connection = session->id;
        // A frame that is not a JSON object is still recorded with its text, but none of the
        // fields below are set.
        if (json::parse(request.text.data(), request.text.data() + request.text.size(), request.message) &&
            request.message.isObject()) {
            const Json::Value& id = request.message["request_id"];
            // Only request_id decides parsed; command and args are read whether or not it is an
            // unsigned integer.
            request.parsed = id.isUInt();
            if (request.parsed) request.requestId = id.asUInt();
            const Json::Value& command = request.message["command"];
            if (command.isString()) request.command = command.asString();
            request.args = request.message["args"];
        }
        {
            std::lock_guard<std::mutex> lock(mutex);
            recorded.push_back(recording);
            changed.notify_all();
        }
        const FakeReply reply = pickReply(request);
        // The delay runs on the serving thread, so later frames from the same connection wait
        // behind it.
        if (reply.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(reply.delayMs));
        if (reply.kind == FakeReply::Stream) {
            // Streaming holds the session until a send fails, the socket is closed or stop begins,
            // so the session ends afterwards.
            streamUntilFailure(*session, reply.bytes + C_TERMINATOR);
            return false;
        }
        if (reply.kind == FakeReply::StopReading) {
            // Park until told to close, reset or stop, then end the session without reading what waits:
            // closing with unread data (or after resetConnections' zero linger) resets the connection.
            std::unique_lock<std::mutex> lock(mutex);
            changed.wait(lock, [this, &session] { return stopping || session->woken; });
            return false;
        }

        // The session lock is held from here until the reply is written, so a reply and sendToAll
        // never interleave bytes on one socket, and a socket another thread closed in the meantime
        // ends the session.
        std::unique_lock<std::mutex> lock(session->mutex);
        if (session->fd < 0) return false;
        switch (reply.kind) {
            // The request stays recorded and the connection stays open, with nothing written.
            case FakeReply::Silent:
                return true;
            case FakeReply::Close:
                ::shutdown(session->fd, SHUT_RDWR);
                return false;
            case FakeReply::Reset:
                resetSocket(session->fd);
                ::close(session->fd);
                // Set to -1 so the cleanup at the end of serve does not close it a second time.
                session->fd = -1;
                return false;
            default:
                break;
        }
        std::size_t batch;
        {
            std::lock_guard<std::mutex> guard(mutex);
            batch = replyBatch;
        }
        if (reply.kind == FakeReply::Raw && reply.copies == 1 && !reply.cut && reply.chunkBytes == 0 &&
            batch <= 1) {
            // The same bytes as below, without first copying a (possibly megabytes long) reply.
            const std::string terminator = reply.terminator ? C_TERMINATOR : "";
            sendAllParts(session->fd, reply.bytes, reply.body ? *reply.body : std::string(), terminator);
            return true;
        }
        // With times(3) the reply is encoded three times, each copy ending with its own
        // terminator; a count of 0 leaves an empty string, so nothing is sent.
        std::string encoded = reply.copies > 0 ? encodeReply(reply, request) : std::string();
        for (int i = 1; i < reply.copies; ++i) encoded += encodeReply(reply, request);
        if (reply.cut) {
            // Example: two encoded copies of 30 bytes cut after 45 send the first copy whole and
            // 15 bytes of the second; a cut longer than the text sends all of it.
            encoded.resize(std::min(encoded.size(), reply.cutBytes));
            writeChunks(session->fd, encoded, reply);
            if (reply.cutWithReset) {
                resetSocket(session->fd);
                ::close(session->fd);
                session->fd = -1;
            } else {
                ::shutdown(session->fd, SHUT_RDWR);
            }
            return false;
        }
        // With a batch of 3, the first two replies are only appended and the third writes all
        // three at once. A chunked reply skips this and is written at once, while replies held
        // earlier stay held.
        if (batch > 1 && reply.chunkBytes == 0) {
            session->batch += encoded;
            if (++session->batched < batch) return true;
            encoded.swap(session->batch);
            session->batch.clear();
            session->batched = 0;
        }
        writeChunks(session->fd, encoded, reply);
        return true;
    }

    // Writes `frame` over and over. Each write gives up the session lock after a short send timeout, so
    // that closeConnections, resetConnections and stop are never blocked by a peer that stops reading.
    void streamUntilFailure(Session& session, const std::string& frame) {
        {
            std::lock_guard<std::mutex> lock(session.mutex);
            if (session.fd < 0) return;
            // With a 50 ms send timeout, a blocked send fails with EAGAIN or EWOULDBLOCK, so the
            // loop releases the lock and checks stopping and fd again.
            timeval timeout{0, 50 * 1000};
            ::setsockopt(session.fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof(timeout));
        }
        std::size_t offset = 0;
        for (;;) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (stopping) return;
            }
            std::lock_guard<std::mutex> lock(session.mutex);
            if (session.fd < 0) return;
            const ssize_t n = ::send(session.fd, frame.data() + offset, frame.size() - offset, MSG_NOSIGNAL);
            if (n < 0) {
                if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
                return;
            }
            // The offset wraps around the frame, so a partial send resumes mid-frame and the peer
            // sees whole frames back to back. Example: a 10-byte frame after sends of 7 and 5
            // bytes is at offset 2.
            offset = (offset + static_cast<std::size_t>(n)) % frame.size();
        }
    }

    // Example: 25 bytes in chunks of 10 go out as 10, 10 and 5, with the pause after each chunk,
    // the last one included. A failed send drops the remaining chunks without reporting it.
    static void writeChunks(int fd, const std::string& data, const FakeReply& reply) {
        if (reply.chunkBytes == 0) {
            sendAll(fd, data.data(), data.size());
            return;
        }
        for (std::size_t pos = 0; pos < data.size(); pos += reply.chunkBytes) {
            const std::size_t n = std::min(reply.chunkBytes, data.size() - pos);
            if (!sendAll(fd, data.data() + pos, n)) return;
            if (reply.chunkPauseMs > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(reply.chunkPauseMs));
        }
    }

    // Raw replies are the head plus the body as given, and Message replies are the payload alone.
    // Every other kind wraps the payload as result under the request's id, or under the
    // withRequestId override.
    static std::string encodeReply(const FakeReply& reply, const RecordedRequest& request) {
        std::string text;
        if (reply.kind == FakeReply::Raw) {
            const std::size_t bodySize = reply.body ? reply.body->size() : 0;
            text.reserve(reply.bytes.size() + bodySize + sizeof C_TERMINATOR - 1);
            text = reply.bytes;
            if (reply.body) text += *reply.body;
        } else if (reply.kind == FakeReply::Message) {
            text = json::writeCompact(reply.payload);
        } else {
            Json::Value message(Json::objectValue);
            message["request_id"] =
                static_cast<Json::UInt>(reply.hasIdOverride ? reply.idOverride : request.requestId);
            message["result"] = reply.payload;
            text = json::writeCompact(message);
        }
        if (reply.terminator) text += C_TERMINATOR;
        return text;
    }

    // Sessions parked by stopReading read on (and find the shutdown) once woken.
    void wakeParkedSessions() {
        std::lock_guard<std::mutex> lock(mutex);
        // Every session is flagged, open or not; only sessions parked by stopReading in handle
        // read the flag.
        for (const std::shared_ptr<Session>& session : sessions) session->woken = true;
        changed.notify_all();
    }

    // Works on a copy of the list so each session lock is taken without Impl::mutex held. handle
    // holds its session lock while it locks Impl::mutex to read replyBatch, so locking the other
    // way round here could deadlock.
    void forEachOpenSession(const std::function<void(Session&)>& action) {
        std::vector<std::shared_ptr<Session> > copy;
        {
            std::lock_guard<std::mutex> lock(mutex);
            copy = sessions;
        }
        for (const std::shared_ptr<Session>& session : copy) {
            std::lock_guard<std::mutex> lock(session->mutex);
            if (session->fd >= 0) action(*session);
        }
    }
};

// ---- FakeController ------------------------------------------------------------------------------

FakeController::FakeController(int port) : impl_(new Impl) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("fake controller: socket() failed");
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
    sockaddr_in address;
    std::memset(&address, 0, sizeof(address));
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);  // loopback only, always
    // Port 0 lets the system pick one; getsockname below reads back the port actually bound.
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || ::listen(fd, 64) != 0) {
        ::close(fd);
        throw std::runtime_error("fake controller: cannot listen on 127.0.0.1:" + std::to_string(port));
    }
    socklen_t length = sizeof(address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    impl_->listenFd = fd;
    impl_->port = ntohs(address.sin_port);
    // Started last, once listenFd and port are set, since the accept loop reads listenFd.
    impl_->acceptThread = std::thread([this] { impl_->acceptLoop(); });
}

FakeController::~FakeController() {
    stop();
}

int FakeController::port() const {
    return impl_->port;
}

// A fixed reply replaces any responder for the command, and the other overload does the reverse,
// so the last call wins; queued replies still come before both.
void FakeController::on(const std::string& command, const FakeReply& reply) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->responders.erase(command);
    impl_->fixed[command] = reply;
}

void FakeController::on(const std::string& command, Responder responder) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->fixed.erase(command);
    impl_->responders[command] = responder;
}

// Queued replies are used in order, one per request, and come before any fixed reply or responder
// for the command.
void FakeController::queue(const std::string& command, const FakeReply& reply) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->queued[command].push_back(reply);
}

void FakeController::setDefault(const FakeReply& reply) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->defaultReply = reply;
}

void FakeController::setReplyBatch(std::size_t count) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->replyBatch = std::max<std::size_t>(count, 1);
}

namespace {

// The first key present among result, error, message, raw, silent and close decides the kind.
// Example: {"error": "busy", "code": 7, "delay_ms": 20} gives an error result with code 7, sent
// after 20 ms. split sets only the chunk size.
FakeReply replyFromScenario(const Json::Value& entry) {
    if (!entry.isObject()) throw std::runtime_error("scenario: a reply must be an object");
    FakeReply reply;
    if (entry.isMember("result")) {
        reply = FakeReply::result(entry["result"]);
    } else if (entry.isMember("error")) {
        reply = FakeReply::error(json::asString(entry["error"]), json::asUInt(entry["code"]));
    } else if (entry.isMember("message")) {
        reply = FakeReply::message(entry["message"]);
    } else if (entry.isMember("raw")) {
        reply = FakeReply::raw(json::asString(entry["raw"]));
    } else if (json::asBool(entry["silent"])) {
        reply = FakeReply::silent();
    } else if (json::asBool(entry["close"])) {
        reply = FakeReply::closeConnection();
    } else {
        throw std::runtime_error("scenario: a reply needs result, error, message, raw, silent or close");
    }
    if (entry.isMember("delay_ms")) reply.after(json::asInt(entry["delay_ms"]));
    if (entry.isMember("split")) reply.splitInto(json::asUInt(entry["split"]));
    if (entry.isMember("times")) reply.times(json::asInt(entry["times"]));
    if (entry.isMember("request_id")) reply.withRequestId(json::asUInt(entry["request_id"]));
    return reply;
}

}  // namespace

void FakeController::loadScenario(const Json::Value& scenario) {
    if (!scenario.isObject()) throw std::runtime_error("scenario: the root must be an object");
    const Json::Value& replies = scenario["replies"];
    if (!json::isObject(replies)) throw std::runtime_error("scenario: \"replies\" must be an object");
    // Each command becomes a fixed reply through on(), which replaces any responder registered for
    // it.
    for (const std::string& command : json::memberNames(replies))
        on(command, replyFromScenario(replies[command]));
    if (scenario.isMember("default")) setDefault(replyFromScenario(scenario["default"]));
}

void FakeController::loadScenarioFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("scenario: cannot open " + path);
    std::stringstream text;
    text << in.rdbuf();
    Json::Value scenario;
    std::string error;
    if (!json::parse(text.str(), scenario, &error)) throw std::runtime_error("scenario: " + error);
    loadScenario(scenario);
}

// Returns copies, so the records stay usable after clearRequests or later requests.
std::vector<RecordedRequest> FakeController::requests() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    std::vector<RecordedRequest> out;
    out.reserve(impl_->recorded.size());
    for (const auto& r : impl_->recorded) out.push_back(*r);
    return out;
}

std::vector<RecordedRequest> FakeController::requests(const std::string& command) const {
    std::vector<RecordedRequest> out;
    std::lock_guard<std::mutex> lock(impl_->mutex);
    for (const auto& r : impl_->recorded) {
        if (r->command == command) out.push_back(*r);
    }
    return out;
}

std::size_t FakeController::requestCount() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->recorded.size();
}

// The predicate is checked before waiting, so a count already reached returns true at once; on
// timeout the result is whether the count was reached.
bool FakeController::waitForRequests(std::size_t count, int timeoutMs) const {
    std::unique_lock<std::mutex> lock(impl_->mutex);
    return impl_->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                   [this, count] { return impl_->recorded.size() >= count; });
}

// accepted never drops, so closed connections still count toward this.
bool FakeController::waitForConnections(std::size_t count, int timeoutMs) const {
    std::unique_lock<std::mutex> lock(impl_->mutex);
    return impl_->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this, count] {
        return static_cast<std::size_t>(impl_->accepted) >= count;
    });
}

std::size_t FakeController::connectionCount() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return static_cast<std::size_t>(impl_->accepted);
}

// Later waitForRequests counts start again from zero, but connection counts are unaffected.
void FakeController::clearRequests() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->recorded.clear();
}

// The bytes go out as given, with no terminator added. Each write holds that session's lock, so it
// never interleaves with a reply on the same connection.
void FakeController::sendToAll(const std::string& bytes) {
    impl_->forEachOpenSession([&bytes](Impl::Session& s) { sendAll(s.fd, bytes.data(), bytes.size()); });
}

void FakeController::closeConnections() {
    // Shutting down both directions makes a blocked recv return, so each serving thread ends and
    // closes its own socket.
    impl_->forEachOpenSession([](Impl::Session& s) { ::shutdown(s.fd, SHUT_RDWR); });
    impl_->wakeParkedSessions();
}

void FakeController::resetConnections() {
    // The serving thread may be blocked in recv on the socket, and a close() from here would not end
    // that call nor reset the connection. Arm the reset and wake the reader, which closes the socket.
    impl_->forEachOpenSession([](Impl::Session& s) {
        resetSocket(s.fd);
        ::shutdown(s.fd, SHUT_RD);
    });
    impl_->wakeParkedSessions();
}

// A second call returns at once because stopping is already set. The listener is shut down first
// so accept fails and the accept thread can be joined; after that no session is added, so the
// copied list below holds every thread. closeConnections also wakes sessions parked by
// stopReading, and a streaming session sees stopping within one send timeout.
void FakeController::stop() {
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        if (impl_->stopping) return;
        impl_->stopping = true;
    }
    ::shutdown(impl_->listenFd, SHUT_RDWR);
    if (impl_->acceptThread.joinable()) impl_->acceptThread.join();
    ::close(impl_->listenFd);
    closeConnections();
    std::vector<std::shared_ptr<Impl::Session> > sessions;
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        sessions = impl_->sessions;
    }
    for (const std::shared_ptr<Impl::Session>& session : sessions) {
        if (session->thread.joinable()) session->thread.join();
    }
}

// The same framing the fake writes for a Message reply: compact JSON followed by the terminator.
std::string FakeController::encode(const Json::Value& message) {
    return json::writeCompact(message) + C_TERMINATOR;
}

}  // namespace test
}  // namespace kiro
