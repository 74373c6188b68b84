#pragma once

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include <boost/make_shared.hpp>

#include "kiro/robot_platforms/objects/composite_map.h"

namespace kiro {
namespace bench {

// noisy = false: an occupancy grid as a robot builds it (long runs, which the map form compresses);
// noisy = true: cells without runs, the worst case for the transfer. `side` x `side` cells.
inline std::vector<std::uint8_t> gridCells(int side, bool noisy) {
    std::vector<std::uint8_t> cells(static_cast<std::size_t>(side) * side);
    if (noisy) {
        std::uint32_t state = 12345;
        for (std::uint8_t& cell : cells) {
            state = state * 1664525u + 1013904223u;
            cell = static_cast<std::uint8_t>(state >> 24);
        }
        return cells;
    }
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            std::uint8_t v = 0x7F;
            if (x > 200 && x < side - 200 && y > 200 && y < side - 200)
                v = ((x / 37 + y / 53) % 11 == 0) ? 0xFF : 0x00;
            cells[static_cast<std::size_t>(y) * side + x] = v;
        }
    }
    return cells;
}

// A composite map of one "explore" grid layer holding `cells` (side x side, 5 cm, origin -50 m).
inline robot_platforms::objects::CompositeMap gridMap(const std::vector<std::uint8_t>& cells, int side) {
    robot_platforms::objects::CompositeMap map;
    auto grid = boost::make_shared<robot_platforms::objects::GridMapLayer>();
    grid->setType(robot_platforms::objects::kGridMapLayerType);
    grid->setUsage("explore");
    grid->setOrigin(core::Location(-50, -50, 0));
    grid->setDimension(Eigen::Vector2i(side, side));
    grid->setResolution(Eigen::Vector2f(0.05f, 0.05f));
    grid->mapData() = cells;
    map.maps().push_back(grid);
    return map;
}

// The controller's reply carrying an encoded map result, built with one copy of the (megabytes of)
// result: the fake controller's side of the exchange is timed too.
inline std::string mapReplyText(std::uint32_t requestId, const std::string& mapResult) {
    const std::string head = "{\"request_id\":" + std::to_string(requestId) + ",\"result\":";
    std::string text;
    text.reserve(head.size() + mapResult.size() + 1);
    text += head;
    text += mapResult;
    text += '}';
    return text;
}

// A connected loopback socket pair, both ends in this process.
struct RawPair {
    RawPair() {
        const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        ::listen(listener, 1);
        socklen_t length = sizeof(address);
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        client = ::socket(AF_INET, SOCK_STREAM, 0);
        ::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof(address));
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
            const ssize_t n = ::read(fd, buffer.data(), std::min(buffer.size(), count - done));
            if (n <= 0) return;
            done += static_cast<std::size_t>(n);
        }
    }
    // `up` bytes from client to server, then `down` bytes back (the other end reads in a thread).
    void exchange(const std::vector<char>& up, const std::vector<char>& down) {
        std::thread peer([&] {
            std::vector<char> buffer(1 << 16);
            readAll(server, buffer, up.size());
            writeAll(server, down);
        });
        writeAll(client, up);
        std::vector<char> buffer(1 << 16);
        readAll(client, buffer, down.size());
        peer.join();
    }
    int client = -1;
    int server = -1;
};

}  // namespace bench
}  // namespace kiro
