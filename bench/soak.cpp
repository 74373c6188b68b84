// Soak run (not part of CI): caller threads make calls on several core platforms against a fake
// controller that, at random, delays, cuts or resets connections, answers with errors or garbage,
// stays silent or floods. The application side reconnects a platform once its connection is lost
// or a call on it timed out. Once a minute (by default) it prints calls, errors by class, calls that
// overran their timeout, reconnects, RSS and open descriptors; at the end it compares RSS and
// descriptors with the first report after warm-up.
//
//   kiro_soak [--seconds S] [--threads N] [--platforms M] [--report-seconds R] [--warmup-seconds W]
//             [--seed X]
//
// The fake runs in a child process forked before any thread exists, so that its bookkeeping (it
// records requests and keeps one thread per connection) does not count in the figures. It listens
// on 127.0.0.1 only, on an ephemeral port.

#include <kiro/robot_platforms/exceptions.h>
#include <kiro/robot_platforms/teravine_core_platform.h>

#include <dirent.h>
#include <malloc.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

#include "support/fake_controller.h"

namespace {

using kiro::test::FakeController;
using kiro::test::FakeReply;
using kiro::test::RecordedRequest;
using Clock = std::chrono::steady_clock;

// Every feature call waits at most this long (the SDK's fixed per-call wait).
const int C_CALL_TIMEOUT_MS = 30000;
// Scheduling slack on a loaded machine under a sanitizer before a call counts as overrunning.
const int C_OVERRUN_SLACK_MS = 2000;
const int C_CONNECT_TIMEOUT_MS = 5000;

struct Options {
    int seconds = 600;
    int threads = 8;
    int platforms = 4;
    int reportSeconds = 60;
    int warmupSeconds = 120;
    unsigned seed = 1;
};

bool parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (i + 1 >= argc) return false;
        const long value = std::strtol(argv[++i], nullptr, 10);
        if (value <= 0) return false;
        if (name == "--seconds") {
            options.seconds = static_cast<int>(value);
        } else if (name == "--threads") {
            options.threads = static_cast<int>(value);
        } else if (name == "--platforms") {
            options.platforms = static_cast<int>(value);
        } else if (name == "--report-seconds") {
            options.reportSeconds = static_cast<int>(value);
        } else if (name == "--warmup-seconds") {
            options.warmupSeconds = static_cast<int>(value);
        } else if (name == "--seed") {
            options.seed = static_cast<unsigned>(value);
        } else {
            return false;
        }
    }
    return true;
}

// ---- the misbehaving controller (child process) ------------------------------------------------

Json::Value goodResult(const std::string& command) {
    Json::Value result;
    if (command == "getlocation") {
        result["x"] = 1.5;
        result["y"] = -2.25;
        result["z"] = 0.0;
    } else if (command == "getpose") {
        result["x"] = 1.5;
        result["y"] = -2.25;
        result["z"] = 0.0;
        result["yaw"] = 0.5;
        result["pitch"] = 0.0;
        result["roll"] = 0.0;
    } else if (command == "getlocalizationquality") {
        result = 73;
    } else if (command == "getmapkinds") {
        result = Json::Value(Json::arrayValue);
        result.append(0);
        result.append(20);
        result.append(80);
    } else {
        result = true;  // setpose, addwall
    }
    return result;
}

std::string encodedReply(const RecordedRequest& request, const Json::Value& result) {
    Json::Value message;
    message["request_id"] = Json::Value(static_cast<Json::UInt>(request.requestId));
    message["result"] = result;
    return FakeController::encode(message);
}

// One draw per request; the weights are per mille.
FakeReply chaoticReply(const RecordedRequest& request, unsigned seed) {
    thread_local std::mt19937 rng(
        seed ^ static_cast<unsigned>(std::hash<std::thread::id>()(std::this_thread::get_id())));
    const Json::Value good = goodResult(request.command);
    const int draw = static_cast<int>(rng() % 1000);
    if (draw < 700) return FakeReply::result(good);
    if (draw < 850) return FakeReply::result(good).after(static_cast<int>(rng() % 200) + 1);
    if (draw < 880) {
        static const char* const kFailures[] = {"operation_fail", "invalid_arguments", "unsupported_command",
                                                "out_of_resource", "no_such_failure"};
        return FakeReply::error(kFailures[rng() % 5]);
    }
    if (draw < 910) {
        // Bytes that are not JSON, then the real reply: the first is dropped, the second answers.
        std::string bytes = "\x01{garbage\r\n\r\n" + encodedReply(request, good);
        bytes.resize(bytes.size() - 4);  // raw() puts the terminator back
        return FakeReply::raw(bytes);
    }
    if (draw < 940) return FakeReply::result(Json::Value("not the result's type"));
    if (draw < 955) return FakeReply::result(good).withRequestId(request.requestId + 1).times(2);
    if (draw < 970) return FakeReply::closeConnection();
    if (draw < 985) return FakeReply::resetConnection();
    if (draw < 995) {
        const std::string whole = encodedReply(request, good);
        return FakeReply::result(good).cutAfter(rng() % whole.size(), rng() % 2 == 0);
    }
    if (draw < 998) return FakeReply::result(good).splitInto(1 + rng() % 7, 1);
    if (draw < 999) return FakeReply::silent();
    // A flood of replies to ids nobody waits for, until the connection goes.
    Json::Value stray;
    stray["request_id"] = Json::Value(static_cast<Json::UInt>(request.requestId ^ 0x5A5A5A5Au));
    stray["result"] = good;
    std::string bytes = FakeController::encode(stray);
    bytes.resize(bytes.size() - 4);
    return FakeReply::stream(bytes);
}

// Serves until the parent closes the pipe (or dies).
int runController(int portPipe, int stopPipe, unsigned seed) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    FakeController controller;
    const char* const kCommands[] = {"getlocation", "getpose", "getlocalizationquality",
                                     "getmapkinds", "setpose", "addwall"};
    for (const char* command : kCommands) {
        controller.on(command, [seed](const RecordedRequest& r) { return chaoticReply(r, seed); });
    }
    const int port = controller.port();
    if (write(portPipe, &port, sizeof port) != static_cast<ssize_t>(sizeof port)) return 1;
    close(portPipe);
    // Every ten seconds the recorded requests are dropped, so the fake's memory stays bounded too.
    for (;;) {
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(stopPipe, &readable);
        timeval wait{10, 0};
        const int ready = select(stopPipe + 1, &readable, nullptr, nullptr, &wait);
        if (ready > 0) break;  // EOF: the parent is done
        controller.clearRequests();
    }
    controller.stop();
    return 0;
}

// ---- the application (parent process) -----------------------------------------------------------

struct Stats {
    std::mutex mutex;
    std::uint64_t calls = 0;
    std::uint64_t overruns = 0;
    std::uint64_t reconnects = 0;
    long longestCallMs = 0;
    std::map<std::string, std::uint64_t> outcomes;

    void record(const std::string& outcome, long ms) {
        std::lock_guard<std::mutex> lock(mutex);
        ++calls;
        ++outcomes[outcome];
        longestCallMs = std::max(longestCallMs, ms);
        if (ms > C_CALL_TIMEOUT_MS + C_OVERRUN_SLACK_MS) ++overruns;
    }
};

// The platforms the callers share. A slot is connected on first use and replaced, once, after a
// connection failure seen through it (a generation number tells a stale report from a fresh one).
class Platforms {
public:
    Platforms(int count, int port, Stats& stats)
        : slots_(static_cast<std::size_t>(count)), port_(port), stats_(stats) {}

    // A connected platform of `slot` and its generation; throws what connect throws.
    kiro::robot_platforms::TeravineCorePlatform acquire(std::size_t slot, std::uint64_t& generation) {
        Slot& s = slots_[slot];
        std::lock_guard<std::mutex> lock(s.mutex);
        if (!s.connected) {
            s.platform = kiro::robot_platforms::TeravineCorePlatform::connect("127.0.0.1", port_,
                                                                              C_CONNECT_TIMEOUT_MS);
            s.connected = true;
            ++s.generation;
            std::lock_guard<std::mutex> statsLock(stats_.mutex);
            ++stats_.reconnects;
        }
        generation = s.generation;
        return s.platform;
    }

    void drop(std::size_t slot, std::uint64_t generation) {
        kiro::robot_platforms::TeravineCorePlatform old;
        {
            Slot& s = slots_[slot];
            std::lock_guard<std::mutex> lock(s.mutex);
            if (!s.connected || s.generation != generation) return;
            s.connected = false;
            old = s.platform;
            s.platform = kiro::robot_platforms::TeravineCorePlatform();
        }
        old.disconnect();  // the other callers on it fail fast; its last copy joins its thread
    }

    void clear() {
        for (Slot& s : slots_) {
            std::lock_guard<std::mutex> lock(s.mutex);
            s.platform = kiro::robot_platforms::TeravineCorePlatform();
            s.connected = false;
        }
    }

private:
    struct Slot {
        std::mutex mutex;
        kiro::robot_platforms::TeravineCorePlatform platform;
        bool connected = false;
        std::uint64_t generation = 0;
    };
    std::vector<Slot> slots_;
    const int port_;
    Stats& stats_;
};

void oneCall(const kiro::robot_platforms::TeravineCorePlatform& platform, unsigned which) {
    switch (which % 6) {
        case 0:
            (void)platform.getLocation();
            break;
        case 1:
            (void)platform.getPose();
            break;
        case 2:
            (void)platform.getLocalizationQuality();
            break;
        case 3:
            (void)platform.getAvailableMaps();
            break;
        case 4:
            (void)platform.setPose(kiro::core::Pose());
            break;
        default:
            (void)platform.addWall(
                kiro::core::Line(kiro::core::Point(0.0f, 0.0f), kiro::core::Point(1.0f, 1.0f), 7));
            break;
    }
}

bool losesConnection(const std::string& name) {
    return name == "ConnectionLostException" || name == "ConnectionFailException" ||
           name == "ConnectionTimeOutException";
}

void caller(Platforms& platforms, int platformCount, Stats& stats, const std::atomic<bool>& stop,
            unsigned seed) {
    std::mt19937 rng(seed);
    while (!stop.load()) {
        const std::size_t slot = rng() % static_cast<unsigned>(platformCount);
        std::uint64_t generation = 0;
        kiro::robot_platforms::TeravineCorePlatform platform;
        try {
            platform = platforms.acquire(slot, generation);
        } catch (const kiro::system::detail::ExceptionBase& e) {
            stats.record("connect: " + e.getName(), 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        std::string outcome = "ok";
        const Clock::time_point start = Clock::now();
        try {
            oneCall(platform, rng());
        } catch (const kiro::system::detail::ExceptionBase& e) {
            outcome = e.getName();
        } catch (const std::exception& e) {
            outcome = std::string("other: ") + typeid(e).name() + ": " + e.what();
        }
        const long ms = static_cast<long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
        stats.record(outcome, ms);
        if (losesConnection(outcome)) platforms.drop(slot, generation);
    }
}

long residentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, 6, "VmRSS:") == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

// Bytes the allocator has handed out and not yet got back: unlike RSS, this does not include freed
// memory the allocator keeps for reuse, so it tells a leak from retention.
long heapInUseKiB() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
}

int openDescriptors() {
    DIR* dir = opendir("/proc/self/fd");
    if (dir == nullptr) return -1;
    int count = 0;
    while (dirent* entry = readdir(dir)) {
        if (entry->d_name[0] != '.') ++count;
    }
    closedir(dir);
    return count - 1;  // the directory's own descriptor
}

struct Sample {
    int second;
    long rssKiB;
    int descriptors;
    long heapKiB;
};

void report(int elapsedS, Stats& stats, const Sample& sample) {
    std::lock_guard<std::mutex> lock(stats.mutex);
    std::printf(
        "[%5d s] calls %llu, overran %llu, longest %ld ms, reconnects %llu, RSS %ld KiB, heap in use %ld "
        "KiB, "
        "fds %d\n",
        elapsedS, static_cast<unsigned long long>(stats.calls),
        static_cast<unsigned long long>(stats.overruns), stats.longestCallMs,
        static_cast<unsigned long long>(stats.reconnects), sample.rssKiB, sample.heapKiB, sample.descriptors);
    for (const auto& entry : stats.outcomes) {
        std::printf("           %-40s %llu\n", entry.first.c_str(),
                    static_cast<unsigned long long>(entry.second));
    }
    std::fflush(stdout);
}

bool within(double value, double reference, double fraction) {
    return value <= reference * (1.0 + fraction) && value >= reference * (1.0 - fraction);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::fprintf(
            stderr,
            "usage: %s [--seconds S] [--threads N] [--platforms M] [--report-seconds R] [--warmup-seconds W] "
            "[--seed X]\n",
            argv[0]);
        return 2;
    }
    int portPipe[2];
    int stopPipe[2];
    if (pipe(portPipe) != 0 || pipe(stopPipe) != 0) return 1;
    const pid_t child = fork();
    if (child < 0) return 1;
    if (child == 0) {
        close(portPipe[0]);
        close(stopPipe[1]);
        _exit(runController(portPipe[1], stopPipe[0], options.seed));
    }
    close(portPipe[1]);
    close(stopPipe[0]);
    int port = 0;
    if (read(portPipe[0], &port, sizeof port) != static_cast<ssize_t>(sizeof port)) {
        std::fprintf(stderr, "the fake controller did not start\n");
        return 1;
    }
    close(portPipe[0]);
    std::printf("soak: %d s, %d threads, %d platforms, fake controller on 127.0.0.1:%d (pid %d)\n",
                options.seconds, options.threads, options.platforms, port, static_cast<int>(child));

    Stats stats;
    std::vector<Sample> samples;
    const int descriptorsBefore = openDescriptors();
    {
        Platforms platforms(options.platforms, port, stats);
        std::atomic<bool> stop(false);
        std::vector<std::thread> threads;
        for (int i = 0; i < options.threads; ++i) {
            threads.emplace_back(caller, std::ref(platforms), options.platforms, std::ref(stats),
                                 std::cref(stop), options.seed * 7919u + static_cast<unsigned>(i));
        }
        const Clock::time_point start = Clock::now();
        for (int elapsed = options.reportSeconds; elapsed <= options.seconds;
             elapsed += options.reportSeconds) {
            std::this_thread::sleep_until(start + std::chrono::seconds(elapsed));
            const Sample sample{elapsed, residentKiB(), openDescriptors(), heapInUseKiB()};
            samples.push_back(sample);
            report(elapsed, stats, sample);
        }
        stop = true;
        for (std::thread& t : threads) t.join();
        platforms.clear();
    }
    // Sampled while the pipe to the controller is still open, as it was before the first connect.
    const Sample after = {0, residentKiB(), openDescriptors(), heapInUseKiB()};
    close(stopPipe[1]);
    int status = 0;
    waitpid(child, &status, 0);

    std::printf(
        "after shutdown: RSS %ld KiB, heap in use %ld KiB, fds %d (%d before the first connect); controller "
        "exit status %d\n",
        after.rssKiB, after.heapKiB, after.descriptors, descriptorsBefore,
        WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    // Descriptors come and go with the connections; none may outlive the platforms.
    const bool descriptorsKept = after.descriptors == descriptorsBefore;
    // Samples taken during the warm-up (allocator caches, the sanitizers' quarantine filling) are
    // left out; every later one is held against the first of them.
    std::vector<Sample> settled;
    for (const Sample& s : samples) {
        if (s.second > options.warmupSeconds) settled.push_back(s);
    }
    bool flat = true;
    if (!settled.empty()) {
        const Sample& base = settled.front();
        long rssMin = base.rssKiB, rssMax = base.rssKiB;
        long heapMin = base.heapKiB, heapMax = base.heapKiB;
        int fdMin = base.descriptors, fdMax = base.descriptors;
        for (const Sample& s : settled) {
            flat = flat && within(static_cast<double>(s.rssKiB), static_cast<double>(base.rssKiB), 0.05);
            rssMin = std::min(rssMin, s.rssKiB);
            rssMax = std::max(rssMax, s.rssKiB);
            heapMin = std::min(heapMin, s.heapKiB);
            heapMax = std::max(heapMax, s.heapKiB);
            fdMin = std::min(fdMin, s.descriptors);
            fdMax = std::max(fdMax, s.descriptors);
        }
        std::printf(
            "after warm-up (%d s): RSS %ld..%ld KiB (first %ld, last %ld), heap in use %ld..%ld KiB (first "
            "%ld, "
            "last %ld), fds %d..%d\n",
            options.warmupSeconds, rssMin, rssMax, base.rssKiB, settled.back().rssKiB, heapMin, heapMax,
            base.heapKiB, settled.back().heapKiB, fdMin, fdMax);
    }
    std::printf("verdict: RSS %s, descriptors %s, overran %llu, calls %llu\n",
                flat ? "flat within 5%" : "NOT flat", descriptorsKept ? "all released" : "LEAKED",
                static_cast<unsigned long long>(stats.overruns),
                static_cast<unsigned long long>(stats.calls));
    return flat && descriptorsKept && stats.overruns == 0 ? 0 : 1;
}
