// Feeds arbitrary controller bytes to the TCP connection's receive path: framing at "\r\n\r\n" with a
// small message bound, JSON parsing, reply matching, status derivation and the typed completions.
// The first byte chooses the read sizes; the frames must be those of one pass over the whole stream.
// Nothing may crash, throw out of the receive path, hang or allocate far beyond the bound.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "kiro/robot_platforms/detail/tcp/teravine_tcp_client.h"
#include "kiro/robot_platforms/detail/tcp/teravine_tcp_connection.h"
#include "kiro/robot_platforms/detail/tcp/teravine_tcp_frame_splitter.h"
#include "kiro/system/serialization/json_helper.h"

namespace {

namespace detail = kiro::robot_platforms::detail;
namespace json = kiro::system::serialization::json;

void completeTyped(const Json::Value& result) {
    detail::TeravineTcpResponse response;
    response.setResult(result);
    const detail::TeravineTcpRequest request("fuzz");
    const boost::system::error_code ok;
    detail::TeravineTcpClient::onResponse<bool>([](const boost::system::error_code&, const bool&) {}, ok,
                                                request, response);
    detail::TeravineTcpClient::onResponse<int>([](const boost::system::error_code&, const int&) {}, ok,
                                               request, response);
    std::string read;
    detail::TeravineTcpClient::onResponse<std::string>(
        [&read](const boost::system::error_code&, const std::string& v) { read = v; }, ok, request, response);
    // A string result held as text (as a long one is taken out of its frame) reads the same.
    if (!result.isString()) return;
    detail::TeravineTcpResponse asText;
    asText.setTextResult(result.asString());
    detail::TeravineTcpClient::onResponse<std::string>(
        [&read](const boost::system::error_code& ec, const std::string& v) {
            if (ec || v != read) std::abort();
        },
        ok, request, asText);
}

// The splitter fed in pieces must cut exactly what one naive pass over the whole stream cuts, and keep
// the rest buffered.
void checkFramesAgainstOnePass(const char* bytes, std::size_t length, std::size_t readSize) {
    std::vector<std::string> expected;
    std::size_t start = 0;
    for (std::size_t i = 0; i + 4 <= length;) {
        if (std::memcmp(bytes + i, "\r\n\r\n", 4) == 0) {
            expected.emplace_back(bytes + start, i - start);
            i += 4;
            start = i;
        } else {
            ++i;
        }
    }
    std::vector<std::string> got;
    detail::TeravineTcpFrameSplitter splitter(length + 1);
    for (std::size_t pos = 0; pos < length; pos += readSize) {
        const std::size_t n = std::min(readSize, length - pos);
        if (!splitter.append(bytes + pos, n,
                             [&got](const char* f, std::size_t k) { got.emplace_back(f, k); }))
            std::abort();
    }
    if (got != expected || splitter.buffered() != length - start) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::size_t readSize = 1 + data[0] % 64;
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    const std::size_t length = size - 1;

    checkFramesAgainstOnePass(bytes, length, readSize);

    // The whole receive path of a connection that never connects: replies match nothing and are dropped.
    boost::shared_ptr<detail::TeravineTcpConnection> connection =
        boost::make_shared<detail::TeravineTcpConnection>();
    connection->setMaxMessageSize(4096);
    for (std::size_t pos = 0; pos < length; pos += readSize) {
        const std::size_t n = std::min(readSize, length - pos);
        connection->handler().onDataReceived(connection, bytes + pos, n);
    }

    // Status words and typed completions of every frame's "result".
    detail::TeravineTcpFrameSplitter splitter(4096);
    splitter.append(bytes, length, [](const char* frame, std::size_t n) {
        Json::Value message;
        if (!json::parse(frame, frame + n, message) || !message.isObject()) return;
        const Json::Value& result = message["result"];
        try {
            detail::TeravineTcpConnection::deriveStatus(result);
        } catch (const std::exception&) {
        }
        completeTyped(result);
    });
    return 0;
}
