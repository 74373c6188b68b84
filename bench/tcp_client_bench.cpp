// The blocking call path over loopback beside a raw Boost.Asio ping-pong of the same bytes. Both talk to
// the same minimal server, which answers every request with a fixed result under the request's own id,
// so the ratios charge only the client. Reports median and p99 latency, the client's CPU time, context
// switches and heap allocations per call (the caller thread plus, for the SDK, its IO thread; the
// server's threads are not counted), the throughput of 8 callers on one handle against 8 raw connections
// and against one raw connection keeping 8 requests in flight, and 500 handles in one process against
// 500 raw sockets. Prints SUMMARY lines for the bench summary table.

#include <linux/futex.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <dirent.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>
#include <boost/asio.hpp>
#include <boost/make_shared.hpp>

#include "kiro/robot_platforms/detail/tcp/teravine_tcp_client.h"
#include "kiro/robot_platforms/detail/teravine_blocking_call.h"
#include "support/fake_controller.h"

using boost::asio::ip::tcp;
using kiro::robot_platforms::detail::teravineBlockingCall;
using kiro::robot_platforms::detail::TeravineTcpClient;
using kiro::test::FakeController;
using kiro::test::FakeReply;

// The malloc counter: every operator new of the threads that are counted (the server's are not).
// The replaced new and delete pair malloc with free; gcc cannot see that through inlined callers.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
std::atomic<long> g_allocations{0};
thread_local bool t_uncounted = false;

void* operator new(std::size_t n) {
    if (!t_uncounted) g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

std::map<std::string, double> g_figures;  // name -> figure, for the summary printed at the end

const char kResult[] = "{\"x\":1.5,\"y\":-2.25,\"z\":0.0}";

// CPU time a thread has run, in ns (from the scheduler's accounting; exact, unlike the tick counters).
double threadCpuNs(long tid) {
    std::ifstream in("/proc/self/task/" + std::to_string(tid) + "/schedstat");
    double ns = 0;
    in >> ns;
    return ns;
}
// Context switches a thread has made, voluntary and not.
double threadSwitches(long tid) {
    std::ifstream in("/proc/self/task/" + std::to_string(tid) + "/status");
    std::string line;
    double total = 0;
    while (std::getline(in, line)) {
        if (line.find("ctxt_switches:") != std::string::npos)
            total += std::stod(line.substr(line.find(':') + 1));
    }
    return total;
}
long ownTid() {
    return static_cast<long>(::syscall(SYS_gettid));
}
// Threads of this process named `name`.
std::vector<long> threadsNamed(const std::string& name) {
    std::vector<long> tids;
    if (DIR* dir = ::opendir("/proc/self/task")) {
        while (dirent* entry = ::readdir(dir)) {
            if (entry->d_name[0] == '.') continue;
            std::ifstream comm(std::string("/proc/self/task/") + entry->d_name + "/comm");
            std::string text;
            std::getline(comm, text);
            if (text == name) tids.push_back(std::stol(entry->d_name));
        }
        ::closedir(dir);
    }
    return tids;
}

// A loopback server running `session` on a thread of its own for each connection; a session returns when
// its connection ends. The server's threads are not counted.
class SessionServer {
public:
    typedef std::function<void(tcp::socket&)> Session;
    SessionServer(Session session, bool noDelay)
        : acceptor_(io_, tcp::endpoint(boost::asio::ip::address_v4::loopback(), 0)),
          session_(std::move(session)),
          noDelay_(noDelay) {
        thread_ = std::thread([this] { acceptLoop(); });
    }
    ~SessionServer() {
        stopping_ = true;
        boost::system::error_code ignored;
        tcp::socket poke(io_);
        poke.connect(acceptor_.local_endpoint(), ignored);
        thread_.join();
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto& s : sockets_) s->shutdown(tcp::socket::shutdown_both, ignored);
        for (auto& t : sessions_) t.join();
    }
    int port() const { return acceptor_.local_endpoint().port(); }

private:
    void acceptLoop() {
        t_uncounted = true;
        for (;;) {
            auto socket = std::make_shared<tcp::socket>(io_);
            boost::system::error_code ec;
            acceptor_.accept(*socket, ec);
            if (ec || stopping_) return;
            if (noDelay_) socket->set_option(tcp::no_delay(true), ec);  // the server adds no delay of its own
            std::lock_guard<std::mutex> lock(mutex_);
            sockets_.push_back(socket);
            sessions_.emplace_back([socket, this] {
                t_uncounted = true;
                session_(*socket);
            });
        }
    }
    boost::asio::io_context io_;
    tcp::acceptor acceptor_;
    Session session_;
    bool noDelay_;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::vector<std::shared_ptr<tcp::socket> > sockets_;
    std::vector<std::thread> sessions_;
};

// The digits of the "request_id" of the request in pending[start, end), at most `maxDigits`; "0" when
// it has none.
std::string requestIdIn(const std::string& pending, std::size_t start, std::size_t end,
                        std::size_t maxDigits = std::string::npos) {
    const std::size_t at = pending.find("\"request_id\":", start);
    if (at == std::string::npos || at >= end) return "0";
    const std::size_t from = at + 13;
    const std::size_t to = pending.find_first_not_of("0123456789", from);
    return pending.substr(from, std::min(to - from, maxDigits));
}

// The minimal server: one thread per connection, answers each request (any text ending in "\r\n\r\n")
// with the fixed result under the request's own "request_id". It never waits to batch replies.
class EchoIdServer : public SessionServer {
public:
    EchoIdServer() : SessionServer(&serve, true) {}

private:
    static void serve(tcp::socket& socket) {
        std::string pending;
        std::string replies;
        char buffer[64 * 1024];
        boost::system::error_code e;
        for (;;) {
            const std::size_t n = socket.read_some(boost::asio::buffer(buffer), e);
            if (e) return;
            pending.append(buffer, n);
            replies.clear();
            std::size_t start = 0;
            for (;;) {
                const std::size_t end = pending.find("\r\n\r\n", start);
                if (end == std::string::npos) break;
                replies += "{\"request_id\":" + requestIdIn(pending, start, end) + ",\"result\":" + kResult +
                           "}\n\r\n\r\n";
                start = end + 4;
            }
            pending.erase(0, start);
            if (!replies.empty()) boost::asio::write(socket, boost::asio::buffer(replies), e);
            if (e) return;
        }
    }
};

// The SDK's blocking call, as every feature makes it.
struct SdkClient {
    boost::shared_ptr<TeravineTcpClient> client = boost::make_shared<TeravineTcpClient>();
    explicit SdkClient(int port) {
        teravineBlockingCall<void>(5000, [this, port](TeravineTcpClient::ErrorCallback cb) {
            client->connect("127.0.0.1", port, cb);
        });
    }
    kiro::core::Location call() {
        return teravineBlockingCall<kiro::core::Location>(
            kiro::robot_platforms::detail::kTeravineRequestTimeoutMs,
            [this](TeravineTcpClient::Callback<kiro::core::Location> cb) { client->getLocation(cb); });
    }
};

// The raw reference: the same request text and reply, written and read on the caller's thread.
struct RawClient {
    boost::asio::io_context io;
    tcp::socket socket{io};
    boost::asio::streambuf buffer;
    unsigned id = 65536;
    explicit RawClient(int port) {
        socket.connect(
            tcp::endpoint(boost::asio::ip::address_v4::loopback(), static_cast<unsigned short>(port)));
    }
    void call() {
        const std::string request =
            "{\"args\":null,\"command\":\"getlocation\",\"request_id\":" + std::to_string(id++) +
            "}\n\r\n\r\n";
        boost::asio::write(socket, boost::asio::buffer(request));
        const std::size_t n = boost::asio::read_until(socket, buffer, "\r\n\r\n");
        buffer.consume(n);
    }
};

const int kWarmup = 500;

// Latency of single calls: median, p99 and the client's CPU per call.
template <class Call>
void measureLatency(benchmark::State& state, const std::string& name, Call call, bool withIoThread) {
    for (int i = 0; i < kWarmup; ++i) call();
    const std::vector<long> io = withIoThread ? threadsNamed("TcpClient") : std::vector<long>();
    const long self = ownTid();
    auto cpu = [&] {
        double ns = threadCpuNs(self);
        for (long tid : io) ns += threadCpuNs(tid);
        return ns;
    };
    auto switches = [&] {
        double n = threadSwitches(self);
        for (long tid : io) n += threadSwitches(tid);
        return n;
    };
    std::vector<double> micros;
    micros.reserve(static_cast<std::size_t>(state.max_iterations));
    const double switchesStart = switches();
    const long allocationsStart = g_allocations.load();
    const double cpuStart = cpu();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        call();
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    const double cpuPerCall = (cpu() - cpuStart) / 1000.0 / static_cast<double>(micros.size());
    const double allocationsPerCall =
        static_cast<double>(g_allocations.load() - allocationsStart) / static_cast<double>(micros.size());
    const double switchesPerCall = (switches() - switchesStart) / static_cast<double>(micros.size());
    std::sort(micros.begin(), micros.end());
    const double median = micros[micros.size() / 2];
    const double p99 = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    state.counters["median_us"] = median;
    state.counters["p99_us"] = p99;
    state.counters["cpu_us_per_call"] = cpuPerCall;
    state.counters["allocs_per_call"] = allocationsPerCall;
    state.counters["switches_per_call"] = switchesPerCall;
    g_figures[name + ".allocs"] = allocationsPerCall;
    g_figures[name + ".switches"] = switchesPerCall;
    g_figures[name + ".median"] = median;
    g_figures[name + ".p99"] = p99;
    g_figures[name + ".cpu"] = cpuPerCall;
}

void BM_BlockingCall(benchmark::State& state) {
    EchoIdServer server;
    SdkClient client(server.port());
    measureLatency(
        state, "sdk", [&client] { benchmark::DoNotOptimize(client.call()); }, true);
}
BENCHMARK(BM_BlockingCall)->Iterations(20000)->UseRealTime();

void BM_RawAsioPingPong(benchmark::State& state) {
    EchoIdServer server;
    RawClient client(server.port());
    measureLatency(
        state, "raw", [&client] { client.call(); }, false);
}
BENCHMARK(BM_RawAsioPingPong)->Iterations(20000)->UseRealTime();

const int kCallers = 8;
const int kCallsPerCaller = 2000;

template <class Body>
double callsPerSecond(benchmark::State& state, Body body) {
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::vector<std::thread> threads;
        for (int t = 0; t < kCallers; ++t) threads.emplace_back(body, t);
        for (auto& t : threads) t.join();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double calls = static_cast<double>(state.iterations()) * kCallers * kCallsPerCaller;
    state.SetItemsProcessed(static_cast<int64_t>(calls));
    return calls / seconds;
}

void BM_EightCallersOnePlatform(benchmark::State& state) {
    EchoIdServer server;
    SdkClient client(server.port());
    g_figures["sdk8"] = callsPerSecond(state, [&client](int) {
        for (int i = 0; i < kCallsPerCaller; ++i) benchmark::DoNotOptimize(client.call());
    });
}
BENCHMARK(BM_EightCallersOnePlatform)->Iterations(3)->UseRealTime();

void BM_RawAsioEightConnections(benchmark::State& state) {
    EchoIdServer server;
    std::vector<std::unique_ptr<RawClient> > clients;
    for (int t = 0; t < kCallers; ++t) clients.emplace_back(new RawClient(server.port()));
    g_figures["raw8"] = callsPerSecond(state, [&clients](int t) {
        for (int i = 0; i < kCallsPerCaller; ++i) clients[t]->call();
    });
}
BENCHMARK(BM_RawAsioEightConnections)->Iterations(3)->UseRealTime();

// One raw connection, one thread, keeping kCallers requests in flight: the pipelining reference for
// 8 callers sharing one handle.
void BM_RawAsioEightInFlightOneConnection(benchmark::State& state) {
    EchoIdServer server;
    RawClient client(server.port());
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const int total = kCallers * kCallsPerCaller;
        int sent = 0;
        int received = 0;
        auto sendOne = [&] {
            const std::string request =
                "{\"args\":null,\"command\":\"getlocation\",\"request_id\":" + std::to_string(client.id++) +
                "}\n\r\n\r\n";
            boost::asio::write(client.socket, boost::asio::buffer(request));
            ++sent;
        };
        for (int i = 0; i < kCallers; ++i) sendOne();
        while (received < total) {
            const std::size_t n = boost::asio::read_until(client.socket, client.buffer, "\r\n\r\n");
            client.buffer.consume(n);
            ++received;
            if (sent < total) sendOne();
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double calls = static_cast<double>(state.iterations()) * kCallers * kCallsPerCaller;
    state.SetItemsProcessed(static_cast<int64_t>(calls));
    g_figures["raw8pipe"] = calls / seconds;
}
BENCHMARK(BM_RawAsioEightInFlightOneConnection)->Iterations(3)->UseRealTime();

// Informational, no goal: what one sleep and wake-up of a thread costs on this machine. Two threads pass
// a turn back and forth through futex words (one round = two wake-ups of a sleeping thread), beside
// the raw socket ping-pong above (one round = one request and reply through the kernel's loopback).
// Every blocking caller sleeps and is woken once per call; the raw 8-in-flight client never sleeps
// while replies keep coming.
void BM_TwoThreadWakePingPong(benchmark::State& state) {
    std::atomic<int> ball(0);
    auto wait = [&ball](int value) {
        while (ball.load() == value)
            ::syscall(SYS_futex, reinterpret_cast<int*>(&ball), FUTEX_WAIT_PRIVATE, value, nullptr, nullptr,
                      0);
    };
    auto pass = [&ball](int value) {
        ball.store(value);
        ::syscall(SYS_futex, reinterpret_cast<int*>(&ball), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
    };
    std::atomic<bool> stop(false);
    std::thread other([&] {
        for (int turn = 1;; turn += 2) {
            wait(turn - 1);
            if (stop) return;
            pass(turn + 1);
        }
    });
    int turn = 0;
    for (auto _ : state) {
        pass(turn + 1);
        wait(turn + 1);
        turn += 2;
    }
    stop = true;
    pass(turn + 1);
    other.join();
}
BENCHMARK(BM_TwoThreadWakePingPong)->Iterations(20000)->UseRealTime();

// ---- Many robots: 500 handles in one process, driven by 8 threads that each take turns over their share
// of the handles; the reference does the same over 500 raw sockets.

const int kHandles = 500;
const int kManyThreads = 8;
const int kManyRounds = 20;  // calls per handle and iteration

void raiseDescriptorLimit() {
    rlimit limit;
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
    const rlim_t wanted = 8 * kHandles;
    if (limit.rlim_cur < wanted) {
        limit.rlim_cur = std::min<rlim_t>(wanted, limit.rlim_max);
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
}

double residentKiB() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6));
    }
    return 0;
}

int threadCount() {
    int n = 0;
    if (DIR* dir = ::opendir("/proc/self/task")) {
        while (dirent* entry = ::readdir(dir)) n += entry->d_name[0] != '.';
        ::closedir(dir);
    }
    return n;
}

template <class Client>
double manyCallsPerSecond(benchmark::State& state, std::vector<std::unique_ptr<Client> >& clients) {
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::vector<std::thread> threads;
        for (int t = 0; t < kManyThreads; ++t) {
            threads.emplace_back([&clients, t] {
                for (int r = 0; r < kManyRounds; ++r) {
                    for (std::size_t h = static_cast<std::size_t>(t); h < clients.size(); h += kManyThreads)
                        benchmark::DoNotOptimize(clients[h]->call());
                }
            });
        }
        for (auto& t : threads) t.join();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double calls = static_cast<double>(state.iterations()) * kManyRounds * kHandles;
    state.SetItemsProcessed(static_cast<int64_t>(calls));
    return calls / seconds;
}

struct RawCaller : RawClient {
    using RawClient::RawClient;
    int call() {
        RawClient::call();
        return 0;
    }
};

void BM_FiveHundredHandles(benchmark::State& state) {
    raiseDescriptorLimit();
    EchoIdServer server;
    const int threadsBefore = threadCount();
    const double rssBefore = residentKiB();
    std::vector<std::unique_ptr<SdkClient> > clients;
    for (int h = 0; h < kHandles; ++h) clients.emplace_back(new SdkClient(server.port()));
    // The server's session threads are not the handles'.
    const double threadsPerHandle = static_cast<double>(threadCount() - threadsBefore - kHandles) / kHandles;
    const double rssPerHandle = (residentKiB() - rssBefore) / kHandles;
    g_figures["many.sdk"] = manyCallsPerSecond(state, clients);
    state.counters["threads_per_handle"] = threadsPerHandle;
    state.counters["rss_KiB_per_handle_and_session"] = rssPerHandle;
    g_figures["many.threads"] = threadsPerHandle;
    g_figures["many.rss"] = rssPerHandle;
}
BENCHMARK(BM_FiveHundredHandles)->Iterations(3)->UseRealTime();

void BM_RawAsioFiveHundredSockets(benchmark::State& state) {
    raiseDescriptorLimit();
    EchoIdServer server;
    const double rssBefore = residentKiB();
    std::vector<std::unique_ptr<RawCaller> > clients;
    for (int h = 0; h < kHandles; ++h) clients.emplace_back(new RawCaller(server.port()));
    g_figures["many.raw.rss"] = (residentKiB() - rssBefore) / kHandles;
    g_figures["many.raw"] = manyCallsPerSecond(state, clients);
}
BENCHMARK(BM_RawAsioFiveHundredSockets)->Iterations(3)->UseRealTime();

const std::size_t kBulk = 20u * 1000u * 1000u;

// Answers every request with one reply prepared once: {"request_id": id, "result": "m...m"} of kBulk
// payload bytes, written in 64 KB sends. Only the id is written per reply (into a blank-padded field), so
// the figures charge the receiving client, not the building of 20 MB strings on the server's side.
class BulkServer : public SessionServer {
public:
    // Each session answers from its own copy, so that sessions never write the id field at once.
    BulkServer()
        : SessionServer([reply = preparedReply()](tcp::socket& socket) { serve(socket, reply); }, false) {}

private:
    static constexpr std::size_t kIdAt = 14;  // the blank-padded id field of the reply
    static constexpr std::size_t kIdWidth = 12;

    static std::string preparedReply() {
        std::string reply = "{\"request_id\":            ,\"result\":\"";
        reply.append(kBulk, 'm');
        reply += "\"}\n\r\n\r\n";
        return reply;
    }
    static void serve(tcp::socket& socket, std::string reply) {
        std::string pending;
        char buffer[4096];
        boost::system::error_code e;
        for (;;) {
            const std::size_t n = socket.read_some(boost::asio::buffer(buffer), e);
            if (e) return;
            pending.append(buffer, n);
            for (;;) {
                const std::size_t end = pending.find("\r\n\r\n");
                if (end == std::string::npos) break;
                const std::string id = requestIdIn(pending, 0, end, kIdWidth);
                reply.replace(kIdAt, kIdWidth, std::string(kIdWidth - id.size(), ' ') + id);
                pending.erase(0, end + 4);
                for (std::size_t pos = 0; pos < reply.size() && !e; pos += 64 * 1024) {
                    const std::size_t piece = std::min<std::size_t>(64 * 1024, reply.size() - pos);
                    boost::asio::write(socket, boost::asio::buffer(reply.data() + pos, piece), e);
                }
                if (e) return;
            }
        }
    }
};

void BM_Receive20MBReplyIn64KBPieces(benchmark::State& state) {
    BulkServer server;
    SdkClient client(server.port());
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const std::string result =
            teravineBlockingCall<std::string>(30000, [&client](TeravineTcpClient::Callback<std::string> cb) {
                client.client->request<std::string>("bulk", Json::Value(), cb);
            });
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (result.size() != kBulk) state.SkipWithError("short reply");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBulk));
    g_figures["bulk.ms"] = seconds * 1000.0 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Receive20MBReplyIn64KBPieces)->Iterations(5)->UseRealTime();

// The raw reference: the same request and reply, read with recv into a buffer kept across calls, until the
// terminator; nothing is parsed.
void BM_RawReceive20MBReplyIn64KBPieces(benchmark::State& state) {
    BulkServer server;
    boost::asio::io_context io;
    tcp::socket socket(io);
    socket.connect(
        tcp::endpoint(boost::asio::ip::address_v4::loopback(), static_cast<unsigned short>(server.port())));
    std::vector<char> received(kBulk + 4096);
    const std::string request = "{\"command\":\"bulk\",\"request_id\":65536}\r\n\r\n";
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        boost::asio::write(socket, boost::asio::buffer(request));
        std::size_t size = 0;
        for (;;) {
            if (size == received.size()) received.resize(size * 2);
            size += socket.read_some(boost::asio::buffer(received.data() + size, received.size() - size));
            if (size >= 4 && std::memcmp(received.data() + size - 4, "\r\n\r\n", 4) == 0) break;
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (size < kBulk) state.SkipWithError("short reply");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBulk));
    g_figures["bulk.raw.ms"] = seconds * 1000.0 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RawReceive20MBReplyIn64KBPieces)->Iterations(5)->UseRealTime();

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

// One line of the bench summary table: figure | ours | reference | ours / reference | goal.
void summary(const char* name, const std::string& ours, const std::string& ref, const char* unit,
             const char* goal) {
    if (!g_figures.count(ours) || !g_figures.count(ref) || g_figures[ref] == 0 || g_figures[ours] == 0)
        return;
    const double ratio = g_figures[ours] / g_figures[ref];
    std::printf("SUMMARY %s | %.1f %s | %.1f %s | %.2f | %s\n", name, g_figures[ours], unit, g_figures[ref],
                unit, ratio, goal);
}

// A figure whose goal is on our value itself: the ratio column carries it, the raw client's value is
// printed beside it as the reference.
void absolute(const char* name, const std::string& ours, const std::string& ref, const char* goal) {
    if (!g_figures.count(ours) || !g_figures.count(ref)) return;
    std::printf("SUMMARY %s | %.2f | %.2f | %.2f | %s\n", name, g_figures[ours], g_figures[ref],
                g_figures[ours], goal);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    std::printf("\n");
    summary("blocking call, median", "sdk.median", "raw.median", "us", "<= 1.3x");
    summary("blocking call, p99", "sdk.p99", "raw.p99", "us", "<= 2x");
    summary("blocking call, client CPU per call", "sdk.cpu", "raw.cpu", "us", "<= 1.5x");
    absolute("blocking call, context switches per call (raw client beside)", "sdk.switches", "raw.switches",
             "<= 1.2x");
    absolute("blocking call, heap allocations per call (raw client beside)", "sdk.allocs", "raw.allocs",
             "<= 8x");
    summary("8 callers on one handle vs 8 raw connections, calls/s", "sdk8", "raw8", "calls/s", "-");
    summary("8 callers on one handle vs 8 in flight on one raw connection, calls/s", "sdk8", "raw8pipe",
            "calls/s", ">= 0.9x");
    summary("500 handles vs 500 raw sockets, calls/s", "many.sdk", "many.raw", "calls/s", ">= 0.5x");
    summary("500 handles, RSS KiB per handle (with its server session) vs raw socket", "many.rss",
            "many.raw.rss", "KiB", "reported");
    if (g_figures.count("many.threads"))
        std::printf("SUMMARY 500 handles, threads per handle | %.2f | 1 | %.2f | == 1\n",
                    g_figures["many.threads"], g_figures["many.threads"]);
    summary("20 MB reply received in 64 KB pieces", "bulk.ms", "memcpy.ms", "ms", "-");
    summary("20 MB reply received in 64 KB pieces vs a raw socket reading it", "bulk.ms", "bulk.raw.ms", "ms",
            "-");
    return 0;
}
