// kiro:threaded
// Blocking callers read the connection themselves while no other thread does: replies of others are
// handed to them, callbacks still run on the IO thread, and timeouts, disconnects and many handles
// leave nothing waiting or open.

#include <dirent.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <boost/make_shared.hpp>

#include "kiro/robot_platforms/detail/tcp/teravine_tcp_client.h"
#include "kiro/robot_platforms/detail/teravine_error_handler.h"
#include "kiro/robot_platforms/exceptions.h"
#include "kiro/robot_platforms/teravine/teravine_error.h"
#include "kiro/system/util/async_synchronizer.h"
#include "support/eventually.h"
#include "support/fake_controller.h"
#include "support/loopback_listener.h"

using kiro::robot_platforms::detail::TcpResponseHandler;
using kiro::robot_platforms::detail::TeravineErrorHandler;
using kiro::robot_platforms::detail::TeravineTcpClient;
using kiro::robot_platforms::detail::TeravineTcpConnection;
using kiro::robot_platforms::detail::TeravineTcpRequest;
using kiro::robot_platforms::detail::TeravineTcpResponse;
using kiro::system::util::AsyncSynchronizer;
using kiro::test::FakeController;
using kiro::test::FakeReply;
namespace rp = kiro::robot_platforms;
namespace teravine = kiro::robot_platforms::teravine;

namespace {

using kiro::test::kHangGuardMs;
const std::chrono::seconds kHangBound(30);
// A caller that must return once woken gets this long to do so (see Caller::returnsWithin), and a
// deadline of kWokenMs, far beyond it: one that returns only when its deadline frees it shows as not
// returned.
const int kReturnSeconds = 30;
const int kWokenMs = 120000;

long ownTid() {
    return static_cast<long>(::syscall(SYS_gettid));
}

// True once thread `tid` of this process sleeps in system call `a` or `b`.
bool waitUntilIn(long tid, long a, long b) {
    const std::string path = "/proc/self/task/" + std::to_string(tid) + "/syscall";
    return kiro::test::eventually(
        [&] {
            std::ifstream in(path);
            long number = -1;
            in >> number;
            return number == a || number == b;
        },
        kHangBound);
}

// True once thread `tid` waits in recv or ppoll on the socket: the blocking caller reading it.
bool waitUntilReading(long tid) {
    return waitUntilIn(tid, SYS_recvfrom, SYS_ppoll);
}

// True once thread `tid` sleeps on a futex: a blocking caller waiting in line (once its request is out).
bool waitUntilInLine(long tid) {
    return waitUntilIn(tid, SYS_futex, SYS_futex);
}

int countEntries(const char* directory, const std::string& commName = std::string()) {
    int n = 0;
    if (DIR* dir = ::opendir(directory)) {
        while (dirent* entry = ::readdir(dir)) {
            if (entry->d_name[0] == '.') continue;
            if (!commName.empty()) {
                std::ifstream comm(std::string(directory) + "/" + entry->d_name + "/comm");
                std::string name;
                std::getline(comm, name);
                if (name != commName) continue;
            }
            ++n;
        }
        ::closedir(dir);
    }
    return n;
}

boost::shared_ptr<TeravineTcpClient> connected(int port, std::thread::id* ioThread = nullptr) {
    boost::shared_ptr<TeravineTcpClient> client = boost::make_shared<TeravineTcpClient>();
    AsyncSynchronizer<void, TeravineErrorHandler>::invoke(
        kHangGuardMs, [&client, port, ioThread](TeravineTcpClient::ErrorCallback cb) {
            client->connect("127.0.0.1", port, [cb, ioThread](const boost::system::error_code& ec) {
                if (ioThread != nullptr) *ioThread = std::this_thread::get_id();
                cb(ec);
            });
        });
    return client;
}

template <class T>
T call(TeravineTcpClient& client, const std::string& command, int timeoutMs = kHangGuardMs) {
    return AsyncSynchronizer<T, TeravineErrorHandler>::invoke(
        timeoutMs, [&client, command](TeravineTcpClient::Callback<T> cb) {
            client.request<T>(command, Json::Value(), cb);
        });
}

// Takes the first whole request out of `text` and makes its reply, which carries the command's name
// as its result; false while no whole request is there.
bool takeRequest(std::string& text, std::string& name, std::string& reply) {
    const std::size_t end = text.find("\r\n\r\n");
    if (end == std::string::npos) return false;
    const std::string frame = text.substr(0, end);
    text.erase(0, end + 4);
    const std::size_t command = frame.find("\"command\":\"") + 11;
    name = frame.substr(command, frame.find('"', command) - command);
    const std::size_t id = frame.find("\"request_id\":") + 13;
    reply = "{\"request_id\":" + frame.substr(id, frame.find('}', id) - id) + ",\"result\":\"" + name +
            "\"}\n\r\n\r\n";
    return true;
}

// A controller that waits for two requests, then answers the second before the first, in one write.
class ReversingController {
public:
    ReversingController() {
        listener_ = kiro::test::listenOnLoopback(1, port_);
        thread_ = std::thread([this] { serve(); });
    }
    ~ReversingController() {
        ::shutdown(listener_, SHUT_RDWR);
        if (connection_ >= 0) ::shutdown(connection_, SHUT_RDWR);
        thread_.join();
        ::close(listener_);
        if (connection_ >= 0) ::close(connection_);
    }
    int port() const { return port_; }
    std::atomic<int> received{0};

private:
    void serve() {
        connection_ = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection_ < 0) return;
        std::string text;
        std::vector<std::string> replies;
        char buffer[4096];
        while (replies.size() < 2) {
            const ssize_t n = ::recv(connection_, buffer, sizeof(buffer), 0);
            if (n <= 0) return;
            text.append(buffer, static_cast<std::size_t>(n));
            std::string name;
            std::string reply;
            while (takeRequest(text, name, reply)) {
                replies.push_back(reply);
                ++received;
            }
        }
        const std::string both = replies[1] + replies[0];
        ::send(connection_, both.data(), both.size(), MSG_NOSIGNAL);
        while (::recv(connection_, buffer, sizeof(buffer), 0) > 0) {
        }
    }
    int listener_ = -1;
    int connection_ = -1;
    int port_ = 0;
    std::thread thread_;
};

// A controller that answers only when told: each request's reply (the command name as the result) is
// held until the test writes the replies it picks, together in one write.
class HeldRepliesController {
public:
    HeldRepliesController() {
        listener_ = kiro::test::listenOnLoopback(1, port_);
        thread_ = std::thread([this] { serve(); });
    }
    ~HeldRepliesController() {
        ::shutdown(listener_, SHUT_RDWR);
        const int connection = connection_.load();
        if (connection >= 0) ::shutdown(connection, SHUT_RDWR);
        thread_.join();
        ::close(listener_);
        if (connection >= 0) ::close(connection);
    }
    int port() const { return port_; }

    bool waitForRequests(std::size_t count) {
        return kiro::test::eventually(
            [&] {
                std::lock_guard<std::mutex> lock(mutex_);
                return replies_.size() >= count;
            },
            kHangBound);
    }

    // Writes the replies of the requests of these commands, in this order, in one write.
    void answer(const std::vector<std::string>& commands) {
        std::string text;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            for (const std::string& command : commands) text += replies_.at(command);
        }
        ::send(connection_.load(), text.data(), text.size(), MSG_NOSIGNAL);
    }

private:
    void serve() {
        const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) return;
        connection_ = connection;
        std::string text;
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::recv(connection, buffer, sizeof(buffer), 0);
            if (n <= 0) return;
            text.append(buffer, static_cast<std::size_t>(n));
            std::string name;
            std::string reply;
            while (takeRequest(text, name, reply)) {
                std::lock_guard<std::mutex> lock(mutex_);
                replies_[name] = reply;
            }
        }
    }
    int listener_ = -1;
    std::atomic<int> connection_{-1};
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::map<std::string, std::string> replies_;
};

// A blocking caller on its own thread, its thread id known once it runs. It notes the thread its
// completion ran on: the thread that read its reply, which also runs `onReply` first, if given (for a
// reply only: not for the failure that completes a call still pending when the client goes).
struct Caller {
    Caller(TeravineTcpClient& client, std::string command, int timeoutMs = kHangGuardMs,
           std::function<void()> onReply = std::function<void()>())
        : thread([this, &client, command, timeoutMs, onReply] {
              tid = ownTid();
              id = std::this_thread::get_id();
              try {
                  result = AsyncSynchronizer<std::string, TeravineErrorHandler>::invoke(
                      timeoutMs,
                      [this, &client, command, onReply](TeravineTcpClient::Callback<std::string> cb) {
                          // A completion after a timeout may run once this caller is gone.
                          std::shared_ptr<std::atomic<std::thread::id> > reader = completedOn;
                          client.request<std::string>(
                              command, Json::Value(),
                              [reader, cb, onReply](const boost::system::error_code& ec,
                                                    const std::string& value) {
                                  reader->store(std::this_thread::get_id());
                                  if (onReply && !ec) onReply();
                                  cb(ec, value);
                              });
                      });
              } catch (const rp::ConnectionTimeOutException&) {
                  result = "timed out";
              } catch (const kiro::system::detail::ExceptionBase& e) {
                  result = std::string("failed: ") + e.what();  // reported, not thrown out of the thread
              }
              done = true;
          }) {
        while (tid == 0) std::this_thread::yield();
    }
    ~Caller() {
        if (thread.joinable()) thread.join();
    }
    // True once the call has returned, waiting up to `seconds` for it (far less than the deadlines of
    // the calls that use it: a caller left asleep past its reply shows as false).
    bool returnsWithin(int seconds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!done && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return done;
    }
    std::atomic<bool> done{false};
    std::atomic<long> tid{0};
    std::thread::id id;
    std::shared_ptr<std::atomic<std::thread::id> > completedOn =
        std::make_shared<std::atomic<std::thread::id> >();
    std::string result;
    std::thread thread;
};

TEST(TeravineTcpCallerRead, WaitingCallerTakesTheReadOverWhenTheLeaderGetsItsReply) {
    HeldRepliesController controller;
    boost::shared_ptr<TeravineTcpClient> client = connected(controller.port());
    Caller leader(*client, "first");
    ASSERT_TRUE(controller.waitForRequests(1));
    ASSERT_TRUE(waitUntilReading(leader.tid));
    Caller follower(*client, "second");
    ASSERT_TRUE(controller.waitForRequests(2));
    ASSERT_TRUE(waitUntilInLine(follower.tid));
    controller.answer({"first"});
    leader.thread.join();
    EXPECT_EQ("first", leader.result);
    // The waiting caller reads now, not the IO thread.
    EXPECT_TRUE(waitUntilReading(follower.tid));
    controller.answer({"second"});
    follower.thread.join();
    EXPECT_EQ("second", follower.result);
    EXPECT_EQ(follower.id, follower.completedOn->load());
}

TEST(TeravineTcpCallerRead, LeaderThatTimesOutHandsTheReadToAWaitingCaller) {
    HeldRepliesController controller;
    boost::shared_ptr<TeravineTcpClient> client = connected(controller.port());
    Caller leader(*client, "hang", 1000);
    ASSERT_TRUE(controller.waitForRequests(1));
    ASSERT_TRUE(waitUntilReading(leader.tid));
    Caller follower(*client, "late");
    ASSERT_TRUE(controller.waitForRequests(2));
    leader.thread.join();
    EXPECT_EQ("timed out", leader.result);
    EXPECT_TRUE(waitUntilReading(follower.tid));
    controller.answer({"late"});
    follower.thread.join();
    EXPECT_EQ("late", follower.result);
}

// A caller in line whose own deadline passes leaves the line and throws the timeout at once, while the
// leader still reads; it does not stay in line (spinning) until the leader lets the read go.
TEST(TeravineTcpCallerRead, WaitingCallerWhoseDeadlinePassesTimesOutWhileTheLeaderStillReads) {
    HeldRepliesController controller;
    boost::shared_ptr<TeravineTcpClient> client = connected(controller.port());
    Caller leader(*client, "held", kWokenMs);
    ASSERT_TRUE(controller.waitForRequests(1));
    ASSERT_TRUE(waitUntilReading(leader.tid));
    Caller follower(*client, "short", 300);
    ASSERT_TRUE(controller.waitForRequests(2));
    // Far less than the leader's deadline, far more than the follower's 300 ms.
    ASSERT_TRUE(follower.returnsWithin(kReturnSeconds));
    EXPECT_EQ("timed out", follower.result);
    EXPECT_FALSE(leader.done);
    controller.answer({"held"});
    ASSERT_TRUE(leader.returnsWithin(kReturnSeconds));
    EXPECT_EQ("held", leader.result);
}

// A request that expires while a caller reads is completed on the reader's thread, in the middle of its
// read. The callers that read completed before are woken first: the expired request's handler may wait
// for one of them.
TEST(TeravineTcpCallerRead, ExpiredRequestsHandlerCanWaitForACallerTheSameReadCompleted) {
    HeldRepliesController controller;
    boost::shared_ptr<TeravineTcpClient> client = connected(controller.port());
    Caller leader(*client, "first", kWokenMs);
    ASSERT_TRUE(controller.waitForRequests(1));
    ASSERT_TRUE(waitUntilReading(leader.tid));
    Caller completed(*client, "second", kWokenMs);
    ASSERT_TRUE(controller.waitForRequests(2));
    ASSERT_TRUE(waitUntilInLine(completed.tid));
    std::atomic<bool> expiredRan(false);
    std::atomic<bool> completedReturned(false);
    boost::system::error_code expiredWith;
    const boost::shared_ptr<TeravineTcpConnection> connection = client->connection();
    // Runs on the leader's thread, in the read that completed "second" just before: a request that
    // expires at once, swept by the next request made.
    const auto makeExpiredRequest = [&] {
        connection->sendRequest(
            boost::make_shared<TeravineTcpRequest>("expiring"), 0,
            [&](const boost::system::error_code& ec, const TeravineTcpRequest&, const TeravineTcpResponse&) {
                expiredWith = ec;
                // Bounded, so that a wake-up held back fails the test instead of hanging it until the
                // waiting caller's own deadline runs out.
                completedReturned = completed.returnsWithin(kReturnSeconds);
                expiredRan = true;
            });
        connection->sendRequest(boost::make_shared<TeravineTcpRequest>("sweeping"), kWokenMs,
                                TcpResponseHandler());
    };
    Caller third(*client, "third", kWokenMs, makeExpiredRequest);
    ASSERT_TRUE(controller.waitForRequests(3));
    ASSERT_TRUE(waitUntilInLine(third.tid));
    controller.answer({"second", "third"});
    // Joined, not waited for with a bound: the handler above must be done before this test may return.
    third.thread.join();
    EXPECT_EQ("third", third.result);
    EXPECT_TRUE(expiredRan);
    EXPECT_EQ(teravine::make_teravine_error(teravine::request_timeout), expiredWith);
    EXPECT_TRUE(completedReturned) << "the caller completed by the same read was not woken";
    EXPECT_EQ("second", completed.result);
    EXPECT_EQ(leader.id, completed.completedOn->load());
    controller.answer({"first"});
    ASSERT_TRUE(leader.returnsWithin(kReturnSeconds));
    EXPECT_EQ("first", leader.result);
}

TEST(TeravineTcpCallerRead, WaiterWhoseReplyFollowsTheLeadersInOneReadIsCompletedWithoutTheIoThread) {
    HeldRepliesController controller;
    boost::shared_ptr<TeravineTcpClient> client = connected(controller.port());
    Caller leader(*client, "first");
    ASSERT_TRUE(controller.waitForRequests(1));
    ASSERT_TRUE(waitUntilReading(leader.tid));
    Caller follower(*client, "second");
    ASSERT_TRUE(controller.waitForRequests(2));
    ASSERT_TRUE(waitUntilInLine(follower.tid));
    controller.answer({"first", "second"});
    leader.thread.join();
    follower.thread.join();
    EXPECT_EQ("first", leader.result);
    EXPECT_EQ("second", follower.result);
    // Both replies were read, and both calls completed, on the leader's thread.
    EXPECT_EQ(leader.id, leader.completedOn->load());
    EXPECT_EQ(leader.id, follower.completedOn->load());
}

// The reader passes the read on before it wakes the callers its last read completed: those wake-ups
// must still come, and the next reader must still be woken.
TEST(TeravineTcpCallerRead, CallerCompletedInTheLeadersLastReadIsWokenAfterTheReadIsPassedOn) {
    HeldRepliesController controller;
    boost::shared_ptr<TeravineTcpClient> client = connected(controller.port());
    Caller leader(*client, "first", kWokenMs);
    ASSERT_TRUE(controller.waitForRequests(1));
    ASSERT_TRUE(waitUntilReading(leader.tid));
    Caller older(*client, "second", kWokenMs);
    ASSERT_TRUE(controller.waitForRequests(2));
    ASSERT_TRUE(waitUntilInLine(older.tid));
    Caller newest(*client, "third", kWokenMs);
    ASSERT_TRUE(controller.waitForRequests(3));
    ASSERT_TRUE(waitUntilInLine(newest.tid));
    controller.answer({"second", "first"});
    ASSERT_TRUE(leader.returnsWithin(kReturnSeconds));
    EXPECT_EQ("first", leader.result);
    ASSERT_TRUE(older.returnsWithin(kReturnSeconds));
    EXPECT_EQ("second", older.result);
    EXPECT_EQ(leader.id, older.completedOn->load());
    // The read went to the newest caller still waiting for its reply.
    EXPECT_TRUE(waitUntilReading(newest.tid));
    controller.answer({"third"});
    ASSERT_TRUE(newest.returnsWithin(kReturnSeconds));
    EXPECT_EQ("third", newest.result);
    EXPECT_EQ(newest.id, newest.completedOn->load());
}

// A reader whose own reply has not come wakes the callers it completed before it waits again.
TEST(TeravineTcpCallerRead, CallerCompletedWhileTheLeaderReadsOnIsWokenBeforeTheLeaderWaitsAgain) {
    HeldRepliesController controller;
    boost::shared_ptr<TeravineTcpClient> client = connected(controller.port());
    Caller leader(*client, "first", kWokenMs);
    ASSERT_TRUE(controller.waitForRequests(1));
    ASSERT_TRUE(waitUntilReading(leader.tid));
    Caller follower(*client, "second", kWokenMs);
    ASSERT_TRUE(controller.waitForRequests(2));
    ASSERT_TRUE(waitUntilInLine(follower.tid));
    controller.answer({"second"});
    ASSERT_TRUE(follower.returnsWithin(kReturnSeconds));
    EXPECT_EQ("second", follower.result);
    EXPECT_EQ(leader.id, follower.completedOn->load());
    EXPECT_FALSE(leader.done);
    controller.answer({"first"});
    ASSERT_TRUE(leader.returnsWithin(kReturnSeconds));
    EXPECT_EQ("first", leader.result);
}

TEST(TeravineTcpCallerRead, EightCallersWithInterleavedRepliesEachGetTheirOwn) {
    FakeController fake;
    fake.on("echo", [](const kiro::test::RecordedRequest& request) {
        // Uneven delays, so that replies come back in another order than the requests went out.
        return FakeReply::result(request.args["n"]).after(request.args["n"].asInt() % 3);
    });
    boost::shared_ptr<TeravineTcpClient> client = connected(fake.port());
    std::atomic<int> wrong(0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 60; ++i) {
                Json::Value args;
                args["n"] = t * 1000 + i;
                const int got = AsyncSynchronizer<int, TeravineErrorHandler>::invoke(
                    kHangGuardMs,
                    [&](TeravineTcpClient::Callback<int> cb) { client->request<int>("echo", args, cb); });
                if (got != t * 1000 + i) ++wrong;
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(0, wrong.load());
}

TEST(TeravineTcpCallerRead, ReadingCallerHandsAnEarlierReplyToItsOwnerAndStillGetsItsOwn) {
    ReversingController controller;
    boost::shared_ptr<TeravineTcpClient> client = connected(controller.port());
    std::atomic<long> leaderTid(0);
    std::string leaderResult;
    std::string otherResult;
    // A failed call is reported as its text, not thrown out of the thread.
    const auto callOrWhy = [&client](const std::string& command) -> std::string {
        try {
            return call<std::string>(*client, command);
        } catch (const kiro::system::detail::ExceptionBase& e) {
            return std::string("failed: ") + e.what();
        }
    };
    std::thread leader([&] {
        leaderTid = ownTid();
        leaderResult = callOrWhy("first");
    });
    const bool leaderReads =
        kiro::test::eventually([&] { return leaderTid != 0 && controller.received >= 1; }, kHangBound) &&
        waitUntilReading(leaderTid);
    if (!leaderReads) {
        leader.join();
        FAIL() << "the first call was not sent, or its caller does not read: " << leaderResult;
    }
    // The socket is the leader's now; the other caller's reply comes first and only the leader can read it.
    std::thread other([&] { otherResult = callOrWhy("second"); });
    leader.join();
    other.join();
    EXPECT_EQ("first", leaderResult);
    EXPECT_EQ("second", otherResult);
}

TEST(TeravineTcpCallerRead, ReadingCallerThatTimesOutLeavesTheReadToTheOthers) {
    FakeController fake;
    fake.on("hang", FakeReply::silent());
    fake.on("late", FakeReply::result(7).after(600));
    boost::shared_ptr<TeravineTcpClient> client = connected(fake.port());
    std::atomic<long> leaderTid(0);
    bool timedOut = false;
    std::thread leader([&] {
        leaderTid = ownTid();
        try {
            call<int>(*client, "hang", 200);
        } catch (const rp::ConnectionTimeOutException&) {
            timedOut = true;
        }
    });
    while (leaderTid == 0) std::this_thread::yield();
    ASSERT_TRUE(waitUntilReading(leaderTid));
    EXPECT_EQ(7, call<int>(*client, "late"));
    leader.join();
    EXPECT_TRUE(timedOut);
    EXPECT_EQ(7, call<int>(*client, "late"));  // and the connection still serves whoever reads it next
}

TEST(TeravineTcpCallerRead, DisconnectWhileACallerReadsFailsItAndEveryOtherWaiter) {
    FakeController fake;
    fake.on("hang", FakeReply::silent());
    boost::shared_ptr<TeravineTcpClient> client = connected(fake.port());
    std::atomic<long> leaderTid(0);
    std::atomic<int> failed(0);
    auto waitForever = [&] {
        try {
            call<int>(*client, "hang", 60000);
        } catch (const rp::ConnectionFailException&) {
            ++failed;
        } catch (const kiro::system::detail::ExceptionBase&) {  // counted as not failed, not thrown on
        }
    };
    std::thread leader([&] {
        leaderTid = ownTid();
        waitForever();
    });
    while (leaderTid == 0) std::this_thread::yield();
    ASSERT_TRUE(waitUntilReading(leaderTid));
    std::thread other(waitForever);
    ASSERT_TRUE(fake.waitForRequests(2, kHangGuardMs));
    client->disconnect();
    leader.join();  // a lost wake-up would hold these for the 60 s timeout
    other.join();
    EXPECT_EQ(2, failed.load());
    EXPECT_THROW(call<int>(*client, "hang"), rp::ConnectionFailException);
}

TEST(TeravineTcpCallerRead, CallbackReadByAWaitingCallerStillRunsOnTheIoThread) {
    FakeController fake;
    fake.on("hang", FakeReply::silent());
    fake.on("quick", FakeReply::result(3));
    std::thread::id ioThread;
    boost::shared_ptr<TeravineTcpClient> client = connected(fake.port(), &ioThread);
    std::atomic<long> leaderTid(0);
    std::thread::id leaderThread;
    std::thread leader([&] {
        leaderThread = std::this_thread::get_id();
        leaderTid = ownTid();
        try {
            call<int>(*client, "hang", 60000);
        } catch (const kiro::system::detail::ExceptionBase&) {
        }
    });
    while (leaderTid == 0) std::this_thread::yield();
    ASSERT_TRUE(waitUntilReading(leaderTid));
    // Several callbacks and blocking calls at once, all while the leader holds the socket.
    std::mutex mutex;
    std::vector<std::thread::id> callbackThreads;
    std::atomic<int> callbacks(0);
    for (int i = 0; i < 20; ++i) {
        client->request<int>("quick", Json::Value(),
                             [&](const boost::system::error_code& ec, const int& value) {
                                 std::lock_guard<std::mutex> lock(mutex);
                                 callbackThreads.push_back(std::this_thread::get_id());
                                 if (!ec && value == 3) ++callbacks;
                             });
        EXPECT_EQ(3, call<int>(*client, "quick"));
    }
    kiro::test::eventually([&] { return callbacks >= 20; }, kHangBound);
    client->disconnect();
    leader.join();
    EXPECT_EQ(20, callbacks.load());
    std::lock_guard<std::mutex> lock(mutex);
    for (const std::thread::id& thread : callbackThreads) {
        EXPECT_EQ(ioThread, thread);
        EXPECT_NE(leaderThread, thread);
    }
}

TEST(TeravineTcpCallerRead, FiveHundredHandlesUseOneThreadEachAndLeaveNothingOpen) {
    const int handles = 500;
    rlimit limit;
    ASSERT_EQ(0, ::getrlimit(RLIMIT_NOFILE, &limit));
    if (limit.rlim_cur < 4 * handles) {
        limit.rlim_cur = std::min<rlim_t>(4 * handles, limit.rlim_max);
        ASSERT_EQ(0, ::setrlimit(RLIMIT_NOFILE, &limit));
    }
    // The IO threads of earlier tests' clients are gone (a joined thread leaves /proc a moment later).
    ASSERT_TRUE(
        kiro::test::eventually([] { return countEntries("/proc/self/task", "TcpClient") == 0; }, kHangBound));
    const int descriptorsBefore = countEntries("/proc/self/fd");
    {
        FakeController fake;
        fake.on("ping", FakeReply::result(1));
        {
            // Connected and called from a few threads at once, which keeps the test short.
            std::vector<boost::shared_ptr<TeravineTcpClient> > clients(handles);
            std::atomic<int> answered(0);
            std::vector<std::thread> threads;
            for (int t = 0; t < 8; ++t) {
                threads.emplace_back([&, t] {
                    for (int h = t; h < handles; h += 8) {
                        clients[static_cast<std::size_t>(h)] = connected(fake.port());
                        answered += call<int>(*clients[static_cast<std::size_t>(h)], "ping");
                    }
                });
            }
            for (std::thread& thread : threads) thread.join();
            ASSERT_EQ(handles, answered.load());
            // A numeric host goes straight to the connect: no resolver thread beside the IO thread.
            EXPECT_EQ(handles, countEntries("/proc/self/task", "TcpClient"));
            for (auto& client : clients) client->disconnect();
        }
        // Every thread the handles started (a resolver's would carry the same name) has ended. A joined
        // thread leaves /proc a moment after the join returns.
        EXPECT_TRUE(kiro::test::eventually([] { return countEntries("/proc/self/task", "TcpClient") == 0; },
                                           kHangBound))
            << countEntries("/proc/self/task", "TcpClient") << " threads left";
    }
    EXPECT_EQ(descriptorsBefore, countEntries("/proc/self/fd"));
}

}  // namespace
