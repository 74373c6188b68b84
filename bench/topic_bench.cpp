// Publish and read throughput of a message topic with 1, 8 and 64 in-order subscribers, beside a plain
// fan-out queue measured in the same iteration: one mutex and one std::deque per subscriber, the
// publisher pushing a copy of each message into every deque and each reader draining its own.
// Payload: the diagnosis log record the log appender publishes.
//
// Rows:
//  - Batch: publish 1000 messages, then every subscriber reads them all (readAll), on one thread.
//  - Threaded: one publisher thread and one reader thread per subscriber, 4000 messages.
// Counters: msgs_per_s (published messages per second through the topic), ref_msgs_per_s, and
// time_ratio = topic time / reference time.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "kiro/message/topic.h"
#include "kiro/system/util/log_data.h"

namespace {

using Clock = std::chrono::steady_clock;
using Payload = kiro::system::util::diagnosis::LogData;
using kiro::message::Message;
using kiro::message::Subscription;
using kiro::message::SubscriptionOptions;
using kiro::message::Topic;

Message<Payload> makeMessage(int i) {
    Payload payload;
    payload.logSource = "kiro.robot_platforms.detail.TeravineTcpConnection";
    payload.logLevel = 1;
    payload.logMessage = "request " + std::to_string(i) + " sent to 127.0.0.1:1445, waiting for the reply";
    return Message<Payload>(static_cast<std::uint64_t>(i), payload);
}

// The reference: a fan-out queue, one locked deque per subscriber.
class FanOutQueue {
public:
    explicit FanOutQueue(int subscribers) : queues_(static_cast<std::size_t>(subscribers)) {}
    void publish(const Message<Payload>& message) {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto& q : queues_) q.push_back(message);
    }
    std::size_t drain(int subscriber, std::vector<Message<Payload> >& out) {
        out.clear();
        std::lock_guard<std::mutex> lock(mutex_);
        auto& q = queues_[static_cast<std::size_t>(subscriber)];
        out.assign(q.begin(), q.end());
        q.clear();
        return out.size();
    }

private:
    std::mutex mutex_;
    std::vector<std::deque<Message<Payload> > > queues_;
};

const int kBatch = 1000;

void BM_TopicBatch(benchmark::State& state) {
    const int subscribers = static_cast<int>(state.range(0));
    std::vector<Message<Payload> > messages;
    for (int i = 0; i < kBatch; ++i) messages.push_back(makeMessage(i));
    Topic<Payload> topic("bench");
    std::vector<Subscription<Payload> > subs;
    for (int s = 0; s < subscribers; ++s) {
        subs.push_back(topic.subscribe(SubscriptionOptions(kiro::message::SubscriptionQosExactOnce, 3600)));
    }
    FanOutQueue reference(subscribers);
    std::vector<Message<Payload> > out;
    double oursSec = 0, refSec = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (const auto& m : messages) topic.publish(m);
        std::size_t read = 0;
        for (auto& sub : subs) {
            sub.readAll(out, 0);
            read += out.size();
        }
        const auto t1 = Clock::now();
        for (const auto& m : messages) reference.publish(m);
        std::size_t refRead = 0;
        for (int s = 0; s < subscribers; ++s) refRead += reference.drain(s, out);
        const auto t2 = Clock::now();
        if (read != refRead) state.SkipWithError("topic and reference delivered different counts");
        const double ours = std::chrono::duration<double>(t1 - t0).count();
        oursSec += ours;
        refSec += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(ours);
    }
    const double published = static_cast<double>(state.iterations()) * kBatch;
    state.counters["msgs_per_s"] = published / oursSec;
    state.counters["ref_msgs_per_s"] = published / refSec;
    state.counters["time_ratio"] = oursSec / refSec;
}

const int kThreaded = 4000;

// One publisher, `subscribers` reader threads; returns the seconds until every reader has everything.
template <class Publish, class Read>
double runThreaded(int subscribers, Publish publish, Read read) {
    std::atomic<int> ready(0);
    std::atomic<bool> go(false);
    std::vector<std::thread> readers;
    for (int s = 0; s < subscribers; ++s) {
        readers.emplace_back([&, s] {
            ++ready;
            while (!go.load()) std::this_thread::yield();
            int got = 0;
            while (got < kThreaded) got += read(s);
        });
    }
    while (ready.load() < subscribers) std::this_thread::yield();
    const auto t0 = Clock::now();
    go = true;
    for (int i = 0; i < kThreaded; ++i) publish(i);
    for (auto& t : readers) t.join();
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

void BM_TopicThreaded(benchmark::State& state) {
    const int subscribers = static_cast<int>(state.range(0));
    const Message<Payload> message = makeMessage(1);
    double oursSec = 0, refSec = 0;
    for (auto _ : state) {
        Topic<Payload> topic("bench");
        std::vector<std::unique_ptr<Subscription<Payload> > > subs;
        for (int s = 0; s < subscribers; ++s) {
            subs.emplace_back(new Subscription<Payload>(
                topic.subscribe(SubscriptionOptions(kiro::message::SubscriptionQosExactOnce, 3600))));
        }
        const double ours = runThreaded(
            subscribers, [&](int) { topic.publish(message); },
            [&](int s) {
                std::vector<Message<Payload> > out;
                subs[static_cast<std::size_t>(s)]->readAll(out, 10);
                return static_cast<int>(out.size());
            });
        FanOutQueue reference(subscribers);
        const double ref = runThreaded(
            subscribers, [&](int) { reference.publish(message); },
            [&](int s) {
                std::vector<Message<Payload> > out;
                const int n = static_cast<int>(reference.drain(s, out));
                if (n == 0) std::this_thread::yield();
                return n;
            });
        oursSec += ours;
        refSec += ref;
        state.SetIterationTime(ours);
    }
    const double published = static_cast<double>(state.iterations()) * kThreaded;
    state.counters["msgs_per_s"] = published / oursSec;
    state.counters["ref_msgs_per_s"] = published / refSec;
    state.counters["time_ratio"] = oursSec / refSec;
}

}  // namespace

BENCHMARK(BM_TopicBatch)->Arg(1)->Arg(8)->Arg(64)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TopicThreaded)
    ->Arg(1)
    ->Arg(8)
    ->Arg(64)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5);

BENCHMARK_MAIN();
