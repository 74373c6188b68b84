// Peak memory of the REST connection for a reply just under its size limit (announced by
// Content-Length, and chunked without one), beside the reply's size, and under an endless chunked reply,
// beside the limit. Each case runs the client in a child process of its own, so that its peak resident
// size (VmHWM, reset before the case) is the client's alone; the parent serves the bytes over loopback
// from one small buffer.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>

#include <benchmark/benchmark.h>
#include <boost/make_shared.hpp>

#include "kiro/robot_platforms/detail/https/teravine_https_connection.h"
#include "peak_memory.h"

using kiro::robot_platforms::detail::TeravineHttpsConnection;
using kiro::robot_platforms::detail::TeravineHttpsRequest;
using kiro::robot_platforms::detail::TeravineHttpsResponse;
using kiro::system::util::HttpsClientOptions;

namespace {

using kiro_bench::resetPeak;
using kiro_bench::sendAll;
using kiro_bench::statusKb;

const std::size_t kMiB = 1024 * 1024;
const std::size_t kLimit = HttpsClientOptions::C_DEFAULT_MAX_REPLY_BYTES;
const std::size_t kUnderLimit = kLimit - 64 * 1024;
const std::size_t kFloodBytes = 4 * kLimit;

enum Case { Announced, Chunked, Flood };

// Parent side: reads the one request and answers it.
void serve(int listener, Case which) {
    const int fd = ::accept(listener, nullptr, nullptr);
    if (fd < 0) return;
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos) {
        const ssize_t n = ::recv(fd, buffer, sizeof(buffer), 0);
        if (n <= 0) break;
        request.append(buffer, static_cast<std::size_t>(n));
    }
    const std::string piece(kMiB, 'r');
    char chunkHead[32];
    std::snprintf(chunkHead, sizeof chunkHead, "%zx\r\n", piece.size());
    if (which == Announced) {
        const std::string head =
            "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(kUnderLimit) + "\r\n\r\n";
        bool ok = sendAll(fd, head.data(), head.size());
        for (std::size_t sent = 0; ok && sent < kUnderLimit; sent += piece.size()) {
            ok = sendAll(fd, piece.data(), std::min(piece.size(), kUnderLimit - sent));
        }
    } else {
        const std::string head = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
        const std::size_t total = which == Chunked ? kUnderLimit : kFloodBytes;
        bool ok = sendAll(fd, head.data(), head.size());
        for (std::size_t sent = 0; ok && sent < total; sent += piece.size()) {
            const std::size_t n = std::min(piece.size(), total - sent);
            std::snprintf(chunkHead, sizeof chunkHead, "%zx\r\n", n);
            ok = sendAll(fd, chunkHead, std::strlen(chunkHead)) && sendAll(fd, piece.data(), n) &&
                 sendAll(fd, "\r\n", 2);
        }
        if (ok) sendAll(fd, "0\r\n\r\n", 5);
    }
    ::shutdown(fd, SHUT_WR);
    while (::recv(fd, buffer, sizeof(buffer), 0) > 0) {
    }
    ::close(fd);
}

using Measured = kiro_bench::PeakMeasured;

// Child side: one request through the connection, its memory reported.
Measured runClient(int port, Case which) {
    Measured m;
    HttpsClientOptions options;
    options.allowPlainHttp = true;
    options.transferTimeoutMs = 120000;
    auto connection = boost::make_shared<TeravineHttpsConnection>(options);
    connection->setEndpoint("http://127.0.0.1", port);
    connection->start();
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    resetPeak();
    m.baselineKb = statusKb("VmRSS");
    auto request = boost::make_shared<TeravineHttpsRequest>("GET", "/teravine/big");
    connection->sendRequest(
        request, 120000,
        [&](const boost::system::error_code& ec, const TeravineHttpsRequest&,
            const TeravineHttpsResponse& response) {
            // The reply as the REST layer receives it; the peak is read while it is held.
            const bool ok = which == Flood
                                ? ec.category() == kiro::robot_platforms::detail::httpsReplyLimitCategory()
                                : !ec && response.body().size() == kUnderLimit;
            std::lock_guard<std::mutex> lock(mutex);
            m.ok = ok;
            m.peakKb = statusKb("VmHWM");
            finished = true;
            done.notify_all();
        },
        true);
    std::unique_lock<std::mutex> lock(mutex);
    done.wait(lock, [&] { return finished; });
    lock.unlock();
    connection->stop();
    return m;
}

void report(const char* name, Case which, double referenceMiB, double goal) {
    Measured m;
    const bool ran = kiro_bench::measurePeak([which](int listener) { serve(listener, which); },
                                             [which](int port) { return runClient(port, which); }, m);
    kiro_bench::reportPeak(name, ran, m, referenceMiB, goal);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);  // accepts the flags every benchmark of the run is given
    const double underMiB = static_cast<double>(kUnderLimit) / kMiB;
    report("rest reply under the limit peak memory / reply size", Announced, underMiB, 2.5);
    report("rest chunked reply under the limit peak memory / reply size", Chunked, underMiB, 2.5);
    report("rest endless reply peak memory / reply limit", Flood, static_cast<double>(kLimit) / kMiB, 1.1);
    return 0;
}
