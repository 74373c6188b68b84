#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <json/value.h>
#include <boost/chrono.hpp>
#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/system/error_code.hpp>
#include <boost/thread/mutex.hpp>
#include <boost/unordered_map.hpp>

#include "kiro/robot_platforms/detail/tcp/teravine_tcp_frame_splitter.h"
#include "kiro/robot_platforms/detail/tcp/teravine_tcp_request.h"
#include "kiro/robot_platforms/detail/tcp/teravine_tcp_response.h"
#include "kiro/system/util/recycling_allocator.h"
#include "kiro/system/util/tcp_client.h"

namespace kiro {
namespace robot_platforms {
namespace detail {

/// The completion of one request: error code, the request, the response (empty on failure).
typedef boost::function<void(const boost::system::error_code&, const TeravineTcpRequest&,
                             const TeravineTcpResponse&)>
    TcpResponseHandler;

class TeravineTcpConnectionHandler;

/// Receive buffer of one read of the controller connection.
static const std::size_t C_TERAVINE_TCP_RECEIVE_BUFFER_SIZE = 1024000;

typedef kiro::system::util::TcpClient<TeravineTcpConnectionHandler, C_TERAVINE_TCP_RECEIVE_BUFFER_SIZE>
    TeravineTcpSocketClient;

/// Socket-client event sink of the controller connection: framing and parsing on the IO thread.
class TeravineTcpConnectionHandler : public TeravineTcpSocketClient::EmptyTcpClientHandler {
public:
    typedef TeravineTcpSocketClient::Ptr Ptr;
    typedef TeravineTcpSocketClient::EndpointIterator EndpointIterator;

    void onResolveFailed(const Ptr& client, const boost::system::error_code& ec) override;
    void onConnected(const Ptr& client, EndpointIterator endpoint) override;
    void onConnectFailed(const Ptr& client, const boost::system::error_code& ec) override;
    void onSendFailed(const Ptr& client, const boost::system::error_code& ec) override;
    void onReceiveFailed(const Ptr& client, const boost::system::error_code& ec) override;
    void onDataReceived(const Ptr& client, const char* data, std::size_t length) override;
    void onDisconnected(const Ptr& client) override;

    /// Bound of one incoming message; set before connecting.
    void setMaxMessageSize(std::size_t bytes) { splitter_.setMaxMessageSize(bytes); }

private:
    struct Message {
        Json::Value value;  // the whole message, or only its result when `plain`
        std::size_t wireLength = 0;
        bool plain = false;  // an ordinary reply read straight into its result
        std::uint32_t requestId = 0;
        bool textResult = false;  // the result is one long string, held in `text` (see TakenString)
        std::string text;
    };

    void parseFrame_(const char* data, std::size_t length);

    TeravineTcpFrameSplitter splitter_;
    std::vector<Message> parsed_;  // messages of the current read, dispatched once it is split
};

/// The controller's TCP JSON protocol over the socket client: numbers requests, keeps them pending until
/// their reply, writes each as compact JSON followed by "\r\n\r\n", matches replies by "request_id" and
/// completes every request exactly once through its handler, never with the connection mutex held.
///
/// Once failed (resolve or connect error, socket error, close, oversized message) the connection stays
/// failed: pending requests complete with the error and later ones complete at once, on the calling
/// thread, with the first error. A request whose deadline has passed is completed with
/// teravine::request_timeout when the connection next sends or receives. There is no reconnect.
///
/// Must be owned by a boost::shared_ptr. The owner closes and joins before releasing it.
class TeravineTcpConnection : public TeravineTcpSocketClient {
public:
    typedef boost::function<void(const boost::system::error_code&)> ConnectHandler;

    static const int C_DEFAULT_REQUEST_TIMEOUT_MS = 60000;

    enum TcpConnectionState { Connecting = 0, Connected = 1, Failed = 2 };

    TeravineTcpConnection();
    ~TeravineTcpConnection() override;

    /// Stores `handler` and starts connecting. A second call completes its handler at once, on the
    /// calling thread, with teravine::already_connected. The owner then calls start().
    /// The stored handler runs once on the IO thread: success after the waiting requests were written,
    /// or the resolve/connect error.
    void connect(const std::string& host, int port, ConnectHandler handler);

    /// Closes the connection. Requests made from now on complete at once, on the calling thread, with
    /// operation_aborted (or the connection's first failure); pending ones complete on the IO thread when
    /// the close ends the read loop. Does nothing before connect or after a failed connect.
    void disconnect();

    /// sendRequest with the default deadline of 60000 ms.
    void sendRequest(boost::shared_ptr<TeravineTcpRequest> request, TcpResponseHandler handler);
    /// Queues or writes the request; `handler` runs exactly once, on the IO thread, or before this call
    /// returns when the connection has already failed. The first request made inside a blocking call's
    /// operation (AsyncSynchronizer::invoke) may instead complete on the thread that reads its reply,
    /// usually the waiting caller itself. Throws only on allocation failure.
    void sendRequest(boost::shared_ptr<TeravineTcpRequest> request, int timeoutMs,
                     TcpResponseHandler handler);

    /// Bound of one incoming message (default 256 MiB); call before connect.
    void setMaxMessageSize(std::size_t bytes);

    int connectionState() const;
    std::size_t pendingCount() const;

    /// Error value derived from a reply's "result" ("code" 0 with a known "codestr" word; see the table
    /// in the implementation). Throws std::runtime_error when "code" or "codestr" cannot be read.
    static int deriveStatus(const Json::Value& result);

    /// The bytes of one request on the wire: the compact JSON of {"args", "command", "request_id"}, a
    /// newline, then the terminator "\r\n\r\n".
    static std::string frameText(const TeravineTcpRequest& request, std::uint32_t requestId);

    // Events of the handler, on the IO thread.
    void onConnected();
    void onConnectFailed(const boost::system::error_code& ec);
    void onIoError(const boost::system::error_code& ec);
    void onConnectionLost();
    void onMessageTooLarge(std::size_t limit);
    /// Dispatches one reply; its "result" is moved out of `message` into the response, or, when
    /// `resultText` is given, the result is that string (taken out of the message, whose "result" is
    /// then an empty string) and is moved into the response.
    void onResponseReceived(Json::Value& message, std::size_t wireLength, std::string* resultText = nullptr);
    /// Dispatches one reply read without its whole message; `result` is moved into the response.
    void onReplyReceived(std::uint32_t id, Json::Value& result, std::size_t wireLength);

private:
    typedef boost::chrono::steady_clock Clock;
    // Nodes of requests in flight are recycled (see RecyclingAllocator): a call takes no new ones.
    typedef std::multimap<
        Clock::time_point, std::uint32_t, std::less<Clock::time_point>,
        kiro::system::util::RecyclingAllocator<std::pair<const Clock::time_point, std::uint32_t> > >
        DeadlineIndex;

    struct TcpRequestContext {
        std::uint32_t requestId = 0;
        boost::shared_ptr<TeravineTcpRequest> request;
        boost::shared_ptr<TeravineTcpResponse> response;
        Clock::time_point start;
        Clock::time_point deadline;
        TcpResponseHandler handler;
        bool written = false;
        bool anyThread = false;      // a blocking call's: may complete on the thread that reads its reply
        std::uint64_t sequence = 0;  // order of making; waiting requests are written in this order
        DeadlineIndex::iterator deadlineEntry;
    };
    typedef boost::unordered_map<
        std::uint32_t, TcpRequestContext, boost::hash<std::uint32_t>, std::equal_to<std::uint32_t>,
        kiro::system::util::RecyclingAllocator<std::pair<const std::uint32_t, TcpRequestContext> > >
        PendingMap;

    void enqueueRequest_(TcpRequestContext& context);
    // Completes the request `id` with `result`; `message` (the whole reply, if read) is for the log.
    // `resultText`, when given, is the result's string, taken out of `message`.
    void dispatchReply_(std::uint32_t id, Json::Value& result, const Json::Value* message,
                        std::size_t wireLength, std::string* resultText = nullptr);
    // Writes one request; called without the mutex except while the waiting requests are written.
    void writeFrame_(const TeravineTcpRequest& request, std::uint32_t requestId);
    void failAllRequests_(const boost::system::error_code& ec);
    // With the mutex held: enter the failed state (keeping the first error) and take every pending request.
    boost::system::error_code markFailedAndTake_(const boost::system::error_code& ec, PendingMap& taken);
    void completeTaken_(PendingMap& taken, const boost::system::error_code& error);
    void takeExpired_(Clock::time_point now, std::vector<TcpRequestContext>& out);
    static void completeExpired_(std::vector<TcpRequestContext>& expired);
    // Runs the handler here, or posts it to the IO thread when it must run there.
    void complete_(TcpRequestContext& context, const boost::system::error_code& ec,
                   TeravineTcpResponse* response);
    static void appendFrame_(std::string& text, const TeravineTcpRequest& request, std::uint32_t requestId);
    static void invokeLater_(const TcpResponseHandler& handler, const boost::system::error_code& ec,
                             const boost::shared_ptr<TeravineTcpRequest>& request,
                             const boost::shared_ptr<TeravineTcpResponse>& response);
    static const TeravineTcpResponse& emptyResponse_();
    static void invokeHandler_(const TcpResponseHandler& handler, const boost::system::error_code& ec,
                               const TeravineTcpRequest& request, const TeravineTcpResponse& response);

    mutable boost::mutex mutex_;
    std::uint32_t nextRequestId_;
    std::uint64_t nextSequence_;
    PendingMap pending_;
    DeadlineIndex deadlines_;
    ConnectHandler connectHandler_;
    bool connectCalled_;
    bool closing_;  // disconnect() was called: new requests are not sent any more
    int state_;
    boost::system::error_code lastError_;
};

}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
