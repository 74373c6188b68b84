#pragma once

#include <string>
#include <utility>

#include <json/value.h>

namespace kiro {
namespace robot_platforms {
namespace detail {

/// One controller request: the command word and its "args" value.
/// The request id is not part of the record; the connection adds it to the text it writes.
/// Held by boost::shared_ptr; the connection never copies it.
class TeravineTcpRequest {
public:
    /// A request for `command` whose args are null until set.
    explicit TeravineTcpRequest(const std::string& command) : command_(command) {}

    const std::string& command() const { return command_; }
    Json::Value& args() { return args_; }
    const Json::Value& args() const { return args_; }
    /// Takes `args` over; pass a temporary or std::move to avoid a copy (map uploads are large).
    void setArgs(Json::Value args) { args_ = std::move(args); }

private:
    std::string command_;
    Json::Value args_;
};

}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
