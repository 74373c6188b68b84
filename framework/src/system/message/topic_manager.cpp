#include "kiro/message/topic_manager.h"

namespace kiro {
namespace message {

namespace {

struct Registry {
    boost::mutex mutex;
    std::map<std::string, boost::shared_ptr<TopicManager> > managers;
};

// Made on first use, so units that register topics during their own start-up find it built. Never
// destroyed: the log manager's writer thread publishes on these topics until it is drained and joined
// at exit, which may be after the static objects made later than the log manager are gone.
Registry& registry() {
    static Registry* const instance = new Registry();
    return *instance;
}

}  // namespace

boost::shared_ptr<TopicManager> TopicManager::getManager(const std::string& name) {
    Registry& reg = registry();
    boost::lock_guard<boost::mutex> lock(reg.mutex);
    boost::shared_ptr<TopicManager>& slot = reg.managers[name];
    if (!slot) slot = boost::make_shared<TopicManager>();
    return slot;
}

boost::shared_ptr<TopicManager> TopicManager::defaultManager() {
    return getManager("default");
}

}  // namespace message
}  // namespace kiro
