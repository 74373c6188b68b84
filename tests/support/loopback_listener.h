#pragma once

// Raw loopback sockets for tests that need a peer with behaviour of their own: a listener that never
// reads or whose accept queue is full, and a port that refuses every connection. Loopback only, always.

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace kiro {
namespace test {

/// Listens on an ephemeral loopback port with `backlog`; returns the descriptor (the caller closes it)
/// and sets `port`. Throws std::runtime_error when the socket cannot be set up.
inline int listenOnLoopback(int backlog, int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("loopback listener: socket() failed");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(fd, backlog) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        throw std::runtime_error("loopback listener: cannot listen on 127.0.0.1");
    }
    port = ntohs(address.sin_port);
    return fd;
}

/// Whether this machine has the IPv6 loopback address ::1 (a container may run with IPv6 off).
inline bool hasIpv6Loopback() {
    ifaddrs* interfaces = nullptr;
    if (::getifaddrs(&interfaces) != 0) return false;
    bool found = false;
    for (const ifaddrs* i = interfaces; i != nullptr && !found; i = i->ifa_next) {
        found = i->ifa_addr != nullptr && i->ifa_addr->sa_family == AF_INET6 &&
                IN6_IS_ADDR_LOOPBACK(&reinterpret_cast<const sockaddr_in6*>(i->ifa_addr)->sin6_addr);
    }
    ::freeifaddrs(interfaces);
    return found;
}

/// An ephemeral loopback port on which nothing listens, held for the object's whole life: a TCP connect
/// to it is refused (ECONNREFUSED). The socket is bound but never listens, and sets neither SO_REUSEADDR
/// nor SO_REUSEPORT, so no other socket (of this process or another) can bind the port until the object
/// is destroyed. Releasing the port and handing out its number would let anyone take it meanwhile.
class RefusedPort {
public:
    /// Binds 127.0.0.1 (`family` AF_INET) or ::1 (AF_INET6, IPv6 only). Throws std::runtime_error when
    /// the socket cannot be set up (also for AF_INET6 on a machine without an IPv6 loopback).
    explicit RefusedPort(int family = AF_INET) : fd_(::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        if (fd_ < 0) throw std::runtime_error("refused port: socket() failed");
        const bool v6 = family == AF_INET6;
        sockaddr_in v4Address{};
        v4Address.sin_family = AF_INET;
        v4Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        sockaddr_in6 v6Address{};
        v6Address.sin6_family = AF_INET6;
        v6Address.sin6_addr = in6addr_loopback;
        sockaddr* address =
            v6 ? reinterpret_cast<sockaddr*>(&v6Address) : reinterpret_cast<sockaddr*>(&v4Address);
        socklen_t length = v6 ? sizeof(v6Address) : sizeof(v4Address);
        const int on = 1;
        if ((family != AF_INET && !v6) ||
            (v6 && ::setsockopt(fd_, IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof(on)) != 0) ||
            ::bind(fd_, address, length) != 0 || ::getsockname(fd_, address, &length) != 0) {
            ::close(fd_);
            throw std::runtime_error(v6 ? "refused port: cannot bind [::1]"
                                        : "refused port: cannot bind 127.0.0.1");
        }
        port_ = ntohs(v6 ? v6Address.sin6_port : v4Address.sin_port);
    }
    /// Closes the socket: the port is free for anyone again.
    ~RefusedPort() { ::close(fd_); }

    RefusedPort(const RefusedPort&) = delete;
    RefusedPort& operator=(const RefusedPort&) = delete;

    int port() const { return port_; }

private:
    int fd_;
    int port_ = 0;
};

}  // namespace test
}  // namespace kiro
