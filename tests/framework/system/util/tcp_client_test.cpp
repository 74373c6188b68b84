// kiro:threaded
// The socket client on its own, with a recording event sink, against the fake controller.

#include "kiro/system/util/tcp_client.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <boost/asio/error.hpp>
#include <boost/make_shared.hpp>

#include "support/fake_controller.h"

using kiro::test::FakeController;
using kiro::test::FakeReply;

namespace {

class RecordingHandler;
typedef kiro::system::util::TcpClient<RecordingHandler, 4096> Client;

// Records every event (raised on the IO thread) for the test thread.
class RecordingHandler : public Client::EmptyTcpClientHandler {
public:
    void onConnected(const Client::Ptr&, Client::EndpointIterator) override { add("connected"); }
    void onConnectFailed(const Client::Ptr&, const boost::system::error_code& ec) override {
        add("connect failed", ec);
    }
    void onResolveFailed(const Client::Ptr&, const boost::system::error_code& ec) override {
        add("resolve failed", ec);
    }
    void onReceiveFailed(const Client::Ptr&, const boost::system::error_code& ec) override {
        add("receive failed", ec);
    }
    void onSendFailed(const Client::Ptr&, const boost::system::error_code& ec) override {
        add("send failed", ec);
    }
    void onDataReceived(const Client::Ptr&, const char* data, std::size_t n) override {
        std::lock_guard<std::mutex> lock(mutex_);
        received_.append(data, n);
        changed_.notify_all();
    }

    bool waitFor(const std::string& event, int ms = 5000) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::milliseconds(ms), [&] {
            for (const auto& e : events_)
                if (e.first == event) return true;
            return false;
        });
    }
    bool waitForBytes(std::size_t n, int ms = 5000) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return received_.size() >= n; });
    }
    std::vector<std::pair<std::string, boost::system::error_code> > events() {
        std::lock_guard<std::mutex> lock(mutex_);
        return events_;
    }
    std::string received() {
        std::lock_guard<std::mutex> lock(mutex_);
        return received_;
    }

private:
    void add(const std::string& event, const boost::system::error_code& ec = boost::system::error_code()) {
        std::lock_guard<std::mutex> lock(mutex_);
        events_.emplace_back(event, ec);
        changed_.notify_all();
    }
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::pair<std::string, boost::system::error_code> > events_;
    std::string received_;
};

TEST(TcpClient, ConnectsOnceAndDeliversBytesInOrder) {
    FakeController fake;
    fake.setDefault(FakeReply::silent());
    boost::shared_ptr<Client> client = boost::make_shared<Client>();
    client->close();  // before connect: nothing to close, and connect still works
    ASSERT_TRUE(client->connect("127.0.0.1", fake.port()));
    EXPECT_FALSE(client->connect("127.0.0.1", fake.port()));
    client->start();
    client->start();
    ASSERT_TRUE(client->handler().waitFor("connected"));
    // The event comes just before the state changes.
    for (int i = 0; i < 500 && client->state() != Client::StateConnected; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(Client::StateConnected, client->state());

    client->send(std::vector<char>());
    // Many small sends from two threads: each thread's messages arrive in its own order.
    auto sender = [&client](char tag) {
        for (int i = 0; i < 300; ++i) {
            const std::string text = std::string(1, tag) + std::to_string(i) + "\r\n\r\n";
            client->send(std::vector<char>(text.begin(), text.end()));
        }
    };
    std::thread a(sender, 'a');
    std::thread b(sender, 'b');
    a.join();
    b.join();
    ASSERT_TRUE(fake.waitForRequests(600, 5000));
    int nextA = 0, nextB = 0;
    for (const auto& r : fake.requests()) {
        if (r.text[0] == 'a') {
            EXPECT_EQ("a" + std::to_string(nextA++), r.text);
        } else {
            EXPECT_EQ("b" + std::to_string(nextB++), r.text);
        }
    }
    EXPECT_EQ(300, nextA);
    EXPECT_EQ(300, nextB);

    // Bytes from the peer arrive, also beyond one receive buffer.
    const std::string big(10000, 'q');
    fake.sendToAll(big);
    EXPECT_TRUE(client->handler().waitForBytes(big.size()));
    EXPECT_EQ(big, client->handler().received());

    client->close();
    EXPECT_TRUE(client->handler().waitFor("receive failed"));
    client->join();
    EXPECT_TRUE(client->handler().events().back().second == boost::asio::error::operation_aborted);
}

TEST(TcpClient, RefusedConnectEndsTheIoThread) {
    boost::shared_ptr<Client> client = boost::make_shared<Client>();
    ASSERT_TRUE(client->connect("127.0.0.1", FakeController::closedPort()));
    client->start();
    client->join();  // returns: nothing is pending after the failure
    const auto events = client->handler().events();
    ASSERT_EQ(1u, events.size());
    EXPECT_EQ("connect failed", events[0].first);
    EXPECT_EQ(boost::system::error_code(boost::asio::error::connection_refused), events[0].second);
    EXPECT_EQ(Client::StateFailed, client->state());
    EXPECT_FALSE(client->connect("127.0.0.1", FakeController::closedPort()));
    client->close();  // after a failure: nothing happens
}

TEST(TcpClient, PeerClosingRaisesEndOfFile) {
    FakeController fake;
    boost::shared_ptr<Client> client = boost::make_shared<Client>();
    client->connect("127.0.0.1", fake.port());
    client->start();
    ASSERT_TRUE(client->handler().waitFor("connected"));
    ASSERT_TRUE(fake.waitForConnections(1, 5000));
    fake.closeConnections();
    ASSERT_TRUE(client->handler().waitFor("receive failed"));
    client->join();
    EXPECT_EQ(boost::system::error_code(boost::asio::error::eof), client->handler().events().back().second);
}

TEST(TcpClient, CloseRightAfterConnectCancelsTheAttempt) {
    FakeController fake;
    boost::shared_ptr<Client> client = boost::make_shared<Client>();
    client->connect("127.0.0.1", fake.port());
    client->close();  // before the IO thread runs: the attempt is abandoned, no endpoint is tried
    client->start();
    client->join();
    const auto events = client->handler().events();
    ASSERT_EQ(1u, events.size());
    EXPECT_EQ(boost::system::error_code(boost::asio::error::operation_aborted), events[0].second);
    EXPECT_EQ(0u, fake.connectionCount());
}

}  // namespace
