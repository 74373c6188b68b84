#pragma once

// Named registries of topics. TopicManager::getManager(name) gives the process-wide manager of that
// name (created on first use); a manager creates a topic the first time its name is asked for, so
// publishers and subscribers need not agree on who comes first. The SDK uses the managers "diagnosis"
// (topics served by DiagnosisManager, published by the diagnosis log appender) and "default".
//
// Managers and topics are never removed; references to topics stay valid for the process's life.
// Every operation may be called from any thread; the registry and manager locks are held only for the
// lookup, before any topic lock.

#include <map>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include <boost/make_shared.hpp>
#include <boost/noncopyable.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/thread/locks.hpp>
#include <boost/thread/mutex.hpp>

#include "kiro/message/topic.h"
#include "kiro/system/generic_map.h"

namespace kiro {
namespace message {

/// Thrown by getTopic when a name is already used by a topic of another payload type.
class TopicTypeMismatchError : public std::logic_error {
public:
    explicit TopicTypeMismatchError(const std::string& topicName)
        : std::logic_error("topic \"" + topicName + "\" exists with another payload type") {}
};

class TopicManager : private boost::noncopyable {
public:
    /// The manager of that name, created on first request. Never returns an empty pointer.
    static boost::shared_ptr<TopicManager> getManager(const std::string& name);
    /// getManager("default").
    static boost::shared_ptr<TopicManager> defaultManager();

    /// The topic of that name, created (empty, lastSeqNum 0) on first request. Throws
    /// TopicTypeMismatchError when the name holds a topic of another payload type: a name serves one
    /// type only. The reference stays valid while the manager lives (for the process).
    template <class T>
    Topic<T>& getTopic(const std::string& name) {
        typedef boost::shared_ptr<Topic<T> > TopicPtr;
        boost::lock_guard<boost::mutex> lock(mutex_);
        if (topics_.template contains<TopicPtr>(name)) return *topics_.template get<TopicPtr>(name);
        const std::map<std::string, const std::type_info*>::const_iterator known = types_.find(name);
        if (known != types_.end()) throw TopicTypeMismatchError(name);
        TopicPtr topic = boost::make_shared<Topic<T> >(name);
        topics_.set(name, topic);
        types_[name] = &typeid(T);
        return *topic;
    }

    /// Throws TopicTypeMismatchError, as getTopic would, when the name holds a topic of another payload
    /// type; otherwise does nothing (creates no topic).
    template <class T>
    void checkTopicType(const std::string& name) {
        boost::lock_guard<boost::mutex> lock(mutex_);
        const std::map<std::string, const std::type_info*>::const_iterator known = types_.find(name);
        if (known != types_.end() && *known->second != typeid(T)) throw TopicTypeMismatchError(name);
    }

    /// getTopic<T>(name).subscribe(options); throws as getTopic.
    template <class T>
    Subscription<T> subscribe(const std::string& name, const SubscriptionOptions& options) {
        return getTopic<T>(name).subscribe(options);
    }

    TopicManager() = default;

private:
    boost::mutex mutex_;
    kiro::system::GenericMap<std::string> topics_;
    // Which payload type each name was created with, to refuse a second type.
    std::map<std::string, const std::type_info*> types_;
};

}  // namespace message
}  // namespace kiro
