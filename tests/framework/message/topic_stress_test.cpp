// kiro:threaded
// Concurrent publishers, readers of every discipline, subscribers that come and go, and moves, on one
// topic. Checks that in-order readers see strictly increasing numbers without duplicates and that
// nothing deadlocks; ThreadSanitizer checks the locking.

#include "kiro/message/topic.h"
#include "kiro/message/topic_manager.h"
#include "kiro/system/util/diagnosis_manager.h"

#include <atomic>
#include <map>
#include <vector>

#include <gtest/gtest.h>
#include <boost/thread/thread.hpp>

#include "support/eventually.h"

namespace {

using kiro::message::Message;
using kiro::message::Subscription;
using kiro::message::SubscriptionOptions;
using kiro::message::Topic;

// Payload: publisher id and its own running counter, so readers can check per-publisher order.
struct Item {
    int publisher = 0;
    int counter = 0;
};

const int kPublishers = 4;
const int kPerPublisher = 3000;

TEST(TopicStressTest, ConcurrentPublishersAndReadersKeepOrderAndFinish) {
    Topic<Item> topic("stress");
    std::atomic<bool> stop(false);
    std::atomic<long> delivered(0);
    std::atomic<int> orderErrors(0);
    std::atomic<int> inOrderSubscribed(0);

    // In-order readers: per publisher, counters strictly increase (gaps would be allowed if the history
    // limit cut in, repeats never).
    auto inOrderReader = [&](bool readAll) {
        Subscription<Item> sub =
            topic.subscribe(SubscriptionOptions(kiro::message::SubscriptionQosAtLeastOnce, 3600));
        ++inOrderSubscribed;
        std::map<int, int> last;
        std::vector<Message<Item> > batch;
        Message<Item> one;
        while (!stop.load()) {
            batch.clear();
            if (readAll) {
                sub.readAll(batch, 5);
            } else if (sub.readOne(one, 5)) {
                batch.push_back(one);
            }
            for (const auto& m : batch) {
                int& prev = last[m.payload.publisher];
                if (m.payload.counter <= prev) ++orderErrors;
                prev = m.payload.counter;
                ++delivered;
            }
        }
    };

    auto resumableReader = [&] {
        Subscription<Item> sub =
            topic.subscribe(SubscriptionOptions(kiro::message::SubscriptionQosResumableMode, 3600));
        long long acked = -1;
        long long position = -1;  // the server's acknowledged number before this call
        while (!stop.load()) {
            auto result = sub.resumableRead(acked, -1, 64, 5);
            if (result.msg) {
                // A read starts after the position left by the previous call, never at or before it.
                if (position >= 0 && result.info.seqNumRange.first <= position) ++orderErrors;
                acked = result.info.seqNumRange.last;
                delivered += static_cast<long>(result.msg->size());
            }
            position = result.info.serverLastAckSeqNum;
        }
    };

    auto latestReader = [&] {
        Subscription<Item> sub =
            topic.subscribe(SubscriptionOptions(kiro::message::SubscriptionQosAtMostOnce, 3600));
        Message<Item> m;
        while (!stop.load()) {
            if (sub.readOne(m, 5)) ++delivered;
        }
    };

    // Subscriptions that come, move and go, some expiring at once.
    auto churn = [&] {
        int round = 0;
        while (!stop.load()) {
            Subscription<Item> a = topic.subscribe(
                SubscriptionOptions(kiro::message::SubscriptionQosExactOnce, (round % 2) ? 0 : 60));
            Subscription<Item> b(std::move(a));
            Message<Item> m;
            b.readOne(m, 0);
            Subscription<Item> c;
            c = std::move(b);
            c.ack(5, nullptr, nullptr);
            ++round;
        }
    };

    std::vector<boost::thread> readers;
    readers.emplace_back(inOrderReader, true);
    readers.emplace_back(inOrderReader, false);
    readers.emplace_back(resumableReader);
    readers.emplace_back(latestReader);
    readers.emplace_back(churn);
    // The in-order readers subscribe before anything is published, so that they have messages to read
    // however late their threads get to run.
    while (inOrderSubscribed.load() < 2) boost::this_thread::yield();

    std::vector<boost::thread> publishers;
    for (int p = 0; p < kPublishers; ++p) {
        publishers.emplace_back([&topic, p] {
            for (int i = 1; i <= kPerPublisher; ++i) {
                Item item;
                item.publisher = p;
                item.counter = i;
                topic.publish(Message<Item>(static_cast<std::uint64_t>(i), item));
            }
        });
    }
    for (auto& t : publishers) t.join();
    // Readers go on until something was delivered (the bound is only against a hang), then a little
    // longer.
    (void)kiro::test::eventually([&delivered] { return delivered.load() > 0; });
    boost::this_thread::sleep_for(boost::chrono::milliseconds(50));
    stop = true;
    for (auto& t : readers) t.join();

    EXPECT_EQ(0, orderErrors.load());
    EXPECT_GT(delivered.load(), 0);
    EXPECT_LE(topic.getHistorySize(), topic.getHistoryLimit());
    EXPECT_EQ(kPublishers * kPerPublisher, topic.getLastSeqNum());
}

TEST(TopicStressTest, RegistryLookupsFromManyThreadsFindOneTopic) {
    std::vector<boost::thread> threads;
    std::vector<Topic<int>*> seen(8, nullptr);
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&seen, t] {
            auto manager = kiro::message::TopicManager::getManager("stress-registry");
            seen[t] = &manager->getTopic<int>("one/topic");
        });
    }
    for (auto& t : threads) t.join();
    for (int t = 1; t < 8; ++t) EXPECT_EQ(seen[0], seen[t]);
}

TEST(TopicStressTest, DiagnosisCommandsFromManyClientsWhileLogsArePublished) {
    using Record = kiro::system::util::diagnosis::LogData;
    const std::string name = "stress/diagnosis";
    kiro::system::util::DiagnosisManager manager;
    manager.registerTopic<Record>(name);
    Topic<Record>& topic = kiro::message::TopicManager::getManager("diagnosis")->getTopic<Record>(name);
    std::atomic<bool> stop(false);
    std::atomic<int> failures(0);

    std::vector<boost::thread> clients;
    for (int c = 0; c < 4; ++c) {
        clients.emplace_back([&, c] {
            Json::Value subscribe;
            subscribe["topic"] = name;
            subscribe["options"]["qos"] = (c % 2) ? "resumable_mode" : "exact_once";
            subscribe["options"]["timeoutInSeconds"] = 30;
            while (!stop.load()) {
                const bool resumable = (c % 2) != 0;
                Json::Value reply = manager.handleCommand(
                    resumable ? "topic/resumableSubscribe" : "topic/subscribe", subscribe);
                if (reply["result"].asString() != "success") {
                    ++failures;
                    continue;
                }
                Json::Value id;
                id["subscriptionId"] = reply["response"]["subscriptionId"];
                id["timeoutInMs"] = 2;
                for (int r = 0; r < 20; ++r) {
                    Json::Value read = id;
                    read["readMultipleMessages"] = true;
                    reply = manager.handleCommand(
                        resumable ? "subscription/resumableRead" : "subscription/read", read);
                    if (reply["result"].asString() != "success") ++failures;
                }
                reply = manager.handleCommand("subscription/unsubscribe", id);
                if (reply["result"].asString() != "success") ++failures;
            }
        });
    }
    for (int i = 0; i < 5000; ++i) {
        Record record;
        record.logMessage = "line " + std::to_string(i);
        topic.publish(Message<Record>(static_cast<std::uint64_t>(i), record));
    }
    stop = true;
    for (auto& t : clients) t.join();
    EXPECT_EQ(0, failures.load());
    EXPECT_EQ(0u, manager.getSubscriptionCount());
}

}  // namespace
