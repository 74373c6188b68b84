#pragma once

#include <string>
#include <vector>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/thread/condition_variable.hpp>
#include <boost/thread/mutex.hpp>

#include "kiro/system/util/log_appender.h"
#include "kiro/system/util/log_data.h"

namespace kiro {
namespace test {

/// A log appender that keeps every record it is given, for tests. Optionally it can be held shut
/// (the writer thread then waits inside log() until open() is called) and can run a hook on each record.
class RecordingLogAppender : public kiro::system::util::LogAppender {
public:
    typedef boost::shared_ptr<const kiro::system::util::LogData> Record;

    explicit RecordingLogAppender(kiro::system::util::LogLevel level = kiro::system::util::LogLevelDebug);

    void log(const Record& record) override;

    /// Copies of what was received so far.
    std::vector<Record> records() const;
    std::vector<std::string> texts() const;
    std::size_t count() const;

    /// Waits until at least `n` records arrived; false when `timeoutMs` passed first. The default only
    /// guards against a hang: a passing run never waits for it.
    bool waitForCount(std::size_t n, int timeoutMs = 60000) const;

    /// While closed, log() waits (on the writer thread) until open(). Starts open.
    void close();
    void open();
    /// True once a log() call is waiting on the closed gate.
    bool waitUntilBlocked(int timeoutMs = 60000) const;

    /// Runs on the writer thread for every record, after it was stored.
    void setHook(boost::function<void(const Record&)> hook);

private:
    mutable boost::mutex mutex_;
    mutable boost::condition_variable changed_;
    std::vector<Record> records_;
    bool closed_ = false;
    bool blocked_ = false;
    boost::function<void(const Record&)> hook_;
};

}  // namespace test
}  // namespace kiro
