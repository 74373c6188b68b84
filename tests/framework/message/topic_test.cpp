// kiro:threaded
#include "kiro/message/topic.h"
#include "kiro/message/topic_manager.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <boost/thread/thread.hpp>

namespace {

using kiro::message::Message;
using kiro::message::SeqNumRange;
using kiro::message::Subscription;
using kiro::message::SubscriptionOptions;
using kiro::message::SubscriptionQosAtLeastOnce;
using kiro::message::SubscriptionQosAtMostOnce;
using kiro::message::SubscriptionQosExactOnce;
using kiro::message::SubscriptionQosResumableMode;
using kiro::message::Topic;
using kiro::message::TopicManager;

typedef Topic<int> IntTopic;

// Timestamps are ten times the payload, so a read can be checked for carrying its own message:
// msg(7) gives payload 7 and timestamp 70.
Message<int> msg(int value) {
    return Message<int>(static_cast<std::uint64_t>(value) * 10, value);
}

// Keeps the read order, so a whole read can be compared against a vector literal such as {6, 7,
// 8}.
std::vector<int> payloads(const std::vector<Message<int> >& messages) {
    std::vector<int> out;
    for (const auto& m : messages) out.push_back(m.payload);
    return out;
}

SubscriptionOptions opts(kiro::message::SubscriptionQos qos, int timeout = 30) {
    return SubscriptionOptions(qos, timeout);
}

// Numbers are handed out only while someone subscribes: the first publish is dropped unnumbered,
// and the first one seen by a subscriber gets 1.
TEST(TopicTest, PublishWithoutSubscriberStoresNothingAndFirstNumberIsOne) {
    IntTopic topic("t");
    topic.publish(msg(1));
    EXPECT_EQ(0, topic.getLastSeqNum());
    EXPECT_EQ(0u, topic.getHistorySize());
    EXPECT_FALSE(topic.hasSubscription());

    Subscription<int> sub = topic.subscribe(opts(SubscriptionQosAtLeastOnce));
    EXPECT_TRUE(topic.hasSubscription());
    topic.publish(msg(7));
    EXPECT_EQ(1, topic.getLastSeqNum());
    Message<int> out;
    ASSERT_TRUE(sub.readOne(out, 0));
    EXPECT_EQ(7, out.payload);
    EXPECT_EQ(70u, out.timestamp);
}

TEST(TopicTest, InOrderReadersGetEveryMessageInOrderAndHistoryFollowsTheSlowest) {
    IntTopic topic("t");
    Subscription<int> early = topic.subscribe(opts(SubscriptionQosExactOnce));
    for (int i = 1; i <= 5; ++i) topic.publish(msg(i));
    // Subscribing after 1 to 5 were published, this reader starts at 6 and never sees the earlier
    // ones.
    Subscription<int> late = topic.subscribe(opts(SubscriptionQosAtLeastOnce));
    for (int i = 6; i <= 8; ++i) topic.publish(msg(i));

    std::vector<Message<int> > got;
    ASSERT_TRUE(late.readAll(got, 0));
    EXPECT_EQ((std::vector<int>{6, 7, 8}), payloads(got));

    Message<int> one;
    ASSERT_TRUE(early.readOne(one, 0));
    EXPECT_EQ(1, one.payload);
    ASSERT_TRUE(early.readOne(one, 0));
    EXPECT_EQ(2, one.payload);
    // The slowest reader has read 2: history keeps 2 (its last) onwards.
    EXPECT_EQ(7u, topic.getHistorySize());

    // readAll hands over every pending message in one batch, here 3 to 8, leaving early at the
    // end.
    ASSERT_TRUE(early.readAll(got, 0));
    EXPECT_EQ((std::vector<int>{3, 4, 5, 6, 7, 8}), payloads(got));
    // With nothing pending readOne returns false, unlike readAll in the same state.
    EXPECT_FALSE(early.readOne(one, 0));
    ASSERT_TRUE(early.readAll(got, 0));  // nothing pending, no wait: success with nothing
    EXPECT_TRUE(got.empty());
}

TEST(TopicTest, LatestOnlyReadsTheNewestOnceAndKeepsOneMessage) {
    IntTopic topic("t");
    // An at-most-once subscription only gets the newest message; older unread ones are replaced,
    // not queued.
    Subscription<int> sub = topic.subscribe(opts(SubscriptionQosAtMostOnce));
    for (int i = 1; i <= 3; ++i) topic.publish(msg(i));
    EXPECT_EQ(1u, topic.getHistorySize());  // latest-only topics keep only the newest message
    Message<int> out;
    ASSERT_TRUE(sub.readOne(out, 0));
    // 1 and 2 were published before the read and are gone, so only 3 arrives.
    EXPECT_EQ(3, out.payload);
    // The newest message is delivered once and is not read again until something newer arrives.
    EXPECT_FALSE(sub.readOne(out, 0));
    topic.publish(msg(4));
    std::vector<Message<int> > all;
    ASSERT_TRUE(sub.readAll(all, 0));
    EXPECT_EQ(std::vector<int>{4}, payloads(all));
    EXPECT_EQ(1u, topic.getHistorySize());
}

TEST(TopicTest, ResumableReadsRepeatUntilAcknowledged) {
    IntTopic topic("t");
    // Resumable reads take (acknowledge up to, start, count, wait); the read position moves only
    // through acknowledgements, never through reading.
    Subscription<int> sub = topic.subscribe(opts(SubscriptionQosResumableMode));

    // With nothing published there are no messages, both ranges are (-1, -1), and the latest and
    // acknowledged numbers are both 0.
    auto empty = sub.resumableRead(-1, 0, 0, 0);
    EXPECT_FALSE(empty.msg);
    EXPECT_EQ(SeqNumRange(-1, -1), empty.info.seqNumRange);
    EXPECT_EQ(SeqNumRange(-1, -1), empty.info.serverSeqNumRange);
    EXPECT_EQ(0, empty.info.serverLatestSeqNum);
    EXPECT_EQ(0, empty.info.serverLastAckSeqNum);

    for (int i = 1; i <= 10; ++i) topic.publish(msg(i));
    auto first = sub.resumableRead(-1, 0, 4, 0);
    ASSERT_TRUE(first.msg);
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4}), payloads(*first.msg));
    EXPECT_EQ(SeqNumRange(1, 4), first.info.seqNumRange);
    // The server range covers everything retained, 1 to 10, because nothing has been acknowledged
    // yet.
    EXPECT_EQ(SeqNumRange(1, 10), first.info.serverSeqNumRange);
    EXPECT_EQ(10, first.info.serverLatestSeqNum);

    // Acknowledging 4 in the same call as the read: the read still starts from the old position.
    auto again = sub.resumableRead(4, -1, 4, 0);
    // The same four arrive again: reading alone never moves the position, and start -1 means the
    // position before this call's acknowledgement.
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4}), payloads(*again.msg));
    EXPECT_EQ(4, again.info.serverLastAckSeqNum);
    // After 4 is acknowledged, the history retains 4 onwards, keeping the acknowledged message
    // itself.
    EXPECT_EQ(SeqNumRange(4, 10), again.info.serverSeqNumRange);

    // Start -1 now continues after the acknowledged 4, and count 0 takes every retained message, 5
    // to 10.
    auto next = sub.resumableRead(-1, -1, 0, 0);
    EXPECT_EQ((std::vector<int>{5, 6, 7, 8, 9, 10}), payloads(*next.msg));

    // A start before the oldest retained message starts at the oldest one.
    auto fromOld = sub.resumableRead(-1, 2, 2, 0);
    // The oldest retained message is 4, so start 2 moves to 4 and count 2 ends the range at 5.
    EXPECT_EQ(SeqNumRange(4, 5), fromOld.info.seqNumRange);

    // Acknowledgements: beyond the newest is clamped, backwards changes nothing, -1 only reports.
    SeqNumRange range;
    long long latest = 0;
    // 99 is past the newest, 10, so the acknowledgement becomes 10; the range shows the history
    // now holding only message 10.
    EXPECT_EQ(10, sub.ack(99, &range, &latest));
    EXPECT_EQ(10, latest);
    EXPECT_EQ(SeqNumRange(10, 10), range);
    EXPECT_EQ(10, sub.ack(3, nullptr, nullptr));
    EXPECT_EQ(10, sub.ack(-1, nullptr, nullptr));
    EXPECT_EQ(10, sub.getLastAckSeqNum());
}

// Calls of the wrong discipline fail the same way as calls on a subscription that is attached to
// no topic.
TEST(TopicTest, ModeMismatchedAndDetachedCallsGiveTheEmptyResults) {
    IntTopic topic("t");
    Subscription<int> inOrder = topic.subscribe(opts(SubscriptionQosAtLeastOnce));
    Subscription<int> resumable = topic.subscribe(opts(SubscriptionQosResumableMode));
    topic.publish(msg(1));
    Message<int> out;
    std::vector<Message<int> > all;
    // ack belongs to resumable mode; on an in-order subscription it returns -1.
    EXPECT_EQ(-1, inOrder.ack(1, nullptr, nullptr));
    EXPECT_FALSE(inOrder.resumableRead(-1, 1, 0, 0).msg);
    EXPECT_FALSE(resumable.readOne(out, 0));
    EXPECT_FALSE(resumable.readAll(all, 0));

    Subscription<int> detached;
    EXPECT_FALSE(detached.readOne(out, 0));
    EXPECT_FALSE(detached.readAll(all, 0));
    EXPECT_EQ(-1, detached.ack(1, nullptr, nullptr));
    auto none = detached.resumableRead(1, 1, 1, 0);
    EXPECT_FALSE(none.msg);
    // A latest number of -1 tells a detached subscription apart from an attached one with nothing
    // published, which reports 0.
    EXPECT_EQ(-1, none.info.serverLatestSeqNum);
}

TEST(TopicTest, IdleSubscriptionsAreDetachedByTheNextPublish) {
    IntTopic topic("t");
    // Timeout 0 lets this subscription expire almost at once; the 5 ms sleep makes sure it has
    // gone idle before the publish that detaches it.
    Subscription<int> idle = topic.subscribe(opts(SubscriptionQosAtLeastOnce, 0));
    Subscription<int> active = topic.subscribe(opts(SubscriptionQosAtLeastOnce, 3600));
    boost::this_thread::sleep_for(boost::chrono::milliseconds(5));
    topic.publish(msg(1));
    EXPECT_FALSE(idle.isAttached());
    EXPECT_TRUE(active.isAttached());
    Message<int> out;
    EXPECT_FALSE(idle.readOne(out, 0));
    EXPECT_TRUE(active.readOne(out, 0));
    EXPECT_EQ(1u, topic.getHistorySize());  // only the active reader's last message is held
}

TEST(TopicTest, HistoryOfAReaderThatNeverReadsStaysWithinTheLimit) {
    IntTopic topic("t");
    // The limit bounds how much an in-order reader that never reads can hold back.
    topic.setHistoryLimit(8);
    Subscription<int> stalled = topic.subscribe(opts(SubscriptionQosAtLeastOnce, 3600));
    for (int i = 1; i <= 100; ++i) topic.publish(msg(i));
    EXPECT_EQ(8u, topic.getHistorySize());
    std::vector<Message<int> > got;
    ASSERT_TRUE(stalled.readAll(got, 0));
    // Only the newest eight remain, 100 - 8 + 1 = 93 to 100; messages 1 to 92 were dropped without
    // the reader seeing them.
    EXPECT_EQ((std::vector<int>{93, 94, 95, 96, 97, 98, 99, 100}), payloads(got));
}

TEST(TopicTest, SeveralSubscribersReadIndependently) {
    IntTopic topic("t");
    std::vector<Subscription<int> > subs;
    // Four in-order readers and one at-most-once reader share one topic, each with its own
    // position.
    for (int i = 0; i < 4; ++i) subs.push_back(topic.subscribe(opts(SubscriptionQosAtLeastOnce)));
    Subscription<int> latest = topic.subscribe(opts(SubscriptionQosAtMostOnce));
    for (int i = 1; i <= 3; ++i) topic.publish(msg(i));
    std::vector<Message<int> > got;
    ASSERT_TRUE(subs[0].readAll(got, 0));
    EXPECT_EQ((std::vector<int>{1, 2, 3}), payloads(got));
    Message<int> one;
    ASSERT_TRUE(subs[1].readOne(one, 0));
    EXPECT_EQ(1, one.payload);
    ASSERT_TRUE(latest.readOne(one, 0));
    EXPECT_EQ(3, one.payload);
    ASSERT_TRUE(subs[3].readAll(got, 0));
    EXPECT_EQ(3u, got.size());
    subs.clear();  // destroying the in-order readers releases the history they held
    // One message is left, the newest, which the remaining at-most-once subscription keeps.
    EXPECT_EQ(1u, topic.getHistorySize());
}

TEST(TopicTest, MovedSubscriptionKeepsItsPlaceAndTheSourceEndsDetached) {
    IntTopic topic("t");
    Subscription<int> a = topic.subscribe(opts(SubscriptionQosAtLeastOnce));
    const std::string uuid = *a.getUuid();
    topic.publish(msg(1));
    Subscription<int> b(std::move(a));
    EXPECT_FALSE(a.isAttached());
    // The moved-from subscription gets a fresh id, so source and target never share one.
    EXPECT_NE(uuid, *a.getUuid());
    EXPECT_EQ(uuid, *b.getUuid());
    Subscription<int> c;
    c = std::move(b);
    Message<int> out;
    // Message 1, published before both moves, is still unread after a move construction and a move
    // assignment, so the read position travels with the subscription.
    ASSERT_TRUE(c.readOne(out, 0));
    EXPECT_EQ(1, out.payload);
}

TEST(TopicTest, ReadWithTimeoutWakesOnPublish) {
    IntTopic topic("t");
    Subscription<int> sub = topic.subscribe(opts(SubscriptionQosAtLeastOnce));
    boost::thread publisher([&topic] {
        boost::this_thread::sleep_for(boost::chrono::milliseconds(20));
        topic.publish(msg(5));
    });
    std::vector<Message<int> > got;
    // A wait only against a hang: the publish ends it early.
    ASSERT_TRUE(sub.readAll(got, 60000));
    publisher.join();
    EXPECT_EQ(std::vector<int>{5}, payloads(got));
}

TEST(TopicTest, DestroyingTheTopicDetachesItsSubscriptions) {
    Subscription<int> sub;
    {
        IntTopic topic("t");
        // sub is declared outside the block so that it outlives the topic.
        sub = topic.subscribe(opts(SubscriptionQosAtLeastOnce));
        EXPECT_TRUE(sub.isAttached());
    }
    EXPECT_FALSE(sub.isAttached());
    Message<int> out;
    EXPECT_FALSE(sub.readOne(out, 0));
}

TEST(TopicManagerTest, ManagersAndTopicsAreFoundByName) {
    // Managers are shared by name: the same name gives the same instance, and the name "default"
    // gives the default manager.
    boost::shared_ptr<TopicManager> a = TopicManager::getManager("diagnosis");
    EXPECT_EQ(a, TopicManager::getManager("diagnosis"));
    EXPECT_NE(a, TopicManager::defaultManager());
    EXPECT_EQ(TopicManager::defaultManager(), TopicManager::getManager("default"));

    // getTopic makes the topic on first use and returns the same object afterwards; a new topic
    // has no subscribers and number 0.
    IntTopic& topic = a->getTopic<int>("test/manager/topic");
    EXPECT_EQ(&topic, &a->getTopic<int>("test/manager/topic"));
    EXPECT_EQ("test/manager/topic", topic.getName());
    EXPECT_FALSE(topic.hasSubscription());
    EXPECT_EQ(0, topic.getLastSeqNum());

    // Subscribing through the manager attaches to the topic found by name, so a publish on the
    // reference reaches it.
    Subscription<int> sub = a->subscribe<int>("test/manager/topic", opts(SubscriptionQosAtLeastOnce));
    topic.publish(msg(9));
    Message<int> out;
    ASSERT_TRUE(sub.readOne(out, 0));
    EXPECT_EQ(9, out.payload);
}

TEST(TopicManagerTest, AnotherPayloadTypeUnderAUsedNameIsRefused) {
    boost::shared_ptr<TopicManager> manager = TopicManager::getManager("test-types");
    IntTopic& topic = manager->getTopic<int>("shared/name");
    // A name stays bound to the payload type it was first made with; asking for it with
    // std::string or subscribing with double throws.
    EXPECT_THROW(manager->getTopic<std::string>("shared/name"), kiro::message::TopicTypeMismatchError);
    EXPECT_THROW(manager->subscribe<double>("shared/name", opts(SubscriptionQosAtMostOnce)),
                 kiro::message::TopicTypeMismatchError);
    // The first topic is untouched.
    EXPECT_EQ(&topic, &manager->getTopic<int>("shared/name"));
}

}  // namespace
