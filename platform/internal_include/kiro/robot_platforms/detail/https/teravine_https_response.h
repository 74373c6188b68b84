#pragma once

#include <string>
#include <utility>
#include <vector>

#include "kiro/robot_platforms/detail/https/teravine_https_request.h"

namespace kiro {
namespace robot_platforms {
namespace detail {

/// One REST reply as the connection received it. Held by boost::shared_ptr.
class TeravineHttpsResponse {
public:
    TeravineHttpsResponse() {}

    /// The first line of the reply's last header block without its line end ("HTTP/1.1 200 OK");
    /// empty when the transfer produced no reply.
    const std::string& statusLine() const { return statusLine_; }
    void setStatusLine(const std::string& line) { statusLine_ = line; }

    /// Every header of every block; a later line of the same name overwrote an earlier one. All text.
    const HttpHeaders& headers() const { return headers_; }
    void setHeaders(const HttpHeaders& headers) { headers_ = headers; }
    void setHeaders(HttpHeaders&& headers) { headers_ = std::move(headers); }

    const std::vector<unsigned char>& body() const { return body_; }
    void setBody(const std::vector<unsigned char>& body) { body_ = body; }
    void setBody(std::vector<unsigned char>&& body) { body_ = std::move(body); }

private:
    std::string statusLine_;
    HttpHeaders headers_;
    std::vector<unsigned char> body_;
};

}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
