/*
 * Sends requests to the platform's HTTPS interface through one TeravineHttpsConnection, which each
 * client creates for itself and stops when it is destroyed. Every request goes out under the
 * "/teravine/" path prefix with a fixed Accept header and the shared request timeout. A JSON body
 * is written compactly, or left out when it is empty. A serializable body is first written to
 * bytes and refused if that write fails. The reply is handed to onResponse together with the
 * caller's callback. The file also builds artifact paths from a usage and escapes free-form words
 * into path segments.
 */
#include "kiro/robot_platforms/detail/https/teravine_https_client.h"

#include <algorithm>
#include <stdexcept>

#include <boost/make_shared.hpp>

#include "kiro/robot_platforms/detail/https/teravine_https_connection.h"
#include "kiro/robot_platforms/detail/teravine_blocking_call.h"
#include "kiro/system/io/i_serializable.h"
#include "kiro/system/serialization/buffer_stream_adaptor.h"
#include "kiro/system/serialization/json_helper.h"
#include "kiro/system/util/https_client.h"

namespace kiro {
namespace robot_platforms {
namespace detail {

namespace {

const char* const kPathPrefix = "/teravine/";
const char* const kAcceptHeader = "Accept";
const char* const kAcceptValue = "application/vnd.norvik.cloud.version+json";

bool isUnreservedByte(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

}  // namespace

// Each constructor creates its own connection: with defaults, with a CA file, or with explicit
// options.
TeravineHttpsClient::TeravineHttpsClient() : connection_(boost::make_shared<TeravineHttpsConnection>()) {}

TeravineHttpsClient::TeravineHttpsClient(const std::string& caFile)
    : connection_(boost::make_shared<TeravineHttpsConnection>(caFile)) {}

TeravineHttpsClient::TeravineHttpsClient(const kiro::system::util::HttpsClientOptions& options)
    : connection_(boost::make_shared<TeravineHttpsConnection>(options)) {}

// The connection is stopped on destruction even when disconnect was never called.
TeravineHttpsClient::~TeravineHttpsClient() {
    connection_->stop();
}

void TeravineHttpsClient::connect(const std::string& host, int port) {
    connection_->setEndpoint(host, port);
    connection_->start();
}

void TeravineHttpsClient::disconnect() {
    connection_->stop();
}

// The function-pointer variable picks the ErrorCallback overload of onResponse, because
// boost::bind cannot choose between overloads by itself.
void TeravineHttpsClient::request(const std::string& method, const std::string& path, const Json::Value& body,
                                  ErrorCallback callback) {
    void (*complete)(ErrorCallback, const boost::system::error_code&, const TeravineHttpsRequest&,
                     const TeravineHttpsResponse&) = &TeravineHttpsClient::onResponse;
    send_(method, path, body,
          boost::bind(complete, callback, boost::placeholders::_1, boost::placeholders::_2,
                      boost::placeholders::_3));
}

// The callback fires synchronously, with invalid_arguments and false, when writeTo returns false
// or throws. In that case no request is created.
void TeravineHttpsClient::request(const std::string& method, const std::string& path,
                                  kiro::system::io::ISerializable& body, Callback<bool> callback) {
    std::vector<unsigned char> bytes;
    kiro::system::serialization::BufferStreamAdaptor adaptor(bytes);
    bool written = false;
    try {
        written = body.writeTo(adaptor);
    } catch (const std::exception&) {
        written = false;
    }
    // A body that cannot be written whole (e.g. a map of another class than its package's type) would
    // upload a truncated map: refuse it before anything is sent.
    if (!written) {
        callback(teravine::make_teravine_error(teravine::invalid_arguments), false);
        return;
    }
    void (*complete)(Callback<bool>, const boost::system::error_code&, const TeravineHttpsRequest&,
                     const TeravineHttpsResponse&) = &TeravineHttpsClient::onResponse<bool>;
    sendBytes_(method, path, bytes,
               boost::bind(complete, callback, boost::placeholders::_1, boost::placeholders::_2,
                           boost::placeholders::_3));
}

void TeravineHttpsClient::send_(const std::string& method, const std::string& path, const Json::Value& body,
                                const HttpsResponseHandler& handler) {
    namespace json = kiro::system::serialization::json;
    std::vector<unsigned char> bytes;
    // Null, [] and {} mean "no arguments" and are not sent; any scalar is (also 0, false and "").
    if (!json::isEmpty(body)) {
        const std::string text = json::writeCompact(body);
        bytes.assign(text.begin(), text.end());
    }
    sendBytes_(method, path, bytes, handler);
}

// The full path is the prefix followed by the caller's path; for example, "artifactprovider/walls"
// becomes "/teravine/artifactprovider/walls".
void TeravineHttpsClient::sendBytes_(const std::string& method, const std::string& path,
                                     const std::vector<unsigned char>& body,
                                     const HttpsResponseHandler& handler) {
    boost::shared_ptr<TeravineHttpsRequest> request =
        boost::make_shared<TeravineHttpsRequest>(method, std::string(kPathPrefix) + path);
    HttpHeaders headers;
    headers[kAcceptHeader] = HttpHeaderValue(std::string(kAcceptValue));
    request->setHeaders(headers);
    request->setBody(body);
    // The transfer ends when the caller's wait does, at the latest.
    connection_->sendRequest(request, kTeravineRequestTimeoutMs, handler, true);
}

// The usage's numeric value indexes kWords, and any value outside 0 to 3 throws before a path
// exists. For example, base "artifactprovider/", usage 1 and plural give
// "artifactprovider/tracks".
std::string TeravineHttpsClient::artifactPath_(const std::string& base,
                                               kiro::features::artifact_provider::ArtifactUsage usage,
                                               bool plural) {
    static const char* const kWords[] = {"wall", "track", "schedule", "maintenance"};
    const int index = static_cast<int>(usage);
    if (index < 0 || index > 3) throw std::invalid_argument("usage");
    std::string path = base + kWords[index];
    if (plural) path += "s";
    return path;
}

// The words are split on '/' and the slashes are kept. Every byte outside the unreserved set is
// percent-encoded with uppercase hex; for example, "a b/c" becomes "a%20b/c". The loop ends after
// the segment that reaches the end of the string, so a trailing '/' yields a trailing empty
// segment.
std::string TeravineHttpsClient::escapePathWords(const std::string& words) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(words.size());
    std::size_t begin = 0;
    for (;;) {
        const std::size_t end = std::min(words.find('/', begin), words.size());
        const std::string segment = words.substr(begin, end - begin);
        // No segment may step out of the operation's prefix. An empty one goes out as it is: an empty
        // topic addresses "sensor/data/" itself.
        if (segment == "." || segment == "..") {
            throw std::invalid_argument("path word has a \".\" or \"..\" segment");
        }
        for (const char ch : segment) {
            const unsigned char c = static_cast<unsigned char>(ch);
            if (isUnreservedByte(c)) {
                escaped += ch;
            } else {
                escaped += '%';
                escaped += kHex[c >> 4];
                escaped += kHex[c & 0x0F];
            }
        }
        if (end == words.size()) return escaped;
        escaped += '/';
        begin = end + 1;
    }
}

// The combined system resource record has no REST form; its parts have requests of their own.
void TeravineHttpsClient::getSystemResource(
    Callback<kiro::robot_platforms::detail::objects::SystemResourceInfo> callback) {
    // Fails at once, on the caller's thread, with unsupported_command and a default-constructed
    // record; no request is sent.
    callback(teravine::make_teravine_error(teravine::unsupported_command),
             kiro::robot_platforms::detail::objects::SystemResourceInfo());
}

}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
