// REST round trips through the connection and transfer engine over loopback, plain and TLS, beside a
// libcurl easy handle reused in a keep-alive loop against the same fake server (the floor for one
// caller), and twenty concurrent requests beside twenty easy handles on twenty threads. A round trip is
// a blocking call, as the SDK's operations make it; the same request with a completion callback (always
// completed on the transfer thread) is reported beside it.
// Prints "SUMMARY <figure> | <ours> | <reference> | <ratio> | <goal>" lines at the end.

#include <dirent.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <boost/make_shared.hpp>

#include "kiro/robot_platforms/detail/https/teravine_https_connection.h"
#include "kiro/robot_platforms/detail/teravine_blocking_call.h"
#include "support/fake_rest_controller.h"
#include "support/scratch_directory.h"
#include "support/test_tls.h"

// The malloc counter: every allocation of the main thread, libcurl's and OpenSSL's included (they call
// malloc directly). A blocking call is performed on the main thread while the transfer thread idles, so
// its allocations all show here; the reference's do as well.
extern "C" void* __libc_malloc(size_t size);
extern "C" void* __libc_calloc(size_t count, size_t size);
extern "C" void* __libc_realloc(void* p, size_t size);

namespace {
std::atomic<long> g_mainThreadAllocations{0};
thread_local int t_mainThread = -1;  // unknown until the thread's first allocation

void countAllocation() {
    if (t_mainThread < 0) t_mainThread = ::syscall(SYS_gettid) == ::getpid() ? 1 : 0;
    if (t_mainThread == 1) g_mainThreadAllocations.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

extern "C" void* malloc(size_t size) {
    countAllocation();
    return __libc_malloc(size);
}
extern "C" void* calloc(size_t count, size_t size) {
    countAllocation();
    return __libc_calloc(count, size);
}
extern "C" void* realloc(void* p, size_t size) {
    countAllocation();
    return __libc_realloc(p, size);
}

using kiro::robot_platforms::detail::TeravineHttpsConnection;
using kiro::robot_platforms::detail::TeravineHttpsRequest;
using kiro::robot_platforms::detail::TeravineHttpsResponse;
using kiro::test::FakeHttpReply;
using kiro::test::FakeRestController;

namespace {

using Clock = std::chrono::steady_clock;

const char kPath[] = "/teravine/locationprovider/pose";
const char kAccept[] = "Accept: application/vnd.norvik.cloud.version+json";

std::map<std::string, std::vector<double> > g_samples;  // figure -> microseconds per sample
std::map<std::string, double> g_figures;                // figure -> count per call

double micros(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::micro>(b - a).count();
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// One fake per transport for the whole run, with the CA file a client trusts.
struct Server {
    explicit Server(FakeRestController::Transport transport) : fake(transport) {
        caFile = scratch.file("ca.pem");
        kiro::test::TestTls::writeFile(caFile, kiro::test::TestTls::instance().caPem());
        Json::Value pose(Json::objectValue);
        pose["x"] = 1.5;
        pose["y"] = -0.5;
        pose["yaw"] = 0.25;
        fake.setDefault(FakeHttpReply::json(pose));
    }
    std::string url() const { return fake.baseUrl() + kPath; }

    kiro::test::ScratchDirectory scratch;
    FakeRestController fake;
    std::string caFile;
};

Server& server(bool tls) {
    static Server plain(FakeRestController::Plain);
    static Server secure(FakeRestController::Tls);
    return tls ? secure : plain;
}

// Our side: a connection with its worker, and a blocking wait for n completions.
struct Ours {
    explicit Ours(bool tls) {
        kiro::system::util::HttpsClientOptions options(true, server(tls).caFile);
        options.allowPlainHttp = true;
        connection = boost::make_shared<TeravineHttpsConnection>(options);
        connection->setEndpoint(tls ? "https://127.0.0.1" : "http://127.0.0.1", server(tls).fake.port());
        connection->start();
    }
    ~Ours() { connection->stop(); }

    // Sends n requests at once and waits for all; false when one failed.
    bool run(int n) {
        std::mutex mutex;
        std::condition_variable done;
        int remaining = n;
        bool ok = true;
        for (int i = 0; i < n; ++i) {
            auto request = boost::make_shared<TeravineHttpsRequest>("GET", kPath);
            request->setHeader("Accept", "application/vnd.norvik.cloud.version+json");
            connection->sendRequest(
                request,
                [&](const boost::system::error_code& ec, const TeravineHttpsRequest&,
                    const TeravineHttpsResponse& response) {
                    std::lock_guard<std::mutex> lock(mutex);
                    ok = ok && !ec && !response.body().empty();
                    if (--remaining == 0) done.notify_all();
                },
                false);
        }
        std::unique_lock<std::mutex> lock(mutex);
        done.wait(lock, [&] { return remaining == 0; });
        return ok;
    }

    // One blocking call, the way the SDK's operations wait for their reply; false when it failed.
    bool call() {
        auto request = boost::make_shared<TeravineHttpsRequest>("GET", kPath);
        request->setHeader("Accept", "application/vnd.norvik.cloud.version+json");
        typedef boost::function<void(const boost::system::error_code&, const std::size_t&)> Callback;
        try {
            const std::size_t size = kiro::robot_platforms::detail::teravineBlockingCall<std::size_t>(
                kiro::robot_platforms::detail::kTeravineRequestTimeoutMs, [&](const Callback& callback) {
                    connection->sendRequest(
                        request,
                        [callback](const boost::system::error_code& ec, const TeravineHttpsRequest&,
                                   const TeravineHttpsResponse& response) {
                            callback(ec, response.body().size());
                        },
                        false);
                });
            return size > 0;
        } catch (const std::exception&) {
            return false;
        }
    }

    boost::shared_ptr<TeravineHttpsConnection> connection;
};

size_t collect(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

// The reference: one easy handle reused for every request (keep-alive), same TLS checks.
struct Easy {
    explicit Easy(bool tls) : handle(curl_easy_init()) {
        headers = curl_slist_append(nullptr, kAccept);
        curl_easy_setopt(handle, CURLOPT_URL, server(tls).url().c_str());
        curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(handle, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
        curl_easy_setopt(handle, CURLOPT_CAINFO, server(tls).caFile.c_str());
        curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &collect);
        curl_easy_setopt(handle, CURLOPT_WRITEDATA, &body);
    }
    ~Easy() {
        curl_easy_cleanup(handle);
        curl_slist_free_all(headers);
    }
    bool run() {
        body.clear();
        return curl_easy_perform(handle) == CURLE_OK && !body.empty();
    }

    CURL* handle;
    curl_slist* headers;
    std::string body;
};

// Twenty easy handles, each on a thread of its own, released together for every round.
class EasyPool {
public:
    EasyPool(bool tls, int n) {
        for (int i = 0; i < n; ++i) threads_.emplace_back([this, tls] { loop(tls); });
    }
    ~EasyPool() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        start_.notify_all();
        for (std::thread& t : threads_) t.join();
    }
    bool round() {
        std::unique_lock<std::mutex> lock(mutex_);
        ++round_;
        remaining_ = static_cast<int>(threads_.size());
        start_.notify_all();
        done_.wait(lock, [this] { return remaining_ == 0; });
        return ok_;
    }

private:
    void loop(bool tls) {
        Easy easy(tls);
        long seen = 0;
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(mutex_);
                start_.wait(lock, [&] { return stop_ || round_ != seen; });
                if (stop_) return;
                seen = round_;
            }
            const bool ok = easy.run();
            std::lock_guard<std::mutex> lock(mutex_);
            ok_ = ok_ && ok;
            if (--remaining_ == 0) done_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable start_;
    std::condition_variable done_;
    long round_ = 0;
    int remaining_ = 0;
    bool ok_ = true;
    bool stop_ = false;
    std::vector<std::thread> threads_;
};

// Ours and the reference alternate within every iteration, so both see the same machine load; they take
// turns at going first, since the first request after a pause pays for waking the server's side and a
// fixed order would charge that to one of them. The blocking call and the callback form are each paired
// with the reference in a loop of their own: a callback round trip runs on the transfer thread and moves
// the server's side of our connection with it, which a blocking call right after it would pay for, while
// nothing of the kind comes before the reference.
void alternate(int first, int iterations, const std::string& oursKey, const std::string& refKey,
               const std::function<bool()>& ours, const std::function<bool()>& ref, bool& ok,
               benchmark::State* state) {
    const std::function<bool()> runs[2] = {ours, ref};
    const std::string keys[2] = {oursKey, refKey};
    for (int n = 0; n < iterations; ++n) {
        double spent[2] = {0, 0};
        for (int i = 0; i < 2; ++i) {
            const int which = (first + n + i) % 2;
            const auto t0 = Clock::now();
            ok = runs[which]() && ok;
            spent[which] = micros(t0, Clock::now());
        }
        for (int i = 0; i < 2; ++i) g_samples[keys[i]].push_back(spent[i]);
        if (state) state->SetIterationTime(spent[0] / 1e6);
    }
}

void roundTrip(benchmark::State& state, bool tls) {
    Ours ours(tls);
    Easy easy(tls);
    ours.run(1);  // connect and handshake outside the timing
    easy.run();
    const std::string name = tls ? "tls" : "plain";
    const std::function<bool()> call = [&] { return ours.call(); };
    const std::function<bool()> callback = [&] { return ours.run(1); };
    const std::function<bool()> reference = [&] { return easy.run(); };
    bool ok = true;
    int iterations = 0;
    for (auto _ : state) {
        alternate(iterations, 1, name + ".ours", name + ".ref", call, reference, ok, &state);
        ++iterations;
    }
    alternate(0, iterations, name + ".callback.ours", name + ".callback.ref", callback, reference, ok,
              nullptr);
    if (!ok) state.SkipWithError("request failed");
    // Both sides reuse their one connection: two in all shows there was no reconnect.
    state.counters["connections"] = static_cast<double>(server(tls).fake.connectionCount());
}

void twenty(benchmark::State& state, bool tls) {
    Ours ours(tls);
    EasyPool pool(tls, 20);
    ours.run(20);
    pool.round();
    const std::string name = tls ? "tls20" : "plain20";
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const bool a = ours.run(20);
        const auto t1 = Clock::now();
        const bool b = pool.round();
        const auto t2 = Clock::now();
        if (!a || !b) state.SkipWithError("request failed");
        g_samples[name + ".ours"].push_back(micros(t0, t1));
        g_samples[name + ".ref"].push_back(micros(t1, t2));
        state.SetIterationTime(micros(t0, t1) / 1e6);
    }
}

// Context switches so far of the main thread and of every transfer thread ("HttpsClient").
long contextSwitches() {
    long total = 0;
    DIR* dir = ::opendir("/proc/self/task");
    if (!dir) return 0;
    const std::string mainTid = std::to_string(::getpid());
    while (dirent* entry = ::readdir(dir)) {
        const std::string tid = entry->d_name;
        if (tid == "." || tid == "..") continue;
        std::string comm;
        std::ifstream(std::string("/proc/self/task/") + tid + "/comm") >> comm;
        if (tid != mainTid && comm != "HttpsClient") continue;
        std::ifstream status(std::string("/proc/self/task/") + tid + "/status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.find("ctxt_switches:") != std::string::npos) {
                total += std::stol(line.substr(line.find(':') + 1));
            }
        }
    }
    ::closedir(dir);
    return total;
}

// CPU time of the calling thread (a blocking call's whole transfer runs on it while the worker idles).
double threadCpuMicros() {
    timespec now;
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
}

// Per blocking call: CPU time and context switches of the caller and transfer threads, and the caller's
// allocations; the same for the easy handle's loop.
void costPerCall(benchmark::State& state, bool tls) {
    Ours ours(tls);
    Easy easy(tls);
    ours.call();
    easy.run();
    const std::string name = tls ? "tls" : "plain";
    const int calls = 2000;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        long switches = contextSwitches();
        long allocations = g_mainThreadAllocations.load();
        double cpu = threadCpuMicros();
        bool ok = true;
        for (int i = 0; i < calls; ++i) ok = ours.call() && ok;
        g_figures[name + ".cpu.ours"] = (threadCpuMicros() - cpu) / calls;
        g_figures[name + ".allocs.ours"] = double(g_mainThreadAllocations.load() - allocations) / calls;
        g_figures[name + ".switches.ours"] = double(contextSwitches() - switches) / calls;
        switches = contextSwitches();
        allocations = g_mainThreadAllocations.load();
        cpu = threadCpuMicros();
        for (int i = 0; i < calls; ++i) ok = easy.run() && ok;
        g_figures[name + ".cpu.ref"] = (threadCpuMicros() - cpu) / calls;
        g_figures[name + ".allocs.ref"] = double(g_mainThreadAllocations.load() - allocations) / calls;
        g_figures[name + ".switches.ref"] = double(contextSwitches() - switches) / calls;
        if (!ok) state.SkipWithError("request failed");
        state.SetIterationTime(micros(t0, Clock::now()) / 1e6);
    }
    state.counters["allocs_per_call"] = g_figures[name + ".allocs.ours"];
    state.counters["switches_per_call"] = g_figures[name + ".switches.ours"];
}

void BM_CostPerCallPlain(benchmark::State& state) {
    costPerCall(state, false);
}
void BM_CostPerCallTls(benchmark::State& state) {
    costPerCall(state, true);
}

void BM_RoundTripPlain(benchmark::State& state) {
    roundTrip(state, false);
}
void BM_RoundTripTls(benchmark::State& state) {
    roundTrip(state, true);
}
void BM_TwentyConcurrentPlain(benchmark::State& state) {
    twenty(state, false);
}
void BM_TwentyConcurrentTls(benchmark::State& state) {
    twenty(state, true);
}

BENCHMARK(BM_RoundTripPlain)->Iterations(2000)->UseManualTime();
BENCHMARK(BM_RoundTripTls)->Iterations(2000)->UseManualTime();
BENCHMARK(BM_TwentyConcurrentPlain)->Iterations(200)->UseManualTime();
BENCHMARK(BM_TwentyConcurrentTls)->Iterations(200)->UseManualTime();
BENCHMARK(BM_CostPerCallPlain)->Iterations(1)->UseManualTime();
BENCHMARK(BM_CostPerCallTls)->Iterations(1)->UseManualTime();

void absolute(const char* figure, const std::string& name) {
    const double ours = g_figures[name + ".ours"];
    const double ref = g_figures[name + ".ref"];
    std::printf("SUMMARY %s | %.2f | %.2f | %.2f | -\n", figure, ours, ref, ref > 0 ? ours / ref : 0.0);
}

void summary(const char* figure, const std::string& name, const char* goal) {
    const double ours = median(g_samples[name + ".ours"]);
    const double ref = median(g_samples[name + ".ref"]);
    std::printf("SUMMARY %s | %.1f us | %.1f us | %.2f | %s\n", figure, ours, ref, ref > 0 ? ours / ref : 0.0,
                goal);
}

}  // namespace

int main(int argc, char** argv) {
    curl_global_init(CURL_GLOBAL_ALL);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    std::printf("\n");
    summary("REST round trip plain, median (ours vs easy keep-alive)", "plain", "<= 1.2");
    summary("REST round trip TLS, median (ours vs easy keep-alive)", "tls", "<= 1.2");
    summary("REST round trip plain with a callback, median (ours vs easy keep-alive)", "plain.callback", "-");
    summary("REST round trip TLS with a callback, median (ours vs easy keep-alive)", "tls.callback", "-");
    summary("20 concurrent plain, median round (ours vs 20 easy handles)", "plain20", "<= 1.2");
    summary("20 concurrent TLS, median round (ours vs 20 easy handles)", "tls20", "<= 1.2");
    absolute("REST blocking call plain, context switches per call (ours vs easy)", "plain.switches");
    absolute("REST blocking call TLS, context switches per call (ours vs easy)", "tls.switches");
    absolute("REST blocking call plain, caller CPU us per call (ours vs easy)", "plain.cpu");
    absolute("REST blocking call TLS, caller CPU us per call (ours vs easy)", "tls.cpu");
    absolute("REST blocking call plain, allocations per call on the caller (ours vs easy)", "plain.allocs");
    absolute("REST blocking call TLS, allocations per call on the caller (ours vs easy)", "tls.allocs");
    return 0;
}
