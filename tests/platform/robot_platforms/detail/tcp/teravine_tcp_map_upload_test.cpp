// kiro:threaded
// Map uploads through the TCP client, whose cells are encoded straight into the request frame: the
// bytes on the wire must be those of the map's encoded string form, whatever the map, the buffers kept
// from earlier frames, the connection's state and the other writers.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <boost/make_shared.hpp>

#include "kiro/core/rectangle.h"
#include "kiro/features/location_provider/bitmap_map.h"
#include "kiro/robot_platforms/detail/objects/map_package.h"
#include "kiro/robot_platforms/detail/objects/map_read_back.h"
#include "kiro/robot_platforms/detail/objects/objects_json.h"
#include "kiro/robot_platforms/detail/tcp/teravine_tcp_client.h"
#include "kiro/robot_platforms/detail/tcp/teravine_tcp_connection.h"
#include "kiro/robot_platforms/detail/teravine_error_handler.h"
#include "kiro/robot_platforms/exceptions.h"
#include "kiro/system/util/async_synchronizer.h"
#include "kiro/system/util/large_buffer.h"
#include "support/fake_controller.h"
#include "support/test_keep_clock.h"

using kiro::robot_platforms::detail::TeravineErrorHandler;
using kiro::robot_platforms::detail::TeravineTcpClient;
using kiro::robot_platforms::detail::TeravineTcpConnection;
using kiro::robot_platforms::detail::TeravineTcpRequest;
using kiro::robot_platforms::detail::objects::MapPackage;
using kiro::system::util::AsyncSynchronizer;
using kiro::test::FakeController;
using kiro::test::FakeReply;
using kiro::test::RecordedRequest;
namespace lp = kiro::features::location_provider;
namespace rp = kiro::robot_platforms;

namespace {

enum class Cells { Noisy, Runs, Escapes };

// A `width` x `height` grid map. Noisy: no runs; Runs: long runs as a robot's map has; Escapes: the
// run-length coder's sentinel bytes, alone and in runs.
lp::BitmapMap gridMap(int width, int height, Cells kind, std::uint32_t seed = 1) {
    std::vector<std::uint8_t> cells(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    std::uint32_t state = seed;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        state = state * 1664525u + 1013904223u;
        switch (kind) {
            case Cells::Noisy:
                cells[i] = static_cast<std::uint8_t>(state >> 24);
                break;
            case Cells::Runs:
                cells[i] = (i / 997) % 3 == 0 ? 0x7F : static_cast<std::uint8_t>((i / 301) % 2 ? 0xFF : 0x00);
                break;
            case Cells::Escapes:
                cells[i] = (i / 5) % 2 ? 0x81 : static_cast<std::uint8_t>(i % 3 ? 0x7F : 0x81);
                break;
        }
    }
    lp::BitmapMap map = lp::BitmapMap::create();
    map.setMapData(-5.5f, 3.25f, width, height, 0.05f, cells, 0);
    return map;
}

// The frame of a "setmapdata" request for `map` as the byte arrays' string form gives it: the map's
// args converted to a JSON value with its cells as a base64 string, then written.
std::string stringFormFrame(const lp::Map& map, std::uint32_t requestId) {
    TeravineTcpRequest request("setmapdata");
    request.setArgs(kiro::system::serialization::toJson<MapPackage>(
        MapPackage(map, lp::MapTypeBitmap, lp::MapKindExploreMap, false)));
    return TeravineTcpConnection::frameText(request, requestId);
}

// Equal frames, or where they part (megabytes of text would drown the report).
::testing::AssertionResult sameFrame(const std::string& expected, const std::string& got) {
    if (expected == got) return ::testing::AssertionSuccess();
    std::size_t at = 0;
    while (at < expected.size() && at < got.size() && expected[at] == got[at]) ++at;
    return ::testing::AssertionFailure()
           << "frames of " << expected.size() << " and " << got.size() << " bytes part at byte " << at
           << ": expected \"" << expected.substr(at, 40) << "\", got \"" << got.substr(at, 40) << "\"";
}

// What the fake received, with the terminator it split at.
std::string wireFrame(const RecordedRequest& r) {
    return r.text + "\r\n\r\n";
}

boost::shared_ptr<TeravineTcpClient> connected(int port) {
    boost::shared_ptr<TeravineTcpClient> client = boost::make_shared<TeravineTcpClient>();
    AsyncSynchronizer<void, TeravineErrorHandler>::invoke(
        60000,  // only against a hang
        [&](TeravineTcpClient::ErrorCallback cb) { client->connect("127.0.0.1", port, cb); });
    return client;
}

bool upload(TeravineTcpClient& client, const lp::Map& map) {
    return AsyncSynchronizer<bool, TeravineErrorHandler>::invoke(
        60000,  // generous: megabytes through the sanitizers on a loaded machine
        [&](TeravineTcpClient::Callback<bool> cb) {
            client.setMapData(map, lp::MapTypeBitmap, lp::MapKindExploreMap, false, cb);
        });
}

// The fields and cells of `map` as the cells-only upload takes them; the cells stay the map's.
TeravineTcpClient::BitmapCells cellsOf(const lp::BitmapMap& map) {
    TeravineTcpClient::BitmapCells cells;
    cells.positionX = map.getMapPosition().x();
    cells.positionY = map.getMapPosition().y();
    cells.dimensionX = map.getMapDimension().x();
    cells.dimensionY = map.getMapDimension().y();
    cells.resolution = map.getMapResolution().x();
    cells.data = map.getMapData().data();
    cells.size = map.getMapData().size();
    return cells;
}

// Waits for `count` callbacks of asynchronous uploads.
struct Completions {
    std::mutex mutex;
    std::condition_variable changed;
    int done = 0;
    int failed = 0;
    TeravineTcpClient::Callback<bool> callback() {
        return [this](const boost::system::error_code& ec, const bool&) {
            std::lock_guard<std::mutex> lock(mutex);
            ++done;
            if (ec) ++failed;
            changed.notify_all();
        };
    }
    bool waitFor(int count) {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(60), [&] { return done >= count; });
    }
};

class TeravineTcpMapUpload : public ::testing::Test {
protected:
    void SetUp() override { fake.on("setmapdata", FakeReply::result(Json::Value(true))); }

    // Sends a map of every shape at the encoders' edges with `send` (true when accepted) and checks that
    // each frame on the wire is the string form's, byte for byte.
    void expectEveryShapeGoesOutInTheStringForm(const std::function<bool(const lp::BitmapMap&)>& send) {
        struct Case {
            const char* name;
            int width;
            int height;
            Cells kind;
        };
        const Case cases[] = {
            {"no cells", 0, 0, Cells::Noisy},          {"one cell", 1, 1, Cells::Noisy},
            {"odd sizes", 3, 7, Cells::Noisy},         {"two cells, base64 tail", 2, 1, Cells::Runs},
            {"noisy", 257, 263, Cells::Noisy},         {"run-heavy", 1000, 999, Cells::Runs},
            {"sentinel bytes", 61, 67, Cells::Escapes}};
        std::size_t sent = 0;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const lp::BitmapMap map = gridMap(c.width, c.height, c.kind);
            EXPECT_TRUE(send(map));
            ++sent;
            const std::vector<RecordedRequest> got = fake.requests("setmapdata");
            ASSERT_EQ(sent, got.size());
            EXPECT_TRUE(sameFrame(stringFormFrame(map, got.back().requestId), wireFrame(got.back())));
        }
    }

    FakeController fake;
};

TEST_F(TeravineTcpMapUpload, FrameBytesEqualTheStringFormForEveryKindOfMap) {
    const boost::shared_ptr<TeravineTcpClient> client = connected(fake.port());
    expectEveryShapeGoesOutInTheStringForm([&](const lp::BitmapMap& map) { return upload(*client, map); });

    // The same cells inside the two-element args of "setmapandpose".
    const lp::BitmapMap map = gridMap(129, 31, Cells::Noisy, 7);
    const kiro::core::Pose pose(kiro::core::Location(1, 2, 0), kiro::core::Rotation(0.5, 0, 0));
    fake.on("setmapandpose", FakeReply::result(Json::Value(true)));
    EXPECT_TRUE((AsyncSynchronizer<bool, TeravineErrorHandler>::invoke(
        60000, [&](TeravineTcpClient::Callback<bool> cb) {
            client->setMapAndPose(pose, map, lp::MapTypeBitmap, lp::MapKindExploreMap, true, cb);
        })));
    const std::vector<RecordedRequest> got = fake.requests("setmapandpose");
    ASSERT_EQ(1u, got.size());
    TeravineTcpRequest request("setmapandpose");
    Json::Value args(Json::arrayValue);
    args.append(kiro::system::serialization::toJson<MapPackage>(
        MapPackage(map, lp::MapTypeBitmap, lp::MapKindExploreMap, true)));
    args.append(kiro::system::serialization::toJson<kiro::core::Pose>(pose));
    request.setArgs(args);
    EXPECT_TRUE(sameFrame(TeravineTcpConnection::frameText(request, got[0].requestId), wireFrame(got[0])));
}

TEST_F(TeravineTcpMapUpload, CellsOnlyUploadSendsTheBytesOfTheMapUpload) {
    const boost::shared_ptr<TeravineTcpClient> client = connected(fake.port());
    expectEveryShapeGoesOutInTheStringForm([&](const lp::BitmapMap& map) {
        return AsyncSynchronizer<bool, TeravineErrorHandler>::invoke(
            60000, [&](TeravineTcpClient::Callback<bool> cb) {
                client->setBitmapMapData(cellsOf(map), lp::MapKindExploreMap, false, cb);
            });
    });
}

TEST_F(TeravineTcpMapUpload, UploadAboveTheKeptFrameCapacityThenSmallOnesAreExact) {
    const boost::shared_ptr<TeravineTcpClient> client = connected(fake.port());
    // 6.8 MB of noise is about 9 MB of text, above what a writing thread keeps between frames.
    const lp::BitmapMap maps[] = {gridMap(2600, 2600, Cells::Noisy, 3), gridMap(5, 5, Cells::Noisy, 4),
                                  gridMap(700, 700, Cells::Noisy, 5)};
    for (const lp::BitmapMap& map : maps) EXPECT_TRUE(upload(*client, map));
    const std::vector<RecordedRequest> got = fake.requests("setmapdata");
    ASSERT_EQ(3u, got.size());
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(sameFrame(stringFormFrame(maps[i], got[i].requestId), wireFrame(got[i])));
    }
}

TEST_F(TeravineTcpMapUpload, UploadMadeBeforeTheConnectionIsUpSendsTheCellsAsTheyWereAtTheCall) {
    // The request waits unwritten until the connection is up; the caller changes its map meanwhile.
    // The recorder comes before the client, which completes what is pending when it goes (also after a
    // failed assertion).
    Completions completions;
    boost::shared_ptr<TeravineTcpClient> client = boost::make_shared<TeravineTcpClient>();
    lp::BitmapMap map = gridMap(300, 200, Cells::Noisy, 11);
    const std::string atTheCall = stringFormFrame(map, 0);
    client->setMapData(map, lp::MapTypeBitmap, lp::MapKindExploreMap, false, completions.callback());
    map.getMapData().assign(map.getMapData().size(), 0x55);
    AsyncSynchronizer<void, TeravineErrorHandler>::invoke(
        60000,  // only against a hang
        [&](TeravineTcpClient::ErrorCallback cb) { client->connect("127.0.0.1", fake.port(), cb); });
    ASSERT_TRUE(completions.waitFor(1));
    EXPECT_EQ(0, completions.failed);
    const std::vector<RecordedRequest> got = fake.requests("setmapdata");
    ASSERT_EQ(1u, got.size());
    // The original cells; the id differs only in the frame's last member.
    lp::BitmapMap original = gridMap(300, 200, Cells::Noisy, 11);
    EXPECT_TRUE(sameFrame(stringFormFrame(original, got[0].requestId), wireFrame(got[0])));
    EXPECT_TRUE(sameFrame(atTheCall.substr(0, atTheCall.find("\"request_id\"")),
                          got[0].text.substr(0, got[0].text.find("\"request_id\""))));
}

TEST_F(TeravineTcpMapUpload, CellsOnlyUploadMadeBeforeTheConnectionIsUpNeedsNoCellsAfterTheCall) {
    // The cells are gone (under ASan any later read of them is reported) before the request is written.
    Completions completions;  // before the client, as above
    boost::shared_ptr<TeravineTcpClient> client = boost::make_shared<TeravineTcpClient>();
    {
        const lp::BitmapMap map = gridMap(300, 200, Cells::Noisy, 11);
        client->setBitmapMapData(cellsOf(map), lp::MapKindExploreMap, false, completions.callback());
    }
    AsyncSynchronizer<void, TeravineErrorHandler>::invoke(
        60000,  // only against a hang
        [&](TeravineTcpClient::ErrorCallback cb) { client->connect("127.0.0.1", fake.port(), cb); });
    ASSERT_TRUE(completions.waitFor(1));
    EXPECT_EQ(0, completions.failed);
    const std::vector<RecordedRequest> got = fake.requests("setmapdata");
    ASSERT_EQ(1u, got.size());
    EXPECT_TRUE(
        sameFrame(stringFormFrame(gridMap(300, 200, Cells::Noisy, 11), got[0].requestId), wireFrame(got[0])));
}

TEST_F(TeravineTcpMapUpload, UploadAfterACutConnectionGoesWholeOnTheNext) {
    fake.queue("setmapdata", FakeReply::closeConnection());
    const lp::BitmapMap map = gridMap(800, 600, Cells::Noisy, 21);
    {
        const boost::shared_ptr<TeravineTcpClient> first = connected(fake.port());
        EXPECT_THROW(upload(*first, map), rp::ConnectionFailException);
        EXPECT_THROW(upload(*first, map), rp::ConnectionFailException);
    }
    const boost::shared_ptr<TeravineTcpClient> second = connected(fake.port());
    EXPECT_TRUE(upload(*second, map));
    const std::vector<RecordedRequest> got = fake.requests("setmapdata");
    ASSERT_LE(2u, got.size());
    EXPECT_EQ(2, got.back().connection);
    EXPECT_TRUE(sameFrame(stringFormFrame(map, got.back().requestId), wireFrame(got.back())));
}

TEST_F(TeravineTcpMapUpload, UploadsFromTwoThreadsAndFromACallbackEachSendTheirOwnCells) {
    // Large enough to fill the socket, so that writers queue behind each other.
    const lp::BitmapMap maps[] = {gridMap(600, 600, Cells::Noisy, 31), gridMap(601, 599, Cells::Noisy, 32),
                                  gridMap(64, 64, Cells::Escapes, 33)};
    const int kRounds = 3;
    // Both before the client: a callback still pending when it goes (after a failed assertion) uses them.
    Completions completions;
    const boost::shared_ptr<TeravineTcpClient> client = connected(fake.port());
    std::vector<std::thread> threads;
    for (int t = 0; t < 2; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < kRounds; ++round) {
                if (t == 0 && round == 0) {
                    // An upload from the callback of another, on the IO thread while the other thread
                    // writes its own.
                    TeravineTcpClient::Callback<bool> inner = completions.callback();
                    TeravineTcpClient::Callback<bool> outer = completions.callback();
                    client->setMapData(
                        maps[0], lp::MapTypeBitmap, lp::MapKindExploreMap, false,
                        [&, inner, outer](const boost::system::error_code& ec, const bool& ok) {
                            client->setMapData(maps[2], lp::MapTypeBitmap, lp::MapKindExploreMap, false,
                                               inner);
                            outer(ec, ok);
                        });
                } else {
                    try {
                        EXPECT_TRUE(upload(*client, maps[t]));
                    } catch (const kiro::system::detail::ExceptionBase& e) {  // reported, not thrown on
                        ADD_FAILURE() << "upload failed: " << e.what();
                    }
                }
            }
        });
    }
    for (std::thread& t : threads) t.join();
    ASSERT_TRUE(completions.waitFor(2));
    EXPECT_EQ(0, completions.failed);
    const std::vector<RecordedRequest> got = fake.requests("setmapdata");
    ASSERT_EQ(static_cast<std::size_t>(2 * kRounds + 1), got.size());
    int seen[3] = {0, 0, 0};
    for (const RecordedRequest& r : got) {
        int which = -1;
        for (int m = 0; m < 3; ++m) {
            if (stringFormFrame(maps[m], r.requestId) == wireFrame(r)) which = m;
        }
        ASSERT_NE(-1, which) << "request " << r.requestId << " carries no map's exact frame";
        ++seen[which];
    }
    EXPECT_EQ(kRounds, seen[0]);
    EXPECT_EQ(kRounds, seen[1]);
    EXPECT_EQ(1, seen[2]);
}

// A pool thread that read a map back and uploaded one, then made no further call, kept the read-back
// cells, the run-length blocks and the frame text (and the connections their buffers) until its next call
// or its end: each must be given back once idle for its period, and not before. The two calls lie 5 s
// apart, so that each period's end gives back the buffers of one call, which must all take part.
TEST_F(TeravineTcpMapUpload, BuffersKeptByAnUploadAreGivenBackAfterTheIdlePeriodWithoutAnotherCall) {
    namespace util = kiro::system::util;
    typedef kiro::robot_platforms::detail::objects::MapReadBack MapReadBack;
    const kiro::test::TestKeepClock clock;
    const lp::BitmapMap map = gridMap(2000, 2000, Cells::Noisy, 3);
    const std::size_t cells = map.getMapData().size();
    fake.on("getmapdata", FakeReply::result(kiro::system::serialization::toJson<lp::BitmapMap>(map)));
    const boost::shared_ptr<TeravineTcpClient> client = connected(fake.port());
    // What earlier tests left kept goes first.
    kiro::test::advanceKeepClock(std::chrono::hours(1));
    util::detail::reclaimIdleKeptBuffers();
    const std::size_t before = util::detail::keptBytes();

    std::promise<void> done;
    std::promise<void> finish;
    std::string poolFailure;
    std::thread poolThread([&] {
        try {
            AsyncSynchronizer<MapReadBack, TeravineErrorHandler>::invoke(
                60000, [&](TeravineTcpClient::Callback<MapReadBack> cb) {
                    client->readBackMapData(lp::MapTypeBitmap, kiro::core::RectangleF(),
                                            lp::MapKindExploreMap, cb);
                });
            kiro::test::advanceKeepClock(std::chrono::seconds(5));
            EXPECT_TRUE(upload(*client, map));
        } catch (const kiro::system::detail::ExceptionBase& e) {  // reported, not thrown out of the thread
            poolFailure = e.what();
        }
        done.set_value();
        finish.get_future().wait();  // alive, and no further call
    });
    done.get_future().wait();
    if (!poolFailure.empty()) {
        finish.set_value();
        poolThread.join();
        FAIL() << "the pool thread's call failed: " << poolFailure;
    }
    // A request after the upload's is read by the fake once it is done with the upload's.
    EXPECT_TRUE(upload(*client, gridMap(1, 1, Cells::Noisy)));
    const std::size_t kept = util::detail::keptBytes();

    const auto reclaimAfter = [](int seconds) {
        kiro::test::advanceKeepClock(std::chrono::seconds(seconds));
        util::detail::reclaimIdleKeptBuffers();
        return util::detail::keptBytes();
    };
    EXPECT_EQ(kept, reclaimAfter(4));  // 9 s after the read-back
    // The read-back's: the reply's buffer (its base64: 4/3 of the cells), its block and the cells.
    const std::size_t afterReadBack = reclaimAfter(1);
    EXPECT_GE(kept - afterReadBack, cells * 10 / 3);
    EXPECT_EQ(afterReadBack, reclaimAfter(4));
    // The upload's: the frame text (4/3 of the cells), its block, and the fake's buffer of the request.
    EXPECT_GE(afterReadBack, before + cells * 11 / 3);
    EXPECT_EQ(0u, reclaimAfter(1));
    finish.set_value();
    poolThread.join();
}

}  // namespace
