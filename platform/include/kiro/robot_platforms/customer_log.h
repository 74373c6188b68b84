#pragma once

// The controller's customer log (its log for the robot's operator), pulled incrementally by sequence
// number. CustomerLogReceiver::create(platform) gives a receiver over a connected core platform;
// initialize() once, then receive() repeatedly: each call returns the records after the last one
// received, tagged with the log source "zt.log.customer".
//
// Every call sends one or two requests ("customer_log" with "log_data/status" or "log_data/read") and
// blocks the calling thread for up to 30000 ms per request. Throws: std::runtime_error with the
// controller's message for an error reply ({"result":"error"} with a string code and message);
// ParseInvalidException for a malformed envelope (not an object, no string "result", a "result" other
// than "success" or "error", an error without a string code and message); for a success whose
// "response" payload has the wrong form, std::runtime_error (a member of the wrong JSON type) or
// boost::bad_lexical_cast, a std::bad_cast (a sequence number whose text is no decimal 64-bit integer);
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
/// @ingroup api_diagnosis
enum CustomerLogResultCode : int {
    CustomerLogResultUnknown = -1,  ///< "Unknown"
    CustomerLogResultOk = 0,        ///< "Ok"
    CustomerLogResultFailed = 1,    ///< "Failed"
    /// "ServiceNotFound": the controller runs no customer-log service
    CustomerLogResultServiceNotFound = 2,
    CustomerLogResultServiceStopping = 3,  ///< "ServiceStopping": the service is shutting down
    /// "CommandNotFound": the service does not know the command
    CustomerLogResultCommandNotFound = 4
};

/// Status of the controller's customer-log service.
/// @ingroup api_diagnosis
struct CustomerLogServerStatus {
    std::string serviceUuid;                 ///< changes when the controller's log service restarts
    std::int64_t latestSeqNum = -1;          ///< newest record's number
    kiro::message::SeqNumRange seqNumRange;  ///< records the server still holds
};

/// A read of customer-log records by sequence number.
/// @ingroup api_diagnosis
struct CustomerLogReadRequest {
    std::int64_t startSeqNum = -1;  ///< First record to read; -1: from the oldest record held.
    int maxCntToRead = 0;           ///< Most records to return (> 0).
};

/// Reply to a status request: the server's status.
/// @ingroup api_diagnosis
struct CustomerLogStatusResponse {
    CustomerLogServerStatus serverStatus;    ///< The server's status at the time of the reply.
    kiro::message::SeqNumRange seqNumRange;  ///< range of the records returned
};

/// Reply to a read: the server's status and the records read.
/// @ingroup api_diagnosis
struct CustomerLogReadResponse : CustomerLogStatusResponse {
    /// The records, oldest first.
    std::vector<boost::shared_ptr<kiro::system::util::LogData> > logs;
};

/// The same reply with read-only records.
/// @ingroup api_diagnosis
struct CustomerLogConstReadResponse : CustomerLogStatusResponse {
    /// The records, oldest first.
    std::vector<boost::shared_ptr<const kiro::system::util::LogData> > logs;
};

/// Where a receiver stands: store it to resume after a restart of the application.
/// @ingroup api_diagnosis
struct CustomerLogReceiverStatus {
    /// Uuid of the log service the cursor belongs to; empty before the first receive.
    std::string serviceUuid;
    std::int64_t lastReceivedSeqNum = -1;  ///< Number of the last record received; -1 for none.
};

/// Pulls the controller's customer log incrementally: initialize() once, then receive() repeatedly;
/// each call returns the records after the last one received. Every call but create, the cursor
/// accessors and setNextStartSeqNum sends one or two requests and blocks up to 30000 ms per request.
/// @threadsafety Not thread-safe; one thread at a time per receiver, never the client's IO thread.
/// @ingroup api_diagnosis
class CustomerLogReceiver {
public:
    /// A receiver over a connected core platform; an empty pointer for an empty handle. Throws
    /// std::invalid_argument for a platform of another kind. Sends nothing.
    /// @param platform A core platform made by TeravineCorePlatform::connect.
    /// @return The receiver, or an empty pointer for an empty handle.
    /// @throws std::invalid_argument when the platform is of another kind.
    /// @blocks No.
    static boost::shared_ptr<CustomerLogReceiver> create(const kiro::core::RobotPlatform& platform);

    /// A receiver over a provider (create() is the usual way). Not initialised.
    /// @param provider The provider of the platform's customer-log commands.
    explicit CustomerLogReceiver(boost::shared_ptr<TeravineCustomerLogProvider> provider);

    /// Once, before receive (a second call throws std::logic_error). Asks the server for its status;
    /// a non-zero result code is returned and the receiver stays uninitialised. With 0: when
    /// lastStatus names the server's current service, receiving resumes after its
    /// lastReceivedSeqNum; otherwise from the start of the server's log.
    /// @param lastStatus A cursor stored earlier (getLastReceivedStatus), or a default one to start afresh.
    /// @return The result code (a CustomerLogResultCode); 0 on success.
    /// @throws std::logic_error when called a second time.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws std::runtime_error with the controller's message for an error reply.
    /// @throws kiro::robot_platforms::ParseInvalidException for a reply whose envelope is malformed.
    /// @throws std::runtime_error or boost::bad_lexical_cast (a std::bad_cast) for a success reply whose
    ///     payload has the wrong form (see the file's comment).
    /// @blocks Up to 30000 ms (one request).
    int initialize(const CustomerLogReceiverStatus& lastStatus);
    /// The server's status; allowed at any time.
    /// @param[out] out Receives the status (on result 0).
    /// @return The result code (a CustomerLogResultCode); 0 on success.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws std::runtime_error with the controller's message for an error reply.
    /// @throws kiro::robot_platforms::ParseInvalidException for a reply whose envelope is malformed.
    /// @throws std::runtime_error or boost::bad_lexical_cast (a std::bad_cast) for a success reply whose
    ///     payload has the wrong form (see the file's comment).
    /// @blocks Up to 30000 ms (one request).
    int getServerStatus(CustomerLogServerStatus& out);
    /// Reads up to maxCntToRead records after the last one received (or from the one-shot start set
    /// with setNextStartSeqNum) into destRes and returns the result code. When the controller's log
    /// service has restarted (a new service uuid, or its numbers started again below the last one
    /// received), receiving starts again from the beginning of the new log in the same call. A reply
    /// of the same service ending before the last record received leaves the cursor where it was
    /// (logged as a warning). Neither check applies to a read from a one-shot start. Throws
    /// std::logic_error before initialize.
    /// @param[out] destRes Receives the server status and the records, oldest first.
    /// @param maxCntToRead Most records to read (> 0).
    /// @return The result code (a CustomerLogResultCode); 0 on success.
    /// @throws std::logic_error before initialize.
    /// @throws kiro::robot_platforms::ConnectionTimeOutException when no reply came within 30000 ms.
    /// @throws std::runtime_error with the controller's message for an error reply.
    /// @throws kiro::robot_platforms::ParseInvalidException for a reply whose envelope is malformed.
    /// @throws std::runtime_error or boost::bad_lexical_cast (a std::bad_cast) for a success reply whose
    ///     payload has the wrong form (see the file's comment).
    /// @blocks Up to 30000 ms per request (two after a restart of the log service).
    int receive(CustomerLogReadResponse& destRes, int maxCntToRead);
    /// Makes the next receive() read from `seqNum` (once), whatever the cursor says.
    /// @param seqNum Number of the first record to read.
    void setNextStartSeqNum(std::int64_t seqNum);
    /// Drops a start set with setNextStartSeqNum.
    void clearNextStartSeqNum();

    /// @return True after a successful initialize().
    bool isInitialized() const { return isInitialized_; }
    /// The cursor, for storing it.
    /// @return The service uuid and the number of the last record received.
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
