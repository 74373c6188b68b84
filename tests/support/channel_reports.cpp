/*
 * Adds a warning-level recording appender, with the marker source among its included sources, to
 * the default log manager for the object's lifetime, and removes it on destruction. texts() logs a
 * marker warning, polls every 10 ms until that marker is the newest record, then returns the texts
 * of the channel's records.
 */
#include "support/channel_reports.h"

#include <chrono>
#include <thread>

#include <boost/make_shared.hpp>

#include "kiro/system/util/log_manager.h"
#include "kiro/system/util/logger.h"

namespace kiro {
namespace test {

namespace {
const char kMarkerChannel[] = "kiro.test.channel_reports.marker";
}

ChannelReports::ChannelReports(const std::string& channel)
    : channel_(channel), appender_(boost::make_shared<RecordingLogAppender>(system::util::LogLevelWarn)) {
    appender_->includeLogSources().push_back(kMarkerChannel);
    system::util::LogManager::defaultManager()->addAppender(appender_);
}

ChannelReports::~ChannelReports() {
    system::util::LogManager::defaultManager()->removeAppender(appender_);
}

std::vector<std::string> ChannelReports::texts() {
    const std::size_t seen = appender_->count();
    system::util::warn(kMarkerChannel, "marker");
    std::vector<std::string> result;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (;;) {
        const std::vector<RecordingLogAppender::Record> records = appender_->records();
        // The marker must be newer than the count taken before logging it and also be the last
        // record; if that never holds, the loop stops at the 60 s limit with an empty result.
        if (records.size() > seen && records.back()->getLogSource() == kMarkerChannel) {
            for (const RecordingLogAppender::Record& record : records) {
                if (record->getLogSource() == channel_) result.push_back(record->getStringOfLog());
            }
            break;
        }
        if (std::chrono::steady_clock::now() > giveUp) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return result;
}

}  // namespace test
}  // namespace kiro
