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

using kiro::robot_platforms::detail::TeravineErrorHandler;
using kiro::robot_platforms::detail::TeravineTcpClient;
using kiro::robot_platforms::detail::TeravineTcpFrameSplitter;
using kiro::system::util::AsyncSynchronizer;

namespace {

const std::size_t kMiB = 1024 * 1024;
const std::size_t kFloodBytes = 1024 * kMiB;
const std::size_t kReplyBytes = 50 * 1000 * 1000;

// A field of /proc/self/status in kB, or -1.
long statusKb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::size_t n = std::strlen(field);
    while (std::getline(in, line)) {
        if (line.compare(0, n, field) == 0 && line.size() > n && line[n] == ':')
            return std::stol(line.substr(n + 1));
    }
    return -1;
}

// Lets VmHWM start again from the present resident size (Linux 4.0 and later).
void resetPeak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}

bool sendAll(int fd, const char* data, std::size_t length) {
    while (length > 0) {
        const ssize_t n = ::send(fd, data, length, MSG_NOSIGNAL);
        if (n <= 0) return false;
        data += n;
        length -= static_cast<std::size_t>(n);
    }
    return true;
}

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

struct Measured {
    long baselineKb = 0;
    long peakKb = 0;
    int ok = 0;
};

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

bool measure(Case which, Measured& out) {
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address;
    std::memset(&address, 0, sizeof(address));
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(listener, 1) != 0) {
        return false;
    }
    socklen_t length = sizeof(address);
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    const int port = ntohs(address.sin_port);

    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return false;
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(listener);
        ::close(pipeFds[0]);
        const Measured m = runClient(port, which);
        const ssize_t written = ::write(pipeFds[1], &m, sizeof(m));
        ::_exit(written == static_cast<ssize_t>(sizeof(m)) ? 0 : 1);
    }
    ::close(pipeFds[1]);
    serve(listener, which);
    ::close(listener);
    const bool got = ::read(pipeFds[0], &out, sizeof(out)) == static_cast<ssize_t>(sizeof(out));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return got && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void report(const char* name, Case which, double referenceMiB, double goal) {
    Measured m;
    if (!measure(which, m) || !m.ok) {
        std::printf("%s: the case did not run as expected\n", name);
        return;
    }
    const double grownMiB = static_cast<double>(m.peakKb - m.baselineKb) / 1024.0;
    const double ratio = grownMiB / referenceMiB;
    std::printf(
        "%-36s peak %.1f MiB over a baseline of %.1f MiB; reference %.1f MiB; ratio %.2f (goal <= %.1f)\n",
        name, grownMiB, static_cast<double>(m.baselineKb) / 1024.0, referenceMiB, ratio, goal);
    std::printf("SUMMARY %s | %.1f MiB | %.1f MiB | %.2f | <= %.1fx\n", name, grownMiB, referenceMiB, ratio,
                goal);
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
