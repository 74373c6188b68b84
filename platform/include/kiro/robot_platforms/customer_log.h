#pragma once

// The controller's customer log (its log for the robot's operator), pulled incrementally by sequence
// number. CustomerLogReceiver::create(platform) gives a receiver over a connected core platform;
// initialize() once, then receive() repeatedly: each call returns the records after the last one
// received, tagged with the log source "zt.log.customer".
//
// Every call sends one or two requests ("customer_log" with "log_data/status" or "log_data/read") and
// blocks the calling thread for up to 30000 ms per request. Throws: std::runtime_error with the
// controller's message for an error reply, ParseInvalidException for a malformed reply,
// ConnectionTimeOutException and the transport's exceptions (kiro/robot_platforms/exceptions.h). A
// receiver is used by one thread at a time; never from the client's IO thread.

#include <cstdint>
#include <string>
#include <vector>

#include <boost/optional.hpp>
#include <boost/shared_ptr.hpp>

#include "kiro/core/robot_platform.h"
#include "kiro/message/message.h"
#include "kiro/system/util/log_data.h"

namespace kiro {
namespace robot_platforms {

class TeravineCustomerLogProvider;

/// Result code of a customer-log command; travels as its name.
enum CustomerLogResultCode : int {
    CustomerLogResultUnknown = -1,  ///< "Unknown"
    CustomerLogResultOk = 0,        ///< "Ok"
    CustomerLogResultFailed = 1,    ///< "Failed"
    CustomerLogResultServiceNotFound = 2,
    CustomerLogResultServiceStopping = 3,
    CustomerLogResultCommandNotFound = 4
};

struct CustomerLogServerStatus {
    std::string serviceUuid;                 ///< changes when the controller's log service restarts
    std::int64_t latestSeqNum = -1;          ///< newest record's number
    kiro::message::SeqNumRange seqNumRange;  ///< records the server still holds
};

struct CustomerLogReadRequest {
    std::int64_t startSeqNum = -1;
    int maxCntToRead = 0;
};

struct CustomerLogStatusResponse {
    CustomerLogServerStatus serverStatus;
    kiro::message::SeqNumRange seqNumRange;  ///< range of the records returned
};

struct CustomerLogReadResponse : CustomerLogStatusResponse {
    std::vector<boost::shared_ptr<kiro::system::util::LogData> > logs;
};

/// The same reply with read-only records.
struct CustomerLogConstReadResponse : CustomerLogStatusResponse {
    std::vector<boost::shared_ptr<const kiro::system::util::LogData> > logs;
};

/// Where a receiver stands: store it to resume after a restart of the application.
struct CustomerLogReceiverStatus {
    std::string serviceUuid;
    std::int64_t lastReceivedSeqNum = -1;
};

class CustomerLogReceiver {
public:
    /// A receiver over a connected core platform; an empty pointer for an empty handle. Throws
    /// std::invalid_argument for a platform of another kind. Sends nothing.
    static boost::shared_ptr<CustomerLogReceiver> create(const kiro::core::RobotPlatform& platform);

    explicit CustomerLogReceiver(boost::shared_ptr<TeravineCustomerLogProvider> provider);

    /// Once, before receive (a second call throws std::logic_error). Asks the server for its status;
    /// a non-zero result code is returned and the receiver stays uninitialised. With 0: when
    /// lastStatus names the server's current service, receiving resumes after its
    /// lastReceivedSeqNum; otherwise from the start of the server's log.
    int initialize(const CustomerLogReceiverStatus& lastStatus);
    /// The server's status; allowed at any time.
    int getServerStatus(CustomerLogServerStatus& out);
    /// Reads up to maxCntToRead records after the last one received (or from the one-shot start set
    /// with setNextStartSeqNum) into destRes and returns the result code. When the controller's log
    /// service has restarted (a new service uuid, or its numbers started again below the last one
    /// received), receiving starts again from the beginning of the new log in the same call. A reply
    /// of the same service ending before the last record received leaves the cursor where it was
    /// (logged as a warning). Neither check applies to a read from a one-shot start. Throws
    /// std::logic_error before initialize.
    int receive(CustomerLogReadResponse& destRes, int maxCntToRead);
    void setNextStartSeqNum(std::int64_t seqNum);
    void clearNextStartSeqNum();

    bool isInitialized() const { return isInitialized_; }
    /// The cursor, for storing it.
    CustomerLogReceiverStatus getLastReceivedStatus() const { return lastRecvStatus_; }

private:
    bool serverRestarted_(const CustomerLogReadResponse& reply) const;

    boost::shared_ptr<TeravineCustomerLogProvider> customerLogProvider_;
    bool isInitialized_;
    CustomerLogReceiverStatus lastRecvStatus_;
    boost::optional<std::int64_t> nextStartSeqNum_;
};

}  // namespace robot_platforms
}  // namespace kiro
