#pragma once

#include <string>
#include <utility>

#include <json/value.h>

#include "kiro/system/serialization/deferred_byte_strings.h"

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

    /// The byte arrays whose placeholders stand in `args` (see DeferredByteStrings): written straight
    /// into the frame. Their bytes are the caller's, read only while the request is being sent.
    kiro::system::serialization::DeferredByteStrings& deferred() { return deferred_; }
    const kiro::system::serialization::DeferredByteStrings& deferred() const { return deferred_; }
    void setDeferred(kiro::system::serialization::DeferredByteStrings deferred) {
        deferred_ = std::move(deferred);
    }

private:
    std::string command_;
    Json::Value args_;
    kiro::system::serialization::DeferredByteStrings deferred_;
};

}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
