// Peak memory of the TCP client under a flood (an endless message that never ends) and for a large reply
// (the first on a fresh connection: cold; the second: warm),
// beside their references: the message bound and the reply's size. Each case runs the client in a
// child process of its own, so that its peak resident size (VmHWM, reset before the case) is the
// client's alone; the parent serves the bytes over loopback.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <boost/make_shared.hpp>

#include "kiro/robot_platforms/detail/tcp/teravine_tcp_client.h"
#include "kiro/robot_platforms/detail/teravine_error_handler.h"
#include "kiro/robot_platforms/exceptions.h"
#include "kiro/system/util/async_synchronizer.h"
#include "peak_memory.h"

using kiro::robot_platforms::detail::TeravineErrorHandler;
using kiro::robot_platforms::detail::TeravineTcpClient;
using kiro::robot_platforms::detail::TeravineTcpFrameSplitter;
using kiro::system::util::AsyncSynchronizer;

namespace {

using kiro_bench::resetPeak;
using kiro_bench::sendAll;
using kiro_bench::statusKb;

const std::size_t kMiB = 1024 * 1024;
const std::size_t kFloodBytes = 1024 * kMiB;
const std::size_t kReplyBytes = 50 * 1000 * 1000;

// Reads up to the first terminator and returns the request id written in it.
unsigned readRequestId(int fd) {
    std::string text;
    char buffer[4096];
    while (text.find("\r\n\r\n") == std::string::npos) {
        const ssize_t n = ::recv(fd, buffer, sizeof(buffer), 0);
        if (n <= 0) return 0;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    const std::size_t at = text.find("\"request_id\":");
    return at == std::string::npos ? 0 : static_cast<unsigned>(std::stoul(text.substr(at + 13)));
}

// LargeReplyWarm: the same reply a second time on the connection, the peak measured over the second only.
enum Case { Flood, LargeReply, LargeReplyWarm };

// Parent side: answers the one request of the child.
void serve(int listener, Case which) {
    const int fd = ::accept(listener, nullptr, nullptr);
    if (fd < 0) return;
    if (which == LargeReplyWarm) {
        // The first of the two requests; the second is answered below like a single one.
        const unsigned first = readRequestId(fd);
        std::string reply = "{\"request_id\":" + std::to_string(first) + ",\"result\":\"";
        reply.append(kReplyBytes, 'r');
        reply += "\"}\n\r\n\r\n";
        sendAll(fd, reply.data(), reply.size());
    }
    const unsigned id = readRequestId(fd);
    if (which == Flood) {
        // One message that never ends: the client must give up at its bound, not buffer all of it.
        const std::string chunk(kMiB, 'x');
        for (std::size_t sent = 0; sent < kFloodBytes; sent += chunk.size()) {
            if (!sendAll(fd, chunk.data(), chunk.size())) break;
        }
    } else {
        std::string reply = "{\"request_id\":" + std::to_string(id) + ",\"result\":\"";
        reply.append(kReplyBytes, 'r');
        reply += "\"}\n\r\n\r\n";
        sendAll(fd, reply.data(), reply.size());
        char drain[4096];
        while (::recv(fd, drain, sizeof(drain), 0) > 0) {
        }
    }
    ::close(fd);
}

using Measured = kiro_bench::PeakMeasured;

// Child side: connects the client, runs the case, reports its memory.
Measured runClient(int port, Case which) {
    Measured m;
    boost::shared_ptr<TeravineTcpClient> client = boost::make_shared<TeravineTcpClient>();
    AsyncSynchronizer<void, TeravineErrorHandler>::invoke(
        5000, [&](TeravineTcpClient::ErrorCallback cb) { client->connect("127.0.0.1", port, cb); });
    const auto call = [&] {
        return AsyncSynchronizer<std::string, TeravineErrorHandler>::invoke(
            60000, [&](TeravineTcpClient::Callback<std::string> cb) {
                client->request<std::string>(which == Flood ? "flood" : "large", Json::Value(), cb);
            });
    };
    if (which == LargeReplyWarm) {
        try {
            call();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "first call failed: %s\n", e.what());
        }
    }
    resetPeak();
    m.baselineKb = statusKb("VmRSS");
    try {
        const std::string value = call();
        m.ok = which != Flood && value.size() == kReplyBytes;
        m.peakKb = statusKb("VmHWM");
    } catch (const kiro::robot_platforms::ConnectionFailException&) {
        m.ok = which == Flood;  // the bound was hit: the connection failed with message_size
        m.peakKb = statusKb("VmHWM");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "case failed: %s\n", e.what());
        m.peakKb = statusKb("VmHWM");
    }
    client.reset();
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
    report("tcp flood peak memory / message bound", Flood,
           static_cast<double>(TeravineTcpFrameSplitter::C_DEFAULT_MAX_MESSAGE_SIZE) / kMiB, 1.1);
    report("tcp 50 MB reply peak memory / reply size, cold", LargeReply,
           static_cast<double>(kReplyBytes) / kMiB, 2.0);
    report("tcp 50 MB reply peak memory / reply size, warm", LargeReplyWarm,
           static_cast<double>(kReplyBytes) / kMiB, 2.0);
    return 0;
}
