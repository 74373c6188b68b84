// Peak-memory cases shared by the memory benchmarks: the client runs in a child process of its own, so
// that its peak resident size (VmHWM, reset before the case) is the client's alone, while the parent
// serves the bytes over loopback.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace kiro_bench {

// A field of /proc/self/status in kB, or -1.
inline long statusKb(const char* field) {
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
inline void resetPeak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}

inline bool sendAll(int fd, const char* data, std::size_t length) {
    while (length > 0) {
        const ssize_t n = ::send(fd, data, length, MSG_NOSIGNAL);
        if (n <= 0) return false;
        data += n;
        length -= static_cast<std::size_t>(n);
    }
    return true;
}

// What the child reports: its resident size before the case, its peak, and whether the case ran as meant.
struct PeakMeasured {
    long baselineKb = 0;
    long peakKb = 0;
    int ok = 0;
};

// Runs `client(port)` (returning a PeakMeasured) in a child process and `serve(listener)` in this one, on a
// fresh loopback listener. False when the case could not be run.
template <typename Serve, typename Client>
bool measurePeak(Serve serve, Client client, PeakMeasured& out) {
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address;
    std::memset(&address, 0, sizeof(address));
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(listener, 1) != 0) {
        ::close(listener);
        return false;
    }
    socklen_t length = sizeof(address);
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    const int port = ntohs(address.sin_port);

    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        ::close(listener);
        return false;
    }
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(listener);
        ::close(pipeFds[0]);
        const PeakMeasured m = client(port);
        const ssize_t written = ::write(pipeFds[1], &m, sizeof(m));
        ::_exit(written == static_cast<ssize_t>(sizeof(m)) ? 0 : 1);
    }
    ::close(pipeFds[1]);
    serve(listener);
    ::close(listener);
    const bool got = ::read(pipeFds[0], &out, sizeof(out)) == static_cast<ssize_t>(sizeof(out));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return got && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Prints the case's growth beside its reference, and its SUMMARY line.
inline void reportPeak(const char* name, bool ran, const PeakMeasured& m, double referenceMiB, double goal) {
    if (!ran || !m.ok) {
        std::printf("%s: the case did not run as expected\n", name);
        return;
    }
    const double grownMiB = static_cast<double>(m.peakKb - m.baselineKb) / 1024.0;
    const double ratio = grownMiB / referenceMiB;
    std::printf(
        "%-44s peak %.1f MiB over a baseline of %.1f MiB; reference %.1f MiB; ratio %.2f (goal <= %.1f)\n",
        name, grownMiB, static_cast<double>(m.baselineKb) / 1024.0, referenceMiB, ratio, goal);
    std::printf("SUMMARY %s | %.1f MiB | %.1f MiB | %.2f | <= %.1fx\n", name, grownMiB, referenceMiB, ratio,
                goal);
}

}  // namespace kiro_bench
