/*
 * Gives one process both ends of a loopback TCP connection and times nothing itself, only moves
 * byte counts across it. The constructor binds a listener to an ephemeral port, connects the
 * client end, accepts the server end and closes the listener. Both ends turn off Nagle's delay so
 * the last small segment is not held back. exchange then sends `up` from the client while a peer
 * thread reads it on the server end and writes `down` back.
 */
#pragma once

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <thread>
#include <vector>

namespace kiro {
namespace bench {

// A connected loopback socket pair, both ends in this process.
struct RawPair {
    RawPair() {
        const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        // sin_port stays zero from the value-initialisation, so bind picks an ephemeral port,
        // which getsockname then reads back into the address used by connect.
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        ::listen(listener, 1);
        socklen_t length = sizeof(address);
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        client = ::socket(AF_INET, SOCK_STREAM, 0);
        ::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        // Accepting on the same thread after connect works because the listen backlog holds the
        // completed connection until it is taken.
        server = ::accept(listener, nullptr, nullptr);
        ::close(listener);
        const int one = 1;
        ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
        ::setsockopt(server, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
    }
    ~RawPair() {
        ::close(client);
        ::close(server);
    }
    static void writeAll(int fd, const std::vector<char>& data) {
        std::size_t done = 0;
        while (done < data.size()) {
            const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
            if (n <= 0) return;
            done += static_cast<std::size_t>(n);
        }
    }
    static void readAll(int fd, std::vector<char>& buffer, std::size_t count) {
        std::size_t done = 0;
        while (done < count) {
            // Each read is capped at the buffer size and overwrites it from the start, since the
            // bytes are only counted; 100000 bytes take at least reads of 65536 and 34464.
            const ssize_t n = ::read(fd, buffer.data(), std::min(buffer.size(), count - done));
            if (n <= 0) return;
            done += static_cast<std::size_t>(n);
        }
    }
    // `up` bytes from client to server, then `down` bytes back (the other end reads in a thread).
    void exchange(const std::vector<char>& up, const std::vector<char>& down) {
        // The peer needs its own thread: one thread writing all of `up` before anything reads it
        // would block once the socket buffers fill.
        std::thread peer([&] {
            std::vector<char> buffer(1 << 16);
            readAll(server, buffer, up.size());
            writeAll(server, down);
        });
        writeAll(client, up);
        std::vector<char> buffer(1 << 16);
        readAll(client, buffer, down.size());
        // Joining before return is required, since the thread holds `up`, `down` and this by
        // reference.
        peer.join();
    }
    int client = -1;
    int server = -1;
};

}  // namespace bench
}  // namespace kiro
