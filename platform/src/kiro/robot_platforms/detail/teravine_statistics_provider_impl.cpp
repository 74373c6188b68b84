#include "kiro/robot_platforms/detail/teravine_statistics_provider_impl.h"

#include <limits>
#include <stdexcept>

#include <boost/bind/bind.hpp>

#include "kiro/robot_platforms/detail/teravine_blocking_call.h"
#include "kiro/system/serialization/json_helper.h"

namespace kiro {
namespace robot_platforms {
namespace detail {

namespace {

namespace json = kiro::system::serialization::json;

Json::Value readStatistic(const boost::shared_ptr<TeravineAsyncClient>& client, int option) {
    return teravineBlockingCall<Json::Value>(
        kTeravineRequestTimeoutMs,
        boost::bind(&TeravineAsyncClient::getStatistics, client,
                    static_cast<kiro::features::statistics_provider::StatisticsOption>(option),
                    boost::placeholders::_1));
}

// The integer read with the range texts this feature has always reported; the JSON layer's own texts
// differ, and today's library also holds integers beyond 32 bits that the older one read as reals.
int statisticAsInt(const Json::Value& value) {
    switch (value.type()) {
        case Json::intValue:
        case Json::uintValue:
            if (!value.isInt()) throw std::runtime_error("integer out of signed integer range");
            break;
        case Json::realValue: {
            const double v = value.asDouble();
            if (!(v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()))
                throw std::runtime_error("Real out of signed integer range");
            break;
        }
        default:
            break;
    }
    return json::asInt(value);
}

}  // namespace

TeravineStatisticsProviderImpl::TeravineStatisticsProviderImpl(boost::shared_ptr<TeravineAsyncClient> client)
    : client_(client) {}

TeravineStatisticsProviderImpl::~TeravineStatisticsProviderImpl() {}

bool TeravineStatisticsProviderImpl::isAvailable() {
    return true;
}

bool TeravineStatisticsProviderImpl::isEnabled() {
    return true;
}

// The JSON layer's number rules decide: callers rely on null reading 0, true 1 and reals truncating.
int TeravineStatisticsProviderImpl::getStatistic0() {
    return statisticAsInt(readStatistic(client_, 0));
}

double TeravineStatisticsProviderImpl::getStatistic1() {
    return json::asDouble(readStatistic(client_, 1));
}

double TeravineStatisticsProviderImpl::getStatistic2() {
    return json::asDouble(readStatistic(client_, 2));
}

int TeravineStatisticsProviderImpl::getStatistic3() {
    return statisticAsInt(readStatistic(client_, 3));
}

}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
