#pragma once

#include <string>
#include <vector>

#include <boost/chrono.hpp>
#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/system/error_code.hpp>
#include <boost/thread/mutex.hpp>
#include <boost/unordered_map.hpp>

#include "kiro/robot_platforms/detail/https/teravine_https_request.h"
#include "kiro/robot_platforms/detail/https/teravine_https_response.h"
#include "kiro/system/util/https_client.h"

namespace kiro {
namespace robot_platforms {
namespace detail {

/// The completion of one REST request: error code, the request, the response (empty on failure).
/// Error 0: a reply arrived (any status). teravine::request_timeout (5): the transfer timed out;
/// teravine::connection_fail (8): no usable reply (refused, TLS, plain http not allowed, cut reply);
/// an error of httpsReplyLimitCategory(): the reply was longer than the engine's limit (its message names
/// the limit);
/// teravine::connection_lost (3): the connection was stopped first, or already stopped at send.
typedef boost::function<void(const boost::system::error_code&, const TeravineHttpsRequest&,
                             const TeravineHttpsResponse&)>
    HttpsResponseHandler;

class TeravineHttpsConnectionHandler;

typedef kiro::system::util::HttpsClient<TeravineHttpsConnectionHandler> TeravineHttpsEngine;

/// The category of a reply cut off at the engine's size limit. The value is the limit in bytes (INT_MAX
/// for any limit of that size or more), so that the message can name it.
const boost::system::error_category& httpsReplyLimitCategory();

/// The transfer engine's handler policy: hands every finished transfer to its connection.
class TeravineHttpsConnectionHandler {
public:
    void receiveComplete(const boost::shared_ptr<TeravineHttpsEngine>& client, int requestId,
                         kiro::system::util::HttpsTransferError error, const std::string& statusLine,
                         const std::vector<std::string>& headerLines, std::vector<unsigned char>&& body);
};

/// The REST client's connection to the controller: endpoint, request ids, pending requests.
///
/// Every request is handed to the transfer engine at once (no connection state); its handler runs
/// exactly once: on the engine's worker when the transfer ends (or, for the first request of a blocking
/// call's operation that its waiting caller performs itself, on that caller), with connection_lost when
/// stop() comes first, or before sendRequest returns when the connection is already stopped.
/// Handlers run with no lock of the connection held, so they may send new requests or stop the
/// connection (stop() on the worker does not wait for it).
///
/// Must be owned by a boost::shared_ptr.
class TeravineHttpsConnection : public TeravineHttpsEngine {
public:
    static const int C_DEFAULT_REQUEST_TIMEOUT_MS = 60000;

    /// Verifies the controller's certificate against the system CA store; https only.
    TeravineHttpsConnection();
    /// Verifies the controller's certificate against the CA certificates in `caFile`.
    explicit TeravineHttpsConnection(const std::string& caFile);
    explicit TeravineHttpsConnection(const kiro::system::util::HttpsClientOptions& options);
    /// Stops (completing pending requests with connection_lost).
    ~TeravineHttpsConnection() override;

    /// `host` as given ("https://h", "h", or "http://h" when plain HTTP is allowed); port <= 0: none.
    void setEndpoint(const std::string& host, int port);

    /// Stops the engine (never waits for a transfer) and completes every pending request with
    /// connection_lost; later requests complete at once with connection_lost.
    void stop() override;

    /// sendRequest with the default deadline of 60000 ms.
    void sendRequest(boost::shared_ptr<TeravineHttpsRequest> request, HttpsResponseHandler handler,
                     bool followLocation);
    /// Gives the request the next id and hands it to the engine. The transfer, every redirect hop
    /// included, ends at the shorter of `timeoutMs` and the engine's transfer timeout, both counted from
    /// this call (also for a request that waits for start()). Throws std::bad_alloc when memory runs out
    /// before the request is handed over; the request is then dropped and `handler` never runs.
    void sendRequest(boost::shared_ptr<TeravineHttpsRequest> request, int timeoutMs,
                     HttpsResponseHandler handler, bool followLocation);

    std::size_t pendingCount() const;
    /// The URL a request of `path` goes to: host, ":" and the port when it is > 0, then the path.
    std::string urlFor(const std::string& path) const;

    /// From the handler policy, on the thread that performed the transfer. A 404 reply is logged as a
    /// warning naming the request's method and path.
    void onResponseReceived(int requestId, kiro::system::util::HttpsTransferError error,
                            const std::string& statusLine, const std::vector<std::string>& headerLines,
                            std::vector<unsigned char>&& body);

    /// Header lines -> header map: the name before the first ':', the value after it with one leading
    /// blank removed; a later line of the same name wins; a line without ':' is name and value.
    static HttpHeaders parseHeaderLines(const std::vector<std::string>& headerLines);

private:
    typedef boost::chrono::steady_clock Clock;

    struct HttpsRequestContext {
        int id = 0;
        boost::shared_ptr<TeravineHttpsRequest> request;
        boost::shared_ptr<TeravineHttpsResponse> response;
        Clock::time_point start;
        Clock::time_point deadline;
        HttpsResponseHandler handler;
    };
    typedef boost::unordered_map<int, HttpsRequestContext> PendingMap;

    void init_();
    std::string url_(const std::string& path) const;  // under mutex_
    bool enqueueRequest_(HttpsRequestContext& context, bool followLocation);
    bool writeRequest_(const HttpsRequestContext& context, bool followLocation);
    void failAllRequests_(const boost::system::error_code& ec);
    static void invokeHandler_(const HttpsResponseHandler& handler, const boost::system::error_code& ec,
                               const TeravineHttpsRequest& request, const TeravineHttpsResponse& response);

    mutable boost::mutex mutex_;
    int nextRequestId_;
    PendingMap pending_;
    std::string host_;
    int port_;
    bool stopped_;
};

}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
