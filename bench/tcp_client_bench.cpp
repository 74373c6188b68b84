// The TCP client over loopback against the fake controller, beside a raw Boost.Asio ping-pong of the
// same bytes (the physical floor) and memcpy for bulk receive. Prints each ratio at the end.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>
#include <boost/asio.hpp>
#include <boost/make_shared.hpp>

#include "kiro/robot_platforms/detail/tcp/teravine_tcp_client.h"
#include "kiro/robot_platforms/detail/teravine_error_handler.h"
#include "kiro/system/util/async_synchronizer.h"
#include "support/fake_controller.h"

using boost::asio::ip::tcp;
using kiro::robot_platforms::detail::TeravineErrorHandler;
using kiro::robot_platforms::detail::TeravineTcpClient;
using kiro::system::util::AsyncSynchronizer;
using kiro::test::FakeController;
using kiro::test::FakeReply;

namespace {

std::map<std::string, double> g_figures;  // name -> figure, for the ratios printed at the end

const char kRequest[] = "{\"args\":null,\"command\":\"getlocation\",\"request_id\":65536}\n\r\n\r\n";
const char kReply[] = "{\"request_id\":65536,\"result\":{\"x\":1.5,\"y\":-2.25,\"z\":0.0}}\n\r\n\r\n";

Json::Value locationResult() {
    Json::Value result(Json::objectValue);
    result["x"] = 1.5;
    result["y"] = -2.25;
    result["z"] = 0.0;
    return result;
}

struct Connected {
    FakeController fake;
    boost::shared_ptr<TeravineTcpClient> client = boost::make_shared<TeravineTcpClient>();
    Connected() {
        fake.on("getlocation", FakeReply::result(locationResult()));
        AsyncSynchronizer<void, TeravineErrorHandler>::invoke(
            5000,
            [this](TeravineTcpClient::ErrorCallback cb) { client->connect("127.0.0.1", fake.port(), cb); });
    }
    Json::Value call(const std::string& command) {
        return AsyncSynchronizer<Json::Value, TeravineErrorHandler>::invoke(
            30000, [this, &command](TeravineTcpClient::Callback<Json::Value> cb) {
                client->request<Json::Value>(command, Json::Value(), cb);
            });
    }
};

// A raw server: reads up to the terminator, answers with a fixed reply; one thread per connection.
class RawServer {
public:
    explicit RawServer(const std::string& reply)
        : reply_(reply), acceptor_(io_, tcp::endpoint(boost::asio::ip::address_v4::loopback(), 0)) {
        thread_ = std::thread([this] { acceptLoop(); });
    }
    ~RawServer() {
        stopping_ = true;
        boost::system::error_code ignored;
        // Wake the acceptor with a throw-away connection, then close the sessions.
        tcp::socket poke(io_);
        poke.connect(acceptor_.local_endpoint(), ignored);
        thread_.join();
        for (auto& s : sockets_) s->shutdown(tcp::socket::shutdown_both, ignored);
        for (auto& t : sessions_) t.join();
    }
    int port() const { return acceptor_.local_endpoint().port(); }

private:
    void acceptLoop() {
        for (;;) {
            auto socket = std::make_shared<tcp::socket>(io_);
            boost::system::error_code ec;
            acceptor_.accept(*socket, ec);
            if (ec || stopping_) return;
            sockets_.push_back(socket);
            sessions_.emplace_back([this, socket] {
                boost::asio::streambuf buffer;
                boost::system::error_code e;
                for (;;) {
                    const std::size_t n = boost::asio::read_until(*socket, buffer, "\r\n\r\n", e);
                    if (e) return;
                    buffer.consume(n);
                    boost::asio::write(*socket, boost::asio::buffer(reply_), e);
                    if (e) return;
                }
            });
        }
    }
    std::string reply_;
    boost::asio::io_context io_;
    tcp::acceptor acceptor_;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    std::vector<std::shared_ptr<tcp::socket> > sockets_;
    std::vector<std::thread> sessions_;
};

struct RawClient {
    boost::asio::io_context io;
    tcp::socket socket{io};
    boost::asio::streambuf buffer;
    explicit RawClient(int port) {
        socket.connect(
            tcp::endpoint(boost::asio::ip::address_v4::loopback(), static_cast<unsigned short>(port)));
    }
    void pingPong() {
        boost::asio::write(socket, boost::asio::buffer(kRequest, sizeof(kRequest) - 1));
        const std::size_t n = boost::asio::read_until(socket, buffer, "\r\n\r\n");
        buffer.consume(n);
    }
};

void reportLatency(benchmark::State& state, std::vector<double>& micros, const std::string& name) {
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    const double median = micros[micros.size() / 2];
    const double p99 = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    state.counters["median_us"] = median;
    state.counters["p99_us"] = p99;
    g_figures[name + ".median"] = median;
    g_figures[name + ".p99"] = p99;
}

void BM_BlockingCallRoundTrip(benchmark::State& state) {
    Connected c;
    std::vector<double> micros;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(c.call("getlocation"));
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    reportLatency(state, micros, "sdk");
}
BENCHMARK(BM_BlockingCallRoundTrip)->Iterations(5000)->UseRealTime();

void BM_RawAsioPingPong(benchmark::State& state) {
    RawServer server(kReply);
    RawClient client(server.port());
    std::vector<double> micros;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        client.pingPong();
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    reportLatency(state, micros, "raw");
}
BENCHMARK(BM_RawAsioPingPong)->Iterations(5000)->UseRealTime();

const int kCallers = 8;
const int kCallsPerCaller = 500;

void BM_EightCallersThroughput(benchmark::State& state) {
    Connected c;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::vector<std::thread> threads;
        for (int t = 0; t < kCallers; ++t) {
            threads.emplace_back([&c] {
                for (int i = 0; i < kCallsPerCaller; ++i) benchmark::DoNotOptimize(c.call("getlocation"));
            });
        }
        for (auto& t : threads) t.join();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double calls = static_cast<double>(state.iterations()) * kCallers * kCallsPerCaller;
    state.SetItemsProcessed(static_cast<int64_t>(calls));
    g_figures["sdk8.calls_per_s"] = calls / seconds;
}
BENCHMARK(BM_EightCallersThroughput)->Iterations(3)->UseRealTime();

void BM_RawAsioEightConnections(benchmark::State& state) {
    RawServer server(kReply);
    std::vector<std::unique_ptr<RawClient> > clients;
    for (int t = 0; t < kCallers; ++t) clients.emplace_back(new RawClient(server.port()));
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::vector<std::thread> threads;
        for (int t = 0; t < kCallers; ++t) {
            threads.emplace_back([&clients, t] {
                for (int i = 0; i < kCallsPerCaller; ++i) clients[t]->pingPong();
            });
        }
        for (auto& t : threads) t.join();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double calls = static_cast<double>(state.iterations()) * kCallers * kCallsPerCaller;
    state.SetItemsProcessed(static_cast<int64_t>(calls));
    g_figures["raw8.calls_per_s"] = calls / seconds;
}
BENCHMARK(BM_RawAsioEightConnections)->Iterations(3)->UseRealTime();

const std::size_t kBulk = 20u * 1000u * 1000u;

void BM_Receive20MBReplyIn64KBPieces(benchmark::State& state) {
    Connected c;
    const std::string payload(kBulk, 'm');
    c.fake.on("bulk", [&payload](const kiro::test::RecordedRequest& r) {
        std::string text = "{\"request_id\":" + std::to_string(r.requestId) + ",\"result\":\"";
        text += payload;
        text += "\"}\n";
        return FakeReply::raw(text).splitInto(64 * 1024);
    });
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const Json::Value result = c.call("bulk");
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (result.asString().size() != kBulk) state.SkipWithError("short reply");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBulk));
    g_figures["bulk.ms"] = seconds * 1000.0 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Receive20MBReplyIn64KBPieces)->Iterations(5)->UseRealTime();

void BM_Memcpy20MB(benchmark::State& state) {
    std::vector<char> from(kBulk, 'm');
    std::vector<char> to(kBulk);
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::memcpy(to.data(), from.data(), kBulk);
        benchmark::ClobberMemory();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBulk));
    g_figures["memcpy.ms"] = seconds * 1000.0 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Memcpy20MB)->Iterations(50)->UseRealTime();

void printRatio(const char* what, const std::string& a, const std::string& b, const char* unit) {
    if (!g_figures.count(a) || !g_figures.count(b) || g_figures[b] == 0) return;
    std::printf("%-44s %10.2f %s vs %10.2f %s  ratio %.2f\n", what, g_figures[a], unit, g_figures[b], unit,
                g_figures[a] / g_figures[b]);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    std::printf("\n");
    printRatio("blocking call median (sdk vs raw asio)", "sdk.median", "raw.median", "us");
    printRatio("blocking call p99 (sdk vs raw asio)", "sdk.p99", "raw.p99", "us");
    printRatio("8 callers throughput (raw asio vs sdk)", "raw8.calls_per_s", "sdk8.calls_per_s", "/s");
    printRatio("20 MB reply (sdk vs memcpy)", "bulk.ms", "memcpy.ms", "ms");
    return 0;
}
