#pragma once

#include <boost/shared_ptr.hpp>

#include "kiro/features/detail/statistics_provider_impl.h"
#include "kiro/robot_platforms/detail/teravine_async_client.h"

namespace kiro {
namespace robot_platforms {
namespace detail {

/// The statistics provider over the controller client: getStatisticN asks for the statistic with option
/// N ("getstatistics") and reads the reply's number as an int (0 and 3) or a double (1 and 2).
///
/// Each read makes one request and blocks the calling thread up to 30000 ms for the reply
/// (ConnectionTimeOutException after that; an error reply throws what TeravineErrorHandler maps it to).
/// A reply that is no number follows the SDK JSON layer's conversion rules: null reads 0, true 1, a real is
/// truncated for the int reads; a string, array or object, or a number outside the int range for the int
/// reads, throws std::runtime_error (not an SDK exception).
///
/// Holds only the client; calls from several threads are independent. Must not be called on the
/// client's IO thread (inside a completion): the reply could never arrive.
class TeravineStatisticsProviderImpl : public kiro::features::detail::StatisticsProviderImpl {
public:
    explicit TeravineStatisticsProviderImpl(boost::shared_ptr<TeravineAsyncClient> client);
    ~TeravineStatisticsProviderImpl() override;

    /// True, without a request.
    bool isAvailable() override;
    /// True, without a request.
    bool isEnabled() override;

    int getStatistic0() override;
    double getStatistic1() override;
    double getStatistic2() override;
    int getStatistic3() override;

private:
    boost::shared_ptr<TeravineAsyncClient> client_;
};

}  // namespace detail
}  // namespace robot_platforms
}  // namespace kiro
