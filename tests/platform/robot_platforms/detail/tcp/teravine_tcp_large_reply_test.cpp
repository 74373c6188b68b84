// kiro:threaded
// Replies of megabytes through the TCP client, where its kept buffers could hand on stale or foreign
// bytes: a reply larger than the capacity kept between messages, a connection cut in the middle of one,
// and several at once.

#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <boost/make_shared.hpp>

#include "kiro/robot_platforms/detail/tcp/teravine_tcp_client.h"
#include "kiro/robot_platforms/detail/tcp/teravine_tcp_frame_splitter.h"
#include "kiro/robot_platforms/detail/teravine_error_handler.h"
#include "kiro/robot_platforms/exceptions.h"
#include "kiro/system/util/async_synchronizer.h"
#include "support/fake_controller.h"

using kiro::robot_platforms::detail::TeravineErrorHandler;
using kiro::robot_platforms::detail::TeravineTcpClient;
using kiro::robot_platforms::detail::TeravineTcpFrameSplitter;
using kiro::system::util::AsyncSynchronizer;
using kiro::test::FakeController;
using kiro::test::FakeReply;
using kiro::test::RecordedRequest;
namespace rp = kiro::robot_platforms;

namespace {

const std::size_t kKept = TeravineTcpFrameSplitter::C_KEEP_CAPACITY;

// `size` letters that depend on `seed` at every position, so that a shifted, stale or foreign byte
// shows.
std::string pattern(std::size_t size, unsigned seed) {
    std::string text(size, ' ');
    for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>('a' + (i * 7 + seed) % 26);
    return text;
}

// Answers "big" with pattern(args.size, args.seed) as the result string.
FakeReply bigReply(const RecordedRequest& r) {
    const std::size_t size = r.args["size"].asUInt64();
    const unsigned seed = r.args["seed"].asUInt();
    return FakeReply::raw("{\"request_id\":" + std::to_string(r.requestId) + ",\"result\":\"" +
                          pattern(size, seed) + "\"}");
}

boost::shared_ptr<TeravineTcpClient> connected(int port) {
    boost::shared_ptr<TeravineTcpClient> client = boost::make_shared<TeravineTcpClient>();
    AsyncSynchronizer<void, TeravineErrorHandler>::invoke(
        5000, [&](TeravineTcpClient::ErrorCallback cb) { client->connect("127.0.0.1", port, cb); });
    return client;
}

std::string callBig(TeravineTcpClient& client, std::size_t size, unsigned seed) {
    Json::Value args(Json::objectValue);
    args["size"] = static_cast<Json::UInt64>(size);
    args["seed"] = seed;
    return AsyncSynchronizer<std::string, TeravineErrorHandler>::invoke(
        60000,  // generous: megabytes through the sanitizers on a loaded machine
        [&](TeravineTcpClient::Callback<std::string> cb) { client.request<std::string>("big", args, cb); });
}

TEST(TeravineTcpLargeReply, RepliesAboveTheKeptCapacityBetweenSmallOnesArriveWhole) {
    FakeController fake;
    fake.on("big", bigReply);
    const boost::shared_ptr<TeravineTcpClient> client = connected(fake.port());
    // Below, just above and far above the kept capacity, and back: every reply whole and its own.
    const std::size_t sizes[] = {1000, kKept + 1, 100, kKept / 2 + 3, 5};
    unsigned seed = 0;
    for (std::size_t size : sizes) {
        SCOPED_TRACE(size);
        ++seed;
        EXPECT_EQ(pattern(size, seed), callBig(*client, size, seed));
    }
}

TEST(TeravineTcpLargeReply, ReplyCutMidwayLeavesNothingBehindForTheNextConnection) {
    FakeController fake;
    // The first connection's reply stops after 3 MB; the next connection's are answered in full.
    fake.on("big", [](const RecordedRequest& r) {
        FakeReply reply = bigReply(r);
        if (r.connection == 1) reply.cutAfter(3u * 1000u * 1000u);
        return reply;
    });
    {
        const boost::shared_ptr<TeravineTcpClient> first = connected(fake.port());
        EXPECT_THROW(callBig(*first, kKept / 4, 9), rp::ConnectionFailException);
        EXPECT_THROW(callBig(*first, 10, 1), rp::ConnectionFailException);
    }
    const boost::shared_ptr<TeravineTcpClient> second = connected(fake.port());
    EXPECT_EQ(pattern(kKept / 4, 4), callBig(*second, kKept / 4, 4));
    EXPECT_EQ(pattern(10, 5), callBig(*second, 10, 5));
}

TEST(TeravineTcpLargeReply, LargeTransfersAtOnceEachGetTheirOwnBytes) {
    FakeController fake;
    fake.on("big", bigReply);
    // Two clients, and two callers sharing a third, all moving replies of megabytes at once, into buffers
    // kept from their previous round.
    const boost::shared_ptr<TeravineTcpClient> clients[] = {connected(fake.port()), connected(fake.port()),
                                                            connected(fake.port())};
    TeravineTcpClient* const users[] = {clients[0].get(), clients[1].get(), clients[2].get(),
                                        clients[2].get()};
    std::string got[4];
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (unsigned round = 0; round < 3; ++round) {
                const unsigned seed = t * 10 + round;
                const std::size_t size = kKept / 8 + 1000 * t + round;
                if (callBig(*users[t], size, seed) != pattern(size, seed))
                    got[t] = "wrong in round " + std::to_string(round);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (unsigned t = 0; t < 4; ++t) EXPECT_EQ("", got[t]) << "caller " << t;
}

}  // namespace
