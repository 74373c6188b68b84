#include "support/recording_log_appender.h"

#include <boost/chrono/duration.hpp>

namespace kiro {
namespace test {

RecordingLogAppender::RecordingLogAppender(kiro::system::util::LogLevel level)
    : kiro::system::util::LogAppender(level) {}

void RecordingLogAppender::log(const Record& record) {
    boost::function<void(const Record&)> hook;
    {
        boost::unique_lock<boost::mutex> lock(mutex_);
        records_.push_back(record);
        hook = hook_;
        changed_.notify_all();
        while (closed_) {
            blocked_ = true;
            changed_.notify_all();
            changed_.wait(lock);
        }
        blocked_ = false;
    }
    if (hook) hook(record);
}

std::vector<RecordingLogAppender::Record> RecordingLogAppender::records() const {
    boost::lock_guard<boost::mutex> lock(mutex_);
    return records_;
}

std::vector<std::string> RecordingLogAppender::texts() const {
    boost::lock_guard<boost::mutex> lock(mutex_);
    std::vector<std::string> texts;
    for (const Record& record : records_) texts.push_back(record->getStringOfLog());
    return texts;
}

std::size_t RecordingLogAppender::count() const {
    boost::lock_guard<boost::mutex> lock(mutex_);
    return records_.size();
}

bool RecordingLogAppender::waitForCount(std::size_t n, int timeoutMs) const {
    boost::unique_lock<boost::mutex> lock(mutex_);
    return changed_.wait_for(lock, boost::chrono::milliseconds(timeoutMs),
                             [&] { return records_.size() >= n; });
}

void RecordingLogAppender::close() {
    boost::lock_guard<boost::mutex> lock(mutex_);
    closed_ = true;
}

void RecordingLogAppender::open() {
    boost::lock_guard<boost::mutex> lock(mutex_);
    closed_ = false;
    changed_.notify_all();
}

bool RecordingLogAppender::waitUntilBlocked(int timeoutMs) const {
    boost::unique_lock<boost::mutex> lock(mutex_);
    return changed_.wait_for(lock, boost::chrono::milliseconds(timeoutMs), [&] { return blocked_; });
}

void RecordingLogAppender::setHook(boost::function<void(const Record&)> hook) {
    boost::lock_guard<boost::mutex> lock(mutex_);
    hook_ = std::move(hook);
}

}  // namespace test
}  // namespace kiro
