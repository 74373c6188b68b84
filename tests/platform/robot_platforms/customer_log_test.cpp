// kiro:threaded
// The customer-log provider and receiver against the fake controller, which plays a customer-log
// service (a service uuid and numbered records) behind the "customer_log" command, including restarts
// of that service and of the whole controller.

#include "kiro/robot_platforms/customer_log.h"
#include "support/json_text.h"

#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <boost/make_shared.hpp>

#include "kiro/robot_platforms/customer_log_command_utils.h"
#include "kiro/robot_platforms/detail/tcp/teravine_tcp_client.h"
#include "kiro/robot_platforms/detail/teravine_blocking_call.h"
#include "kiro/robot_platforms/exceptions.h"
#include "kiro/robot_platforms/teravine_customer_log_provider.h"
#include "kiro/system/serialization/json_helper.h"
#include "kiro/system/serialization/log_diagnosis_json.h"
#include "support/fake_controller.h"

namespace {

namespace json = kiro::system::serialization::json;
namespace ser = kiro::system::serialization;
namespace rp = kiro::robot_platforms;
using kiro::robot_platforms::detail::TeravineAsyncClient;
using kiro::robot_platforms::detail::TeravineTcpClient;
using kiro::system::util::LogData;
using kiro::test::compactJson;
using kiro::test::FakeController;
using kiro::test::FakeReply;
using kiro::test::parseJson;
using kiro::test::RecordedRequest;

// A customer-log service: records numbered from 1, served with the envelope the controller uses.
class FakeLogService {
public:
    // The uuid goes into every record's text, so a test can tell from the texts alone which
    // service instance served them.
    explicit FakeLogService(const std::string& uuid) : uuid_(uuid) {}

    // Numbering continues from the current size, so after add(10) a call to add(2) appends "record
    // 11 of uuid-A" and "record 12 of uuid-A". The lock is the one answer takes for each request
    // from the fake controller.
    void add(int count) {
        std::lock_guard<std::mutex> lock(mutex_);
        for (int i = 0; i < count; ++i) {
            records_.push_back("record " + std::to_string(records_.size() + 1) + " of " + uuid_);
        }
    }
    // The service restarts: a new uuid (or the same one) and numbering from 1 again.
    void restart(const std::string& uuid) {
        std::lock_guard<std::mutex> lock(mutex_);
        uuid_ = uuid;
        records_.clear();
    }

    // Dispatches on the "command" argument. A status query gets the status payload, a read gets
    // the records from its start number, and any other command gets an error envelope. Success
    // payloads are wrapped with the Ok result code.
    FakeReply answer(const RecordedRequest& request) {
        std::lock_guard<std::mutex> lock(mutex_);
        const std::string command = request.args["command"].asString();
        Json::Value payload;
        if (command == "log_data/status") {
            payload = ser::toJson(status());
        } else if (command == "log_data/read") {
            const rp::CustomerLogReadRequest read =
                ser::fromJson<rp::CustomerLogReadRequest>(request.args["args"]);
            rp::CustomerLogReadResponse response;
            response.serverStatus = status();
            // A start of 0 or less, which includes the receiver's -1 meaning "from the beginning",
            // reads from record 1. For example, start -1 with maxCntToRead 100 over 10 records
            // gives first 1 and last min(10, 100) = 10.
            long long first = read.startSeqNum > 0 ? read.startSeqNum : 1;
            const long long latest = static_cast<long long>(records_.size());
            // When first is past the latest record, last ends up below first and the loop returns
            // nothing. After a restart to 3 records, a read from 501 gives last = min(3, 1500) =
            // 3, so the reply has no logs.
            long long last = std::min<long long>(latest, first + read.maxCntToRead - 1);
            for (long long n = first; n <= last; ++n) {
                // The server tags its records with its own source; the receiver replaces it.
                response.logs.push_back(
                    boost::make_shared<LogData>("server.source", kiro::system::util::LogLevelInfo,
                                                records_[static_cast<std::size_t>(n - 1)]));
            }
            // The range is set only when records were returned, so an empty read keeps the
            // response's default range.
            if (!response.logs.empty()) response.seqNumRange = kiro::message::SeqNumRange(first, last);
            payload = ser::toJson(response);
        } else {
            // Unknown commands answer with the error envelope rather than a success envelope with
            // an empty payload.
            Json::Value reply;
            rp::makeCustomerLogErrorResponse("not_found", "Not Found", reply);
            return FakeReply::result(reply);
        }
        Json::Value reply;
        rp::makeCustomerLogSuccessResponse(rp::CustomerLogResultOk, payload, reply);
        return FakeReply::result(reply);
    }

private:
    // An empty service reports latestSeqNum -1 and no range. Otherwise latestSeqNum is the record
    // count and the range runs from 1 to that count.
    rp::CustomerLogServerStatus status() const {
        rp::CustomerLogServerStatus s;
        s.serviceUuid = uuid_;
        s.latestSeqNum = records_.empty() ? -1 : static_cast<long long>(records_.size());
        if (!records_.empty()) s.seqNumRange = kiro::message::SeqNumRange(1, s.latestSeqNum);
        return s;
    }

    std::mutex mutex_;
    std::string uuid_;
    std::vector<std::string> records_;
};

// Waits up to 30000 ms for the connect callback, so the returned client is already connected, or
// the call has thrown.
boost::shared_ptr<TeravineTcpClient> connectClient(int port) {
    boost::shared_ptr<TeravineTcpClient> client = boost::make_shared<TeravineTcpClient>();
    rp::detail::teravineBlockingCall<void>(30000, [client, port](TeravineAsyncClient::ErrorCallback cb) {
        client->connect("127.0.0.1", port, cb);
    });
    return client;
}

// Each test gets a new "uuid-A" service, a new fake controller and a new client on loopback. The
// provider sits on the client and the receiver on the provider.
class CustomerLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        serve(fake_, service_);
        client_ = connectClient(fake_.port());
        provider_ = boost::make_shared<rp::TeravineCustomerLogProvider>(client_);
        receiver_ = boost::make_shared<rp::CustomerLogReceiver>(provider_);
    }

    // The handler captures the service by reference, so the service must outlive the controller it
    // is registered with.
    static void serve(FakeController& fake, FakeLogService& service) {
        fake.on("customer_log", [&service](const RecordedRequest& r) { return service.answer(r); });
    }

    // Collects the startSeqNum of every read, in the order sent, and skips status queries. The
    // value is read with int64FromJson because the request carries it as decimal text.
    std::vector<long long> readStarts() const {
        std::vector<long long> starts;
        for (const RecordedRequest& r : fake_.requests("customer_log")) {
            if (r.args["command"].asString() == "log_data/read") {
                starts.push_back(ser::int64FromJson(r.args["args"]["startSeqNum"]));
            }
        }
        return starts;
    }

    // Gives the record texts in order, so a test can check which records a receive delivered.
    static std::vector<std::string> texts(const rp::CustomerLogReadResponse& response) {
        std::vector<std::string> out;
        for (const auto& record : response.logs) out.push_back(record->getStringOfLog());
        return out;
    }

    // service_ is declared before fake_, so the language destroys fake_ first and the handler that
    // holds service_ by reference never outlives it.
    FakeLogService service_{"uuid-A"};
    FakeController fake_;
    boost::shared_ptr<TeravineTcpClient> client_;
    boost::shared_ptr<rp::TeravineCustomerLogProvider> provider_;
    boost::shared_ptr<rp::CustomerLogReceiver> receiver_;
};

// The first receive after an empty initialize reads from -1 and gets all 10 records, each with its
// source replaced. A receive that finds nothing leaves the cursor where it was, so the next read
// again starts at 11.
TEST_F(CustomerLogTest, ReceivesIncrementallyWithTheCustomerSource) {
    service_.add(10);
    ASSERT_EQ(0, receiver_->initialize(rp::CustomerLogReceiverStatus()));
    rp::CustomerLogReadResponse response;
    ASSERT_EQ(0, receiver_->receive(response, 100));
    ASSERT_EQ(10u, response.logs.size());
    // The server tagged every record "server.source". Every record delivered carries the customer
    // source instead.
    for (const auto& record : response.logs) EXPECT_EQ("zt.log.customer", record->getLogSource());
    EXPECT_EQ(10, receiver_->getLastReceivedStatus().lastReceivedSeqNum);
    EXPECT_EQ("uuid-A", receiver_->getLastReceivedStatus().serviceUuid);

    ASSERT_EQ(0, receiver_->receive(response, 100));
    EXPECT_TRUE(response.logs.empty());
    service_.add(2);
    ASSERT_EQ(0, receiver_->receive(response, 100));
    EXPECT_EQ((std::vector<std::string>{"record 11 of uuid-A", "record 12 of uuid-A"}), texts(response));
    // The starts are the first read, the empty read after record 10, and the read that finds
    // records 11 and 12.
    EXPECT_EQ((std::vector<long long>{-1, 11, 11}), readStarts());

    // The request form: the command inside "customer_log", start as decimal text, count unsigned.
    const RecordedRequest first = fake_.requests("customer_log")[1];
    // Index 1 is the first read, because index 0 is the status query. maxCntToRead travels as a
    // number and startSeqNum as the text "-1".
    EXPECT_EQ(R"({"args":{"maxCntToRead":100,"startSeqNum":"-1"},"command":"log_data/read"})",
              compactJson(first.args));
    EXPECT_EQ(R"({"args":null,"command":"log_data/status"})",
              compactJson(fake_.requests("customer_log")[0].args));
}

// A stored status with the same uuid resumes after lastReceivedSeqNum 15. setNextStartSeqNum
// overrides the start of the next read only. A value that is set and then cleared has no effect.
TEST_F(CustomerLogTest, InitializeResumesOnlyForTheSameServiceAndNextStartIsOneShot) {
    service_.add(20);
    rp::CustomerLogReceiverStatus stored;
    stored.serviceUuid = "uuid-A";
    stored.lastReceivedSeqNum = 15;
    ASSERT_EQ(0, receiver_->initialize(stored));
    // A receiver takes initialize only once; a second call is a logic error.
    EXPECT_THROW(receiver_->initialize(stored), std::logic_error);
    rp::CustomerLogReadResponse response;
    receiver_->receive(response, 100);
    // The service holds 20 records, so resuming at 16 delivers 16 to 20, which is five records.
    EXPECT_EQ(5u, response.logs.size());

    receiver_->setNextStartSeqNum(5);
    receiver_->receive(response, 2);  // 5 and 6
    service_.add(1);
    receiver_->receive(response, 100);  // continues after 6
    receiver_->setNextStartSeqNum(3);
    // The set value is dropped by the clear. With 21 records, the read from 7 delivered 7 to 21,
    // so the next read starts at 22.
    receiver_->clearNextStartSeqNum();
    receiver_->receive(response, 100);
    EXPECT_EQ((std::vector<long long>{16, 5, 7, 22}), readStarts());

    // A second receiver on the same provider, whose stored status names another service, must not
    // resume at 16. It reads from -1.
    auto other = boost::make_shared<rp::CustomerLogReceiver>(provider_);
    stored.serviceUuid = "uuid-other";
    ASSERT_EQ(0, other->initialize(stored));
    // The log is cleared after initialize, so only the read made by this receiver's receive is
    // counted.
    fake_.clearRequests();
    other->receive(response, 1);
    EXPECT_EQ(std::vector<long long>{-1}, readStarts());
}

// Nothing reaches the controller when receive is refused: no status query and no read.
TEST_F(CustomerLogTest, ReceiveBeforeInitializeIsRefused) {
    rp::CustomerLogReadResponse response;
    EXPECT_THROW(receiver_->receive(response, 1), std::logic_error);
    EXPECT_EQ(0u, fake_.requestCount());
}

// After a restart, one receive call first asks from the old cursor and then, in that same call,
// asks again from -1. Nothing is lost between calls.
TEST_F(CustomerLogTest, RestartedLogServiceIsReadFromItsStartInTheSameCall) {
    service_.add(500);
    ASSERT_EQ(0, receiver_->initialize(rp::CustomerLogReceiverStatus()));
    rp::CustomerLogReadResponse response;
    // All 500 records fit in one read of up to 1000.
    receiver_->receive(response, 1000);
    EXPECT_EQ(500, receiver_->getLastReceivedStatus().lastReceivedSeqNum);

    // New uuid, numbering from 1: asking from 501 would never return anything again.
    service_.restart("uuid-B");
    service_.add(3);
    fake_.clearRequests();
    // The read from 501 comes back from uuid-B. The same call asks again from -1 and delivers
    // uuid-B's records 1 to 3.
    receiver_->receive(response, 1000);
    EXPECT_EQ((std::vector<std::string>{"record 1 of uuid-B", "record 2 of uuid-B", "record 3 of uuid-B"}),
              texts(response));
    EXPECT_EQ((std::vector<long long>{501, -1}), readStarts());
    EXPECT_EQ("uuid-B", receiver_->getLastReceivedStatus().serviceUuid);
    EXPECT_EQ(3, receiver_->getLastReceivedStatus().lastReceivedSeqNum);

    // Same uuid but the numbers started again below the cursor.
    service_.restart("uuid-B");
    service_.add(1);
    fake_.clearRequests();
    receiver_->receive(response, 1000);
    EXPECT_EQ(std::vector<std::string>{"record 1 of uuid-B"}, texts(response));
    EXPECT_EQ((std::vector<long long>{4, -1}), readStarts());
    fake_.clearRequests();
    service_.add(1);
    receiver_->receive(response, 1000);
    // After rereading record 1 the cursor is 1, so the next read asks from 2 and not from 4.
    EXPECT_EQ(std::vector<long long>{2}, readStarts());
}

// A stored status survives the loss of the controller. A new receiver on a new connection,
// initialized with that status, reads the new service from the start because the uuid differs.
TEST_F(CustomerLogTest, ControllerRestartResumesThroughTheStoredStatus) {
    service_.add(7);
    ASSERT_EQ(0, receiver_->initialize(rp::CustomerLogReceiverStatus()));
    rp::CustomerLogReadResponse response;
    receiver_->receive(response, 100);
    const rp::CustomerLogReceiverStatus stored = receiver_->getLastReceivedStatus();

    // The controller goes away: the connection is lost for good and calls fail.
    fake_.stop();
    // After the controller stops, receive fails with an exception; the test accepts any
    // std::exception.
    EXPECT_THROW(receiver_->receive(response, 100), std::exception);

    // A new controller process with a new log service; the application reconnects and resumes.
    FakeLogService restarted("uuid-C");
    restarted.add(2);
    FakeController again;
    serve(again, restarted);
    auto client = connectClient(again.port());
    auto receiver = boost::make_shared<rp::CustomerLogReceiver>(
        boost::make_shared<rp::TeravineCustomerLogProvider>(client));
    // The stored status still names uuid-A with cursor 7. The new service is uuid-C, so the
    // receiver does not resume at 8.
    ASSERT_EQ(0, receiver->initialize(stored));
    receiver->receive(response, 100);
    EXPECT_EQ((std::vector<std::string>{"record 1 of uuid-C", "record 2 of uuid-C"}), texts(response));
    // There are two requests, the status query and one read. The read at index 1 starts at "-1".
    ASSERT_EQ(2u, again.requests("customer_log").size());
    EXPECT_EQ("-1", again.requests("customer_log")[1].args["args"]["startSeqNum"].asString());
}

// Runs getStatus over raw envelopes. The known codes Ok and ServiceStopping map to 0 and 3. An
// unknown, missing or numeric result code maps to -1. An error envelope with text fields throws
// its message as runtime_error. Malformed envelopes throw ParseInvalidException.
TEST_F(CustomerLogTest, ReplyEnvelopesAndResultCodes) {
    struct Case {
        const char* reply;
        int code;           // expected result code when no exception
        const char* error;  // runtime_error text, or "parse" for ParseInvalidException
    };
    const Case cases[] = {
        {R"({"result":"success","resultCode":"Ok","response":{"serviceUuid":"u","latestSeqNum":"4"}})", 0,
         nullptr},
        {R"({"result":"success","resultCode":"ServiceStopping"})", 3, nullptr},
        {R"({"result":"success","resultCode":"Whatever"})", -1, nullptr},
        {R"({"result":"success"})", -1, nullptr},
        {R"({"result":"success","resultCode":4})", -1, nullptr},
        {R"({"result":"error","error":{"code":"c","message":"m"}})", 0, "m"},
        {R"({"result":"error","error":{"code":1,"message":"m"}})", 0, "parse"},
        {R"({"result":"ok"})", 0, "parse"},
        {R"({"resultCode":"Ok"})", 0, "parse"},
        {R"([])", 0, "parse"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        // The queued reply answers the next customer_log request in place of the fake service, so
        // each case sees exactly its own envelope.
        fake_.queue("customer_log", FakeReply::result(parseJson(c.reply)));
        rp::CustomerLogServerStatus status;
        // The "stale" uuid shows whether getStatus overwrites the status even when the reply
        // carries no payload.
        status.serviceUuid = "stale";
        try {
            const int rc = provider_->getStatus(status);
            ASSERT_EQ(nullptr, c.error);
            EXPECT_EQ(c.code, rc);
            if (c.code == 0) {
                EXPECT_EQ("u", status.serviceUuid);
                EXPECT_EQ(4, status.latestSeqNum);
            } else {
                EXPECT_EQ("", status.serviceUuid);  // no payload gives the defaults
                EXPECT_EQ(-1, status.latestSeqNum);
            }
        } catch (const rp::ParseInvalidException&) {
            EXPECT_STREQ("parse", c.error);
        } catch (const std::runtime_error& e) {
            ASSERT_NE(nullptr, c.error);
            EXPECT_STREQ(c.error, e.what());
        }
    }
}

// The reply has result code Failed and a range, 2 to 3, that lies behind the 10 records already
// received. receive reports 1 and still rewrites the source. The cursor stays at 10.
TEST_F(CustomerLogTest, MisbehavingReplyNeitherStopsNorMovesTheCursorBack) {
    service_.add(10);
    ASSERT_EQ(0, receiver_->initialize(rp::CustomerLogReceiverStatus()));
    rp::CustomerLogReadResponse response;
    receiver_->receive(response, 100);
    // A reply from the same service whose range ends before what was received.
    fake_.queue("customer_log",
                FakeReply::result(parseJson(R"({"result":"success","resultCode":"Failed","response":{
                    "serverStatus":{"serviceUuid":"uuid-A","latestSeqNum":"10"},
                    "seqNumRange":{"first":"2","last":"3"},
                    "logs":[{"logSource":"x","logLevel":"info","isJsonLog":false,"stringOfLog":"a"}]}})")));
    EXPECT_EQ(1, receiver_->receive(response, 100));
    EXPECT_EQ("zt.log.customer", response.logs[0]->getLogSource());
    EXPECT_EQ(10, receiver_->getLastReceivedStatus().lastReceivedSeqNum);
}

// Covers the envelope builders and the serialized forms. The success builder takes the payload and
// leaves it null, and refuses one value used as both payload and output. An out-of-range result
// code does not serialize. A read request defaults to start "-1".
TEST(CustomerLogCommandUtilsTest, ReplyBuildersAndRecordForms) {
    Json::Value payload = parseJson(R"({"a":1})");
    Json::Value reply;
    rp::makeCustomerLogSuccessResponse(rp::CustomerLogResultServiceNotFound, payload, reply);
    EXPECT_EQ(R"({"response":{"a":1},"result":"success","resultCode":"ServiceNotFound"})",
              compactJson(reply));
    EXPECT_TRUE(payload.isNull());
    // Passing reply as both payload and output is refused with std::invalid_argument.
    EXPECT_THROW(rp::makeCustomerLogSuccessResponse(rp::CustomerLogResultOk, reply, reply),
                 std::invalid_argument);
    rp::makeCustomerLogSuccessResponse(rp::CustomerLogResultOk, reply);
    EXPECT_EQ(R"({"result":"success","resultCode":"Ok"})", compactJson(reply));
    rp::makeCustomerLogErrorResponse("c", "m", reply);
    EXPECT_EQ(R"({"error":{"code":"c","message":"m"},"result":"error"})", compactJson(reply));
    try {
        // 9 is not one of the result codes, so toJson throws with the text "invalid ResultCode".
        ser::toJson(static_cast<rp::CustomerLogResultCode>(9));
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ("invalid ResultCode", e.what());
    }

    rp::CustomerLogReadRequest request;
    request.maxCntToRead = 100;
    EXPECT_EQ(R"({"maxCntToRead":100,"startSeqNum":"-1"})", compactJson(ser::toJson(request)));
    // The count is serialized as an unsigned JSON value, not a signed int.
    EXPECT_EQ(Json::uintValue, ser::toJson(request)["maxCntToRead"].type());
    rp::CustomerLogConstReadResponse constResponse = ser::fromJson<rp::CustomerLogConstReadResponse>(
        parseJson(R"({"logs":[{"logLevel":"warn","isJsonLog":true,
            "jsonOfLog":{"k":"v"}}]})"));
    ASSERT_EQ(1u, constResponse.logs.size());
    EXPECT_TRUE(constResponse.logs[0]->isJsonLog());
    EXPECT_EQ(0, constResponse.seqNumRange.first);  // a missing range reads as 0, not -1
    rp::CustomerLogReadResponse withNull;
    withNull.logs.push_back(boost::shared_ptr<LogData>());
    // A null record pointer in logs cannot be serialized and throws std::invalid_argument.
    EXPECT_THROW(ser::toJson(withNull), std::invalid_argument);
    // A null JSON value parses to a default status, whose uuid is empty.
    EXPECT_EQ(0, rp::fromJsonOrDefault<rp::CustomerLogServerStatus>(Json::Value()).serviceUuid.size());
}

}  // namespace
