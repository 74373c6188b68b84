#pragma once

// Raw loopback sockets for tests that need a peer with behaviour of their own: a listener that never
// reads or whose accept queue is full, and a port that refuses every connection. Loopback only, always.

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace kiro {
namespace test {

/// An IPv4 or IPv6 socket address for the raw socket calls.
struct SocketAddress {
    sockaddr_storage storage{};
    socklen_t length = 0;

    sockaddr* get() { return reinterpret_cast<sockaddr*>(&storage); }
    const sockaddr* get() const { return reinterpret_cast<const sockaddr*>(&storage); }
    int port() const {
        return storage.ss_family == AF_INET6
                   ? ntohs(reinterpret_cast<const sockaddr_in6*>(&storage)->sin6_port)
                   : ntohs(reinterpret_cast<const sockaddr_in*>(&storage)->sin_port);
    }
};

/// `family`'s loopback address (127.0.0.1 or ::1), or its wildcard address, with `port` (0: ephemeral).
inline SocketAddress socketAddress(int family, int port, bool wildcard = false) {
    SocketAddress address;
    if (family == AF_INET6) {
        sockaddr_in6 v6{};
        v6.sin6_family = AF_INET6;
        v6.sin6_addr = wildcard ? in6addr_any : in6addr_loopback;
        v6.sin6_port = htons(static_cast<std::uint16_t>(port));
        std::memcpy(&address.storage, &v6, sizeof(v6));
        address.length = sizeof(v6);
    } else {
        sockaddr_in v4{};
        v4.sin_family = AF_INET;
        v4.sin_addr.s_addr = htonl(wildcard ? INADDR_ANY : INADDR_LOOPBACK);
        v4.sin_port = htons(static_cast<std::uint16_t>(port));
        std::memcpy(&address.storage, &v4, sizeof(v4));
        address.length = sizeof(v4);
    }
    return address;
}

/// Listens on an ephemeral loopback port with `backlog`; returns the descriptor (the caller closes it)
/// and sets `port`. Throws std::runtime_error when the socket cannot be set up.
inline int listenOnLoopback(int backlog, int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("loopback listener: socket() failed");
    SocketAddress address = socketAddress(AF_INET, 0);
    if (::bind(fd, address.get(), address.length) != 0 || ::listen(fd, backlog) != 0 ||
        ::getsockname(fd, address.get(), &address.length) != 0) {
        ::close(fd);
        throw std::runtime_error("loopback listener: cannot listen on 127.0.0.1");
    }
    port = address.port();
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
        SocketAddress address = socketAddress(family, 0);
        const int on = 1;
        if ((family != AF_INET && !v6) ||
            (v6 && ::setsockopt(fd_, IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof(on)) != 0) ||
            ::bind(fd_, address.get(), address.length) != 0 ||
            ::getsockname(fd_, address.get(), &address.length) != 0) {
            ::close(fd_);
            throw std::runtime_error(v6 ? "refused port: cannot bind [::1]"
                                        : "refused port: cannot bind 127.0.0.1");
        }
        port_ = address.port();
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
