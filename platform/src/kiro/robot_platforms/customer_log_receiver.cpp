/*
 * Pulls customer-log records from a TeravineCustomerLogProvider and keeps a cursor, made of the
 * service uuid and the last received sequence number, so each receive continues where the previous
 * one ended. A receiver comes from the platform through create, and initialize must succeed once
 * before receive may be called. Each receive picks its start sequence number in one of three ways:
 * a one-shot explicit start, the cursor plus one, or -1. If the service restarted, receive reads
 * again from the start. It re-tags every record with the customer-log source and then advances the
 * cursor, except when the reply would move it backwards.
 */
#include "kiro/robot_platforms/customer_log.h"

#include <stdexcept>

#include <boost/make_shared.hpp>

#include "kiro/robot_platforms/detail/teravine_core_platform_impl.h"
#include "kiro/robot_platforms/teravine_customer_log_provider.h"
#include "kiro/system/util/logger.h"

namespace kiro {
namespace robot_platforms {

namespace {

kiro::system::util::Logger& logger() {
    static kiro::system::util::Logger instance("kiro.robot_platforms.CustomerLogReceiver");
    return instance;
}

// The source name that every received record is re-tagged with, in place of the one it arrived
// with.
const char* const kCustomerLogSource = "zt.log.customer";

}  // namespace

// Returns a null pointer when the platform has no implementation. Throws when the implementation
// is not a TeravineCorePlatformImpl.
boost::shared_ptr<CustomerLogReceiver> CustomerLogReceiver::create(
    const kiro::core::RobotPlatform& platform) {
    if (!platform.hasImpl()) return boost::shared_ptr<CustomerLogReceiver>();
    const boost::shared_ptr<detail::TeravineCorePlatformImpl> corePltfmImpl =
        boost::dynamic_pointer_cast<detail::TeravineCorePlatformImpl>(platform.getImpl());
    if (!corePltfmImpl) throw std::invalid_argument("corePltfmImpl: not a core platform");
    return corePltfmImpl->createCustomerLogReceiver();
}

CustomerLogReceiver::CustomerLogReceiver(boost::shared_ptr<TeravineCustomerLogProvider> provider)
    : customerLogProvider_(provider), isInitialized_(false) {
    if (!customerLogProvider_) throw std::invalid_argument("customerLogProvider_");
}

// Restores lastStatus only when it names the uuid of the service now running; otherwise the cursor
// stays empty and the first receive starts from -1. A failed status query returns its code and
// leaves the receiver uninitialized, so initialize may be called again.
int CustomerLogReceiver::initialize(const CustomerLogReceiverStatus& lastStatus) {
    if (isInitialized_) throw std::logic_error("!isInitialized_");
    CustomerLogServerStatus server;
    const int rc = customerLogProvider_->getStatus(server);
    if (rc != 0) return rc;
    if (!lastStatus.serviceUuid.empty() && lastStatus.serviceUuid == server.serviceUuid) {
        lastRecvStatus_ = lastStatus;
    }
    isInitialized_ = true;
    return 0;
}

int CustomerLogReceiver::getServerStatus(CustomerLogServerStatus& out) {
    return customerLogProvider_->getStatus(out);
}

// Applies only to the next receive, which consumes the value. For that one call, restart detection
// and the backwards-cursor guard are also skipped.
void CustomerLogReceiver::setNextStartSeqNum(std::int64_t seqNum) {
    nextStartSeqNum_ = seqNum;
}

void CustomerLogReceiver::clearNextStartSeqNum() {
    nextStartSeqNum_ = boost::none;
}

// Returns false while there is no valid cursor, or when the reply carries no uuid. Otherwise it
// reports a restart when the uuid changed, or when the same service's latest number fell below the
// cursor; for example, last received 500 and latest 120.
bool CustomerLogReceiver::serverRestarted_(const CustomerLogReadResponse& reply) const {
    if (!kiro::message::isValidMessageSeqNum(lastRecvStatus_.lastReceivedSeqNum)) return false;
    const CustomerLogServerStatus& server = reply.serverStatus;
    if (server.serviceUuid.empty()) return false;  // a reply that says nothing about the service
    if (server.serviceUuid != lastRecvStatus_.serviceUuid) return true;
    // Same service, but its numbers are now below what was already received: they started again.
    return server.latestSeqNum < lastRecvStatus_.lastReceivedSeqNum;
}

int CustomerLogReceiver::receive(CustomerLogReadResponse& destRes, int maxCntToRead) {
    if (!isInitialized_) throw std::logic_error("isInitialized_");
    // -1 is used when there is neither an explicit start nor a valid cursor. It is the same start
    // that the restart path passes to read from the beginning of the log.
    std::int64_t start = -1;
    const bool explicitStart = static_cast<bool>(nextStartSeqNum_);
    if (nextStartSeqNum_) {
        start = *nextStartSeqNum_;
        nextStartSeqNum_ = boost::none;
    } else if (kiro::message::isValidMessageSeqNum(lastRecvStatus_.lastReceivedSeqNum)) {
        // For example, a cursor at 41 gives start 42.
        start = lastRecvStatus_.lastReceivedSeqNum + 1;
    }

    int rc = customerLogProvider_->read(start, destRes, maxCntToRead);
    if (!explicitStart && serverRestarted_(destRes)) {
        // The controller's log started again: the records after our old cursor are not the ones we
        // missed. Start over from the beginning of the new log.
        logger().warn("customer log service restarted (%s -> %s), reading from its start",
                      lastRecvStatus_.serviceUuid.c_str(), destRes.serverStatus.serviceUuid.c_str());
        lastRecvStatus_ = CustomerLogReceiverStatus();
        destRes = CustomerLogReadResponse();
        // The return code of this second read replaces the first one, and the cursor was reset
        // above, so the update below takes the new service's uuid.
        rc = customerLogProvider_->read(-1, destRes, maxCntToRead);
    }

    // Each record is rebuilt with the customer-log source and its own level and body, then
    // assigned through the shared pointer. Anyone else holding a pointer to that record sees the
    // new tag. Null entries are left as they are.
    for (const auto& record : destRes.logs) {
        if (record) {
            kiro::system::util::LogData tagged(kCustomerLogSource, record->getLogLevel());
            if (record->isJsonLog()) {
                tagged.setJsonLog(*record->getJsonOfLog());
            } else {
                tagged.setStringLog(record->getStringOfLog());
            }
            *record = tagged;
        }
    }

    // The cursor moves only when the reply's range ends at a valid sequence number, so an empty
    // reply leaves it unchanged.
    const std::int64_t last = destRes.seqNumRange.last;
    if (kiro::message::isValidMessageSeqNum(last)) {
        const bool sameService = destRes.serverStatus.serviceUuid == lastRecvStatus_.serviceUuid;
        // For example, with the cursor at 500 on the same service, a reply ending at 480 keeps the
        // cursor at 500. A different uuid, or an explicit start, always moves it.
        if (!explicitStart && sameService && last <= lastRecvStatus_.lastReceivedSeqNum) {
            // A reply that would move the cursor backwards: keep the cursor, report it.
            logger().warn("customer log reply ends at %lld, before the last received %lld; ignored",
                          static_cast<long long>(last),
                          static_cast<long long>(lastRecvStatus_.lastReceivedSeqNum));
        } else {
            lastRecvStatus_.serviceUuid = destRes.serverStatus.serviceUuid;
            lastRecvStatus_.lastReceivedSeqNum = last;
        }
    }
    return rc;
}

}  // namespace robot_platforms
}  // namespace kiro
