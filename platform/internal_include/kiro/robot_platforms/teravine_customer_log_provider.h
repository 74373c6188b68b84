#pragma once

#include <cstdint>
#include <string>

#include <json/value.h>
#include <boost/shared_ptr.hpp>

#include "kiro/robot_platforms/customer_log.h"

namespace kiro {
namespace robot_platforms {

namespace detail {
class TeravineAsyncClient;
}

/// Sends the customer-log commands through the client's "customer_log" channel and converts the
/// replies. Each call blocks up to 30000 ms; throws as described in customer_log.h. No state besides
/// the client.
class TeravineCustomerLogProvider {
public:
    /// Throws std::invalid_argument for an empty client.
    explicit TeravineCustomerLogProvider(boost::shared_ptr<detail::TeravineAsyncClient> client);

    /// "log_data/status" with null arguments; `out` gets the payload (defaults when absent).
    int getStatus(CustomerLogServerStatus& out);
    /// "log_data/read" with {startSeqNum, maxCntToRead}; `destRes` gets the payload (defaults when
    /// absent).
    int read(std::int64_t startSeqNum, CustomerLogReadResponse& destRes, int maxCntToRead);

private:
    int sendCommand_(const std::string& command, const Json::Value& args, Json::Value& response);

    boost::shared_ptr<detail::TeravineAsyncClient> client_;
};

}  // namespace robot_platforms
}  // namespace kiro
