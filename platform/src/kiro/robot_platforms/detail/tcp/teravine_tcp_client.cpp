/*
 * Front end to a single Teravine TCP connection. It owns the connection's lifetime, and connect,
 * disconnect and the size limit pass straight through to it. Each request becomes a request
 * object, sent together with a handler that has the caller's callback bound in. Replies reach the
 * caller through onResponse, which either forwards only the error code or, for bool results, reads
 * the reply body first.
 */
#include "kiro/robot_platforms/detail/tcp/teravine_tcp_client.h"

#include "kiro/system/serialization/json_helper.h"
#include "kiro/system/util/logger.h"

namespace kiro {
namespace robot_platforms {
namespace detail {

namespace {

// A function-local static, so the logger is created on first use.
kiro::system::util::Logger& logger() {
    static kiro::system::util::Logger instance("kiro.robot_platforms.detail.TeravineTcpClient");
    return instance;
}

}  // namespace

TeravineTcpClient::TeravineTcpClient() : connection_(boost::make_shared<TeravineTcpConnection>()) {}

// close comes before join, so join waits on a connection that has already been told to stop.
TeravineTcpClient::~TeravineTcpClient() {
    connection_->close();
    connection_->join();
}

void TeravineTcpClient::connect(const std::string& host, int port,
                                boost::function<void(const boost::system::error_code&)> handler) {
    connection_->connect(host, port, handler);
    connection_->start();
}

void TeravineTcpClient::disconnect() {
    connection_->disconnect();
}

void TeravineTcpClient::setMaxMessageSize(std::size_t bytes) {
    connection_->setMaxMessageSize(bytes);
}

void TeravineTcpClient::request(const std::string& command, Json::Value args, ErrorCallback callback) {
    boost::shared_ptr<TeravineTcpRequest> request = boost::make_shared<TeravineTcpRequest>(command);
    request->setArgs(std::move(args));
    // The explicit pointer type picks the non-template onResponse that takes an ErrorCallback,
    // because a template of the same name also exists.
    void (*complete)(ErrorCallback, const boost::system::error_code&, const TeravineTcpRequest&,
                     const TeravineTcpResponse&) = &TeravineTcpClient::onResponse;
    // The caller's callback is bound into the handler, which then receives the error code, the
    // request and the response.
    TcpResponseHandler handler = boost::bind(complete, std::move(callback), boost::placeholders::_1,
                                             boost::placeholders::_2, boost::placeholders::_3);
    connection_->sendRequest(std::move(request), std::move(handler));
}

void TeravineTcpClient::logRefusedSize_(const TeravineTcpRequest& request, const std::length_error& error) {
    logger().warn("The reply to \"%s\" was refused: %s", request.command().c_str(), error.what());
}

void TeravineTcpClient::onResponse(ErrorCallback callback, const boost::system::error_code& ec,
                                   const TeravineTcpRequest&, const TeravineTcpResponse&) {
    callback(ec);
}

template <>
void TeravineTcpClient::onResponse<bool>(Callback<bool> callback, const boost::system::error_code& ec,
                                         const TeravineTcpRequest&, const TeravineTcpResponse& response) {
    namespace json = kiro::system::serialization::json;
    if (ec) {
        callback(ec, false);
        return;
    }
    const Json::Value& result = response.result();
    bool value = false;
    bool readable = true;
    // A bare boolean result is taken as is. A null or object result is read through its "code"
    // member, where any non-zero integer means true: {"code": 0} gives false and {"code": 3} gives
    // true.
    if (result.isBool()) {
        value = result.asBool();
    } else if (result.isNull() || result.isObject()) {
        try {
            value = kiro::system::serialization::fromJson<int>(json::member(result, "code")) != 0;
        } catch (const std::exception&) {
            readable = false;
        }
    } else {
        readable = false;
    }
    // Unreadable replies, such as a string or array result, reach the caller as parse_invalid with
    // false, even though the transport succeeded.
    if (readable) {
        callback(ec, value);
    } else {
        callback(teravine::make_teravine_error(teravine::parse_invalid), false);
    }
}

}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
