// kiro:threaded
// The transfer engine on its own, with a recording handler, against the fake REST controller.

#include "kiro/system/util/https_client.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <boost/make_shared.hpp>

#include "support/fake_rest_controller.h"
#include "support/loopback_listener.h"

using kiro::system::util::HttpHeaderBlockParser;
using kiro::system::util::HttpsClientOptions;
using kiro::system::util::HttpsTransferError;
using kiro::test::FakeHttpReply;
using kiro::test::FakeRestController;
using kiro::test::RecordedHttpRequest;

namespace {

struct Completion {
    int id = 0;
    HttpsTransferError error = HttpsTransferError::None;
    std::string statusLine;
    std::vector<std::string> headerLines;
    std::string body;
    std::size_t spareHandles = 0;  // kept handles while the handler ran
};

// The engine makes a handler per completion, so the record lives outside it.
struct Sink {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Completion> completions;

    void clear() {
        std::lock_guard<std::mutex> lock(mutex);
        completions.clear();
    }
    bool waitForCount(std::size_t n, int ms = 20000) {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::milliseconds(ms), [&] { return completions.size() >= n; });
    }
    std::vector<Completion> all() {
        std::lock_guard<std::mutex> lock(mutex);
        return completions;
    }
};

Sink& sink() {
    static Sink s;
    return s;
}

struct RecordingHandler {
    template <class Client>
    void receiveComplete(const boost::shared_ptr<Client>& client, int id, HttpsTransferError error,
                         const std::string& statusLine, const std::vector<std::string>& headerLines,
                         const std::vector<unsigned char>& body) {
        Completion c;
        c.spareHandles = client->spareHandleCount();
        c.id = id;
        c.error = error;
        c.statusLine = statusLine;
        c.headerLines = headerLines;
        c.body.assign(body.begin(), body.end());
        std::lock_guard<std::mutex> lock(sink().mutex);
        sink().completions.push_back(c);
        sink().changed.notify_all();
    }
};

typedef kiro::system::util::HttpsClient<RecordingHandler> Engine;

HttpsClientOptions plainOptions() {
    HttpsClientOptions options;
    options.allowPlainHttp = true;
    return options;
}

std::vector<unsigned char> bytes(const std::string& text) {
    return std::vector<unsigned char>(text.begin(), text.end());
}

// The handle of a finished transfer is kept once its handler has returned, just after the sink saw it.
bool waitForSpareHandles(const Engine& engine, std::size_t n) {
    for (int i = 0; i < 20000 && engine.spareHandleCount() != n; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return engine.spareHandleCount() == n;
}

class HttpsClientTest : public ::testing::Test {
protected:
    void SetUp() override { sink().clear(); }
    void TearDown() override {
        if (engine) engine->stop();
    }

    Engine::Ptr makeEngine(const HttpsClientOptions& options = plainOptions()) {
        engine = boost::make_shared<Engine>(options);
        return engine;
    }

    FakeRestController fake;
    Engine::Ptr engine;
};

TEST_F(HttpsClientTest, RequestSentBeforeStartRunsAfterStart) {
    fake.on("GET", "/early", FakeHttpReply::status(200, "ok"));
    makeEngine();
    ASSERT_TRUE(engine->send(7, "GET", fake.baseUrl() + "/early", {}, {}, true));
    EXPECT_EQ(1u, engine->transferCount());
    EXPECT_EQ(0u, fake.requestCount());  // nothing runs without the worker
    engine->start();
    ASSERT_TRUE(sink().waitForCount(1));
    const Completion c = sink().all().at(0);
    EXPECT_EQ(7, c.id);
    EXPECT_EQ(HttpsTransferError::None, c.error);
    EXPECT_EQ("HTTP/1.1 200 OK", c.statusLine);
    EXPECT_EQ("ok", c.body);
    EXPECT_EQ(0u, engine->transferCount());
}

// Method only for an empty body; the exact bytes and length otherwise, on any method; the caller's
// header lines in order and never an Expect header (a large POST would otherwise wait for 100).
TEST_F(HttpsClientTest, BodyIsSentExactlyAndWithoutExpect) {
    struct Case {
        const char* name;
        const char* method;
        std::string body;
    };
    const std::string zeros("a\0b\0c", 5);
    const Case cases[] = {
        {"get without body", "GET", ""},           {"post without body", "POST", ""},
        {"post with body", "POST", "{\"x\":1}\n"}, {"get with body", "GET", "[1,2]"},
        {"delete with body", "DELETE", zeros},     {"large put", "PUT", std::string(2 * 1024 * 1024, 'z')},
    };
    fake.setDefault(FakeHttpReply::status(204));
    makeEngine()->start();
    int id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake.clearRequests();
        sink().clear();
        ASSERT_TRUE(engine->send(++id, c.method, fake.baseUrl() + "/teravine/x?q=1",
                                 {"Accept: application/vnd.norvik.cloud.version+json", "X-Order: 2"},
                                 bytes(c.body), true));
        ASSERT_TRUE(sink().waitForCount(1));
        const std::vector<RecordedHttpRequest> seen = fake.requests();
        ASSERT_EQ(1u, seen.size());
        const RecordedHttpRequest& r = seen[0];
        EXPECT_EQ(c.method, r.method);
        EXPECT_EQ("/teravine/x", r.path);
        EXPECT_EQ("q=1", r.query);
        EXPECT_EQ(c.body, r.body);
        EXPECT_FALSE(r.hasHeader("Expect"));
        EXPECT_EQ("application/vnd.norvik.cloud.version+json", r.header("Accept"));
        EXPECT_EQ("2", r.header("X-Order"));
        if (c.body.empty()) {
            EXPECT_FALSE(r.hasHeader("Content-Length") && r.header("Content-Length") != "0");
        } else {
            EXPECT_EQ(std::to_string(c.body.size()), r.header("Content-Length"));
        }
        EXPECT_EQ("HTTP/1.1 204 No Content", sink().all().at(0).statusLine);
    }
}

// Chunked, split and keep-alive replies all arrive whole.
TEST_F(HttpsClientTest, ReplyFramingsArriveWhole) {
    const std::string body(100000, 'b');
    fake.on("GET", "/chunked", FakeHttpReply::status(200, body).chunked(777));
    fake.on("GET", "/split", FakeHttpReply::status(200, body).splitInto(1000, 1));
    makeEngine()->start();
    engine->send(1, "GET", fake.baseUrl() + "/chunked", {}, {}, true);
    engine->send(2, "GET", fake.baseUrl() + "/split", {}, {}, true);
    ASSERT_TRUE(sink().waitForCount(2));
    for (const Completion& c : sink().all()) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(HttpsTransferError::None, c.error);
        EXPECT_EQ(body, c.body);
    }
}

// Same-origin hops are followed: the last status line wins, the header lines of every block stay.
TEST_F(HttpsClientTest, TwoRedirectsReportLastStatusAndHeadersOfAllBlocks) {
    fake.on("POST", "/a", FakeHttpReply::redirect("/b", 307).withHeader("X-Hop", "1"));
    fake.on("POST", "/b", FakeHttpReply::redirect(fake.baseUrl() + "/c", 308).withHeader("X-Hop", "2"));
    fake.on("POST", "/c", FakeHttpReply::status(200, "done").withHeader("X-Hop", "3"));
    makeEngine()->start();
    engine->send(1, "POST", fake.baseUrl() + "/a", {}, bytes("payload"), true);
    ASSERT_TRUE(sink().waitForCount(1));
    const Completion c = sink().all().at(0);
    EXPECT_EQ("HTTP/1.1 200 OK", c.statusLine);
    EXPECT_EQ("done", c.body);
    std::vector<std::string> hops;
    for (const std::string& line : c.headerLines) {
        if (line.compare(0, 6, "X-Hop:") == 0) hops.push_back(line);
    }
    EXPECT_EQ((std::vector<std::string>{"X-Hop: 1", "X-Hop: 2", "X-Hop: 3"}), hops);
    ASSERT_EQ(3u, fake.requestCount());
    for (const RecordedHttpRequest& r : fake.requests()) EXPECT_EQ("payload", r.body) << r.path;
}

// A redirect elsewhere (another port here) or with following off ends with the 3xx reply itself.
TEST_F(HttpsClientTest, RedirectToAnotherOriginIsNotFollowed) {
    FakeRestController other;
    other.setDefault(FakeHttpReply::status(200, "leaked"));
    fake.on("GET", "/away", FakeHttpReply::redirect(other.baseUrl() + "/steal"));
    fake.on("GET", "/near", FakeHttpReply::redirect("/x"));
    makeEngine()->start();
    engine->send(1, "GET", fake.baseUrl() + "/away", {"Authorization: secret"}, {}, true);
    engine->send(2, "GET", fake.baseUrl() + "/near", {}, {}, false);
    ASSERT_TRUE(sink().waitForCount(2));
    for (const Completion& c : sink().all()) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(HttpsTransferError::None, c.error);
        EXPECT_EQ("HTTP/1.1 302 Found", c.statusLine);
    }
    EXPECT_EQ(0u, other.requestCount());
    EXPECT_EQ(2u, fake.requestCount());
}

// Five same-origin hops are followed; a sixth redirect, or a loop, ends with the 3xx reply itself.
TEST_F(HttpsClientTest, RedirectLimitFollowsFiveHopsAndEndsOnTheSixth) {
    for (int hop = 1; hop <= 6; ++hop) {
        fake.on("GET", "/hop" + std::to_string(hop),
                FakeHttpReply::redirect("/hop" + std::to_string(hop + 1)));
    }
    fake.on("GET", "/loop", FakeHttpReply::redirect("/loop", 307));
    fake.setDefault(FakeHttpReply::status(200, "end"));
    struct Case {
        const char* name;
        std::string start;
        std::size_t requests;
        std::string status;
    };
    const Case cases[] = {
        {"five hops", "/hop2", 6, "HTTP/1.1 200 OK"},
        {"six hops", "/hop1", 6, "HTTP/1.1 302 Found"},
        {"loop", "/loop", 6, "HTTP/1.1 307 Temporary Redirect"},
    };
    makeEngine()->start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake.clearRequests();
        sink().clear();
        engine->send(1, "GET", fake.baseUrl() + c.start, {}, {}, true);
        ASSERT_TRUE(sink().waitForCount(1));
        EXPECT_EQ(HttpsTransferError::None, sink().all().at(0).error);
        EXPECT_EQ(c.status, sink().all().at(0).statusLine);
        EXPECT_EQ(c.requests, fake.requestCount());
    }
}

// The body of a redirect reply belongs to that hop only.
TEST_F(HttpsClientTest, BodyOfARedirectHopIsNotPartOfTheReply) {
    fake.on("GET", "/moved", FakeHttpReply::status(302, "see /here").withHeader("Location", "/here"));
    fake.on("GET", "/here", FakeHttpReply::status(200, "42"));
    makeEngine()->start();
    engine->send(1, "GET", fake.baseUrl() + "/moved", {}, {}, true);
    ASSERT_TRUE(sink().waitForCount(1));
    EXPECT_EQ("HTTP/1.1 200 OK", sink().all().at(0).statusLine);
    EXPECT_EQ("42", sink().all().at(0).body);
}

// One deadline covers every hop: slow hops that each fit the time limit still end the request when
// together they do not, whether the limit is the engine's or the caller's own.
TEST_F(HttpsClientTest, SlowRedirectChainEndsAtOneDeadline) {
    for (int hop = 1; hop <= 4; ++hop) {
        fake.on("GET", "/slow" + std::to_string(hop),
                FakeHttpReply::redirect("/slow" + std::to_string(hop + 1)).after(300));
    }
    fake.on("GET", "/slow5", FakeHttpReply::status(200, "late").after(300));
    struct Case {
        const char* name;
        long engineTimeoutMs;
        long callerTimeoutMs;
    };
    const Case cases[] = {
        {"engine limit", 700, 0}, {"caller limit", 0, 700}, {"caller limit shorter", 60000, 700}};
    int id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake.clearRequests();
        sink().clear();
        HttpsClientOptions options = plainOptions();
        options.transferTimeoutMs = c.engineTimeoutMs;
        makeEngine(options)->start();
        engine->send(++id, "GET", fake.baseUrl() + "/slow1", {}, {}, true, c.callerTimeoutMs);
        ASSERT_TRUE(sink().waitForCount(1));
        EXPECT_EQ(HttpsTransferError::Timeout, sink().all().at(0).error);
        EXPECT_LE(fake.requestCount(), 3u);
        engine->stop();
    }
}

// A reply longer than the limit is aborted (no exception crosses libcurl) and reported as too large;
// one that announces more is refused before its body is read. The engine goes on serving.
TEST_F(HttpsClientTest, ReplyOverTheLimitIsAbortedAsTooLarge) {
    const std::size_t limit = 1000;
    fake.on("GET", "/exact", FakeHttpReply::status(200, std::string(limit, 'e')));
    fake.on("GET", "/exact-chunked", FakeHttpReply::status(200, std::string(limit, 'c')).chunked(99));
    fake.on("GET", "/over", FakeHttpReply::status(200, std::string(limit + 1, 'o')));
    fake.on("GET", "/over-chunked", FakeHttpReply::status(200, std::string(50 * limit, 'c')).chunked(100));
    // Announces far more than it sends, then closes: only a refusal on the announcement reports it
    // as too large (reading the body would end in a cut transfer).
    fake.on("GET", "/announced",
            FakeHttpReply::raw("HTTP/1.1 200 OK\r\nContent-Length: 5000000000\r\n\r\nshort"));
    struct Case {
        const char* path;
        HttpsTransferError error;
        std::size_t bodyBytes;
    };
    const Case cases[] = {
        {"/exact", HttpsTransferError::None, limit},     {"/exact-chunked", HttpsTransferError::None, limit},
        {"/over", HttpsTransferError::TooLarge, 0},      {"/over-chunked", HttpsTransferError::TooLarge, 0},
        {"/announced", HttpsTransferError::TooLarge, 0}, {"/exact", HttpsTransferError::None, limit},
    };
    HttpsClientOptions options = plainOptions();
    options.maxReplyBytes = limit;
    makeEngine(options)->start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        sink().clear();
        engine->send(1, "GET", fake.baseUrl() + c.path, {}, {}, true);
        ASSERT_TRUE(sink().waitForCount(1));
        EXPECT_EQ(c.error, sink().all().at(0).error);
        if (c.error == HttpsTransferError::None) {
            EXPECT_EQ(c.bodyBytes, sink().all().at(0).body.size());
        }
    }
}

// The engine's own time limits and its 64 KiB receive buffer reach libcurl with every transfer, the
// defaults included.
TEST(HttpsClientSetup, TimeoutsAndReceiveBufferReachLibcurl) {
    kiro::system::util::CurlGlobal::acquire();
    struct Case {
        const char* name;
        HttpsClientOptions options;
        long transferMs;
        long connectMs;
    };
    HttpsClientOptions custom;
    custom.transferTimeoutMs = 1234;
    custom.connectTimeoutMs = 567;
    const Case cases[] = {{"defaults", HttpsClientOptions(), 25000, 10000}, {"custom", custom, 1234, 567}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kiro::system::util::https_detail::EasyPtr easy(curl_easy_init());
        ASSERT_TRUE(easy);
        kiro::system::util::https_detail::EasyOptionTrace trace;
        char errorBuffer[CURL_ERROR_SIZE];
        kiro::system::util::https_detail::setupEasy(easy.get(), c.options, "GET", "https://127.0.0.1/x",
                                                    nullptr, {}, nullptr, nullptr, nullptr, nullptr,
                                                    errorBuffer, &trace);
        std::map<CURLoption, long> given(trace.begin(), trace.end());
        EXPECT_EQ(c.transferMs, given[CURLOPT_TIMEOUT_MS]);
        EXPECT_EQ(c.connectMs, given[CURLOPT_CONNECTTIMEOUT_MS]);
        EXPECT_EQ(65536, given[CURLOPT_BUFFERSIZE]);
    }
}

TEST_F(HttpsClientTest, SeeOtherContinuesAsGetWithoutBody) {
    fake.on("POST", "/form", FakeHttpReply::redirect("/result", 303));
    fake.on("GET", "/result", FakeHttpReply::status(200, "r"));
    makeEngine()->start();
    engine->send(1, "POST", fake.baseUrl() + "/form", {}, bytes("data"), true);
    ASSERT_TRUE(sink().waitForCount(1));
    EXPECT_EQ("r", sink().all().at(0).body);
    const std::vector<RecordedHttpRequest> second = fake.requests("GET", "/result");
    ASSERT_EQ(1u, second.size());
    EXPECT_EQ("", second[0].body);
}

// Failed transfers complete exactly once with the kind of failure; stopping afterwards ensures no
// second completion can still come. Only the silent transfer's engine has a short time limit: a refused
// or cut transfer on a busy machine may take longer than that, and must still end as failed.
TEST_F(HttpsClientTest, FailedTransfersCompleteOnceWithTheirError) {
    fake.on("GET", "/slow", FakeHttpReply::silent());
    fake.on("GET", "/cut", FakeHttpReply::status(200, std::string(5000, 'c')).cutAfter(100));
    HttpsClientOptions generous = plainOptions();
    generous.transferTimeoutMs = 60000;
    HttpsClientOptions shortLimit = plainOptions();
    shortLimit.transferTimeoutMs = 300;
    const kiro::test::RefusedPort refused;
    makeEngine(generous)->start();
    const Engine::Ptr timing = boost::make_shared<Engine>(shortLimit);
    timing->start();
    engine->send(1, "GET", "http://127.0.0.1:" + std::to_string(refused.port()) + "/x", {}, {}, true);
    timing->send(2, "GET", fake.baseUrl() + "/slow", {}, {}, true);
    engine->send(3, "GET", fake.baseUrl() + "/cut", {}, {}, true);
    ASSERT_TRUE(sink().waitForCount(3));
    engine->stop();
    timing->stop();
    const std::vector<Completion> all = sink().all();
    ASSERT_EQ(3u, all.size());
    for (const Completion& c : all) {
        SCOPED_TRACE(c.id);
        const HttpsTransferError expected =
            c.id == 2 ? HttpsTransferError::Timeout : HttpsTransferError::Failed;
        EXPECT_EQ(expected, c.error);
        if (c.id == 1) {
            EXPECT_EQ("", c.statusLine);
        }
    }
}

// The handle of a failed transfer is freed, never kept: nothing of its broken state may reach a later
// request. Two fail, so that a kept one is still there when the next request has taken a handle; the
// next request's handler, on the same worker after theirs, sees what was kept.
TEST_F(HttpsClientTest, FailedTransferHandlesAreFreedNotKept) {
    fake.on("GET", "/silent", FakeHttpReply::silent());
    fake.on("GET", "/big", FakeHttpReply::status(200, std::string(5000, 'b')));
    fake.on("GET", "/ok", FakeHttpReply::status(200, "ok"));
    struct Case {
        const char* name;
        std::string url;
        HttpsTransferError error;
        long transferTimeoutMs;  // short only where the time limit is what ends the transfer
    };
    const kiro::test::RefusedPort refused;
    const Case cases[] = {
        {"refused", "http://127.0.0.1:" + std::to_string(refused.port()) + "/x", HttpsTransferError::Failed,
         60000},
        {"timed out", fake.baseUrl() + "/silent", HttpsTransferError::Timeout, 300},
        {"too large", fake.baseUrl() + "/big", HttpsTransferError::TooLarge, 60000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sink().clear();
        HttpsClientOptions options = plainOptions();
        options.transferTimeoutMs = c.transferTimeoutMs;
        options.maxReplyBytes = 1000;
        makeEngine(options)->start();
        engine->send(1, "GET", c.url, {}, {}, true);
        engine->send(2, "GET", c.url, {}, {}, true);
        ASSERT_TRUE(sink().waitForCount(2));
        engine->send(3, "GET", fake.baseUrl() + "/ok", {}, {}, true);
        ASSERT_TRUE(sink().waitForCount(3));
        const std::vector<Completion> all = sink().all();
        EXPECT_EQ(c.error, all[0].error);
        EXPECT_EQ(c.error, all[1].error);
        EXPECT_EQ("ok", all[2].body);
        EXPECT_EQ(0u, all[2].spareHandles);
        engine->stop();
    }
}

TEST_F(HttpsClientTest, StartAndStopTwiceThenSendIsRefused) {
    fake.setDefault(FakeHttpReply::status(200));
    makeEngine();
    engine->start();
    engine->start();
    engine->send(1, "GET", fake.baseUrl() + "/", {}, {}, true);
    ASSERT_TRUE(sink().waitForCount(1));
    engine->stop();
    engine->stop();
    engine->start();  // no restart
    EXPECT_FALSE(engine->send(2, "GET", fake.baseUrl() + "/", {}, {}, true));
    EXPECT_EQ(0u, engine->transferCount());
    EXPECT_EQ(1u, fake.requestCount());
}

// Stop aborts running transfers instead of waiting for their replies, and frees queued ones.
TEST_F(HttpsClientTest, StopDoesNotWaitForHeldTransfers) {
    fake.setDefault(FakeHttpReply::status(200).waitFor("never"));
    HttpsClientOptions options = plainOptions();
    options.transferTimeoutMs = 0;  // a stop that waited for the transfers would never return
    makeEngine(options)->start();
    for (int i = 0; i < 20; ++i) engine->send(i, "GET", fake.baseUrl() + "/held", {}, {}, true);
    ASSERT_TRUE(fake.waitForRequests(20, 20000));
    engine->stop();
    EXPECT_EQ(0u, engine->transferCount());
    EXPECT_TRUE(sink().all().empty());

    Engine::Ptr idle = boost::make_shared<Engine>(plainOptions());
    idle->send(1, "GET", fake.baseUrl() + "/queued", {}, {}, true);
    idle->stop();
    EXPECT_EQ(0u, idle->transferCount());
}

// A finished transfer completes at once, not when the others end.
TEST_F(HttpsClientTest, FastRepliesDoNotWaitForASlowOne) {
    fake.on("GET", "/slow", FakeHttpReply::status(200, "slow").waitFor("release"));
    fake.on("GET", "/fast", FakeHttpReply::status(200, "fast"));
    makeEngine()->start();
    engine->send(0, "GET", fake.baseUrl() + "/slow", {}, {}, true);
    ASSERT_TRUE(fake.waitForRequests(1, 20000));
    for (int i = 1; i <= 20; ++i) engine->send(i, "GET", fake.baseUrl() + "/fast", {}, {}, true);
    ASSERT_TRUE(sink().waitForCount(20));
    for (const Completion& c : sink().all()) EXPECT_NE(0, c.id);
    fake.openGate("release");
    ASSERT_TRUE(sink().waitForCount(21));
    EXPECT_EQ(0, sink().all().back().id);
}

// One kept handle serves a run of different requests: nothing of one (method, body, header lines, time
// limit, a 303's switch to GET) reaches the next. The first request's limit is one it never reaches on
// a busy machine; the slow reply that follows takes longer than that limit.
TEST_F(HttpsClientTest, KeptHandleCarriesNothingOfThePreviousRequestOver) {
    const int firstLimitMs = 5000;
    fake.on("POST", "/first", FakeHttpReply::status(200, "1"));
    fake.on("GET", "/slow", FakeHttpReply::status(200, "2").after(firstLimitMs + 500));
    fake.on("POST", "/form", FakeHttpReply::redirect("/result", 303));
    fake.on("GET", "/result", FakeHttpReply::status(200, "r"));
    fake.on("DELETE", "/thing", FakeHttpReply::status(200, "d"));
    fake.on("PUT", "/thing", FakeHttpReply::status(200, "p"));
    struct Case {
        const char* method;
        const char* path;
        std::vector<std::string> headers;
        std::string body;
        long timeoutMs;
        const char* reply;
    };
    const Case cases[] = {
        {"POST", "/first", {"X-First: 1"}, "payload", firstLimitMs, "1"},
        {"GET", "/slow", {}, "", 0, "2"},  // would time out with the first request's limit
        {"POST", "/form", {}, "data", 0, "r"},
        {"DELETE", "/thing", {}, "", 0, "d"},  // would go out as GET after the 303
        {"PUT", "/thing", {"X-Put: 1"}, "body", 0, "p"},
    };
    HttpsClientOptions options = plainOptions();
    options.transferTimeoutMs = 0;
    makeEngine(options)->start();
    int id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.path);
        sink().clear();
        fake.clearRequests();
        engine->send(++id, c.method, fake.baseUrl() + c.path, c.headers, bytes(c.body), true, c.timeoutMs);
        ASSERT_TRUE(sink().waitForCount(1));
        EXPECT_EQ(HttpsTransferError::None, sink().all().at(0).error);
        EXPECT_EQ(c.reply, sink().all().at(0).body);
        const RecordedHttpRequest sent = fake.requests().at(0);
        EXPECT_EQ(c.method, sent.method);
        EXPECT_EQ(c.body, sent.body);
        EXPECT_EQ(c.body.empty() ? "" : std::to_string(c.body.size()), sent.header("Content-Length"));
        EXPECT_EQ(c.headers.empty(), !sent.hasHeader("X-First") && !sent.hasHeader("X-Put"));
        ASSERT_TRUE(waitForSpareHandles(*engine, 1));  // one handle carries them all
    }
}

// An idle handle keeps an ordinary request's body storage, not a map upload's megabytes: nothing would
// give those back while the handle waits in the pool.
TEST_F(HttpsClientTest, IdleHandleDoesNotKeepALargeRequestBody) {
    fake.setDefault(FakeHttpReply::status(204));
    makeEngine()->start();
    const std::size_t sizes[] = {2 * 1024 * 1024, 100, Engine::C_KEPT_BODY_BYTES + 1, 1000};
    int id = 0;
    for (std::size_t size : sizes) {
        SCOPED_TRACE(size);
        sink().clear();
        ASSERT_TRUE(engine->send(++id, "PUT", fake.baseUrl() + "/teravine/map", {},
                                 std::vector<unsigned char>(size, 'm'), true));
        ASSERT_TRUE(sink().waitForCount(1));
        ASSERT_TRUE(waitForSpareHandles(*engine, 1));
        EXPECT_LE(engine->spareBodyBytes(), Engine::C_KEPT_BODY_BYTES);
    }
}

// A kept handle whose connection the server cut, closed or left in the middle of a reply still serves
// the next request.
TEST_F(HttpsClientTest, KeptHandleServesTheNextRequestAfterItsConnectionWasCut) {
    fake.setDefault(FakeHttpReply::status(200, "ok"));
    fake.on("GET", "/cut", FakeHttpReply::status(200, std::string(5000, 'c')).cutAfter(100));
    fake.on("GET", "/last", FakeHttpReply::status(200, "ok").thenClose());
    makeEngine()->start();
    struct Step {
        const char* path;
        bool closeFirst;  // the server closes the kept connection instead of answering
        HttpsTransferError error;
    };
    const Step steps[] = {
        {"/a", false, HttpsTransferError::None},     {"/b", true, HttpsTransferError::None},
        {"/cut", false, HttpsTransferError::Failed}, {"/c", false, HttpsTransferError::None},
        {"/last", false, HttpsTransferError::None},  {"/d", false, HttpsTransferError::None},
    };
    int id = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.path);
        sink().clear();
        if (step.closeFirst) fake.queue("GET", step.path, FakeHttpReply::closeConnection());
        engine->send(++id, "GET", fake.baseUrl() + step.path, {}, {}, true);
        ASSERT_TRUE(sink().waitForCount(1));
        EXPECT_EQ(step.error, sink().all().at(0).error);
        if (step.error == HttpsTransferError::None) {
            EXPECT_EQ("ok", sink().all().at(0).body);
            ASSERT_TRUE(waitForSpareHandles(*engine, 1));
        }
    }
    // Reused while alive: /a and /b's first try; /b's retry and /cut; /c and /last; /d.
    EXPECT_EQ(4u, fake.connectionCount());
}

// ---- the status line and header block parsers ------------------------------------------------------

TEST(HttpStatusParse, ReadsOnlyAWellFormedCode) {
    struct Case {
        std::string line;
        int expected;
    };
    const Case cases[] = {
        {"HTTP/1.1 200 OK", 200},
        {"HTTP/1.0 404 Not Found", 404},
        {"HTTP/1.1 204", 204},
        {"HTTP/2 500 x", 500},
        {"", -1},
        {"HTTP/1.1", -1},
        {"HTTP/1.1 ", -1},
        {"HTTP/1.1 20", -1},
        {"HTTP/1.1 2x0 OK", -1},
        {"HTTP/1.1 2000 OK", -1},
        {"HTTP/1.1 -20 OK", -1},
        {std::string("HTTP/1.1 2\0"
                     "0 OK",
                     15),
         -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, kiro::system::util::parseHttpStatusCode(c.line)) << c.line;
}

TEST(HttpHeaderBlockParse, LastStatusWinsAndLinesOfEveryBlockAccumulate) {
    const std::string head =
        "HTTP/1.1 100 Continue\r\n\r\n"
        "HTTP/1.1 302 Found\r\nLocation: /b\r\nX: 1\r\n\r\n"
        "HTTP/1.1 200 OK\r\nContent-Length: 2\nx:  2\r\n\r\n";
    for (std::size_t piece : {head.size(), std::size_t(1), std::size_t(7)}) {
        SCOPED_TRACE(piece);
        HttpHeaderBlockParser parser;
        for (std::size_t at = 0; at < head.size(); at += piece) {
            ASSERT_TRUE(parser.feed(head.data() + at, std::min(piece, head.size() - at)));
        }
        EXPECT_EQ("HTTP/1.1 200 OK", parser.statusLine());
        EXPECT_EQ((std::vector<std::string>{"Location: /b", "X: 1", "Content-Length: 2", "x:  2"}),
                  parser.headerLines());
        EXPECT_EQ("2", parser.lastBlockHeader("X"));
        EXPECT_EQ("", parser.lastBlockHeader("Location"));
    }
    HttpHeaderBlockParser unfinished;
    unfinished.feed("HTTP/1.1 200 OK\r\nA: b\r\n", 23);
    EXPECT_EQ("", unfinished.statusLine());  // a block counts only once complete
    HttpHeaderBlockParser huge;
    const std::string line = "X: " + std::string(4096, 'v') + "\r\n";
    bool ok = huge.feed("HTTP/1.1 200 OK\r\n", 17);
    for (int i = 0; ok && i < 1000; ++i) ok = huge.feed(line.data(), line.size());
    EXPECT_FALSE(ok);
    // A kept handle's parser, cleared after a reply cut in its head or one over the limit, reads the
    // next reply as a new parser does.
    for (HttpHeaderBlockParser* used : {&unfinished, &huge}) {
        used->clear();
        ASSERT_TRUE(used->feed(head.data(), head.size()));
        EXPECT_EQ("HTTP/1.1 200 OK", used->statusLine());
        EXPECT_EQ((std::vector<std::string>{"Location: /b", "X: 1", "Content-Length: 2", "x:  2"}),
                  used->headerLines());
        EXPECT_EQ(3u, used->blockCount());
        EXPECT_EQ(2u, used->lastBlockStart());
    }
}

// A kept handle's parser, cleared after a complete reply, keeps none of its lines (whether a few, which
// fit the kept room, or many) and gives back what a large header block grew: read whole in one piece,
// 20,000 short lines grow the line buffer and both line lists far past what an idle handle may hold.
TEST(HttpHeaderBlockParse, ClearAfterAReplyKeepsNoneOfItsLinesAndGivesBackItsStorage) {
    const std::size_t keptBound = 3 * 1024 + 64 * sizeof(std::string);
    const std::string next = "HTTP/1.1 204 No Content\r\nY: 1\r\n\r\n";
    for (const std::size_t lines : {std::size_t(3), std::size_t(20000)}) {
        SCOPED_TRACE(lines);
        std::string head = "HTTP/1.1 200 OK\r\n";
        for (std::size_t i = 0; i < lines; ++i) head += "X: " + std::to_string(i) + "\r\n";
        head += "\r\n";
        HttpHeaderBlockParser parser;
        ASSERT_TRUE(parser.feed(head.data(), head.size()));
        ASSERT_EQ(1u, parser.blockCount());
        ASSERT_EQ(lines, parser.headerLines().size());
        if (lines > 32) {
            ASSERT_GT(parser.storageBytes(), std::size_t(1) << 20);
        }
        parser.clear();
        EXPECT_EQ(0u, parser.blockCount());
        EXPECT_EQ("", parser.statusLine());
        EXPECT_TRUE(parser.headerLines().empty()) << parser.headerLines().size() << " lines kept";
        EXPECT_LE(parser.storageBytes(), keptBound);
        // The next reply is read as by a new parser, line by line as libcurl hands it over.
        for (std::size_t at = 0; at < next.size();) {
            const std::size_t end = next.find('\n', at) + 1;
            ASSERT_TRUE(parser.feed(next.data() + at, end - at));
            at = end;
        }
        EXPECT_EQ("HTTP/1.1 204 No Content", parser.statusLine());
        EXPECT_EQ(std::vector<std::string>{"Y: 1"}, parser.headerLines());
        EXPECT_EQ(0u, parser.lastBlockStart());
        parser.clear();
        EXPECT_LE(parser.storageBytes(), keptBound);
    }
}

TEST(HttpTraceMask, HidesCredentialsAndCookiesOnly) {
    using kiro::system::util::maskSensitiveHeaderLine;
    EXPECT_EQ("Authorization: ***", maskSensitiveHeaderLine("Authorization: Bearer abc"));
    EXPECT_EQ("cookie: ***", maskSensitiveHeaderLine("cookie: id=1"));
    EXPECT_EQ("Set-Cookie: ***", maskSensitiveHeaderLine("Set-Cookie: id=1; HttpOnly"));
    EXPECT_EQ("Proxy-Authorization: ***", maskSensitiveHeaderLine("Proxy-Authorization: Basic x"));
    EXPECT_EQ("Accept: a/b", maskSensitiveHeaderLine("Accept: a/b"));
}

TEST(HttpOrigin, ComparesSchemeHostAndPort) {
    using kiro::system::util::sameHttpOrigin;
    EXPECT_TRUE(sameHttpOrigin("https://h/a", "https://H:443/b?c"));
    EXPECT_TRUE(sameHttpOrigin("http://127.0.0.1:8080/a", "http://127.0.0.1:8080/z"));
    EXPECT_FALSE(sameHttpOrigin("https://h/a", "http://h/a"));
    EXPECT_FALSE(sameHttpOrigin("https://h/a", "https://h:8443/a"));
    EXPECT_FALSE(sameHttpOrigin("https://h/a", "https://evil/a"));
    EXPECT_FALSE(sameHttpOrigin("https://h/a", "not a url"));
}

}  // namespace
