// A REST request whose header list libcurl cannot build. libcurl allocates through the functions this
// program gives it before anything else initialises it; they refuse to copy one marked header line and
// keep count of the copies of other marked lines that are still alive.

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <future>
#include <memory>
#include <mutex>
#include <new>
#include <set>
#include <string>

#include <curl/curl.h>
#include <gtest/gtest.h>
#include <boost/make_shared.hpp>

#include "kiro/robot_platforms/detail/https/teravine_https_connection.h"
#include "support/fake_rest_controller.h"

using kiro::robot_platforms::detail::TeravineHttpsConnection;
using kiro::robot_platforms::detail::TeravineHttpsRequest;
using kiro::robot_platforms::detail::TeravineHttpsResponse;
using kiro::system::util::HttpsClientOptions;
using kiro::test::FakeHttpReply;
using kiro::test::FakeRestController;

namespace {

const char kRefusedPrefix[] = "X-Refused";
const char kCountedPrefix[] = "X-Counted";

std::mutex& copiesMutex() {
    static std::mutex mutex;
    return mutex;
}

std::set<void*>& liveCopies() {
    static std::set<void*> copies;
    return copies;
}

bool startsWith(const char* text, const char* prefix) {
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

void* curlMalloc(size_t size) {
    return std::malloc(size);
}

void curlFree(void* pointer) {
    if (pointer) {
        std::lock_guard<std::mutex> lock(copiesMutex());
        liveCopies().erase(pointer);
    }
    std::free(pointer);
}

void* curlRealloc(void* pointer, size_t size) {
    return std::realloc(pointer, size);
}

char* curlStrdup(const char* text) {
    if (startsWith(text, kRefusedPrefix)) return nullptr;
    const std::size_t size = std::strlen(text) + 1;
    char* copy = static_cast<char*>(std::malloc(size));
    if (!copy) return nullptr;
    std::memcpy(copy, text, size);
    if (startsWith(text, kCountedPrefix)) {
        std::lock_guard<std::mutex> lock(copiesMutex());
        liveCopies().insert(copy);
    }
    return copy;
}

void* curlCalloc(size_t count, size_t size) {
    return std::calloc(count, size);
}

std::size_t liveCountedCopies() {
    std::lock_guard<std::mutex> lock(copiesMutex());
    return liveCopies().size();
}

// Before main: the engine's own global initialisation then only counts one more user.
const bool memoryFunctionsInstalled =
    curl_global_init_mem(CURL_GLOBAL_ALL, &curlMalloc, &curlFree, &curlRealloc, &curlStrdup, &curlCalloc) ==
    CURLE_OK;

// The lines libcurl copied before the refused one are freed with the list, the connection keeps no
// pending request (stop would complete it), the handler never runs, and the connection goes on serving.
TEST(TeravineHttpsAllocationFailure, HeaderLineThatCannotBeCopiedLeavesNothingBehind) {
    ASSERT_TRUE(memoryFunctionsInstalled);
    FakeRestController fake;
    fake.setDefault(FakeHttpReply::status(200, "ok"));
    HttpsClientOptions options;
    options.allowPlainHttp = true;
    auto connection = boost::make_shared<TeravineHttpsConnection>(options);
    connection->setEndpoint("http://127.0.0.1", fake.port());
    connection->start();

    // Sent in name order: the two counted lines are copied before the refused one.
    auto request = boost::make_shared<TeravineHttpsRequest>("GET", "/teravine/refused");
    request->setHeader("X-Counted-1", "a");
    request->setHeader("X-Counted-2", "b");
    request->setHeader("X-Refused", "c");
    // Shared with the handlers: a completion that should never come may come after a failed test left.
    const auto refusedCompletions = std::make_shared<std::atomic<int> >(0);
    EXPECT_THROW(connection->sendRequest(
                     request,
                     [refusedCompletions](const boost::system::error_code&, const TeravineHttpsRequest&,
                                          const TeravineHttpsResponse&) { ++*refusedCompletions; },
                     true),
                 std::bad_alloc);
    EXPECT_EQ(0u, liveCountedCopies());
    EXPECT_EQ(0u, connection->pendingCount());
    EXPECT_EQ(0u, connection->transferCount());

    const auto served = std::make_shared<std::promise<std::string> >();
    std::future<std::string> body = served->get_future();
    auto next = boost::make_shared<TeravineHttpsRequest>("GET", "/teravine/next");
    next->setHeader("X-Counted-3", "d");
    connection->sendRequest(
        next,
        [served](const boost::system::error_code&, const TeravineHttpsRequest&,
                 const TeravineHttpsResponse& r) {
            served->set_value(std::string(r.body().begin(), r.body().end()));
        },
        true);
    ASSERT_EQ(std::future_status::ready, body.wait_for(std::chrono::seconds(20)));
    EXPECT_EQ("ok", body.get());
    connection->stop();
    EXPECT_EQ(0, refusedCompletions->load());
    EXPECT_EQ(1u, fake.requestCount());
}

}  // namespace
