#pragma once

#include <cstdint>

#include <json/value.h>

namespace kiro {
namespace robot_platforms {
namespace detail {

/// One controller reply: the id of the request it answers and its "result" value.
/// Held by boost::shared_ptr.
class TeravineTcpResponse {
public:
    TeravineTcpResponse() = default;

    std::uint32_t requestId() const { return requestId_; }
    void setRequestId(std::uint32_t id) { requestId_ = id; }
    Json::Value& result() { return result_; }
    const Json::Value& result() const { return result_; }
    void setResult(const Json::Value& result) { result_ = result; }
    /// Takes the value over without copying it (a large reply is not held twice).
    void setResult(Json::Value&& result) { result_.swap(result); }

private:
    std::uint32_t requestId_ = 0;
    Json::Value result_;
};

}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
