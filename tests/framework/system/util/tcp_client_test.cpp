// kiro:threaded
// The socket client on its own, with a recording event sink, against the fake controller.

#include "kiro/system/util/tcp_client.h"

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <boost/asio/error.hpp>
#include <boost/make_shared.hpp>

#include "support/eventually.h"
#include "support/fake_controller.h"
#include "support/loopback_listener.h"

using kiro::test::FakeController;
using kiro::test::FakeReply;

namespace {

class RecordingHandler;
typedef kiro::system::util::TcpClient<RecordingHandler, 4096> Client;

using kiro::test::kHangGuard;
using kiro::test::kHangGuardMs;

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

    bool waitFor(const std::string& event, int ms = kHangGuardMs) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::milliseconds(ms), [&] {
            for (const auto& e : events_)
                if (e.first == event) return true;
            return false;
        });
    }
    bool waitForBytes(std::size_t n, int ms = kHangGuardMs) {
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
    EXPECT_TRUE(
        kiro::test::eventually([&client] { return client->state() == Client::StateConnected; }, kHangGuard));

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
    ASSERT_TRUE(fake.waitForRequests(600, kHangGuardMs));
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

// A peer that accepts one connection and reads nothing until told to, then everything until the end.
// It keeps what it read unless told to count only (for many megabytes of filler).
class SlowReader {
public:
    explicit SlowReader(bool keepBytes = true) : keepBytes_(keepBytes) {
        listener_ = kiro::test::listenOnLoopback(1, port_);
        thread_ = std::thread([this] {
            const int fd = ::accept(listener_, nullptr, nullptr);
            if (fd < 0) return;  // nobody connected: the listener was shut down
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, [this] { return reading_; });
            lock.unlock();
            char buffer[65536];
            for (;;) {
                const ssize_t n = ::read(fd, buffer, sizeof(buffer));
                if (n <= 0) break;
                lock.lock();
                count_ += static_cast<std::size_t>(n);
                if (keepBytes_) received_.append(buffer, static_cast<std::size_t>(n));
                changed_.notify_all();
                lock.unlock();
            }
            ::close(fd);
        });
    }
    ~SlowReader() {
        startReading();
        ::shutdown(listener_, SHUT_RDWR);  // ends an accept still waiting (the test failed to connect)
        thread_.join();
        ::close(listener_);
    }
    int port() const { return port_; }
    void startReading() {
        std::lock_guard<std::mutex> lock(mutex_);
        reading_ = true;
        changed_.notify_all();
    }
    bool waitForBytes(std::size_t n) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, kHangGuard, [&] { return count_ >= n; });
    }
    std::string received() {
        std::lock_guard<std::mutex> lock(mutex_);
        return received_;
    }

private:
    const bool keepBytes_;
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool reading_ = false;
    std::size_t count_ = 0;
    std::string received_;
};

// Closes and joins the client on every way out of a test, also a failed assertion: a peer waits for the
// end of the stream.
struct ClosesOnExit {
    boost::shared_ptr<Client>& client;
    ~ClosesOnExit() {
        client->close();
        client->join();
    }
};

// Connects and starts the client, and waits until it is connected.
::testing::AssertionResult connectAndWait(Client& client, int port) {
    if (!client.connect("127.0.0.1", port)) return ::testing::AssertionFailure() << "connect refused";
    client.start();
    if (!client.handler().waitFor("connected")) return ::testing::AssertionFailure() << "not connected";
    // The event comes just before the state changes.
    if (!kiro::test::eventually([&client] { return client.state() == Client::StateConnected; }, kHangGuard)) {
        return ::testing::AssertionFailure() << "connected, but the state never said so";
    }
    return ::testing::AssertionSuccess();
}

// Storage the send buffers may keep when nothing waits to be written: a small buffer each.
const std::size_t kKeptSendBytes = 3 * Client::C_KEPT_SEND_BYTES;

// Sends `copies` times `bytes` from each of `threads` threads at once: they start together once all exist.
void sendFromThreads(Client& client, const std::string& bytes, int threads, int copies) {
    std::atomic<bool> go(false);
    std::vector<std::thread> senders;
    for (int t = 0; t < threads; ++t) {
        senders.emplace_back([&client, &bytes, &go, copies] {
            while (!go.load()) {
            }
            for (int i = 0; i < copies; ++i) client.send(bytes.data(), bytes.size());
        });
    }
    go = true;
    for (std::thread& sender : senders) sender.join();
}

// Whether the send buffers come down to what they may keep once nothing waits to be written (a writer
// may still be recording what it gave back).
bool givesBack(const Client& client) {
    return kiro::test::eventually([&client] { return client.sendBufferCapacity() <= kKeptSendBytes; },
                                  kHangGuard);
}

// A send larger than the socket takes is written partly by the caller and finished by the IO thread.
// Its rest must go out before what other threads sent meanwhile, which must arrive whole and in each
// thread's order.
TEST(TcpClient, RestOfASendTheSocketCouldNotTakeGoesOutBeforeLaterSends) {
    SlowReader peer;
    boost::shared_ptr<Client> client = boost::make_shared<Client>();
    ClosesOnExit closer{client};
    ASSERT_TRUE(connectAndWait(*client, peer.port()));
    // Upper-case letters only, so that it cannot be mistaken for the small messages.
    std::string big(16u << 20, '\0');
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>('A' + i % 23);
    std::atomic<bool> go(false);
    auto sender = [&client, &go](char tag) {
        while (!go.load()) {
        }
        for (int i = 0; i < 2000; ++i) {
            const std::string text = std::string(1, tag) + std::to_string(i) + ";";
            client->send(text.data(), text.size());
        }
    };
    std::thread a(sender, 'a');
    std::thread b(sender, 'b');
    go = true;
    client->send(big.data(), big.size());  // far beyond the socket buffers: the caller cannot finish it
    a.join();
    b.join();
    peer.startReading();
    std::size_t smallBytes = 0;
    for (int i = 0; i < 2000; ++i) smallBytes += 2 * (std::to_string(i).size() + 2);
    ASSERT_TRUE(peer.waitForBytes(big.size() + smallBytes));
    const std::string received = peer.received();
    ASSERT_EQ(big.size() + smallBytes, received.size());
    int next[2] = {0, 0};
    bool sawBig = false;
    std::size_t at = 0;
    while (at < received.size()) {
        const char c = received[at];
        if (c >= 'A' && c <= 'Z' && !sawBig) {
            ASSERT_TRUE(received.compare(at, big.size(), big) == 0) << "the large send was split at " << at;
            at += big.size();
            sawBig = true;
            continue;
        }
        const int k = c == 'a' ? 0 : 1;
        const std::string expected = std::string(1, c) + std::to_string(next[k]) + ";";
        ASSERT_TRUE((c == 'a' || c == 'b') && received.compare(at, expected.size(), expected) == 0)
            << "out of order at " << at << ": " << received.substr(at, 16);
        at += expected.size();
        ++next[k];
    }
    EXPECT_TRUE(sawBig);
    EXPECT_EQ(2000, next[0]);
    EXPECT_EQ(2000, next[1]);
}

// Bytes queued from several threads must be written and then their storage must go back without any
// further call, not stay with the connection until the client is destroyed: megabytes queued while the
// peer did not read (written by the IO thread once it reads), and chunks that callers queued for each
// other while the peer read (written by whichever caller was writing).
TEST(TcpClient, DrainedSendQueueGivesBackItsLargeBuffers) {
    {
        SCOPED_TRACE("queued while the peer did not read");
        SlowReader peer(false);
        boost::shared_ptr<Client> client = boost::make_shared<Client>();
        ClosesOnExit closer{client};
        ASSERT_TRUE(connectAndWait(*client, peer.port()));
        const std::string chunk(4u << 20, 'x');
        sendFromThreads(*client, chunk, 3, 2);
        // Far more than the socket buffers hold: most of it waits in the client.
        ASSERT_GT(client->sendBufferCapacity(), std::size_t(8) << 20) << "nothing was queued";
        peer.startReading();
        ASSERT_TRUE(peer.waitForBytes(6 * chunk.size()));
        EXPECT_TRUE(givesBack(*client)) << client->sendBufferCapacity() << " bytes held after it was written";
    }
    {
        SCOPED_TRACE("batched by callers while the peer read");
        SlowReader peer(false);
        peer.startReading();
        boost::shared_ptr<Client> client = boost::make_shared<Client>();
        ClosesOnExit closer{client};
        ASSERT_TRUE(connectAndWait(*client, peer.port()));
        // Larger than all the buffers may keep together, so that a single chunk left behind shows.
        const std::string chunk(512u << 10, 'x');
        // Two callers send a chunk each at the same moment, round after round, until one of them finds the
        // other's chunk queued while it wrote its own, and writes that batch whole. Nothing is sent after
        // it in that round, so what the batch leaves behind stays to be seen. In other rounds the callers
        // did not meet, or the socket filled and the IO thread wrote the rest: they prove nothing here.
        const auto giveUp = std::chrono::steady_clock::now() + kHangGuard;
        std::size_t sent = 0;
        int round = 0;
        for (;;) {
            ++round;
            sendFromThreads(*client, chunk, 2, 1);
            sent += 2 * chunk.size();
            ASSERT_TRUE(peer.waitForBytes(sent)) << "round " << round;
            if (client->callerBatchesWritten() > 0) {
                // Both callers are done and no other writer ran: what the buffers hold is final.
                EXPECT_LE(client->sendBufferCapacity(), kKeptSendBytes)
                    << "held after a caller wrote a batch, round " << round;
                break;
            }
            ASSERT_TRUE(givesBack(*client))
                << client->sendBufferCapacity() << " bytes held after round " << round;
            ASSERT_LT(std::chrono::steady_clock::now(), giveUp)
                << "no caller wrote a batch of the other's bytes in " << round << " rounds";
        }
    }
}

// Once the connection has ended, nothing can be written any more: megabytes still queued for the IO
// thread or by callers must go at once, not stay until the client is destroyed, and a send after the end
// must keep none of its bytes, also when it finds no writer and writes itself.
TEST(TcpClient, EndedConnectionKeepsNoneOfTheBytesItCouldNotWrite) {
    struct Case {
        const char* name;
        bool peerResets;  // else the client closes
        bool queued;      // megabytes wait to be written when the connection ends; else nothing does
    };
    const Case cases[] = {{"closed by the client while writing", false, true},
                          {"reset by the peer while writing", true, true},
                          {"closed by the client while idle", false, false},
                          {"reset by the peer while idle", true, false}};
    const std::string chunk(4u << 20, 'x');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeController fake;
        fake.setDefault(FakeReply::stopReading());
        boost::shared_ptr<Client> client = boost::make_shared<Client>();
        ClosesOnExit closer{client};
        ASSERT_TRUE(connectAndWait(*client, fake.port()));
        const std::string park = "park\r\n\r\n";
        client->send(park.data(), park.size());
        ASSERT_TRUE(fake.waitForRequests(1, kHangGuardMs));  // from now on the fake reads nothing
        if (c.queued) {
            // Far more than the socket buffers hold, from one caller: the IO thread takes over megabytes.
            const std::string large(16u << 20, 'y');
            client->send(large.data(), large.size());
            ASSERT_GT(client->sendBufferCapacity(), std::size_t(8) << 20)
                << "the IO thread has nothing to write";
            // And more from several callers, queued behind it.
            sendFromThreads(*client, chunk, 3, 2);
            ASSERT_GT(client->sendBufferCapacity(), std::size_t(24) << 20)
                << "the callers' bytes were not queued";
        } else {
            ASSERT_LE(client->sendBufferCapacity(), kKeptSendBytes);
        }
        if (c.peerResets) {
            fake.resetConnections();
        } else {
            client->close();
        }
        ASSERT_TRUE(client->handler().waitFor("receive failed"));
        client->join();  // the IO thread is done with the buffers
        EXPECT_LE(client->sendBufferCapacity(), kKeptSendBytes);
        client->send(chunk.data(), chunk.size());
        EXPECT_LE(client->sendBufferCapacity(), kKeptSendBytes) << "a send after the end was queued";
    }
}

// Callers write to the descriptor themselves; once the client closes it, a file that gets the same
// number must never receive their bytes.
TEST(TcpClient, SendsRacingACloseNeverReachAFileThatReusesTheDescriptor) {
    for (int round = 0; round < 20; ++round) {
        FakeController fake;
        fake.setDefault(FakeReply::silent());
        boost::shared_ptr<Client> client = boost::make_shared<Client>();
        ASSERT_TRUE(client->connect("127.0.0.1", fake.port()));
        client->start();
        ASSERT_TRUE(client->handler().waitFor("connected"));
        std::atomic<bool> stop(false);
        std::vector<std::thread> senders;
        for (int t = 0; t < 3; ++t) {
            senders.emplace_back([&client, &stop] {
                const std::string text = "stray\r\n\r\n";
                while (!stop.load()) client->send(text.data(), text.size());
            });
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        client->close();
        ASSERT_TRUE(client->handler().waitFor("receive failed"));
        // Take the lowest free descriptors, the closed socket's number among them.
        std::vector<int> fds;
        for (int i = 0; i < 4; ++i) {
            int pair[2];
            ASSERT_EQ(0, ::socketpair(AF_UNIX, SOCK_STREAM, 0, pair));
            fds.push_back(pair[0]);
            fds.push_back(pair[1]);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        stop = true;
        for (std::thread& t : senders) t.join();
        for (std::size_t i = 0; i < fds.size(); i += 2) {
            char byte = 0;
            EXPECT_EQ(-1, ::recv(fds[i], &byte, 1, MSG_DONTWAIT)) << "round " << round;
            EXPECT_EQ(-1, ::recv(fds[i + 1], &byte, 1, MSG_DONTWAIT)) << "round " << round;
        }
        for (int fd : fds) ::close(fd);
        client->join();
    }
}

// The refused port the connect-failure tests rely on must stay refused while they use it: a port that
// was released could be taken by any server of a parallel test, and the "refused" connect reach it.
TEST(RefusedPort, HeldPortCannotBeTakenByAServerAndRefusesConnects) {
    for (const int family : {AF_INET, AF_INET6}) {
        SCOPED_TRACE(family == AF_INET6 ? "::1" : "127.0.0.1");
        if (family == AF_INET6 && !kiro::test::hasIpv6Loopback()) GTEST_SKIP() << "no IPv6 loopback";
        const kiro::test::RefusedPort refused(family);
        for (const bool wildcard : {false, true}) {
            SCOPED_TRACE(wildcard ? "server on the wildcard address" : "server on the loopback address");
            const int server = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
            ASSERT_LE(0, server);
            const int on = 1;  // as servers set it
            ASSERT_EQ(0, ::setsockopt(server, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on)));
            const kiro::test::SocketAddress address =
                kiro::test::socketAddress(family, refused.port(), wildcard);
            const bool listening =
                ::bind(server, address.get(), address.length) == 0 && ::listen(server, 1) == 0;
            ::close(server);
            EXPECT_FALSE(listening) << "a server took the held port " << refused.port();
        }
        const int client = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ASSERT_LE(0, client);
        const kiro::test::SocketAddress address = kiro::test::socketAddress(family, refused.port());
        const int connected = ::connect(client, address.get(), address.length);
        const int error = errno;
        ::close(client);
        EXPECT_EQ(-1, connected);
        EXPECT_EQ(ECONNREFUSED, error) << std::strerror(error);
    }
}

TEST(TcpClient, RefusedConnectEndsTheIoThread) {
    const kiro::test::RefusedPort refused;
    boost::shared_ptr<Client> client = boost::make_shared<Client>();
    ASSERT_TRUE(client->connect("127.0.0.1", refused.port()));
    client->start();
    // Joined on a helper thread, so that an IO thread that never ends fails the test instead of hanging
    // it. The helper holds what it uses, and is left behind only in that failure.
    const std::shared_ptr<std::promise<void> > joined = std::make_shared<std::promise<void> >();
    std::future<void> ended = joined->get_future();
    std::thread joiner([client, joined] {
        client->join();  // returns: nothing is pending after the failure
        joined->set_value();
    });
    if (ended.wait_for(kHangGuard) != std::future_status::ready) {
        joiner.detach();
        FAIL() << "the IO thread still runs after the refused connect";
    }
    joiner.join();
    const auto events = client->handler().events();
    ASSERT_EQ(1u, events.size());
    EXPECT_EQ("connect failed", events[0].first);
    EXPECT_EQ(boost::system::error_code(boost::asio::error::connection_refused), events[0].second);
    EXPECT_EQ(Client::StateFailed, client->state());
    EXPECT_FALSE(client->connect("127.0.0.1", refused.port()));
    client->close();  // after a failure: nothing happens
}

TEST(TcpClient, PeerClosingRaisesEndOfFile) {
    FakeController fake;
    boost::shared_ptr<Client> client = boost::make_shared<Client>();
    client->connect("127.0.0.1", fake.port());
    client->start();
    ASSERT_TRUE(client->handler().waitFor("connected"));
    ASSERT_TRUE(fake.waitForConnections(1, kHangGuardMs));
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
